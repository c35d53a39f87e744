#pragma once

#include <cstddef>

namespace plugin {

// Registers the web-service contracts with the library's SOAP registries, as the units'
// initialisation does before start-up; later calls do nothing.
void registraContratos();

// What the registries hold (interfaces and types), for the host's and the tests' checks.
std::size_t interfacesRegistradas();
std::size_t tiposRegistrados();

} // namespace plugin
