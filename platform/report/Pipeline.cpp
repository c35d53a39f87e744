/*
 * Resolves field names for by-name reads and walks rows held in memory. The cursor row_ and the
 * end flag eof_ are kept apart, so the last row can still be read once the end is reached. Moves
 * to another row finish with scrolled(), after the cursor is set, so a hook reads the new row.
 */
#include "platform/report/Pipeline.h"

#include "platform/format/DisplayFormat.h"
#include "platform/report/Report.h"

namespace report {

int Pipeline::indexOf(const QString& field) const
{
    const int index = fieldIndex(field);
    if (index < 0) throw ReportError(QStringLiteral("Campo %1 não encontrado nos dados do relatório.").arg(field));
    return index;
}

MemoryPipeline::MemoryPipeline(QStringList fields, std::vector<QVariantList> rows)
    : fields_(std::move(fields))
{
    setRows(std::move(rows));
}

void MemoryPipeline::setRows(std::vector<QVariantList> rows)
{
    rows_ = std::move(rows);
    row_ = 0;
    eof_ = rows_.empty();
}

void MemoryPipeline::first()
{
    row_ = 0;
    eof_ = rows_.empty();
    scrolled();
}

void MemoryPipeline::next()
{
    // With 3 rows, row_ goes 0, 1, 2; one more call leaves it at 2, sets eof_ and notifies nobody.
    if (row_ + 1 < rowCount()) {
        ++row_;
        eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void MemoryPipeline::prior()
{
    if (row_ > 0) {
        --row_;
        eof_ = false;
        scrolled();
    }
}

int MemoryPipeline::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant MemoryPipeline::value(int field) const
{
    // With no rows row_ is still 0, so it must not be used as an index.
    if (rows_.empty()) return {};
    const QVariantList& r = rows_[static_cast<size_t>(row_)];
    return field >= 0 && field < r.size() ? r.at(field) : QVariant();
}

QString MemoryPipeline::text(int field) const { return display::displayValue({}, value(field)); }

double MemoryPipeline::number(int field) const
{
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace report
