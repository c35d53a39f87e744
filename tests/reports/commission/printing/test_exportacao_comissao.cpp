// The commission report's rows and pages leaving the program: the window's export
// button with the export dialog, and comissao-host --xlsx.
#include "forms/C_Print_Form5.h"
#include "forms/SpreadsheetOpener.h"
#include "forms/U_RelatorioExportar.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "reports/commission/RelatorioComissao.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/support/PdfText.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/XlsxRead.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>

namespace {

using testsupport::workFile;

// Passed to testsupport::database by both the fixture and the launcher test, so the window and the
// separate process are asked for the same schema and rows.
const char* const kFixture = "tests/reports/commission/fixtures/comissao.sql";

// SetUp puts the window on March 2024, a period with rows in both modes; a test that needs another
// period changes the dates before it clicks. The message recorder lives as long as the fixture, so
// its list grows across exports until a test clears it.
class ExportacaoComissao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session comes before the window and, in TearDown, goes after it, so the window never
        // exists without its connection.
        session_ = std::make_unique<testsupport::Session>(testsupport::database("comissao_schema", {kFixture}));
        w = std::make_unique<TF_RFaturamentoLiquidoComissaoMotorista>();
        w->show();
        w->edtDataInicial->setDate(QDate(2024, 3, 1));
        w->edtDataFinal->setDate(QDate(2024, 3, 31));
    }
    void TearDown() override
    {
        w.reset();
        session_.reset();
    }

    // The statement of the window's mode, opened as the export opens it: its field names
    // and row count.
    std::pair<QStringList, int> linhasDaConsulta()
    {
        const comissao::EscolhasComissao e = w->escolhas();
        EXPECT_TRUE(w->Relatorios->abreConsulta(e.tipoRelatorio, e.filtros));
        db::Query& q = w->Relatorios->consulta(e.tipoRelatorio);
        // Names and count are copied out before the close, since they are read from the open
        // statement.
        std::pair<QStringList, int> out{q.fieldNames(), q.recordCount()};
        // Closed here so that a statement found open later can only have been left so by the
        // export.
        q.close();
        return out;
    }

    // Clicks "Exportar" and runs `noDialogo` in the export dialog, then closes it.
    void exporta(const std::function<void(TF_RelatorioExportar*)>& noDialogo)
    {
        bool visto = false;
        // The dialog runs inside the click, so the code that drives it has to be queued
        // beforehand. This function looks for a visible dialog and, while there is none, queues
        // itself again 10 ms later. It captures locals by reference, which works because click()
        // returns only after the dialog is closed.
        std::function<void()> espera = [&] {
            auto* d = w->findChild<TF_RelatorioExportar*>();
            if (!d || !d->isVisible()) {
                QTimer::singleShot(10, w.get(), espera);
                return;
            }
            visto = true;
            noDialogo(d);
            d->B_Sair->click();
        };
        QTimer::singleShot(0, w.get(), espera);
        w->B_Exportar->click();
        // Without this check a click that opened nothing would skip the expectations inside
        // `noDialogo` and still pass.
        EXPECT_TRUE(visto) << "the export dialog did not open";
    }

    std::unique_ptr<testsupport::Session> session_;
    ui::MessageRecorder mensagens;
    forms::SpreadsheetOpenRecorder abertos{true};
    std::unique_ptr<TF_RFaturamentoLiquidoComissaoMotorista> w;
};

// Both modes: every row of the statement in the workbook, the layout in the PDF, and the
// statement closed afterwards.
TEST_F(ExportacaoComissao, TheExportButtonWritesTheRowsAndThePages)
{
    ASSERT_TRUE(w->B_Exportar->isVisibleTo(w.get()));
    // The same number serves as the radio group's item index and as the mode given to consulta():
    // 0 is analytic, 1 synthetic.
    for (const int modo : {0, 1}) {
        SCOPED_TRACE(modo == 0 ? "analytic" : "synthetic");
        w->rdgTipoRelatorio->setItemIndex(modo);
        const auto [campos, linhas] = linhasDaConsulta();
        // An empty result would make the row comparison below prove nothing.
        ASSERT_GT(linhas, 0);
        const QString base = workFile(QStringLiteral("comissao%1").arg(modo));
        // Drops the messages of the previous mode, so that the count of two below covers this pass
        // alone.
        mensagens.clear();
        exporta([&](TF_RelatorioExportar* d) {
            // Two exports from one opening of the dialog: first the workbook, with the format left
            // as the dialog opens and the full file name given, then format 1 with no extension.
            // The second is read back below as base + ".pdf", so the dialog has to add the
            // extension itself.
            d->caminho->setText(base + QStringLiteral(".xlsx"));
            d->B_Localiza->click();
            d->cxComboFormaExportar->setCurrentIndex(1);
            d->caminho->setText(base);
            d->B_Localiza->click();
        });
        // One message per export; the assertion also guards the index 1 used next, which is the
        // PDF's message.
        ASSERT_EQ(mensagens.messages().size(), 2u);
        EXPECT_EQ(mensagens.messages()[1].text, QStringLiteral("Relatório exportado com sucesso"));
        const auto folhas = testsupport::readXlsx(base + QStringLiteral(".xlsx"));
        ASSERT_FALSE(folhas.empty());
        EXPECT_EQ(folhas[0].name, QStringLiteral("Relatório"));
        // One row more than the statement has, for the header: 9 rows of data make 10 in the
        // sheet.
        EXPECT_EQ(folhas[0].rowCount(), linhas + 1);
        // The statement's own names, upper case as it writes them (the server's are lower).
        for (int c = 0; c < campos.size(); ++c) {
            ASSERT_TRUE(folhas[0].at(0, c));
            EXPECT_EQ(folhas[0].at(0, c)->text, campos[c].toUpper());
        }
        // The loop above compares the header with names taken from the statement itself; this pins
        // one column to a literal name.
        EXPECT_EQ(folhas[0].at(0, campos.indexOf(QStringLiteral("nome_motorista")))->text, QStringLiteral("NOME_MOTORISTA"));
        const QStringList paginas = testsupport::pdfPages(base + QStringLiteral(".pdf"));
        ASSERT_FALSE(paginas.isEmpty());
        EXPECT_TRUE(paginas[0].contains(QStringLiteral("Empresa:")));
        EXPECT_FALSE(w->Relatorios->consulta(modo).isActive());
    }
}

TEST_F(ExportacaoComissao, NoRowsEndsWithTheWindowsMessageAndNoDialog)
{
    // Both dates move, because changing only the end would give a reversed period, which is a
    // different case from a valid period without rows.
    w->edtDataInicial->setDate(QDate(1990, 3, 1));
    w->edtDataFinal->setDate(QDate(1990, 3, 31));
    // Clicked directly, since exporta() waits for a dialog and fails when none opens.
    w->B_Exportar->click();
    EXPECT_EQ(w->findChild<TF_RelatorioExportar*>(), nullptr);
    ASSERT_EQ(mensagens.messages().size(), 1u);
    EXPECT_EQ(mensagens.messages()[0].text, comissao::kSemDados);
}

// comissao-host --xlsx alone or with --pdf.
TEST(LoteExportacao, TheLauncherWritesTheSpreadsheet)
{
    const QString xlsx = workFile(QStringLiteral("lote.xlsx"));
    const QString pdf = workFile(QStringLiteral("lote-junto.pdf"));
    const QStringList marco{QStringLiteral("--from"), QStringLiteral("01/03/2024"), QStringLiteral("--to"),
                            QStringLiteral("31/03/2024"), QStringLiteral("--synthetic")};
    // Runs the launcher as a process of its own, for two minutes at most, and returns its exit
    // code with standard output followed by standard error in one string. An exact comparison of
    // that string therefore also shows that nothing was written to standard error.
    auto hospeda = [](const QStringList& argumentos) {
        QProcess p;
        p.start(QStringLiteral(COMISSAO_HOST_PATH),
                QStringList{QStringLiteral("--connection"),
                            QString::fromStdString(testsupport::database("comissao_schema", {kFixture}).conninfo)}
                    << argumentos);
        EXPECT_TRUE(p.waitForFinished(120000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
    };
    auto [status, saida] = hospeda(QStringList{QStringLiteral("--xlsx"), xlsx} + marco);
    EXPECT_EQ(status, 0) << saida.toStdString();
    EXPECT_EQ(saida, QStringLiteral("rows written to %1\n").arg(xlsx));
    const auto folhas = testsupport::readXlsx(xlsx);
    ASSERT_EQ(folhas.size(), 2u);
    EXPECT_EQ(folhas[0].name, QStringLiteral("Relatório"));
    EXPECT_GT(folhas[0].rowCount(), 1);

    // The first run's file must go, or the existence check below would pass without the second run
    // writing anything.
    QFile::remove(xlsx);
    std::tie(status, saida) = hospeda(QStringList{QStringLiteral("--xlsx"), xlsx, QStringLiteral("--pdf"), pdf} + marco);
    EXPECT_EQ(status, 0) << saida.toStdString();
    EXPECT_TRUE(QFile::exists(xlsx));
    EXPECT_FALSE(testsupport::pdfPages(pdf).isEmpty());

    // One file for both: refused with status 2 before anything is written.
    QFile::remove(xlsx);
    // The "/./" makes the two arguments differ as text while naming the same file, so comparing
    // the strings as given would not catch it.
    std::tie(status, saida) = hospeda(QStringList{QStringLiteral("--xlsx"), xlsx, QStringLiteral("--pdf"),
                                                  QFileInfo(xlsx).absolutePath() + QStringLiteral("/./lote.xlsx")} + marco);
    EXPECT_EQ(status, 2) << saida.toStdString();
    EXPECT_TRUE(saida.contains(QStringLiteral("--pdf and --xlsx name the same file"))) << saida.toStdString();
    EXPECT_FALSE(QFile::exists(xlsx));

    // Nothing to export: the window's message and status 3, no file.
    QFile::remove(xlsx);
    // Gives its own period instead of `marco`, and without --synthetic.
    std::tie(status, saida) = hospeda({QStringLiteral("--xlsx"), xlsx, QStringLiteral("--from"), QStringLiteral("01/03/1990"),
                                       QStringLiteral("--to"), QStringLiteral("31/03/1990")});
    EXPECT_EQ(status, 3);
    EXPECT_FALSE(QFile::exists(xlsx));
}

} // namespace
