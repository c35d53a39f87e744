#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace db {
class Field;
class Query;
} // namespace db

namespace forms {

// What one value becomes in a spreadsheet cell.
struct SheetCell {
    enum class Kind { Blank, Text, Number, Date, DateTime };
    Kind kind = Kind::Blank;
    QString text;
    double number = 0;
    QDateTime when;
    // A text column's value as the server sent it (UTF-8, NUL-terminated, valid while
    // the query stays on its row); used instead of `text` when not empty.
    QByteArrayView utf8 = {};
};

// A spreadsheet keeps 15 significant digits: a number with more (a bar code, a long
// document key) would come back with other digits, so it travels as text.
bool fitsSpreadsheetNumber(QStringView digits);
bool fitsSpreadsheetNumber(QByteArrayView digits);

// The cell of a field at the query's current row by the field's column type:
// floating-point and integer columns as numbers, dates and date-times as real dates,
// anything else as its display text. A null is a blank cell whatever the type, and a
// number of more than 15 significant digits is its exact text.
SheetCell cellByColumnType(const db::Field& field);

// The cell of a text by what the text looks like: a number under the library's
// number format, else a date under its short date format, else the text itself.
// An empty text is a blank cell; a number of more than 15 significant digits stays text.
SheetCell cellByText(const QString& text);

// Column widths as the text-typed export widens them: from the default width, to the
// header's length + 3 when narrower, to a value's length + 10 when narrower.
double widenForHeader(double width, const QString& header);
double widenForValue(double width, const QString& value);
inline constexpr double defaultColumnWidth = 8.43;

// A column's title in row 1: the name the statement gives the column. In the ERP's dialect
// an unquoted name is the upper-case name its server returned ("NOME_MOTORISTA"), which
// PostgreSQL hands back folded to lower case; a name the statement quotes stays as written.
QString columnTitle(const db::Query& query, int column);

// The file an export writes for the path typed in the export dialog: the format's
// extension (".xlsx", ".pdf") is added when the name does not end with it, in any letter
// case ("marco.PDF" stays as it is). A path that ends with a folder separator names no
// file and is left as typed, for the writer to refuse as a folder.
enum class ExportFormat { Excel, Pdf };
QString exportFileName(const QString& typed, ExportFormat format);

// Past this many rows the spreadsheet is streamed to disk row by row.
inline constexpr int constantMemoryRows = 20000;

// The query's rows as a worksheet typed by column (the print form's exportar_excel2):
// worksheet "Relatório" with a header row of the fields' names and one row per query
// row from the first, followed by `emptySheets` empty worksheets. The query is left on
// its last row. Throws (xlsx::XlsxError, io::WriteError, db errors) on failure; the old
// file is then untouched.
void writeSheetByColumnType(db::Query& query, const QString& path, int emptySheets = 1);

// The query's first `columnCount` fields (0: all) as a worksheet typed by each value's
// text, with the columns widened to fit (the print form's exportar_excel). A query
// without rows gives an empty worksheet: the header goes with the first row.
void writeSheetByText(db::Query& query, const QString& path, int columnCount);

} // namespace forms
