// The accounting-inconsistency window: its list, grid and printed report (read back
// from the PDF the printer device writes).
#include "platform/report/Devices.h"
#include "platform/ui/DbGrid.h"
#include "reports/inconsistency/RelatorioInconsistencia.h"
#include "reports/inconsistency/U_ProcessarContabilizacaoInconsistencia.h"
#include "tests/errors/ErroFixture.h"

#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QToolButton>

namespace {

// Converts the PDF with pdftotext; the final "-" sends the text to standard output, and -layout
// keeps the columns of a printed row on one text line, which the searches by line depend on. The
// checks are not fatal: a failed conversion is reported and whatever was read is still returned.
QString pdfText(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Returns the first line holding piece, trimmed and with each run of blanks cut to one, so
// "Empresa:     X" compares equal to "Empresa: X" whatever the column spacing. Without a match the
// result is an empty string.
QString lineWith(const QString& text, const QString& piece)
{
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.contains(piece)) return line.simplified();
    return {};
}

class InconsistenciaTest : public ErroFixture {
protected:
    // The inconsistencies of the sample posting, recorded in the session's table.
    void record()
    {
        exec("INSERT INTO korva_fis.inconsistencia_contabilizacao "
             "SELECT codigo_empresa, data, chave, especie, documento, descricao_erro "
             "FROM korva_gen.inconsistencia_exemplo ORDER BY ordem");
    }
    // The sample message longer than 250 characters.
    QString longMessage()
    {
        // Reads the first row without testing for one, so the sample table must hold a message
        // above 250 characters.
        db::Query q(session_->database());
        q.setSql(QStringLiteral("select descricao_erro from korva_gen.inconsistencia_exemplo where length(descricao_erro) > 250"));
        q.open();
        return q.field(0).asString();
    }
    // Takes the day from the database clock, not from the machine running the test, in the format
    // used for the period and the issue date.
    QString serverDate()
    {
        db::Query q(session_->database());
        q.setSql(QStringLiteral("select sysdate d from dual"));
        q.open();
        return q.field(0).asDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    }
    QString print(TF_ProcessarContabilizacaoInconsistencia& w, const char* name)
    {
        const QString file = QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
        // A PDF left by an earlier run must not be read as the output of this one.
        QFile::remove(file);
        report::setPrinterOutputFile(file);
        w.B_Imprime->click();
        // The output file is set through a free function and not on the window, so it would
        // outlast this call if it were not cleared.
        report::setPrinterOutputFile({});
        return pdfText(file);
    }
};

TEST_F(InconsistenciaTest, TheGridListsTheSessionsInconsistenciesWithTheCountFooter)
{
    record();
    // The window is built after record() because its list is expected to be filled on
    // construction; the test never opens the query itself at this point.
    TF_ProcessarContabilizacaoInconsistencia w;
    EXPECT_EQ(w.objectName(), QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(w.size(), QSize(885, 560));
    ui::DbGrid* g = w.cxGrid1;
    QAbstractItemModel* m = g->model();
    const QStringList captions = {"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    ASSERT_EQ(m->columnCount(), captions.size());
    for (int c = 0; c < captions.size(); ++c) EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), captions[c]);
    const int widths[] = {76, 74, 69, 126, 146};
    // Only the first five columns have a fixed width; the sixth stretches over the rest of the
    // grid.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(g->columnWidth(c), widths[c]) << c;
    EXPECT_TRUE(g->horizontalHeader()->stretchLastSection());

    ASSERT_EQ(m->rowCount(), 5);
    EXPECT_EQ(g->footerText(0), QStringLiteral("Total:5"));
    // Ordered by date and kind; the long message cut at 250 characters in the grid.
    const QString full = longMessage();
    // Both conditions are needed: a short or empty description could also be a prefix of the
    // message, so the row must hold exactly 250 characters. It stays -1 when no row fits.
    int longRow = -1;
    for (int r = 0; r < 5; ++r)
        if (full.startsWith(m->index(r, 5).data().toString()) && m->index(r, 5).data().toString().size() == 250)
            longRow = r;
    EXPECT_GE(longRow, 0);
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("CT-e"));

    // The footer follows the list when it is read again.
    exec("DELETE FROM korva_fis.inconsistencia_contabilizacao");
    // The rows were deleted directly in the table, so the query must be closed and opened to
    // notice. Nothing is called on the grid, whose footer has to follow by itself.
    w.Q_Inconsistencia->close();
    w.Q_Inconsistencia->open();
    EXPECT_TRUE(w.Q_Inconsistencia->isEmpty());
    EXPECT_EQ(g->footerText(0), QStringLiteral("Total:0"));
}

TEST_F(InconsistenciaTest, ThePrintedListCarriesTheHeaderTheWholeMessageAndThePageNumber)
{
    record();
    TF_ProcessarContabilizacaoInconsistencia w;
    const QString date = serverDate();
    EXPECT_EQ(w.sEmpresaContabil, QStringLiteral("TRANSPORTES ÁGUIA DOURADA LTDA"));
    EXPECT_EQ(w.sPeriodoContabil, date + QStringLiteral(" a ") + date);

    const QString text = print(w, "inconsistencias.pdf");
    EXPECT_TRUE(text.contains(QStringLiteral("Relação Inconsistências Contabilização")));
    EXPECT_EQ(lineWith(text, QStringLiteral("Empresa:")), QStringLiteral("Empresa: TRANSPORTES ÁGUIA DOURADA LTDA"));
    // A single arg() call fills both %1 places, so the period starts and ends on the same day.
    EXPECT_EQ(lineWith(text, QStringLiteral("Período:")), QStringLiteral("Período: %1 a %1").arg(date));
    // The first line with this word must be the column heading, since lineWith stops at the first
    // match.
    EXPECT_EQ(lineWith(text, QStringLiteral("Documento")), QStringLiteral("Empresa Data Chave Espécie Documento Descrição"));
    EXPECT_TRUE(lineWith(text, QStringLiteral("Pag.:")).endsWith(QStringLiteral("Pag.: 1")))
        << lineWith(text, QStringLiteral("Pag.:")).toStdString();
    EXPECT_TRUE(lineWith(text, QStringLiteral("Emissão:")).startsWith(QStringLiteral("Emissão: ") + date));

    // The long message whole, over several lines of the description column: its words
    // in order, the last ones well past the grid's 250 characters.
    const QString full = longMessage();
    QStringList printed;
    bool inside = false;
    int lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QStringLiteral("Lançamento desbalanceado"))) inside = true;
        if (!inside) continue;
        // The first line also carries the row's other columns, so it is cut where the message
        // begins. Continuation lines without that word give -1 and are taken from position 0.
        const QString part = line.mid(line.indexOf(QStringLiteral("Lançamento")) >= 0
                                          ? line.indexOf(QStringLiteral("Lançamento"))
                                          : 0).simplified();
        if (part.isEmpty()) break;
        printed << part;
        ++lines;
        if (part.endsWith(QStringLiteral("novamente."))) break;
    }
    EXPECT_GT(lines, 3);
    // Joining the pieces with single blanks undoes the wrapping, so a lost or displaced word fails
    // here but the place of a line break does not matter.
    EXPECT_EQ(printed.join(QLatin1Char(' ')), full.simplified());
}

TEST_F(InconsistenciaTest, WithCompanyZeroTheCompanyLineReadsTodas)
{
    // The company is changed before the window is built, because its company text is read right
    // after construction.
    exec("CALL korva.pkg_korva__set_empresa(0)");
    record();
    TF_ProcessarContabilizacaoInconsistencia w;
    EXPECT_EQ(w.sEmpresaContabil, QStringLiteral("<Todas>"));
    const QString text = print(w, "inconsistencias-todas.pdf");
    EXPECT_EQ(lineWith(text, QStringLiteral("Empresa:")), QStringLiteral("Empresa: <Todas>"));
}

TEST(TextoTotal, CountWithThousandsSeparators)
{
    EXPECT_EQ(inconsistencia::textoTotal(0), QStringLiteral("Total:0"));
    EXPECT_EQ(inconsistencia::textoTotal(12345), QStringLiteral("Total:12.345"));
}

} // namespace
