#pragma once

#include <QString>
#include <QStringList>

// Consultation statements may carry two comment lines as anchors; the database ignores
// them. The line after the WHERE marker holds a search criterion, the lines from the
// ORDER BY marker on hold the sort clause.
namespace forms {

inline const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
inline const QString kOrderByMarker = QStringLiteral("/* Clausula ORDER BY */");

// Index of the last line that contains the text; -1 when none does.
int lastLineContaining(const QStringList& lines, const QString& text);

// A name as a quoted, case-sensitive identifier of the database (inner double quotes
// doubled).
QString quotedIdentifier(const QString& name);

// "ORDER BY " and the quoted name.
QString orderByLine(const QString& fieldName);

// Orders a statement by a column: everything from the last ORDER BY marker on is
// replaced by the marker and the ORDER BY line. Without the marker (a marker on the
// first line does not count) the WHERE marker is appended first, so the statement
// gains three lines once and never grows after that.
void orderByColumn(QStringList& lines, const QString& fieldName);

} // namespace forms
