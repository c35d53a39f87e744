#pragma once

#include "platform/soap/Contract.h"

#include <QString>

#include <string>

namespace soap {

inline constexpr auto xsdNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr auto xsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The XML Schema type name of a simple kind ("string", "int", ...), the name an array's
// items take when no item name is registered.
QString xsdName(Kind kind);
std::string xsdNameOf(Kind kind);

} // namespace soap
