/*
 * Builds a spreadsheet through libxlsxwriter and turns its error codes into XlsxError exceptions.
 * write() drives the whole life of a workbook: it opens one on the temporary path, lets the filler
 * add sheets and cells, then closes it, which is when the file is completed. Cell calls name a
 * sheet by the index addSheet returned, so a sheet must be added before its cells.
 */
#include "platform/xlsx/Workbook.h"

#include "platform/io/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <vector>

namespace xlsx {

XlsxError::XlsxError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}

// The sheets and formats belong to the book and die with it; only the book itself has to be
// closed.
struct Workbook::Impl {
    QString path;
    QByteArray tmpdir; // libxlsxwriter keeps the pointer
    lxw_workbook* book = nullptr;
    std::vector<lxw_worksheet*> sheets;
    lxw_format* dateFormat = nullptr;
    lxw_format* dateTimeFormat = nullptr;
};

namespace {

[[noreturn]] void fail(const QString& what, lxw_error error)
{
    throw XlsxError(QStringLiteral("%1: %2").arg(what, QString::fromUtf8(lxw_strerror(error))));
}

QString cellName(int row, int column)
{
    QString letters;
    // Column letters count in base 26 without a zero, hence the c - 1 at each step: column 27
    // starts as 28, gives B, then 1 gives A, so row 0 reads "AB1".
    for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row + 1);
}

} // namespace

Workbook::Workbook(const QString& path, WorkbookOptions options) : d_(std::make_unique<Impl>())
{
    d_->path = path;
    // The writer's own scratch files stay beside the target, on the same disk.
    d_->tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
    lxw_workbook_options opts{};
    opts.constant_memory = options.constantMemory ? LXW_TRUE : LXW_FALSE;
    opts.tmpdir = d_->tmpdir.data();
    opts.use_zip64 = LXW_TRUE;
    // If this fails the constructor throws, so the destructor does not run; there is no book to
    // close then.
    d_->book = workbook_new_opt(QFile::encodeName(path).constData(), &opts);
    if (!d_->book) throw XlsxError(QStringLiteral("Não foi possível criar a planilha %1.").arg(path));
    d_->dateFormat = workbook_add_format(d_->book);
    format_set_num_format(d_->dateFormat, "dd/mm/yyyy");
    d_->dateTimeFormat = workbook_add_format(d_->book);
    format_set_num_format(d_->dateTimeFormat, "dd/mm/yyyy hh:mm:ss");
}

Workbook::~Workbook()
{
    // A workbook abandoned half-way is closed to free it; the atomic writer then removes
    // whatever it wrote.
    if (d_->book) workbook_close(d_->book);
}

void Workbook::write(const QString& target, WorkbookOptions options, const std::function<void(Workbook&)>& fill)
{
    io::writeAtomicallyByName(target, [&](const QString& temporaryPath) {
        Workbook book(temporaryPath, options);
        fill(book);
        // Closing explicitly lets a failed save throw inside the callback; the destructor would
        // discard the error.
        book.close();
    });
}

void Workbook::close()
{
    lxw_workbook* book = d_->book;
    // Cleared first because workbook_close frees the book even when it fails; otherwise the
    // destructor would close it again.
    d_->book = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR) fail(QStringLiteral("Não foi possível gravar a planilha"), error);
}

int Workbook::addSheet(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    lxw_worksheet* sheet = workbook_add_worksheet(d_->book, name.isEmpty() ? nullptr : utf8.constData());
    if (!sheet) throw XlsxError(QStringLiteral("Nome de planilha inválido ou repetido: \"%1\".").arg(name));
    d_->sheets.push_back(sheet);
    // The position in the vector is the index that the cell methods look up.
    return static_cast<int>(d_->sheets.size()) - 1;
}

void Workbook::writeText(int sheet, int row, int column, const QString& text)
{
    writeUtf8(sheet, row, column, text.toUtf8().constData());
}

void Workbook::writeUtf8(int sheet, int row, int column, const char* utf8)
{
    // at() answers an unknown sheet index with std::out_of_range, not XlsxError.
    const lxw_error error = worksheet_write_string(d_->sheets.at(sheet), static_cast<lxw_row_t>(row),
                                                   static_cast<lxw_col_t>(column), utf8, nullptr);
    if (error != LXW_NO_ERROR) fail(QStringLiteral("Célula %1").arg(cellName(row, column)), error);
}

void Workbook::writeNumber(int sheet, int row, int column, double value)
{
    const lxw_error error = worksheet_write_number(d_->sheets.at(sheet), static_cast<lxw_row_t>(row),
                                                   static_cast<lxw_col_t>(column), value, nullptr);
    if (error != LXW_NO_ERROR) fail(QStringLiteral("Célula %1").arg(cellName(row, column)), error);
}

void Workbook::writeDate(int sheet, int row, int column, const QDateTime& value, bool withTime)
{
    const QDate day = value.date();
    const QTime time = value.time();
    // An invalid date has year 0, so it also takes this path, with an empty text.
    if (day.year() < 1900 || day.year() > 9999) {
        writeText(sheet, row, column,
                  value.toString(withTime ? QStringLiteral("dd/MM/yyyy hh:mm:ss") : QStringLiteral("dd/MM/yyyy")));
        return;
    }
    // Milliseconds become a fraction of the seconds: 30 s and 250 ms give 30.25. Without time, all
    // three parts are zero and the cell holds a whole day.
    lxw_datetime when{day.year(), day.month(), day.day(), withTime ? time.hour() : 0, withTime ? time.minute() : 0,
                      withTime ? time.second() + time.msec() / 1000.0 : 0.0};
    const lxw_error error =
        worksheet_write_datetime(d_->sheets.at(sheet), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 &when, withTime ? d_->dateTimeFormat : d_->dateFormat);
    if (error != LXW_NO_ERROR) fail(QStringLiteral("Célula %1").arg(cellName(row, column)), error);
}

void Workbook::setColumnWidth(int sheet, int column, double width)
{
    const lxw_error error = worksheet_set_column(d_->sheets.at(sheet), static_cast<lxw_col_t>(column),
                                                 static_cast<lxw_col_t>(column), width, nullptr);
    // Row 0 always prints as the single digit 1, so chopping one character leaves the column
    // letters: "AB1" becomes "AB".
    if (error != LXW_NO_ERROR) fail(QStringLiteral("Coluna %1").arg(cellName(0, column).chopped(1)), error);
}

} // namespace xlsx
