#pragma once

// The registration of the thirteen service units' contracts while the library loads.

#include "platform/soap/InterfaceRegistry.h"
#include "platform/soap/TypeRegistry.h"
#include "webservices/Declaracao.h"

#include <span>

namespace webservices {

// The units in the order in which the library's load initialises them.
std::span<const Unidade* const> unidades();

// One unit: its interfaces (with their SOAP action, invoke option and per-operation
// information), then its types block by block, each array property's item name right
// after its class, and the shipper platform's enumerations the unit declares.
void registraUnidade(const Unidade& unidade, soap::TypeRegistry& tipos, soap::InterfaceRegistry& interfaces);
// Every unit, in order.
void registraContratos(soap::TypeRegistry& tipos, soap::InterfaceRegistry& interfaces);
// The load's registration into the library's registries; later calls do nothing.
void registraNaCarga();

// A type the unit declares (its blocks and its enumerations), or null.
const soap::TypeDecl* tipoDeclarado(const Unidade& unidade, std::string_view nome);

} // namespace webservices
