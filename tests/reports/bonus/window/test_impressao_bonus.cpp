// "Imprimir Bônus" in the commission window: the bonus report after the commission report,
// on the preview and on the printer, the bonus window freed whatever happens, and the batch
// output with --bonus. Both hand-checked fixtures are loaded (their keys do not meet): the
// commission report's of March 2024 and the bonus report's.
#include "forms/C_NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Progress.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "reports/bonus/RelatorioBonus.h"
#include "reports/bonus/U_RFaturamentoBrutoGratificacaoMotorista.h"
#include "reports/commission/RelatorioComissao.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Widgets.h"

#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>

namespace {

using testsupport::pdfPages;
using testsupport::workFile;

const std::vector<std::string> kFixtures = {"tests/reports/commission/fixtures/comissao.sql",
                                            "tests/reports/bonus/fixtures/bonus.sql"};

const QString kTituloBonus = QStringLiteral("Relatório de Faturamento Bruto para Gratificação");
const QString kTituloComissao = QStringLiteral("Relatório de Faturamento Liquido para Comissão");

// Bonus windows alive in the process.
int janelasBonus()
{
    int n = 0;
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<TF_RFaturamentoBrutoGratificacaoMotorista*>(w)) ++n;
    return n;
}

class ImpressaoBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(testsupport::database("comissao_schema", kFixtures));
        erroAnterior_ = ui::setErrorHandler([this](const std::exception& e) { erros_ << ui::errorText(e); });
        w = std::make_unique<TF_RFaturamentoLiquidoComissaoMotorista>();
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*w));
        w->cmbEmpresa->setKeyValue(0);
        w->edtDataInicial->setDate(QDate(2024, 3, 1));
        w->edtDataFinal->setDate(QDate(2024, 3, 31));
        w->ckbImprimirBonus->setChecked(true);
    }
    void TearDown() override
    {
        w.reset();
        report::setPrinterOutputFile(QString());
        ui::setErrorHandler(erroAnterior_);
        session_.reset();
    }

    // Clicks a toolbar button; each modal window the click opens (the previews, one after
    // the other) goes to `naJanela` with its number, which must close it. Returns how many
    // showed.
    int clica(QToolButton* botao, const std::function<void(QWidget*, int)>& naJanela = {})
    {
        int vistas = 0;
        QWidget* ultima = nullptr;
        QTimer vigia;
        vigia.setInterval(5);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The progress window of a slow moment is not a window the click opens; while
            // it works (its events run inside the wait) nothing is looked at.
            if (!modal || modal == ultima || ui::Progress::current()) return;
            ultima = modal;
            ++vistas;
            if (naJanela) naJanela(modal, vistas);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the modal window was left open";
                modal->close();
            }
        });
        vigia.start();
        botao->click();
        return vistas;
    }

    QStringList imprime(const QString& arquivo)
    {
        report::setPrinterOutputFile(workFile(arquivo));
        QFile::remove(workFile(arquivo));
        EXPECT_EQ(clica(w->B_Imprime), 0);
        return QFile::exists(workFile(arquivo)) ? pdfPages(workFile(arquivo)) : QStringList();
    }

    std::unique_ptr<testsupport::Session> session_;
    ui::ErrorHandler erroAnterior_;
    QStringList erros_;
    ui::MessageRecorder mensagens;
    std::unique_ptr<TF_RFaturamentoLiquidoComissaoMotorista> w;
};

TEST_F(ImpressaoBonus, PrintingSendsTheBonusReportOfTheSameModeAfterTheCommissionReport)
{
    struct Caso {
        const char* caso;
        int modo;
        bool motoristaPorPagina;
        int paginas;
        const char* titulo;
    };
    // Printed from the commission report the analytic groups keep together on one page
    // unless one driver per page is asked for (five assessment-and-driver groups).
    const Caso casos[] = {
        {"analytic", 0, false, 1, "(Analítico)"},
        {"analytic, a driver per page", 0, true, 5, "(Analítico)"},
        {"synthetic", 1, false, 1, "(Sintético)"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        w->rdgTipoRelatorio->setItemIndex(c.modo);
        w->ckbImprimirMotoristaPagina->setChecked(c.motoristaPorPagina);
        // The printer gets two jobs; the file keeps the last one.
        const QStringList paginas = imprime(QStringLiteral("bonus.pdf"));
        ASSERT_EQ(paginas.size(), c.paginas);
        for (int i = 0; i < paginas.size(); ++i) {
            const QString& p = paginas[i];
            EXPECT_TRUE(p.contains(kTituloBonus + QLatin1Char(' ') + QString::fromUtf8(c.titulo)));
            EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(c.paginas)));
            // The commission window's filters, as its fields show them.
            EXPECT_TRUE(p.contains(QStringLiteral("Período: 01/03/2024 à 31/03/2024")));
            EXPECT_TRUE(p.contains(QStringLiteral("Apuração: 0 - <Todas>")));
            EXPECT_TRUE(p.contains(QStringLiteral("Motorista: 0 - <Todos>")));
            EXPECT_TRUE(p.contains(QStringLiteral("Empresa: ") + w->cmbEmpresa->currentText()));
        }
        EXPECT_TRUE(paginas.last().contains(c.modo == 0 ? QStringLiteral("475,00") : QStringLiteral("17.500,00")));
        EXPECT_TRUE(w->Relatorios->consulta(c.modo).isActive()) << "the commission report ran first";
        EXPECT_EQ(F_RFaturamentoBrutoGratificacaoMotorista, nullptr);
        EXPECT_EQ(janelasBonus(), 0);
    }

    // An assessment outside the period: no bonus row, the commission report alone.
    w->rdgTipoRelatorio->setItemIndex(0);
    w->EdtApuracao->setValue(3003);
    const QStringList paginas = imprime(QStringLiteral("sem-bonus.pdf"));
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_TRUE(paginas[0].contains(kTituloComissao));
    EXPECT_EQ(janelasBonus(), 0);
    EXPECT_TRUE(mensagens.messages().empty());
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoBonus, PreviewShowsTheBonusReportAfterTheCommissionReportOnlyWithTheOption)
{
    QStringList titulos;
    auto olha = [&](QWidget* janela, int) {
        auto* preview = qobject_cast<TF_Preview*>(janela);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->parent(), w.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->executed(); }));
        const report::Document* d = preview->ppViewer1->document();
        ASSERT_NE(d, nullptr);
        titulos << d->texts(0).join(QLatin1Char('\n'));
        preview->close();
    };
    EXPECT_EQ(clica(w->B_Visualiza, olha), 2);
    ASSERT_EQ(titulos.size(), 2);
    EXPECT_TRUE(titulos[0].contains(kTituloComissao));
    EXPECT_TRUE(titulos[1].contains(kTituloBonus + QStringLiteral(" (Analítico)")));
    EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());
    EXPECT_EQ(janelasBonus(), 0);

    titulos.clear();
    w->ckbImprimirBonus->setChecked(false);
    EXPECT_EQ(clica(w->B_Visualiza, olha), 1);
    ASSERT_EQ(titulos.size(), 1);
    EXPECT_TRUE(titulos[0].contains(kTituloComissao));
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoBonus, AFailureOnTheWayStillFreesTheBonusWindow)
{
    // The bonus report fails while it is previewed: the error is reported, the preview
    // released, the bonus window freed.
    const int vistas = clica(w->B_Visualiza, [&](QWidget* janela, int n) {
        if (n == 1) {
            ASSERT_NE(F_RFaturamentoBrutoGratificacaoMotorista, nullptr) << "loaded before the commission report";
            F_RFaturamentoBrutoGratificacaoMotorista->Relatorios->ppRelatorio->detail.add(
                {report::Field(QStringLiteral("CAMPO_QUE_NAO_EXISTE")), {}, report::Arial(6), report::Align::Left, 0, 0,
                 10});
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !erros_.isEmpty(); }));
        }
        janela->close();
    });
    EXPECT_EQ(vistas, 2);
    EXPECT_EQ(erros_, QStringList{QStringLiteral("Campo CAMPO_QUE_NAO_EXISTE não encontrado nos dados do relatório.")});
    EXPECT_EQ(F_RFaturamentoBrutoGratificacaoMotorista, nullptr);
    EXPECT_EQ(janelasBonus(), 0);
    EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());

    // The commission report fails on the printer: the bonus report never prints, and its
    // window does not outlive the command either.
    erros_.clear();
    w->Relatorios->ppRelatorio->detail.add(
        {report::Field(QStringLiteral("CAMPO_QUE_NAO_EXISTE")), {}, report::Arial(6), report::Align::Left, 0, 0, 10});
    EXPECT_TRUE(imprime(QStringLiteral("falha.pdf")).isEmpty());
    EXPECT_EQ(erros_, QStringList{QStringLiteral("Campo CAMPO_QUE_NAO_EXISTE não encontrado nos dados do relatório.")});
    EXPECT_EQ(F_RFaturamentoBrutoGratificacaoMotorista, nullptr);
    EXPECT_EQ(janelasBonus(), 0);
    EXPECT_FALSE(w->botaoClicado());
}

// --- the batch output ---------------------------------------------------------------------

struct Execucao {
    int status = -1;
    QString saida;
    QString erros;
};

Execucao hospeda(const QStringList& argumentos)
{
    QProcess p;
    QStringList todos{QStringLiteral("--connection"),
                      QString::fromStdString(testsupport::database("comissao_schema", kFixtures).conninfo)};
    todos << argumentos;
    p.start(QStringLiteral(COMISSAO_HOST_PATH), todos);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(LoteBonus, BonusAppendsTheBonusReportWithItsOwnPageNumbers)
{
    const QString arquivo = workFile("lote-bonus.pdf");
    const QStringList marco{QStringLiteral("--pdf"),  arquivo,          QStringLiteral("--from"),
                            QStringLiteral("01/03/2024"), QStringLiteral("--to"), QStringLiteral("31/03/2024"),
                            QStringLiteral("--company"), QStringLiteral("0")};

    struct Caso {
        const char* caso;
        QStringList opcoes;      // of both reports
        QStringList opcoesBonus; // of the bonus report only
        int bonus;               // pages of the bonus report after the commission report
        const char* titulo;
    };
    const Caso casos[] = {
        {"analytic", {}, {}, 1, "(Analítico)"},
        {"analytic, a driver per page", {QStringLiteral("--driver-per-page")}, {}, 5, "(Analítico)"},
        {"synthetic", {QStringLiteral("--synthetic")}, {}, 1, "(Sintético)"},
        {"an assessment without rows", {}, {QStringLiteral("--assessment"), QStringLiteral("3003")}, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // The commission report alone first, as --bonus chooses its basis and date.
        Execucao e = hospeda(marco + c.opcoes + QStringList{QStringLiteral("--basis"), QStringLiteral("trip"),
                                                            QStringLiteral("--date"), QStringLiteral("return")});
        ASSERT_EQ(e.status, 0) << e.erros.toStdString();
        const int comissao = static_cast<int>(pdfPages(arquivo).size());
        ASSERT_GT(comissao, 0);

        e = hospeda(marco + c.opcoes + c.opcoesBonus + QStringList{QStringLiteral("--bonus")});
        ASSERT_EQ(e.status, 0) << e.erros.toStdString();
        const int total = comissao + c.bonus;
        EXPECT_EQ(e.saida, QStringLiteral("%1 pages written to %2\n").arg(total).arg(arquivo));
        const QStringList paginas = pdfPages(arquivo);
        ASSERT_EQ(paginas.size(), total);
        for (int i = 0; i < comissao; ++i) EXPECT_TRUE(paginas[i].contains(kTituloComissao)) << i;
        for (int i = 0; i < c.bonus; ++i) {
            const QString& p = paginas[comissao + i];
            EXPECT_TRUE(p.contains(kTituloBonus + QLatin1Char(' ') + QString::fromUtf8(c.titulo))) << i;
            EXPECT_TRUE(p.contains(QStringLiteral("Página %1 de %2").arg(i + 1).arg(c.bonus))) << p.toStdString();
        }
    }

    // Bad combinations keep their usage text.
    const Execucao e = hospeda(marco + QStringList{QStringLiteral("--bonus"), QStringLiteral("--customer"), QStringLiteral("1")});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("\nusage: "))) << e.erros.toStdString();
}

} // namespace
