/*
 * Edits SQL statements kept as lists of lines, using marker comments to find the sort clause
 * again.
 */
#include "forms/StatementMarkers.h"

namespace forms {

int lastLineContaining(const QStringList& lines, const QString& text)
{
    for (int i = static_cast<int>(lines.size()) - 1; i >= 0; --i)
        if (lines.at(i).contains(text)) return i;
    return -1;
}

QString quotedIdentifier(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QString orderByLine(const QString& fieldName) { return QStringLiteral("ORDER BY ") + quotedIdentifier(fieldName); }

void orderByColumn(QStringList& lines, const QString& fieldName)
{
    const int marker = lastLineContaining(lines, kOrderByMarker);
    if (marker > 0)
        lines.erase(lines.begin() + marker, lines.end());
    else
        lines.append(kWhereMarker);
    lines.append(kOrderByMarker);
    lines.append(orderByLine(fieldName));
}

} // namespace forms
