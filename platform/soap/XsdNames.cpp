/*
 * Maps a value kind to the local name of its XML Schema type, without prefix; the std::string form
 * converts that same result, so the two cannot differ.
 */
#include "platform/soap/XsdNames.h"

namespace soap {

QString xsdName(Kind kind)
{
    switch (kind) {
    case Kind::String:
    case Kind::WideString:
    case Kind::Named: return QStringLiteral("string");
    case Kind::Int: return QStringLiteral("int");
    case Kind::Short: return QStringLiteral("short");
    case Kind::UnsignedByte: return QStringLiteral("unsignedByte");
    case Kind::Long: return QStringLiteral("long");
    case Kind::Boolean: return QStringLiteral("boolean");
    case Kind::Double: return QStringLiteral("double");
    case Kind::Decimal: return QStringLiteral("decimal");
    case Kind::DateTime: return QStringLiteral("dateTime");
    case Kind::StreamBody: return QStringLiteral("base64Binary");
    // Kinds with no case above, Kind::Array among them, end here instead of raising an error.
    default: return QStringLiteral("anyType");
    }
}

} // namespace soap

namespace soap {

std::string xsdNameOf(Kind kind) { return xsdName(kind).toStdString(); }

} // namespace soap
