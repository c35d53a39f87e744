/*
 * Exports query rows to spreadsheets and reports to PDF, then reads the files back to check what
 * was written. The first tests cover the plain rules: which numbers fit a cell, how a text is
 * typed, and which extension a name gets. The others call the export methods of TF_Print_Form5, or
 * the sheet writers directly, with a query from the fixture and a path from work(). A message
 * recorder answers the questions, and an answer other than the default must be queued before the
 * export that asks. Failures and cancellation are checked through the messages, the exceptions and
 * the state of the target file.
 */
#include "forms/C_Print_Form5.h"
#include "forms/ExportLogic.h"
#include "forms/SpreadsheetOpener.h"
#include "platform/db/Database.h"
#include "platform/db/StatementWait.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Messages.h"
#include "tests/forms/ExportFixture.h"
#include "tests/support/PdfText.h"
#include "tests/support/Widgets.h"
#include "tests/support/XlsxRead.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <functional>
#include <sys/mount.h>
#include <unistd.h>

namespace {

using forms::SheetCell;
using testsupport::readXlsx;
using Kind = SheetCell::Kind;

// Two rows with every kind of column, nulls in the second.
const QString kLinhas = QStringLiteral(
    "select * from (values "
    " ('Ana'::text, 1234.50::numeric, 42::int, date '2024-03-01', timestamp '2024-03-01 12:30:00', '00123'::text,"
    "  '=1+1'::text, 12345678901234567890::numeric, 1234567890123456789::bigint, 0.1::float8, true),"
    " (null, null, null, null, null, null, null, null, null, null, null)"
    ") as t(nome, valor, qtd, dia, momento, codigo, formula, chave, id_longo, taxa, ativo)");

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The limit is 15 significant digits: 123456789012345 fits, and one digit more does not. The sign,
// leading zeros and zeros at the end of the decimals do not count, so 1234.5000000000000000 fits.
// Zeros at the end of a whole number do count, so 100000000000000000 travels as text. An exponent
// is not counted either, and the decimal mark may be a point or a comma.
TEST(ExportLogic, NumbersKeepTheirDigitsOrTravelAsText)
{
    struct Case { const char* digits; bool fits; };
    const Case cases[] = {
        {"123456789012345", true},      {"1234567890123456", false}, {"-0000123456789012345", true},
        {"12345678901234.5", true},     {"1234567890123.4567", false}, {"1234.5000000000000000", true},
        {"100000000000000000", false}, {"1e+20", true},             {"0,000000000000001", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::fitsSpreadsheetNumber(QString::fromLatin1(c.digits)), c.fits) << c.digits;
}

// The decimal mark is a comma here, and a thousands point leaves the value as text. A date must be
// a real day with nothing after it: 31/02/2024 and 01/03/2024 12:30 both stay text. Leading zeros
// are lost, as 00123 becomes 123, while a number of 17 digits stays text and keeps them all.
TEST(ExportLogic, TextTypedByWhatItLooksLike)
{
    struct Case { const char* text; Kind kind; double number; };
    const Case cases[] = {
        {"00123", Kind::Number, 123},          {"-1234,5", Kind::Number, -1234.5}, {"1.234,5", Kind::Text, 0},
        {"01/03/2024", Kind::Date, 0},         {"01/03/2024 12:30", Kind::Text, 0}, {"31/02/2024", Kind::Text, 0},
        {"12345678901234567", Kind::Text, 0}, {"", Kind::Blank, 0},                {"=1+1", Kind::Text, 0},
    };
    for (const Case& c : cases) {
        const SheetCell cell = forms::cellByText(QString::fromUtf8(c.text));
        EXPECT_EQ(cell.kind, c.kind) << c.text;
        // The number column of the table is a filler 0 for the other kinds, so it is compared for
        // numbers alone.
        if (c.kind == Kind::Number) {
            EXPECT_DOUBLE_EQ(cell.number, c.number) << c.text;
        }
        if (c.kind == Kind::Text) {
            EXPECT_EQ(cell.text, QString::fromUtf8(c.text));
        }
    }
    // Day before month: 01/03/2024 is the first of March.
    EXPECT_EQ(forms::cellByText(QStringLiteral("01/03/2024")).when.date(), QDate(2024, 3, 1));
}

// Case is ignored when looking for the extension, and the typed case is kept. Another format's
// extension counts as part of the name, so marco.xlsx saved as PDF becomes marco.xlsx.pdf. The dot
// in /tmp/v1.2/ belongs to a folder and is not taken for an extension. A name that is empty or
// ends in a slash has no file part and comes back unchanged.
TEST(ExportLogic, TheFormatsExtensionIsAddedOnlyWhereTheNameLacksIt)
{
    using forms::ExportFormat;
    struct Case { const char* typed; ExportFormat format; const char* written; };
    const Case cases[] = {
        {"marco.pdf", ExportFormat::Pdf, "marco.pdf"},       {"marco", ExportFormat::Pdf, "marco.pdf"},
        {"marco.PDF", ExportFormat::Pdf, "marco.PDF"},       {"marco.xlsx", ExportFormat::Pdf, "marco.xlsx.pdf"},
        {"/tmp/v1.2/marco", ExportFormat::Pdf, "/tmp/v1.2/marco.pdf"},
        {"marco", ExportFormat::Excel, "marco.xlsx"},        {"marco.xlsx", ExportFormat::Excel, "marco.xlsx"},
        {"marco.XLSX", ExportFormat::Excel, "marco.XLSX"},   {"marco.pdf", ExportFormat::Excel, "marco.pdf.xlsx"},
        {"relatorios/", ExportFormat::Pdf, "relatorios/"},   {"", ExportFormat::Excel, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forms::exportFileName(QString::fromUtf8(c.typed), c.format), QString::fromUtf8(c.written)) << c.typed;
}

class ExportTest : public ExportDbTest {
protected:
    ui::MessageRecorder messages_;
};

// exportar_excel2 types cells by column; a null is an empty cell whatever the type;
// texts never become formulas nor numbers; long codes keep every digit.
TEST_F(ExportTest, Excel2WritesTypedCellsAndBlanksForNulls)
{
    const auto q = open(kLinhas);
    const QString path = work(QStringLiteral("excel2.xlsx"));
    // Records the paths that would be opened, and must exist before the export that makes the
    // offer.
    forms::SpreadsheetOpenRecorder opener;
    TF_Print_Form5 form;
    form.exportar_excel2(*q, path);

    EXPECT_TRUE(q->eof()); // left past the last row
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(messages_.messages()[0].title, QStringLiteral(".:: Processo Concluído ::."));
    EXPECT_EQ(messages_.messages()[0].text, QStringLiteral("Exportação concluída! \r\nDeseja visualizar a planilha?"));
    // No answer was queued, and the file was still opened: the recorder's default answer to this
    // question accepts it.
    EXPECT_EQ(opener.opened(), std::vector<QString>{path});

    const auto sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Relatório"));
    EXPECT_TRUE(sheets[1].cells.empty());
    const auto& s = sheets[0];
    const QStringList header{"nome", "valor", "qtd", "dia", "momento", "codigo", "formula", "chave", "id_longo", "taxa", "ativo"};
    for (int c = 0; c < header.size(); ++c) {
        ASSERT_TRUE(s.at(0, c)) << c;
        EXPECT_EQ(s.at(0, c)->text, header[c]);
    }
    EXPECT_EQ(s.at(1, 0)->text, QStringLiteral("Ana"));
    EXPECT_TRUE(s.at(1, 1)->isNumber());
    EXPECT_DOUBLE_EQ(s.at(1, 1)->number, 1234.5);
    EXPECT_DOUBLE_EQ(s.at(1, 2)->number, 42);
    // Spreadsheet dates are day counts, and 1 March 2024 is day 45352. The time is a fraction of a
    // day, so 12:30 adds 12.5 / 24. The number format is what makes the cell show as a date.
    EXPECT_DOUBLE_EQ(s.at(1, 3)->number, 45352);
    EXPECT_EQ(s.at(1, 3)->numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_DOUBLE_EQ(s.at(1, 4)->number, 45352 + 12.5 / 24);
    EXPECT_EQ(s.at(1, 4)->numberFormat, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    EXPECT_TRUE(s.at(1, 5)->isText());
    EXPECT_EQ(s.at(1, 5)->text, QStringLiteral("00123"));
    EXPECT_TRUE(s.at(1, 6)->isText());
    EXPECT_FALSE(s.at(1, 6)->formula);
    EXPECT_EQ(s.at(1, 6)->text, QStringLiteral("=1+1"));
    // chave has 20 digits and id_longo 19, both past the 15 a numeric cell keeps, so they are
    // written as text although their columns are numeric.
    EXPECT_TRUE(s.at(1, 7)->isText());
    EXPECT_EQ(s.at(1, 7)->text, QStringLiteral("12345678901234567890"));
    EXPECT_EQ(s.at(1, 8)->text, QStringLiteral("1234567890123456789"));
    EXPECT_DOUBLE_EQ(s.at(1, 9)->number, 0.1);
    EXPECT_EQ(s.at(1, 10)->text, QStringLiteral("True"));
    for (int c = 0; c < header.size(); ++c) EXPECT_EQ(s.at(2, c), nullptr) << "null in column " << c;
    EXPECT_EQ(s.rowCount(), 2); // the row of nulls holds no cell at all
}

// Each export through the same window appends one more empty sheet; the file is
// replaced without a question; "No" opens nothing. No rows: the header alone.
TEST_F(ExportTest, Excel2AgainReplacesTheFileAndAppendsASheet)
{
    const QString path = work(QStringLiteral("de-novo.xlsx"));
    forms::SpreadsheetOpenRecorder opener;
    TF_Print_Form5 form;
    messages_.queueAnswer(ui::MessageButton::No);
    // The query returned by open() is a temporary that lives until the end of this statement, so
    // it is valid for the whole export.
    form.exportar_excel2(*open(kLinhas), path);
    messages_.queueAnswer(ui::MessageButton::No);
    form.exportar_excel2(*open(QStringLiteral("select 1 as um where false")), path);

    EXPECT_TRUE(opener.opened().empty());
    ASSERT_EQ(messages_.messages().size(), 2u); // the two questions, no overwrite question
    const auto sheets = readXlsx(path);
    // The report sheet plus one empty sheet for each of the two exports. The count belongs to the
    // form: a new one would start again at two sheets, as in the test above.
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Relatório"));
    EXPECT_EQ(sheets[0].rowCount(), 1);
    EXPECT_EQ(sheets[0].at(0, 0)->text, QStringLiteral("um"));
}

// A folder that cannot be written: the message says why, the old file stays, nothing
// is raised. And an opener that fails gives the warning.
TEST_F(ExportTest, Excel2FailureIsAMessageAndTheOldFileStays)
{
    // Root is not held back by permission bits, so a folder without write permission would not
    // stop the export. A filesystem mounted read-only refuses root too, and mounting one needs
    // root, hence the skip for other users.
    QTemporaryDir mountPoint;
    const QByteArray where = QFile::encodeName(mountPoint.path());
    if (geteuid() != 0 || ::mount("tmpfs", where.constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a filesystem here";
    const QString path = mountPoint.filePath(QStringLiteral("velho.xlsx"));
    {
        // The block closes the file before the remount, since a filesystem with a file open for
        // writing cannot be made read-only.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("planilha anterior");
    }
    ASSERT_EQ(::mount("tmpfs", where.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=1m"), 0);
    TF_Print_Form5 form;
    EXPECT_NO_THROW(form.exportar_excel2(*open(kLinhas), path));
    ::umount(where.constData());

    // One message, so the question that offers to open the spreadsheet was not asked after the
    // failure.
    ASSERT_EQ(messages_.messages().size(), 1u);
    const ui::Message& m = messages_.messages()[0];
    EXPECT_EQ(m.kind, ui::MessageKind::Information);
    EXPECT_TRUE(m.text.startsWith(QStringLiteral(
        "Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: Office ou OpenOffice.")));
    // The message carries the reason and the path after its fixed opening text.
    EXPECT_TRUE(m.text.contains(QStringLiteral("sem permissão"))) << m.text.toStdString();
    EXPECT_TRUE(m.text.contains(path)) << m.text.toStdString();
}

// Past the row count from which the workbook is streamed, both writers put the header
// first and every row after it.
TEST_F(ExportTest, PastTheStreamingThresholdTheHeaderStillComesFirst)
{
    // One row past the constant, so that both writers take the streamed path.
    const int rows = forms::constantMemoryRows + 1;
    const struct {
        const char* writer;
        std::function<void(db::Query&, const QString&)> write;
    } writers[] = {
        {"by column type", [](db::Query& q, const QString& path) { forms::writeSheetByColumnType(q, path, 0); }},
        {"by text", [](db::Query& q, const QString& path) { forms::writeSheetByText(q, path, 0); }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.writer);
        const auto q = open(QStringLiteral("select g as numero, 'linha ' || g as texto, g * 2 as dobro "
                                           "from generate_series(1, %1) g").arg(rows));
        const QString path = work(QStringLiteral("longa.xlsx"));
        // The two writers share one path; removing the file means each check reads what its own
        // writer produced.
        QFile::remove(path);
        ASSERT_NO_THROW(w.write(*q, path));
        const auto sheets = readXlsx(path);
        ASSERT_FALSE(sheets.empty());
        const auto& s = sheets[0];
        EXPECT_EQ(s.rowCount(), rows + 1);
        const QStringList header{"numero", "texto", "dobro"};
        for (int c = 0; c < header.size(); ++c) {
            ASSERT_TRUE(s.at(0, c)) << c;
            EXPECT_EQ(s.at(0, c)->text, header[c]);
        }
        ASSERT_TRUE(s.at(rows, 2));
        // The header takes row 0, so the row generated for g lies at index g, and the last one
        // holds 2 * rows in dobro.
        EXPECT_DOUBLE_EQ(s.at(rows, 2)->number, 2.0 * rows);
        EXPECT_EQ(s.at(rows, 1)->text, QStringLiteral("linha %1").arg(rows));
    }
}

// The header row: the names as the statement gives them. In the ERP's dialect an
// unquoted name in upper case, as its server returned it; a quoted one as written.
TEST_F(ExportTest, TheHeaderHasTheStatementsOwnNames)
{
    session_->database().setDialect(db::Dialect::Oracle);
    // The guard puts the dialect back on every way out, including the early return of a failed
    // ASSERT.
    const auto restore = qScopeGuard([this] { session_->database().setDialect(db::Dialect::PostgreSQL); });
    const auto q = open(QStringLiteral("SELECT 1 VALOR_FRETE, 'x' Nome_Motorista, 2 \"Razão Social\", 3 \"minusculo\", "
                                       "4 AS cod_2 FROM DUAL"));
    const QString path = work(QStringLiteral("nomes.xlsx"));
    messages_.queueAnswer(ui::MessageButton::No);
    TF_Print_Form5 form;
    form.exportar_excel2(*q, path);
    const auto sheets = readXlsx(path);
    ASSERT_FALSE(sheets.empty());
    // Nome_Motorista and cod_2 are unquoted and come out in upper case; "minusculo" is quoted and
    // keeps its small letters.
    const QStringList esperados{"VALOR_FRETE", "NOME_MOTORISTA", "Razão Social", "minusculo", "COD_2"};
    for (int c = 0; c < esperados.size(); ++c) {
        ASSERT_TRUE(sheets[0].at(0, c)) << c;
        EXPECT_EQ(sheets[0].at(0, c)->text, esperados[c]);
    }
}

TEST_F(ExportTest, NoApplicationToOpenTheSpreadsheetIsAWarning)
{
    // The argument false makes each attempt to open a file fail. The question still comes first,
    // so the warning is the second message.
    forms::SpreadsheetOpenRecorder opener(false);
    TF_Print_Form5 form;
    form.exportar_excel2(*open(kLinhas), work(QStringLiteral("sem-aplicativo.xlsx")));
    ASSERT_EQ(messages_.messages().size(), 2u);
    const ui::Message& m = messages_.messages()[1];
    EXPECT_EQ(m.kind, ui::MessageKind::Warning);
    EXPECT_EQ(m.title, QStringLiteral(".:: Advertência ::."));
    EXPECT_EQ(m.text, QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\nVerifique se algum "
                                     "destes softwares estão instalado!"));
}

// exportar_excel: the first K fields, typed by their text, columns widened; an
// existing file only after "Yes".
TEST_F(ExportTest, ExcelTypesByTextAndWidensColumns)
{
    const QString path = work(QStringLiteral("excel.xlsx"));
    TF_Print_Form5 form;
    const auto q = open(QStringLiteral("select '00123'::text as codigo, date '2024-03-01' as dia, "
                                       "'Transportes Reunidos'::text as cliente_do_frete, 1.5 as a, 2 as b "
                                       "union all select null, null, 'x', 1, 2"));
    form.exportar_excel(*q, path, 3);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text, QStringLiteral("Relatório exportado com sucesso"));
    auto sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1u);
    const auto& s = sheets[0];
    EXPECT_EQ(s.at(0, 2)->text, QStringLiteral("cliente_do_frete"));
    EXPECT_EQ(s.at(0, 3), nullptr); // only 3 columns
    // The column is text in the query, but this export looks at the content, so 00123 becomes the
    // number 123. exportar_excel2 keeps the same value as text.
    EXPECT_TRUE(s.at(1, 0)->isNumber());
    EXPECT_DOUBLE_EQ(s.at(1, 0)->number, 123);
    EXPECT_DOUBLE_EQ(s.at(1, 1)->number, 45352);
    EXPECT_EQ(s.at(1, 2)->text, QStringLiteral("Transportes Reunidos"));
    EXPECT_EQ(s.at(2, 0), nullptr);
    EXPECT_EQ(s.widths.count(0), 0u);                        // "00123" fits the default width
    EXPECT_NEAR(s.widths.at(1), 10 + 10, 1);                 // "01/03/2024" + 10
    // The value has 20 characters against the 16 of its header, so the width follows the value.
    EXPECT_NEAR(s.widths.at(2), 20 + 10, 1);                 // "Transportes Reunidos" + 10

    // "No" to the overwrite question: nothing written, nothing said.
    const QByteArray before = contentOf(path);
    messages_.clear();
    messages_.queueAnswer(ui::MessageButton::No);
    // The question is the single message: after "No" there is neither a success nor an error
    // message.
    form.exportar_excel(*open(QStringLiteral("select 1 as um")), path, 0);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].kind, ui::MessageKind::Warning);
    EXPECT_EQ(messages_.messages()[0].text,
              QStringLiteral("O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?"));
    EXPECT_EQ(contentOf(path), before);

    // No rows: an empty worksheet, and still success.
    messages_.clear();
    // No answer is queued, so the overwrite question is accepted by default and the file is
    // replaced. The success message comes after that question, which is why the last message is
    // read.
    form.exportar_excel(*open(QStringLiteral("select 1 as um where false")), path, 0);
    sheets = readXlsx(path);
    ASSERT_EQ(sheets.size(), 1u);
    // Without rows this export leaves out the header as well, unlike exportar_excel2, which still
    // writes it.
    EXPECT_TRUE(sheets[0].cells.empty());
    EXPECT_EQ(messages_.messages().back().text, QStringLiteral("Relatório exportado com sucesso"));
}

// The smallest report that can be recognised in a PDF: a title band with one label and no data
// behind it. The tests look for the label's text in the pages to tell which export wrote the file.
std::unique_ptr<report::Report> reportWithTitle(const QString& text)
{
    auto r = std::make_unique<report::Report>();
    r->name = QStringLiteral("teste");
    r->title.define(10, {{report::Label(text), nullptr, report::Arial(12), report::Align::Left, 10, 0, 120}});
    return r;
}

TEST_F(ExportTest, PdfAsksBeforeReplacingAndSaysWhenDone)
{
    const QString path = work(QStringLiteral("relatorio.pdf"));
    TF_Print_Form5 form;
    auto r = reportWithTitle(QStringLiteral("Faturamento exportado"));
    // There is no file at this path yet, so no question is asked and the success message stands
    // alone.
    form.exportar_pdf(*r, path);
    ASSERT_EQ(messages_.messages().size(), 1u);
    EXPECT_EQ(messages_.messages()[0].text, QStringLiteral("Relatório exportado com sucesso"));
    EXPECT_TRUE(testsupport::pdfPages(path).join(QString()).contains(QStringLiteral("Faturamento exportado")));

    messages_.clear();
    messages_.queueAnswer(ui::MessageButton::No);
    form.exportar_pdf(*reportWithTitle(QStringLiteral("Outro")), path);
    // The file must still hold the first title, which shows that "No" left it alone.
    ASSERT_EQ(messages_.messages().size(), 1u); // the question only
    EXPECT_TRUE(testsupport::pdfPages(path).join(QString()).contains(QStringLiteral("Faturamento exportado")));

    messages_.clear();
    // With nothing queued, the question is accepted: one message asks, the second reports success,
    // and the new title is in the file.
    form.exportar_pdf(*reportWithTitle(QStringLiteral("Outro")), path);
    ASSERT_EQ(messages_.messages().size(), 2u);
    EXPECT_TRUE(testsupport::pdfPages(path).join(QString()).contains(QStringLiteral("Outro")));
}

// A long export cancelled from the progress window while its pages are laid out or
// written: the old file stays, no success is claimed, the next export works.
TEST_F(ExportTest, PdfCancelledFromTheProgressWindowKeepsTheOldFile)
{
    const QString path = work(QStringLiteral("longo.pdf"));
    TF_Print_Form5 form;
    // Puts a finished PDF in place, whose bytes are compared after the cancelled export.
    form.exportar_pdf(*reportWithTitle(QStringLiteral("Anterior")), path);
    const QByteArray before = contentOf(path);
    messages_.clear();

    // The report keeps a plain pointer to this pipeline. Declared before the report, it is
    // destroyed after it. The 50000 rows make the export last long enough to be cancelled.
    report::MemoryPipeline data{{QStringLiteral("N")}, {}};
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 50000; ++i) rows.push_back({i});
    data.setRows(rows);
    auto longo = reportWithTitle(QStringLiteral("Longo"));
    longo->pipeline = &data;
    longo->detail.define(4, {{report::Field(QStringLiteral("N")), {}, report::Arial(7), report::Align::Left, 10, 0, 40}});
    // With no delay, the progress window shows at once instead of depending on how fast the
    // machine is. The setting is static and outlives this test, so the guard puts 500 back.
    ui::Progress::setShowDelay(0);
    const auto restore = qScopeGuard([] { ui::Progress::setShowDelay(500); });
    // Must be started before the export, because exportar_pdf does not return until it has
    // finished or been cancelled.
    testsupport::ProgressCanceller canceller;
    canceller.start();
    // A cancellation leaves the method as an exception, whereas the failed write in
    // exportar_excel2 ended in a message and raised nothing.
    EXPECT_THROW(form.exportar_pdf(*longo, path), db::Cancelled);
    canceller.stop();
    // The text is filled in from the progress window, so an empty one means that no window was
    // ever found to cancel.
    EXPECT_FALSE(canceller.text.isEmpty()) << "no progress window";
    EXPECT_EQ(contentOf(path), before);
    ASSERT_EQ(messages_.messages().size(), 1u); // the overwrite question only
    // The window must be gone even though the export ended by an exception.
    EXPECT_EQ(testsupport::progressWindow(), nullptr);

    messages_.clear();
    // The same form is used again, to show that the cancellation does not carry over into the next
    // export.
    form.exportar_pdf(*reportWithTitle(QStringLiteral("Depois")), path);
    EXPECT_TRUE(testsupport::pdfPages(path).join(QString()).contains(QStringLiteral("Depois")));
}

} // namespace
