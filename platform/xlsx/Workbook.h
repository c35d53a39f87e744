#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

struct lxw_workbook;

namespace xlsx {

// A workbook that could not be built or written. The text says which cell or file and
// why, ready to be shown.
class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

struct WorkbookOptions {
    // Rows go to disk as they are written instead of staying in memory: cells of one
    // sheet must then be written row by row, top to bottom (texts are stored inline).
    bool constantMemory = false;
};

// An Office Open XML workbook (".xlsx") being written through libxlsxwriter. It is
// only reached through write(), which hands it to a filler and then saves it through the
// atomic writer: a temporary file beside the target, renamed over it when complete. On
// any failure (the filler's exceptions included) the old file stays and the error says
// why.
//
// Cells are addressed 0-based (row, column). Texts are always stored as texts, never as
// formulas, whatever they start with. Numbers are IEEE doubles, as the spreadsheet
// keeps them (15 significant digits).
class Workbook {
public:
    ~Workbook();
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // Writes the workbook that `fill` builds to the target.
    static void write(const QString& target, WorkbookOptions options, const std::function<void(Workbook&)>& fill);

    // Appends a worksheet; an empty name takes the writer's default ("Sheet2"...).
    // Returns its index.
    int addSheet(const QString& name = {});

    void writeText(int sheet, int row, int column, const QString& text);
    // A text already in UTF-8, NUL-terminated (no conversion on the way).
    void writeUtf8(int sheet, int row, int column, const char* utf8);
    void writeNumber(int sheet, int row, int column, double value);
    // A real spreadsheet date: the day number with the format "dd/mm/yyyy", or with
    // "dd/mm/yyyy hh:mm:ss" when withTime. Dates before 1900 do not exist in a
    // spreadsheet: they are written as their text in the same format.
    void writeDate(int sheet, int row, int column, const QDateTime& value, bool withTime);
    // Width in characters of the default font.
    void setColumnWidth(int sheet, int column, double width);

    // Largest row index and column index a worksheet accepts.
    static constexpr int maxRow = 1048575;
    static constexpr int maxColumn = 16383;

private:
    struct Impl;
    Workbook(const QString& path, WorkbookOptions options);
    void close();
    std::unique_ptr<Impl> d_;
};

} // namespace xlsx
