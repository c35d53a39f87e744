#pragma once

#include <QString>

#include <map>
#include <utility>
#include <vector>

namespace testsupport {

// One cell of a workbook as the file stores it.
struct XlsxCell {
    // "s": shared text, "inlineStr": inline text, "n": number, "b": boolean,
    // "str": a formula's text result.
    QString type;
    QString text;         // texts: the text; numbers: the stored digits
    double number = 0;    // numbers: the value
    QString numberFormat; // format code of the cell's style ("dd/mm/yyyy"...), "" for General
    bool formula = false; // the cell holds a formula
    bool isText() const { return type == QLatin1String("s") || type == QLatin1String("inlineStr"); }
    bool isNumber() const { return type == QLatin1String("n"); }
};

struct XlsxSheet {
    QString name;
    std::map<std::pair<int, int>, XlsxCell> cells; // (row, column), 0-based
    std::map<int, double> widths;                  // column (0-based) -> width
    // nullptr for an empty cell.
    const XlsxCell* at(int row, int column) const;
    int rowCount() const; // last row with a cell + 1
};

// Reads a workbook back from its zip: the worksheets in order with their names, cells
// (shared and inline texts, numbers with their number format, formulas) and column
// widths. Fails the test when the file is not a readable workbook.
std::vector<XlsxSheet> readXlsx(const QString& file);

} // namespace testsupport
