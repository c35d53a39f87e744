/*
 * Holds one parameter value as a type, a null flag, a bound flag and a QVariant, which each setter
 * updates together. setValue picks the typed setter from the variant's own type, and the getters
 * convert on reading, giving a zero, empty or invalid result for null. A null counts as bound;
 * only clear() makes the parameter unbound again.
 */
#include "platform/db/Value.h"

namespace db {

void ParamValue::setFloat(double v) { type_ = FieldType::Float; null_ = false; bound_ = true; value_ = v; }
void ParamValue::setInteger(qint64 v) { type_ = FieldType::Integer; null_ = false; bound_ = true; value_ = v; }
void ParamValue::setDate(const QDate& v)
{
    // An invalid date becomes a null that is still typed as a date.
    if (!v.isValid()) { setNull(FieldType::Date); return; }
    type_ = FieldType::Date; null_ = false; bound_ = true; value_ = v;
}
void ParamValue::setDateTime(const QDateTime& v)
{
    if (!v.isValid()) { setNull(FieldType::DateTime); return; }
    type_ = FieldType::DateTime; null_ = false; bound_ = true; value_ = v;
}
// Empty text stays a non-null value here.
void ParamValue::setString(const QString& v) { type_ = FieldType::String; null_ = false; bound_ = true; value_ = v; }
void ParamValue::setBlob(const QByteArray& v) { type_ = FieldType::Blob; null_ = false; bound_ = true; value_ = v; }
void ParamValue::setNull(FieldType type)
{
    // Unknown means "keep the type": setFloat(2.5) followed by setNull() leaves a null Float,
    // while setNull(FieldType::Date) changes it to Date.
    if (type != FieldType::Unknown) type_ = type;
    null_ = true; bound_ = true; value_ = QVariant();
}
void ParamValue::clear() { type_ = FieldType::Unknown; null_ = true; bound_ = false; value_ = QVariant(); }

void ParamValue::setValue(const QVariant& v)
{
    // No type is passed, so the parameter keeps the one it had.
    if (!v.isValid() || v.isNull()) { setNull(); return; }
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: setFloat(v.toDouble()); break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::Short: case QMetaType::UShort: setInteger(v.toLongLong()); break;
    // Booleans are stored as Integer 1 or 0, so type() does not report Boolean afterwards.
    case QMetaType::Bool: setInteger(v.toBool() ? 1 : 0); break;
    case QMetaType::QDate: setDate(v.toDate()); break;
    case QMetaType::QDateTime: setDateTime(v.toDateTime()); break;
    case QMetaType::QByteArray: setBlob(v.toByteArray()); break;
    default: setString(v.toString()); break;
    }
}

double ParamValue::asFloat() const { return null_ ? 0.0 : value_.toDouble(); }
// QVariant rounds a stored double, so 2.6 reads as 3; text that is not a number gives 0.
qint64 ParamValue::asInteger() const { return null_ ? 0 : value_.toLongLong(); }
QString ParamValue::asString() const { return null_ ? QString() : value_.toString(); }
QDateTime ParamValue::asDateTime() const
{
    if (null_) return {};
    if (type_ == FieldType::Date) return value_.toDate().startOfDay();
    return value_.toDateTime();
}
QByteArray ParamValue::asBlob() const { return null_ ? QByteArray() : value_.toByteArray(); }
// Needs no null check, because setNull and clear both store an empty QVariant.
QVariant ParamValue::asVariant() const { return value_; }

} // namespace db
