/*
 * Converts single values to and from the text they have in XML. simpleText() goes by the type the
 * value holds, while parseSimple() goes by the declared kind and, for enumerations, the type's
 * members. Text that doesn't suit the kind gives std::nullopt, not an exception, so the caller
 * decides how to report it.
 */
#include "platform/soap/SimpleText.h"

#include "platform/soap/TypeRegistry.h"

#include <cmath>
#include <limits>

namespace soap {

namespace {

QString doubleText(double d)
{
    if (std::isnan(d)) return QStringLiteral("NaN");
    if (std::isinf(d)) return d > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // The shortest form is the fewest digits that read back as the same double, so 0.1 becomes
    // "0.1".
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

std::optional<double> parseDouble(const QString& t)
{
    if (t == u"NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == u"INF") return std::numeric_limits<double>::infinity();
    if (t == u"-INF") return -std::numeric_limits<double>::infinity();
    bool ok = false;
    const double d = t.toDouble(&ok); // C locale: "." as decimal separator
    if (!ok || t.contains(u',') || t.contains(u'n', Qt::CaseInsensitive)) return std::nullopt;
    return d;
}

template <typename T> std::optional<Value> integer(const QString& t)
{
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    // The text is read as 64 bits and then checked against T: "300" is refused for quint8, where a
    // bare cast would give 44.
    if (!ok || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return std::nullopt;
    return Value(static_cast<T>(n));
}

} // namespace

bool isSimple(Kind kind)
{
    switch (kind) {
    case Kind::Class:
    case Kind::Array:
    case Kind::Variant:
    case Kind::XmlDocument:
    case Kind::None: return false;
    // A kind added to the enum counts as simple until it is listed above.
    default: return true;
    }
}

QString simpleText(const Value& v)
{
    return std::visit(
        [](const auto& x) -> QString {
            using T = std::decay_t<decltype(x)>;
            // bool has to be tested before the integral branch, which would also match it and
            // write "1". The last branch gives nil, objects and arrays an empty text, so nil
            // cannot be told from an empty string by the result.
            if constexpr (std::is_same_v<T, QString>) return x;
            else if constexpr (std::is_same_v<T, bool>) return x ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, double>) return doubleText(x);
            else if constexpr (std::is_integral_v<T>) return QString::number(x);
            else if constexpr (std::is_same_v<T, XSDecimal> || std::is_same_v<T, XSDateTime>) return x.text();
            else if constexpr (std::is_same_v<T, QByteArray>) return QString::fromLatin1(x.toBase64());
            else if constexpr (std::is_same_v<T, Enumerated>) return x.identifier;
            else return QString();
        },
        v.data);
}

std::optional<Value> parseSimple(Kind kind, const TypeEntry* type, const QString& raw)
{
    // Blanks belong to the value of a text kind and are kept; for other kinds " 42 " reads as 42.
    const QString t = kind == Kind::String || kind == Kind::WideString || kind == Kind::Named ? raw : raw.trimmed();
    switch (kind) {
    case Kind::String:
    case Kind::WideString:
    case Kind::Named: return Value(t);
    case Kind::Int: return integer<qint32>(t);
    case Kind::Short: return integer<qint16>(t);
    case Kind::UnsignedByte: return integer<quint8>(t);
    case Kind::Long: return integer<qint64>(t);
    case Kind::Boolean:
        // Case matters, so "TRUE" is refused. A value read from "1" is written back as "true".
        if (t == u"true" || t == u"1") return Value(true);
        if (t == u"false" || t == u"0") return Value(false);
        return std::nullopt;
    case Kind::Double: {
        const auto d = parseDouble(t);
        return d ? std::optional<Value>(Value(*d)) : std::nullopt;
    }
    case Kind::Decimal: {
        auto d = XSDecimal::parse(t);
        return d ? std::optional<Value>(Value(std::move(*d))) : std::nullopt;
    }
    case Kind::DateTime: {
        auto d = XSDateTime::parse(t);
        return d ? std::optional<Value>(Value(std::move(*d))) : std::nullopt;
    }
    case Kind::StreamBody: {
        // With this option one invalid character fails the whole text; default decoding would skip
        // it.
        const auto decoded = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        return Value(*decoded);
    }
    case Kind::Enumeration: {
        if (!type) return std::nullopt;
        const auto members = type->decl->members;
        // Without settled members any identifier is accepted, as fits() does when the value is
        // stored.
        if (members.empty()) return Value(Enumerated{t});
        for (auto m : members)
            if (QString::fromUtf8(m) == t) return Value(Enumerated{t});
        return std::nullopt;
    }
    // Reached for the kinds isSimple() rejects.
    default: return std::nullopt;
    }
}

} // namespace soap
