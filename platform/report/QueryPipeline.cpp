#include "platform/report/QueryPipeline.h"

#include "platform/db/Query.h"

namespace report {

void QueryPipeline::first()
{
    query_.first();
    scrolled();
}

void QueryPipeline::next()
{
    query_.next();
    if (!query_.eof()) scrolled();
}

void QueryPipeline::prior()
{
    const int before = query_.recNo();
    query_.prior();
    if (query_.recNo() != before) scrolled();
}

bool QueryPipeline::eof() const { return !query_.isActive() || query_.eof(); }

bool QueryPipeline::isEmpty() const { return !query_.isActive() || query_.isEmpty(); }

int QueryPipeline::fieldIndex(const QString& name) const
{
    if (!query_.isActive()) return -1;
    const db::Field* f = query_.findField(name);
    return f ? f->index() : -1;
}

QVariant QueryPipeline::value(int field) const
{
    const db::Field& f = query_.field(field);
    // A date-time as the server wrote it, read as the clock time it shows: formats and
    // group breaks look at nothing else, and it spares a time-zone lookup per value.
    if (f.type() == db::FieldType::DateTime && !f.isNull()) {
        const QByteArrayView raw = f.rawBytes();
        return db::parseTimestamp(raw.data(), static_cast<int>(raw.size()), Qt::UTC);
    }
    return f.asVariant();
}

QString QueryPipeline::text(int field) const { return query_.field(field).asString(); }

double QueryPipeline::number(int field) const { return query_.field(field).asFloat(); }

} // namespace report
