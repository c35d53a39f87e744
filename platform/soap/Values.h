#pragma once

// The values a data-contract member holds.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace soap {

class Remotable;

// An xsd:decimal kept as its canonical text, so no digit is lost to binary floating point:
// optional minus sign, digits, optional fraction; no exponent, no leading zeros, no trailing
// fraction zeros ("-0012.50" is "-12.5").
class XSDecimal {
public:
    XSDecimal() = default;
    // nullopt when the text is not an xsd:decimal.
    static std::optional<XSDecimal> parse(QStringView text);
    const QString& text() const { return text_; }
    bool operator==(const XSDecimal&) const = default;

private:
    QString text_ = QStringLiteral("0");
};

// An xsd:dateTime: the instant and whether the text carried a zone (Z or an offset). A
// value without zone stays without one when written back.
class XSDateTime {
public:
    XSDateTime() = default;
    explicit XSDateTime(QDateTime value);
    // nullopt when the text is not an xsd:dateTime.
    static std::optional<XSDateTime> parse(QStringView text);
    const QDateTime& value() const { return value_; }
    QString text() const;
    bool operator==(const XSDateTime& other) const;

private:
    QDateTime value_;
};

// An enumeration value travels as its identifier.
struct Enumerated {
    QString identifier;
    bool operator==(const Enumerated&) const = default;
};

// An anyType member.
struct AnyValue {
    QVariant value;
    bool operator==(const AnyValue& other) const;
};

// Embedded XML (a schema or any-content), kept as the text of its child nodes. Two
// contents are equal when they say the same in XML: elements, namespaces, attributes and
// text, whatever prefixes they use.
struct XmlContent {
    QString xml;
    bool operator==(const XmlContent& other) const;
};

struct Value;
using ValueArray = std::vector<Value>;
// Releases a data-contract object (declared here, where the class is incomplete).
struct RemotableDeleter {
    RemotableDeleter() = default;
    template <typename T> RemotableDeleter(std::default_delete<T>) {}
    void operator()(Remotable* object) const;
};
using Object = std::unique_ptr<Remotable, RemotableDeleter>;

// One member's value. std::monostate is "no object": a class, decimal, date-time or array
// member never assigned or assigned nil. Objects and arrays are owned; a Value moves,
// never copies.
struct Value {
    using Data = std::variant<std::monostate, QString, qint32, qint16, quint8, qint64, bool, double,
                              AnyValue, XSDecimal, XSDateTime, QByteArray, XmlContent, Enumerated,
                              Object, ValueArray>;
    Data data;

    Value();
    ~Value();
    Value(Value&&) noexcept;
    Value& operator=(Value&&) noexcept;
    template <typename T>
        requires std::is_constructible_v<Data, T&&> && (!std::is_same_v<std::decay_t<T>, Value>)
    Value(T&& v) : data(std::forward<T>(v)) {}
    Value(const char*) = delete; // say QStringLiteral, so the text's encoding is explicit

    bool isNil() const { return std::holds_alternative<std::monostate>(data); }
    template <typename T> const T* as() const { return std::get_if<T>(&data); }
    template <typename T> T* as() { return std::get_if<T>(&data); }
};

// Deep comparison: objects by their class and members, arrays item by item.
bool operator==(const Value& a, const Value& b);

} // namespace soap
