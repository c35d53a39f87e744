/*
 * Turns query rows into spreadsheet cells and writes them as a workbook. Both writers check the
 * column count, choose streaming by the number of rows, then walk the query from its first row,
 * converting each field to a SheetCell that put writes. They differ in how a cell gets its kind:
 * one goes by the column's type, the other by what the value's text looks like, also widening
 * columns. Rows are written strictly top to bottom, which streaming needs, and a cell must be
 * written before the query moves on, because it may only point into the current row.
 */
#include "forms/ExportLogic.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/format/FormatSettings.h"
#include "platform/xlsx/Workbook.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace forms {

namespace {

// A blank cell writes nothing. For text, the server's bytes win over the QString; an empty byte
// view falls back to it. Only the pointer is passed on, so the bytes must end in NUL.
void put(xlsx::Workbook& book, int sheet, int row, int column, const SheetCell& cell)
{
    switch (cell.kind) {
    case SheetCell::Kind::Blank: return;
    case SheetCell::Kind::Text:
        if (!cell.utf8.isEmpty()) book.writeUtf8(sheet, row, column, cell.utf8.data());
        else book.writeText(sheet, row, column, cell.text);
        return;
    case SheetCell::Kind::Number: book.writeNumber(sheet, row, column, cell.number); return;
    case SheetCell::Kind::Date: book.writeDate(sheet, row, column, cell.when, false); return;
    case SheetCell::Kind::DateTime: book.writeDate(sheet, row, column, cell.when, true); return;
    }
}

SheetCell text(const QString& s) { return {SheetCell::Kind::Text, s, 0, {}, {}}; }

// Row 0 holds the header, so a row's index is also the number of data rows so far, and maxRow
// serves as both the last index and the limit told to the user.
void checkRow(int row)
{
    if (row > xlsx::Workbook::maxRow)
        throw xlsx::XlsxError(QStringLiteral("A consulta tem mais linhas do que uma planilha comporta (%1). "
                                             "Restrinja os filtros e exporte de novo.")
                                  .arg(xlsx::Workbook::maxRow));
}

void checkColumns(int count)
{
    // maxColumn is the last index counted from 0, so the number of columns that fit is one more.
    if (count > xlsx::Workbook::maxColumn + 1)
        throw xlsx::XlsxError(
            QStringLiteral("A consulta tem mais colunas do que uma planilha comporta (%1).").arg(xlsx::Workbook::maxColumn + 1));
}

} // namespace

namespace {

char16_t code(QChar c) { return c.unicode(); }
// The cast keeps bytes above 127 from turning negative and being widened to unrelated character
// codes.
char16_t code(char c) { return static_cast<unsigned char>(c); }

// Counts digits from the first non-zero one. "1234567890123456" gives 16 and does not fit;
// "0.1000000000000000" also counts 16, but its 15 closing zeros are taken off, leaving 1, so it
// fits.
template <typename Text>
bool fitsDigits(const Text& digits)
{
    // Up to 15 characters hold at most 15 digits.
    if (digits.size() <= 15) return true;
    int significant = 0;
    int trailingZeros = 0;
    bool leading = true;
    bool fraction = false;
    for (const auto ch : digits) {
        const char16_t c = code(ch);
        if (c == u'e' || c == u'E') return true; // already a floating-point value
        // Either sign marks a fraction, since the digits may be the server's raw bytes or text in
        // the user's format. Neither is read as a thousands separator.
        if (c == u'.' || c == u',') {
            fraction = true;
            continue;
        }
        if (c < u'0' || c > u'9') continue;
        if (leading && c == u'0') continue;
        leading = false;
        ++significant;
        trailingZeros = c == u'0' ? trailingZeros + 1 : 0;
    }
    // Zeros closing a fraction say nothing; an integer's own zeros do count, since the
    // spreadsheet rounds the digits before them.
    if (fraction) significant -= trailingZeros;
    return significant <= 15;
}

} // namespace

bool fitsSpreadsheetNumber(QStringView digits) { return fitsDigits(digits); }
bool fitsSpreadsheetNumber(QByteArrayView digits) { return fitsDigits(digits); }

SheetCell cellByColumnType(const db::Field& field)
{
    // Tested before the type, so that a null number is left blank instead of being written as 0.
    if (field.isNull()) return {};
    switch (field.type()) {
    case db::FieldType::Float: {
        // The check reads the server's own digits, because after conversion to double the excess
        // ones would already be lost.
        if (!fitsSpreadsheetNumber(field.rawBytes())) return text(field.asString());
        return {SheetCell::Kind::Number, {}, field.asFloat(), {}, {}};
    }
    case db::FieldType::String: {
        SheetCell cell{SheetCell::Kind::Text, {}, 0, {}, {}};
        // A view, not a copy: the cell is valid only until the query moves to another row.
        cell.utf8 = field.rawBytes();
        return cell;
    }
    case db::FieldType::Integer: {
        const qint64 v = field.asInteger();
        // The limits are 15 nines: 999999999999999 is still a number, 1000000000000000 becomes
        // text.
        if (v > 999999999999999LL || v < -999999999999999LL) return text(QString::number(v));
        return {SheetCell::Kind::Number, {}, static_cast<double>(v), {}, {}};
    }
    case db::FieldType::Date:
    case db::FieldType::DateTime: {
        // Only the date and the clock time reach the cell: read them without a time zone.
        const QByteArrayView raw = field.rawBytes();
        const QDateTime when = db::parseTimestamp(raw.data(), static_cast<int>(raw.size()), Qt::UTC);
        return {field.type() == db::FieldType::Date ? SheetCell::Kind::Date : SheetCell::Kind::DateTime, {}, 0, when, {}};
    }
    default: return text(field.displayText());
    }
}

// The number test comes first, so a text of digits alone is a number even if the short date format
// could read it too.
SheetCell cellByText(const QString& s)
{
    if (s.isEmpty()) return {};
    const display::FormatSettings& fs = display::FormatSettings::current();
    // What the library's number format reads: sign, digits, one decimal separator, an
    // exponent; no thousands separators.
    const QString sep = QRegularExpression::escape(QString(fs.decimalSeparator));
    // With a comma as separator, "12,5", "5," and ",5" match, while "1.234,56" does not and goes
    // on to the date test. The separator is escaped because a bare point would match any
    // character.
    const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(%1\\d*)?|%1\\d+)([eE][+-]?\\d+)?\\s*$").arg(sep));
    if (number.match(s).hasMatch()) {
        if (!fitsSpreadsheetNumber(s)) return text(s);
        QString c = s.trimmed();
        c.replace(fs.decimalSeparator, QLatin1Char('.'));
        bool ok = false;
        const double v = c.toDouble(&ok);
        // A value too large for a double, such as "1e999", fails here and goes on to the date test
        // and then to text.
        if (ok) return {SheetCell::Kind::Number, {}, v, {}, {}};
    }
    const QDate day = QDate::fromString(s.trimmed(), fs.shortDateFormat);
    if (day.isValid()) return {SheetCell::Kind::Date, {}, 0, QDateTime(day, QTime(0, 0)), {}};
    return text(s);
}

// Undoes the lower-case folding for the Oracle dialect only: nome_motorista becomes
// NOME_MOTORISTA. A name with a capital, such as Total, cannot come from folding and is kept, as
// is one that appears in double quotes anywhere in the statement.
QString columnTitle(const db::Query& query, int column)
{
    const QString name = query.field(column).name();
    if (query.database().dialect() != db::Dialect::Oracle) return name;
    // Only what the server's folding can have made: a plain name in lower case.
    static const QRegularExpression folded(QStringLiteral("^[a-z_][a-z0-9_$#]*$"));
    if (!folded.match(name).hasMatch()) return name;
    if (query.text().contains(QLatin1Char('"') + name + QLatin1Char('"'))) return name;
    return name.toUpper();
}

// Another extension is not replaced: "marco.xls" exported to Excel becomes "marco.xls.xlsx".
QString exportFileName(const QString& typed, ExportFormat format)
{
    const QString extension = format == ExportFormat::Pdf ? QStringLiteral(".pdf") : QStringLiteral(".xlsx");
    if (typed.isEmpty() || typed.endsWith(QLatin1Char('/'))) return typed;
    if (typed.endsWith(extension, Qt::CaseInsensitive)) return typed;
    return typed + extension;
}

// From the default 8.43, an 8-letter header changes nothing and a 10-letter one gives 13.
double widenForHeader(double width, const QString& header)
{
    return width < header.size() ? header.size() + 3 : width;
}

// The extra 10 leaves room for later rows: at width 13 a 14-character value gives 24, and values
// of up to 24 characters then leave it alone.
double widenForValue(double width, const QString& value)
{
    return width < value.size() ? value.size() + 10 : width;
}

void writeSheetByColumnType(db::Query& query, const QString& path, int emptySheets)
{
    const int fields = query.fieldCount();
    checkColumns(fields);
    xlsx::WorkbookOptions options;
    options.constantMemory = query.recordCount() > constantMemoryRows;
    xlsx::Workbook::write(path, options, [&](xlsx::Workbook& book) {
        const int sheet = book.addSheet(QStringLiteral("Relatório"));
        for (int i = 0; i < emptySheets; ++i) book.addSheet();
        query.first();
        // Written before the loop, so a query without rows still gets its header here, unlike in
        // writeSheetByText.
        for (int c = 0; c < fields; ++c) book.writeText(sheet, 0, c, columnTitle(query, c));
        int row = 0;
        while (!query.eof()) {
            // Incremented before the check, so data starts at row 1, under the header.
            checkRow(++row);
            for (int c = 0; c < fields; ++c) put(book, sheet, row, c, cellByColumnType(query.field(c)));
            query.next();
        }
    });
}

void writeSheetByText(db::Query& query, const QString& path, int columnCount)
{
    // Zero or a negative count means all fields, and a count above the query's own is cut down: 50
    // asked of a 12-field query gives 12.
    const int fields = columnCount <= 0 ? query.fieldCount() : std::min(columnCount, query.fieldCount());
    checkColumns(fields);
    xlsx::WorkbookOptions options;
    options.constantMemory = query.recordCount() > constantMemoryRows;
    xlsx::Workbook::write(path, options, [&](xlsx::Workbook& book) {
        const int sheet = book.addSheet();
        std::vector<double> widths(static_cast<size_t>(fields), defaultColumnWidth);
        query.first();
        int row = 0;
        while (!query.eof()) {
            checkRow(++row);
            // The header goes with the first row, the whole of it first: a streamed
            // worksheet is written row by row and cannot go back to row 1.
            if (row == 1)
                for (int c = 0; c < fields; ++c) {
                    const QString title = columnTitle(query, c);
                    double& width = widths[static_cast<size_t>(c)];
                    width = widenForHeader(width, title);
                    book.writeText(sheet, 0, c, title);
                }
            for (int c = 0; c < fields; ++c) {
                const db::Field& field = query.field(c);
                double& width = widths[static_cast<size_t>(c)];
                const QString value = field.asString();
                if (!field.isNull()) width = widenForValue(width, value);
                put(book, sheet, row, c, cellByText(value));
            }
            query.next();
        }
        // Widths are final only after the last row has been seen. Columns still at the default are
        // not set.
        for (int c = 0; c < fields; ++c)
            if (widths[static_cast<size_t>(c)] != defaultColumnWidth) book.setColumnWidth(sheet, c, widths[static_cast<size_t>(c)]);
    });
}

} // namespace forms
