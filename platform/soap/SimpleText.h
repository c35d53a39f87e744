#pragma once

// The text of simple values in XML, both ways.

#include "platform/soap/Contract.h"
#include "platform/soap/Values.h"

#include <QString>

#include <optional>

namespace soap {

struct TypeEntry;

// The XML text of a non-nil simple value (strings, numbers, booleans, decimals,
// date-times, bytes as base64, enumeration identifiers).
QString simpleText(const Value& value);

// The value of a simple kind read from its XML text; nullopt when the text does not fit
// the kind (or names no member of a settled enumeration).
std::optional<Value> parseSimple(Kind kind, const TypeEntry* type, const QString& text);

// Whether the kind is written as text (not an object, an array, a variant or embedded XML).
bool isSimple(Kind kind);

} // namespace soap
