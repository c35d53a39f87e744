#pragma once

// The XML namespaces of the services' contracts.

#include <string_view>

namespace webservices::ns {

// The WCF data-contract namespace base is followed by the CLR namespace of the type.
inline constexpr std::string_view wcfArrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
inline constexpr std::string_view wcfMessage = "http://schemas.microsoft.com/Message";
// The default namespace of a service that names none.
inline constexpr std::string_view servicoPadrao = "http://tempuri.org/";

// The shipper platform.
inline constexpr std::string_view mdfe = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.MDFe";
inline constexpr std::string_view carga = "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Carga";
inline constexpr std::string_view enumeradoresEmbarcador =
    "http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Enumeradores";
inline constexpr std::string_view enumeradores = "http://schemas.datacontract.org/2004/07/Dominio.Enumeradores";
inline constexpr std::string_view sgt = "http://schemas.datacontract.org/2004/07/SGT.WebService";

// Apisul.
inline constexpr std::string_view apisulModelo = "http://schemas.datacontract.org/2004/07/ApisulLog.Integracao.Modelo";

// The remote data-module server.
inline constexpr std::string_view actionWebService = "urn:ActionWebService";
inline constexpr std::string_view uZuq = "urn:U_ZUQ";
inline constexpr std::string_view izuqCep = "urn:U_ZUQ-IZUQCep";
inline constexpr std::string_view izuq = "urn:U_ZUQ-IZUQ";

// ATM.
inline constexpr std::string_view atm = "urn:ATMWebSvr";

// Namespaces that the services' own addresses make up and that the contracts at hand do
// not give (webservices/README.md): left empty until they are known. The registration
// and the XML follow them as they are.
inline constexpr std::string_view ravex = "";
inline constexpr std::string_view safeTrace = "";
inline constexpr std::string_view pamcard = "";
// Classes declared in a further namespace of their service (digits 3 and 4, Apisul's
// classes besides the model namespace) whose namespace is not given.
inline constexpr std::string_view naoInformado = "";

} // namespace webservices::ns
