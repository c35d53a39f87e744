#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// The kinds of values a statement parameter or a result field can hold.
enum class FieldType { Unknown, String, Integer, Float, Boolean, Date, DateTime, Blob };

// One bound parameter value. A parameter keeps its type when it is set to null, so
// that the server still knows what to expect.
class ParamValue {
public:
    FieldType type() const { return type_; }
    bool isNull() const { return null_; }
    bool isBound() const { return bound_; }

    void setFloat(double v);
    void setInteger(qint64 v);
    void setDate(const QDate& v);          // a day, midnight
    void setDateTime(const QDateTime& v);  // date and time of day
    void setString(const QString& v);      // sent untyped: the server converts it as it would a literal
    void setBlob(const QByteArray& v);
    void setNull(FieldType type = FieldType::Unknown);
    // Sets from a variant: numbers, dates, date-times, text, byte arrays, null.
    void setValue(const QVariant& v);
    void clear();

    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    QDateTime asDateTime() const;
    QByteArray asBlob() const;
    QVariant asVariant() const;

private:
    FieldType type_ = FieldType::Unknown;
    bool null_ = true;
    bool bound_ = false;
    QVariant value_;
};

} // namespace db
