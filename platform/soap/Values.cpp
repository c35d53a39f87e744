/*
 * Reads decimals and date-times from text into one fixed form and decides when two values are
 * equal. Comparison starts at operator== for Value, which first requires the same alternative and
 * then goes down through objects and arrays to the comparison of the type held. Embedded XML is
 * compared by meaning, through the token lists of infoset().
 */
#include "platform/soap/Values.h"

#include "platform/soap/Remotable.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace soap {

std::optional<XSDecimal> XSDecimal::parse(QStringView text)
{
    static const QRegularExpression form(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const auto m = form.match(text.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    // The pattern also fits an empty text, a lone sign and a lone dot; without a digit there is no
    // number.
    if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;
    while (whole.size() > 1 && whole.front() == u'0') whole.remove(0, 1);
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);
    XSDecimal d;
    // Equality compares text, so zero gets one spelling: "-0.00" becomes "0". A missing whole part
    // was filled in above, so "+.5" becomes "0.5".
    const bool zero = whole == u"0" && fraction.isEmpty();
    d.text_ = (m.captured(1) == u"-" && !zero ? QStringLiteral("-") : QString()) + whole
              + (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
    return d;
}

XSDateTime::XSDateTime(QDateTime value) : value_(std::move(value)) {}

std::optional<XSDateTime> XSDateTime::parse(QStringView text)
{
    // yyyy-mm-ddThh:mm:ss[.fff...][Z|(+|-)hh:mm]; Qt keeps milliseconds only.
    static const QRegularExpression form(QStringLiteral(
        "^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2})(?:\\.(\\d+))?(Z|[+-]\\d{2}:\\d{2})?$"));
    const auto m = form.match(text.trimmed().toString());
    if (!m.hasMatch()) return std::nullopt;
    // Pads or cuts to three digits without rounding: no fraction gives 000, "5" gives 500,
    // "123456" gives 123.
    const QString ms = (m.captured(2) + QStringLiteral("000")).left(3);
    QDateTime dt = QDateTime::fromString(m.captured(1) + u'.' + ms + m.captured(3), Qt::ISODateWithMs);
    // The pattern checks just the shape; a month of 13 is caught here.
    if (!dt.isValid()) return std::nullopt;
    return XSDateTime(dt);
}

QString XSDateTime::text() const
{
    return value_.isValid() ? value_.toString(Qt::ISODateWithMs) : QString();
}

bool XSDateTime::operator==(const XSDateTime& other) const
{
    // QDateTime compares instants, so 12:00Z and 13:00+01:00 would be equal; the zone is compared
    // as well because it is written back.
    return value_ == other.value_ && value_.timeSpec() == other.value_.timeSpec()
           && value_.offsetFromUtc() == other.value_.offsetFromUtc();
}

namespace {

// What the XML says, token by token, without prefixes; empty text between elements left out.
QStringList infoset(const QString& xml)
{
    QStringList tokens;
    // The content may be several nodes or bare text, while the reader wants a single root, hence
    // the wrapper element.
    QXmlStreamReader r(QStringLiteral("<f>") + xml + QStringLiteral("</f>"));
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            QStringList attributes;
            for (const auto& a : r.attributes())
                attributes.append(QStringLiteral("{%1}%2=%3").arg(a.namespaceUri(), a.name(), a.value()));
            // Attribute order has no meaning in XML.
            attributes.sort();
            tokens.append(QStringLiteral("<{%1}%2 %3").arg(r.namespaceUri(), r.name(), attributes.join(u' ')));
        } else if (r.isEndElement()) {
            tokens.append(QStringLiteral(">"));
        } else if (r.isCharacters() && !r.isWhitespace()) {
            tokens.append(r.text().toString());
        }
    }
    // Malformed text stands for itself. A well-formed one's list starts with the wrapper's token,
    // so the two never match.
    if (r.hasError()) tokens = QStringList{QStringLiteral("!"), xml};
    return tokens;
}

} // namespace

bool XmlContent::operator==(const XmlContent& other) const
{
    return xml == other.xml || infoset(xml) == infoset(other.xml);
}

bool AnyValue::operator==(const AnyValue& other) const
{
    // QVariant's own comparison converts between numeric types, so an int 1 would equal a 64-bit
    // 1.
    return value.metaType() == other.value.metaType() && value == other.value;
}

void RemotableDeleter::operator()(Remotable* object) const { delete object; }

Value::Value() = default;
Value::~Value() = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;

bool operator==(const Value& a, const Value& b)
{
    // A qint32 5 and a qint64 5 differ, as do nil and an empty array. From here on b holds the
    // same alternative as a.
    if (a.data.index() != b.data.index()) return false;
    if (const auto* o = a.as<Object>()) {
        const auto* p = b.as<Object>();
        if (!*o || !*p) return !*o && !*p;
        return (*o)->equals(**p);
    }
    if (const auto* items = a.as<ValueArray>()) {
        const auto* other = b.as<ValueArray>();
        if (items->size() != other->size()) return false;
        for (size_t i = 0; i < items->size(); ++i)
            if (!((*items)[i] == (*other)[i])) return false;
        return true;
    }
    if (const auto* d = a.as<double>()) {
        const double e = *b.as<double>();
        // NaN is unequal to itself, but two NaN members count as the same.
        return *d == e || (std::isnan(*d) && std::isnan(e));
    }
    return std::visit(
        [&](const auto& x) -> bool {
            using T = std::decay_t<decltype(x)>;
            // Both are handled above; the branch is here because visit() compiles the lambda for
            // every alternative.
            if constexpr (std::is_same_v<T, Object> || std::is_same_v<T, ValueArray>) return false;
            else return x == std::get<T>(b.data);
        },
        a.data);
}

} // namespace soap
