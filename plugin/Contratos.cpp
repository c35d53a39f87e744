/*
 * Hands registration over to the web-service module and reads the sizes of the two SOAP
 * registries.
 */
#include "plugin/Contratos.h"

#include "webservices/Registro.h"

namespace plugin {

void registraContratos() { webservices::registraNaCarga(); }

std::size_t interfacesRegistradas() { return soap::invRegistry().entries().size(); }

std::size_t tiposRegistrados() { return soap::remClassRegistry().entries().size(); }

} // namespace plugin
