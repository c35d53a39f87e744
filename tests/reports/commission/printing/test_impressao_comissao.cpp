// The print command of the commission window, through its two toolbar buttons, on the
// hand-checked fixture: the preview window, the printer (directed to a PDF file), the
// messages that end the command, and the batch output through comissao-host.
#include "forms/C_NumEdit.h"
#include "forms/U_Preview.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/EstadoFiltros.h"
#include "reports/commission/LoteComissao.h"
#include "reports/commission/PedidoLote.h"
#include "reports/commission/RelatorioComissao.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Widgets.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <functional>
#include <memory>

namespace {

using testsupport::pdfPages;
using testsupport::workFile;

const char* const kFixture = "tests/reports/commission/fixtures/comissao.sql";

// The first line of a page, blanks squeezed, that begins with a piece.
QString linhaQueComeca(const QString& pagina, const QString& inicio)
{
    for (const QString& linha : pagina.split(QLatin1Char('\n')))
        if (linha.simplified().startsWith(inicio)) return linha.simplified();
    return {};
}

class ImpressaoComissao : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(testsupport::database("comissao_schema", {kFixture}));
        erroAnterior_ = ui::setErrorHandler([this](const std::exception& e) { erros_ << ui::errorText(e); });
        w = std::make_unique<TF_RFaturamentoLiquidoComissaoMotorista>();
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*w));
        w->edtDataInicial->setDate(QDate(2024, 3, 1));
        w->edtDataFinal->setDate(QDate(2024, 3, 31));
        for (report::Report* r : {w->Relatorios->ppRelatorio.get(), w->Relatorios->ppRelatorioSintetico.get()})
            r->printTime = QDateTime(QDate(2024, 4, 2), QTime(8, 5));
    }
    void TearDown() override
    {
        w.reset();
        ui::setErrorHandler(erroAnterior_);
        session_.reset();
    }

    // Clicks a toolbar button; `naJanela` runs in the modal window that the click opens
    // (the preview), which it must close. Returns the modal window seen, if any.
    QWidget* clica(QToolButton* botao, const std::function<void(QWidget*)>& naJanela = {})
    {
        QWidget* vista = nullptr;
        QTimer vigia;
        vigia.setInterval(5);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The progress window of a slow moment is not the window the click opens; while
            // it works (its events run inside the wait) nothing is looked at.
            if (!modal || ui::Progress::current()) return;
            vigia.stop();
            vista = modal;
            if (naJanela) naJanela(modal);
            if (modal->isVisible()) {
                ADD_FAILURE() << "the modal window was left open";
                modal->close();
            }
        });
        vigia.start();
        botao->click();
        return vista;
    }

    // Prints with the printer directed to a file; its pages as pdftotext reads them.
    QStringList imprime(const QString& arquivo)
    {
        report::setPrinterOutputFile(workFile(arquivo));
        EXPECT_EQ(clica(w->B_Imprime), nullptr);
        return QFile::exists(workFile(arquivo)) ? pdfPages(workFile(arquivo)) : QStringList();
    }

    QStringList textos() const
    {
        QStringList out;
        for (const ui::Message& m : mensagens.messages()) out << m.text;
        return out;
    }

    std::unique_ptr<testsupport::Session> session_;
    ui::ErrorHandler erroAnterior_;
    QStringList erros_;
    ui::MessageRecorder mensagens;
    std::unique_ptr<TF_RFaturamentoLiquidoComissaoMotorista> w;
};

TEST_F(ImpressaoComissao, PreviewThenPrintOfTheSameFiltersGiveTheSamePages)
{
    report::setPrinterOutputFile(workFile("visto.pdf"));
    QWidget* vista = clica(w->B_Visualiza, [&](QWidget* janela) {
        auto* preview = qobject_cast<TF_Preview*>(janela);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->parent(), w.get());
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview->executed(); }));
        EXPECT_EQ(preview->ppViewer1->pageCount(), 2);
        EXPECT_TRUE(preview->ppViewer1->print()); // the pages shown, to the file
        preview->close();
    });
    EXPECT_NE(vista, nullptr);
    // Released, and the statement closed.
    EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());
    EXPECT_FALSE(w->Relatorios->QryRelatorioFaturamento->isActive());

    // A bonus total left over from elsewhere: every run starts from 0.
    w->Relatorios->v_total_gratificacao = 1000;
    const QStringList impresso = imprime(QStringLiteral("impresso.pdf"));
    EXPECT_TRUE(w->Relatorios->QryRelatorioFaturamento->isActive()) << "printing leaves the statement open";
    ASSERT_EQ(impresso.size(), 2);
    EXPECT_EQ(impresso, pdfPages(workFile("visto.pdf")));
    EXPECT_EQ(linhaQueComeca(impresso[0], QStringLiteral("0,00 2.000,000")),
              QStringLiteral("0,00 2.000,000 1.980,000 350,00 0,00 0,00 30,00")); // Bruno, no bonus
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoComissao, TheWindowsChoicesReachTheReport)
{
    struct Caso {
        const char* caso;
        std::function<void()> escolhe;
        int paginas;
        const char* titulo;
        const char* base;
    };
    const Caso casos[] = {
        {"analytic", [] {}, 2, "(Analítico)", "Documento Base igual CTE"},
        // Nine drivers, each from the top of a page of its own.
        {"one driver per page", [&] { w->ckbImprimirMotoristaPagina->setChecked(true); }, 9, "(Analítico)",
         "Documento Base igual CTE"},
        {"synthetic, trip basis",
         [&] {
             w->ckbImprimirMotoristaPagina->setChecked(false);
             w->rdgTipoRelatorio->setItemIndex(1);
             w->rdgFiltroCTE->setItemIndex(1);
         },
         1, "(Sintético)", "Documento Base igual Viagem"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        c.escolhe();
        const QStringList paginas = imprime(QStringLiteral("escolhas.pdf"));
        ASSERT_EQ(paginas.size(), c.paginas);
        for (const QString& p : paginas) {
            EXPECT_TRUE(p.contains(QString::fromUtf8(c.titulo)));
            EXPECT_TRUE(p.contains(QString::fromUtf8(c.base)));
        }
        if (c.paginas == 9) {
            for (int i = 0; i < paginas.size(); ++i)
                EXPECT_EQ(paginas[i].count(QStringLiteral("CNH:")), 1) << "page " << i + 1;
        }
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoComissao, AMissingPeriodOrNoRowsEndTheCommandWithTheirMessageOnly)
{
    const struct {
        const char* caso;
        QDate fim;
        double motorista;
        QString mensagem;
        bool abriu;
    } casos[] = {
        {"no end date", QDate(), 0, comissao::kPeriodoIncompleto, false},
        {"reversed period", QDate(2024, 2, 1), 0, comissao::kPeriodoInvertido, false},
        {"only ever a second driver: no rows", QDate(2024, 3, 31), 104, comissao::kSemDados, true},
    };
    for (QToolButton* botao : {w->B_Visualiza, w->B_Imprime}) {
        for (const auto& c : casos) {
            SCOPED_TRACE(testing::Message() << c.caso << (botao == w->B_Visualiza ? ", preview" : ", print"));
            w->edtDataFinal->setDate(c.fim);
            w->edtMotorista->setValue(c.motorista);
            w->Relatorios->QryRelatorioFaturamento->close();
            mensagens.clear();
            report::setPrinterOutputFile(workFile("nada.pdf"));
            QFile::remove(workFile("nada.pdf"));

            EXPECT_EQ(clica(botao), nullptr) << "no preview window";
            EXPECT_EQ(textos(), QStringList{c.mensagem});
            ASSERT_EQ(mensagens.messages().size(), 1u);
            EXPECT_EQ(mensagens.messages()[0].kind, ui::MessageKind::Information);
            EXPECT_FALSE(QFile::exists(workFile("nada.pdf"))) << "nothing printed";
            EXPECT_EQ(w->Relatorios->QryRelatorioFaturamento->isActive(), c.abriu);
        }
    }
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoComissao, AFailingPreviewIsStillReleasedAndItsStatementClosed)
{
    // A report that cannot be laid out: its error reaches the error handling while the
    // preview is open; closing it releases the window and closes the statement.
    w->Relatorios->ppRelatorio->detail.add(
        {report::Field(QStringLiteral("CAMPO_QUE_NAO_EXISTE")), {}, report::Arial(6), report::Align::Left, 0, 0, 10});
    clica(w->B_Visualiza, [&](QWidget* janela) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !erros_.isEmpty(); }));
        janela->close();
    });
    EXPECT_EQ(erros_, QStringList{QStringLiteral("Campo CAMPO_QUE_NAO_EXISTE não encontrado nos dados do relatório.")});
    EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());
    EXPECT_FALSE(w->Relatorios->QryRelatorioFaturamento->isActive());
    EXPECT_FALSE(w->botaoClicado()) << "the buttons work again";
}

// The progress window, when one shows.
QDialog* janelaDeProgresso() { return testsupport::progressWindow(); }

TEST_F(ImpressaoComissao, CancelStopsTheStatementOnTheServerAndTheNextReportWorks)
{
    // Another session holds the lines' table: the report's statement waits on the server.
    PGconn* outra = testsupport::connect(testsupport::database("comissao_schema", {kFixture}));
    const auto fim = qScopeGuard([&] { PQfinish(outra); });
    testsupport::exec(outra, "begin; lock table korva_fis.cte_motorista in access exclusive mode");
    auto rodando = [&] { return testsupport::statementRunning(outra, PQbackendPID(session_->conn())); };

    bool rodavaAoCancelar = false;
    testsupport::ProgressCanceller vigia([&] { rodavaAoCancelar = rodando(); });
    for (QToolButton* botao : {w->B_Visualiza, w->B_Imprime}) {
        SCOPED_TRACE(botao == w->B_Visualiza ? "preview" : "print");
        vigia.start();
        report::setPrinterOutputFile(workFile("cancelado.pdf"));
        QFile::remove(workFile("cancelado.pdf"));
        QElapsedTimer clique;
        clique.start();
        botao->click(); // returns once the command has ended
        const qint64 ateAcabar = vigia.sincePress.elapsed();
        // The window showed after half a second, saying what was going on.
        EXPECT_GE(clique.elapsed(), 500);
        EXPECT_EQ(vigia.text, QStringLiteral("Consultando o banco de dados..."));
        EXPECT_TRUE(rodavaAoCancelar);
        // The statement is gone from the server within a second; nothing else happened.
        EXPECT_LT(ateAcabar, 1000);
        EXPECT_FALSE(rodando());
        EXPECT_EQ(janelaDeProgresso(), nullptr);
        EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());
        EXPECT_FALSE(QFile::exists(workFile("cancelado.pdf")));
        EXPECT_FALSE(w->Relatorios->QryRelatorioFaturamento->isActive());
        EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w->botaoClicado()) << "the buttons work again";
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
    vigia.stop();
    // The same connection prints the next report.
    testsupport::exec(outra, "rollback");
    EXPECT_EQ(imprime(QStringLiteral("depois.pdf")).size(), 2);
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImpressaoComissao, CancelDuringTheLayoutEndsTheCommandQuietly)
{
    // "Cancelar" pressed while page 1 is laid out (from the page header's event).
    report::Band& cabecalho = w->Relatorios->ppRelatorio->pageHeader;
    const auto evento = cabecalho.beforePrint;
    bool cancelar = true;
    cabecalho.beforePrint = [&] {
        if (evento) evento();
        if (cancelar && ui::Progress::current()) ui::Progress::current()->cancel();
    };
    for (QToolButton* botao : {w->B_Visualiza, w->B_Imprime}) {
        SCOPED_TRACE(botao == w->B_Visualiza ? "preview" : "print");
        report::setPrinterOutputFile(workFile("cancelado.pdf"));
        QFile::remove(workFile("cancelado.pdf"));
        // The preview opens and closes itself; nothing is left open.
        clica(botao, [&](QWidget* janela) { EXPECT_TRUE(QTest::qWaitFor([&] { return !janela->isVisible(); })); });
        EXPECT_TRUE(w->findChildren<TF_Preview*>().isEmpty());
        EXPECT_FALSE(QFile::exists(workFile("cancelado.pdf")));
        EXPECT_FALSE(w->Relatorios->QryRelatorioFaturamento->isActive());
        EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(w->botaoClicado());
    }
    cancelar = false;
    EXPECT_EQ(imprime(QStringLiteral("depois.pdf")).size(), 2);
}

// --- the batch output ---------------------------------------------------------------------

// The batch run's choices come from the request through the filter checks alone: no
// widget is made; a rejected code is warned about and kept; the bonus report forces its
// basis and date and prints the driver's field text and description.
TEST(LoteComissao, ChoicesComeFromTheRequestWithoutAWindow)
{
    const testsupport::Session sessao(testsupport::database("comissao_schema", {kFixture}));
    sessao.exec("CALL korva.pkg_korva__set_empresa(2)");
    QStringList avisos;
    const ui::MessagePresenter anterior = ui::setMessagePresenter([&](const ui::Message& m) {
        avisos << m.text;
        return ui::MessageButton::Ok;
    });
    const auto restaura = qScopeGuard([&] { ui::setMessagePresenter(anterior); });
    const qsizetype widgets = QApplication::allWidgets().size();
    auto escolhas = [](const QString& linha) {
        QString erro;
        const auto pedido = comissao::lePedidoLote(linha.split(QLatin1Char(' ')), erro);
        EXPECT_TRUE(pedido) << erro.toStdString();
        return comissao::escolhasDoLote(*pedido);
    };

    comissao::EscolhasComissao e = escolhas(QStringLiteral(
        "--pdf r.pdf --from 01/03/2024 --to 31/03/2024 --customer 5 --driver 104 --vehicle 999 --basis trip "
        "--date service --driver-per-page"));
    EXPECT_EQ(e.filtros.empresa, 2); // the session's company
    EXPECT_EQ(e.filtros.cliente, 5);
    EXPECT_EQ(e.filtros.motorista, 104);
    EXPECT_EQ(e.filtros.veiculo, 999); // rejected, and kept
    EXPECT_EQ(e.filtros.filtroDocumento, comissao::kDocumentoViagem);
    EXPECT_EQ(e.filtros.filtroData, 2);
    EXPECT_EQ(e.tipoRelatorio, Analitico);
    EXPECT_TRUE(e.motoristaPorPagina);
    EXPECT_EQ(avisos, QStringList{comissao::kVeiculoInvalido});

    avisos.clear();
    e = escolhas(QStringLiteral("--pdf r.pdf --from 01/03/2024 --to 31/03/2024 --company 12 --bonus --driver 104 "
                                "--synthetic"));
    EXPECT_EQ(e.filtros.empresa, 12);
    EXPECT_TRUE(e.imprimirBonus);
    EXPECT_EQ(e.filtros.filtroDocumento, comissao::kDocumentoViagem);
    EXPECT_EQ(e.filtros.filtroData, comissao::kFiltroDataRetorno);
    EXPECT_EQ(e.textos.empresa, QStringLiteral("( 12) DOZE CARGAS LTDA"));
    EXPECT_EQ(e.textos.dataInicial, QStringLiteral("01/03/2024"));
    EXPECT_EQ(e.textos.motorista, QStringLiteral("104"));
    EXPECT_EQ(e.textos.descricaoMotorista, QStringLiteral("JOSE SEGUNDO"));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
}

struct Execucao {
    int status = -1;
    QString saida;
    QString erros;
};

Execucao hospeda(const QStringList& argumentos, const QString& plataforma = {})
{
    QProcess p;
    if (!plataforma.isEmpty()) {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), plataforma);
        p.setProcessEnvironment(ambiente);
    }
    QStringList todos{QStringLiteral("--connection"),
                      QString::fromStdString(testsupport::database("comissao_schema", {kFixture}).conninfo)};
    todos << argumentos;
    p.start(QStringLiteral(COMISSAO_HOST_PATH), todos);
    EXPECT_TRUE(p.waitForFinished(120000));
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(LoteComissao, TheLauncherWritesTheReportOrSaysWhyNot)
{
    const QString arquivo = workFile("lote.pdf");
    const QStringList marco{QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                            QStringLiteral("--to"), QStringLiteral("31/03/2024")};

    Execucao e = hospeda(marco);
    EXPECT_EQ(e.status, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, QStringLiteral("2 pages written to %1\n").arg(arquivo));
    QStringList paginas = pdfPages(arquivo);
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(linhaQueComeca(paginas[1], QStringLiteral("TOTAL ")),
              QStringLiteral("TOTAL Gratificação: 780,55 72.000,00 71.680,50 8.510,50 21,50 824,22"));

    e = hospeda(marco + QStringList{QStringLiteral("--synthetic"), QStringLiteral("--company"), QStringLiteral("12"),
                                    QStringLiteral("--basis"), QStringLiteral("trip")});
    EXPECT_EQ(e.status, 0) << e.erros.toStdString();
    EXPECT_EQ(e.saida, QStringLiteral("1 page written to %1\n").arg(arquivo));
    paginas = pdfPages(arquivo);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(linhaQueComeca(paginas[0], QStringLiteral("Empresa:")),
              QStringLiteral("Empresa: 12 - DOZE CARGAS LTDA Documento Base igual Viagem"));
    EXPECT_EQ(linhaQueComeca(paginas[0], QStringLiteral("Total ")),
              QStringLiteral("Total 2 600,00 0,00 600,00 60,00 6.000,00 180,00"));

    // Nothing to print: the window's message, status 3. A code the window rejects is
    // warned about and kept, as on screen, so that nothing is found either.
    e = hospeda(marco + QStringList{QStringLiteral("--driver"), QStringLiteral("104")});
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erros, comissao::kSemDados + QLatin1Char('\n'));
    EXPECT_TRUE(e.saida.isEmpty());
    e = hospeda(marco + QStringList{QStringLiteral("--vehicle"), QStringLiteral("999")});
    EXPECT_EQ(e.status, 3);
    EXPECT_EQ(e.erros, comissao::kVeiculoInvalido + QLatin1Char('\n') + comissao::kSemDados + QLatin1Char('\n'));

    // Bad arguments: why, and the usage; a reversed period with the window's message.
    e = hospeda(marco + QStringList{QStringLiteral("--basis"), QStringLiteral("truck")});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.startsWith(QStringLiteral("comissao-host: --basis is cte or trip, not truck\nusage: ")))
        << e.erros.toStdString();
    e = hospeda({QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("31/03/2024"),
                 QStringLiteral("--to"), QStringLiteral("01/03/2024")});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.startsWith(comissao::kPeriodoInvertido + QStringLiteral("\nusage: "))) << e.erros.toStdString();
    e = hospeda(marco + QStringList{QStringLiteral("--modeless")});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.startsWith(QStringLiteral("comissao-host: --modeless and --times are for the window, not for a "
                                                  "batch run\nusage: ")))
        << e.erros.toStdString();
}

// The batch run makes no window: it runs on whatever platform the environment names, on
// the minimal one, and on one that cannot be loaded (a machine without display libraries)
// alike, with the same pages.
TEST(LoteComissao, RunsOnAnyPlatformAndWithoutOne)
{
    const QString arquivo = workFile("plataforma.pdf");
    const QStringList sintetico{QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                                QStringLiteral("--to"), QStringLiteral("31/03/2024"), QStringLiteral("--synthetic"),
                                QStringLiteral("--bonus")};
    // The pages without the print time, which may turn a minute between runs.
    auto paginas = [&] {
        static const QRegularExpression hora(QStringLiteral(R"(\d\d/\d\d/\d{4} \d\d:\d\d(:\d\d)?)"));
        QStringList p = pdfPages(arquivo);
        for (QString& pagina : p) pagina.replace(hora, QStringLiteral("<hora>"));
        return p;
    };
    Execucao e = hospeda(sintetico);
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    const QStringList esperadas = paginas();
    ASSERT_FALSE(esperadas.isEmpty());
    for (const char* plataforma : {"minimal", "no-such-platform"}) {
        SCOPED_TRACE(plataforma);
        QFile::remove(arquivo);
        e = hospeda(sintetico, QString::fromLatin1(plataforma));
        EXPECT_EQ(e.status, 0) << e.erros.toStdString();
        EXPECT_EQ(paginas(), esperadas);
    }
}

QByteArray conteudo(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file that cannot be written fails the run with the reason and status 1, and the old
// report stays whole: a device, a full disk.
TEST(LoteComissao, AFailedWriteKeepsTheOldReportAndFails)
{
    const QStringList marco{QStringLiteral("--from"), QStringLiteral("01/03/2024"), QStringLiteral("--to"),
                            QStringLiteral("31/03/2024")};
    Execucao e = hospeda(QStringList{QStringLiteral("--pdf"), QStringLiteral("/dev/full")} + marco);
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains(QStringLiteral("/dev/full"))) << e.erros.toStdString();

    testsupport::SmallDisk disco(512);
    ASSERT_TRUE(disco.mounted()) << "the test mounts a small tmpfs (needs root)";
    const QString arquivo = disco.file(QStringLiteral("comissao.pdf"));
    e = hospeda(QStringList{QStringLiteral("--pdf"), arquivo, QStringLiteral("--synthetic")} + marco);
    ASSERT_EQ(e.status, 0) << e.erros.toStdString();
    const QByteArray antigo = conteudo(arquivo);
    ASSERT_TRUE(antigo.trimmed().endsWith("%%EOF"));

    // The analytic report is larger than what is left.
    disco.fill(2 * 1024);
    e = hospeda(QStringList{QStringLiteral("--pdf"), arquivo} + marco);
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    EXPECT_TRUE(e.erros.contains(QStringLiteral("disco cheio"))) << e.erros.toStdString();
    EXPECT_EQ(conteudo(arquivo), antigo);
    EXPECT_EQ(disco.names(), (QStringList{QStringLiteral("comissao.pdf"), QStringLiteral("enchimento")}));
}

// A run ended by SIGTERM at any moment leaves either the old report whole or the new one
// whole, never a partial target nor a visible leftover: the report is written to a
// temporary file beside it and renamed over it only when complete.
TEST(LoteComissao, ARunTerminatedAtAnyMomentKeepsAWholeReport)
{
    const QString pasta = QString::fromStdString(testsupport::workDir()) + QStringLiteral("/sinal");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString arquivo = pasta + QStringLiteral("/ano.pdf");
    // A year of the generator's data: many pages, so that writing takes a while.
    const QStringList argumentos{QStringLiteral("--connection"),
                                 QString::fromStdString(testsupport::database("comissao_template").conninfo),
                                 QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/01/2024"),
                                 QStringLiteral("--to"), QStringLiteral("31/12/2024"), QStringLiteral("--company"),
                                 QStringLiteral("0")};
    // Runs the launcher (its output discarded) and sends SIGTERM after `ms` milliseconds
    // (never when negative); answers whether it ended well.
    auto roda = [&](qint64 ms) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(QStringLiteral(COMISSAO_HOST_PATH), argumentos);
        EXPECT_TRUE(p.waitForStarted());
        if (ms >= 0 && !p.waitForFinished(static_cast<int>(ms))) p.terminate();
        p.waitForFinished(300000);
        EXPECT_EQ(p.state(), QProcess::NotRunning);
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };

    QElapsedTimer relogio;
    relogio.start();
    ASSERT_TRUE(roda(-1));
    const qint64 duracao = relogio.elapsed();
    const QByteArray inteiro = conteudo(arquivo);
    ASSERT_TRUE(inteiro.trimmed().endsWith("%%EOF"));
    const qsizetype paginas = pdfPages(arquivo).size();

    // Ended at moments spread over a run, the writing included: the file is always a
    // whole report (the old one, or a new one with every page) and nothing else is left.
    for (const int permil : {300, 600, 800, 900, 950, 990}) {
        SCOPED_TRACE(permil);
        roda(duracao * permil / 1000);
        const QByteArray agora = conteudo(arquivo);
        EXPECT_TRUE(agora == inteiro || (agora.trimmed().endsWith("%%EOF") && pdfPages(arquivo).size() == paginas));
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{QStringLiteral("ano.pdf")});
    }
}

// What the batch run is given is checked against the server and echoed short.
TEST(LoteComissao, UnknownCompanyAndLongBadInputAreRefusedClearly)
{
    const QString arquivo = workFile("empresa.pdf");
    Execucao e = hospeda({QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                          QStringLiteral("--to"), QStringLiteral("31/03/2024"), QStringLiteral("--company"),
                          QStringLiteral("99")});
    EXPECT_EQ(e.status, 2);
    EXPECT_TRUE(e.erros.startsWith(QStringLiteral("comissao-host: Empresa 99 não cadastrada.\n"))) << e.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));

    const QString longa = QString(100000, QLatin1Char('9'));
    e = hospeda({QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), longa, QStringLiteral("--to"),
                 QStringLiteral("31/03/2024")});
    EXPECT_EQ(e.status, 2);
    const QString primeira = e.erros.section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(primeira.startsWith(QStringLiteral("comissao-host: --from 9999"))) << primeira.left(200).toStdString();
    EXPECT_TRUE(primeira.contains(QStringLiteral("… is no date dd/mm/yyyy"))) << primeira.left(200).toStdString();
    EXPECT_LT(primeira.size(), 200);
}

// A run that waits on a lock held by another session is cancelled after --timeout.
TEST(LoteComissao, ARunBehindALockEndsAfterItsTimeout)
{
    PGconn* outra = testsupport::connect(testsupport::database("comissao_schema", {kFixture}));
    const auto fecha = qScopeGuard([outra] { PQfinish(outra); });
    PQclear(PQexec(outra, "BEGIN"));
    PGresult* r = PQexec(outra, "LOCK TABLE korva_fis.cte IN ACCESS EXCLUSIVE MODE");
    ASSERT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << PQerrorMessage(outra);
    PQclear(r);

    const QString arquivo = workFile("bloqueado.pdf");
    QElapsedTimer relogio;
    relogio.start();
    const Execucao e = hospeda({QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                                QStringLiteral("--to"), QStringLiteral("31/03/2024"), QStringLiteral("--timeout"),
                                QStringLiteral("2")});
    EXPECT_LT(relogio.elapsed(), 60000);
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.erros.contains(QStringLiteral("--timeout 2 seconds and was cancelled"))) << e.erros.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
    PQclear(PQexec(outra, "ROLLBACK"));

    const Execucao ruim = hospeda({QStringLiteral("--pdf"), arquivo, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                                   QStringLiteral("--to"), QStringLiteral("31/03/2024"), QStringLiteral("--timeout"),
                                   QStringLiteral("soon")});
    EXPECT_EQ(ruim.status, 2);
    EXPECT_TRUE(ruim.erros.startsWith(QStringLiteral("comissao-host: --timeout is a number of seconds")))
        << ruim.erros.toStdString();
}

} // namespace
