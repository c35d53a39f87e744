// The bonus window shown on its own, offscreen: its filters, its own print command and the
// statement of its driver lookup, over the bonus fixture.
#include "forms/C_NumEdit.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/DbLookupComboBox.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Progress.h"
#include "platform/ui/RadioGroup.h"
#include "reports/bonus/PesquisasBonus.h"
#include "reports/bonus/RelatorioBonus.h"
#include "reports/bonus/U_RFaturamentoBrutoGratificacaoMotorista.h"
#include "reports/commission/ConferenciaFiltros.h"
#include "reports/commission/PesquisasComissao.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/PdfText.h"
#include "tests/support/Session.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/Widgets.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using testsupport::pdfPages;
using testsupport::workFile;

// Checks the bonus window through its own widgets and print button, starting from a window set to
// company 31 and March 2024. What a print did is read from three places: the PDF file the printer
// is pointed at, the messages kept in mensagens and the error texts the handler adds to erros_. A
// quiet end therefore means no file and both lists empty. The printer file and the error handler
// are set outside the window, so TearDown has to put them back for the tests that follow.
class JanelaBonus : public ::testing::Test {
protected:
    void SetUp() override
    {
        session_ = std::make_unique<testsupport::Session>(testsupport::database(
            "comissao_schema",
            {"tests/reports/commission/fixtures/comissao.sql", "tests/reports/bonus/fixtures/bonus.sql"}));
        // Installed before the window is built, so that an error reported during its creation is
        // kept too. The handler captures this fixture and must not outlive it.
        erroAnterior_ = ui::setErrorHandler([this](const std::exception& e) { erros_ << ui::errorText(e); });
        w = std::make_unique<TF_RFaturamentoBrutoGratificacaoMotorista>();
        // A fatal failure here ends SetUp; GoogleTest then skips the test body but still runs
        // TearDown, which therefore has to cope with a half-prepared fixture.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*w));
        w->cmbEmpresa->setKeyValue(31);
        w->edtDataInicial->setDate(QDate(2024, 3, 1));
        w->edtDataFinal->setDate(QDate(2024, 3, 31));
        report::setPrinterOutputFile(workFile(QStringLiteral("janela.pdf")));
    }
    void TearDown() override
    {
        // The window goes first, while its error handler and the session its queries run on still
        // exist; the session goes last.
        w.reset();
        report::setPrinterOutputFile(QString());
        ui::setErrorHandler(erroAnterior_);
        session_.reset();
    }

    QStringList imprime()
    {
        // Without this, a print that stops early would be read as the pages of the print before
        // it. With it, an empty list means that nothing was written.
        QFile::remove(workFile(QStringLiteral("janela.pdf")));
        w->B_Imprime->click();
        return QFile::exists(workFile(QStringLiteral("janela.pdf"))) ? pdfPages(workFile(QStringLiteral("janela.pdf")))
                                                                     : QStringList();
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
    std::unique_ptr<TF_RFaturamentoBrutoGratificacaoMotorista> w;
};

TEST_F(JanelaBonus, ItsOwnPrintCommandPrintsTheChosenModeAndClosesTheStatement)
{
    // Company 31: a page per assessment and driver, as designed.
    QStringList paginas = imprime();
    // Three drivers in assessment 3001 (311, 312 and 313) and driver 311 again in 3002 make four
    // pages. Driver 314 belongs to another company and is left out.
    ASSERT_EQ(paginas.size(), 4);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Relatório de Faturamento Bruto para Gratificação (Analítico)")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Empresa: ") + w->cmbEmpresa->currentText()));
    EXPECT_TRUE(w->cmbEmpresa->currentText().contains(QStringLiteral("GAMA TRANSPORTES LTDA")));
    EXPECT_TRUE(paginas[3].contains(QStringLiteral("Página 4 de 4")));
    EXPECT_FALSE(w->Relatorios->qryRelatorio->isActive());

    // A driver and his description in the header.
    w->edtMotorista->setValue(311);
    // Setting the value in code moves no focus, so the exit handler is called by hand to look up
    // the name that the label and then the report header show.
    w->edtMotoristaExit(w->edtMotorista);
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("ANTONIO DUAS APURACOES"));
    w->rdgTipoRelatorio->setItemIndex(1);
    paginas = imprime();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("(Sintético)")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Motorista: 311 - ANTONIO DUAS APURACOES")));
    EXPECT_TRUE(paginas[0].contains(QStringLiteral("Apuração: 0 - <Todas>")));
    EXPECT_FALSE(w->Relatorios->qryRelatorioSintetico->isActive());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

// Its own print command shows the progress window as the commission window does:
// "Cancelar" stops the statement on the server (another session holds a table it reads)
// or the layout (pressed from the page header's event); either ends quietly, nothing
// printed, the statement closed, and the next print works on the same connection.
TEST_F(JanelaBonus, ItsPrintCommandCanBeCancelledInTheStatementAndInTheLayout)
{
    // A second connection to the same database, because the window's own one is busy waiting while
    // its statement is blocked. It both holds the lock and asks the server what the window's
    // backend is doing.
    PGconn* outra = testsupport::connect(testsupport::database(
        "comissao_schema",
        {"tests/reports/commission/fixtures/comissao.sql", "tests/reports/bonus/fixtures/bonus.sql"}));
    const auto fim = qScopeGuard([&] { PQfinish(outra); });
    auto rodando = [&] { return testsupport::statementRunning(outra, PQbackendPID(session_->conn())); };
    report::Band& cabecalho = w->Relatorios->relatorio(Analitico).pageHeader;
    // The original event is copied and still called by the wrapper, so the header prints as usual.
    // The wrapper refers to locals of this test, so the report must not be laid out after the test
    // body ends.
    const auto evento = cabecalho.beforePrint;
    bool cancelarNaPagina = false;
    cabecalho.beforePrint = [&] {
        if (evento) evento();
        if (cancelarNaPagina && ui::Progress::current()) ui::Progress::current()->cancel();
    };

    // In the statement (the lock goes after four seconds whatever happens): the progress
    // window says so, "Cancelar" ends the click quickly.
    testsupport::exec(outra, "begin; lock table korva_fis.cte_veiculo in access exclusive mode");
    std::atomic<bool> soltar{false};
    // Only non-fatal checks may stand between here and the join: an early return would destroy a
    // joinable thread, which terminates the process.
    std::thread solta([&] {
        for (int i = 0; i < 40 && !soltar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        testsupport::exec(outra, "rollback");
    });
    bool rodavaAoCancelar = false;
    testsupport::ProgressCanceller vigia([&] { rodavaAoCancelar = rodando(); });
    vigia.start();
    EXPECT_TRUE(imprime().isEmpty());
    // Well below the four seconds of the lock, so it was the cancel that ended the click and not
    // the release of the table.
    EXPECT_LT(vigia.sincePress.elapsed(), 1000);
    EXPECT_EQ(vigia.text, QStringLiteral("Consultando o banco de dados..."));
    EXPECT_TRUE(rodavaAoCancelar);
    // Asked before soltar is set: from then on the thread uses this same connection for its
    // rollback, and a libpq connection must not serve two threads at once.
    EXPECT_FALSE(rodando());
    soltar = true;
    // Once joined, the rollback is done, so the next print gets past the statement and reaches the
    // page header.
    solta.join();

    // In the layout.
    cancelarNaPagina = true;
    EXPECT_TRUE(imprime().isEmpty());
    // Left on, it would cancel the final four-page print as well.
    cancelarNaPagina = false;

    EXPECT_EQ(testsupport::progressWindow(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(w->Relatorios->qryRelatorio->isActive());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(w->botaoClicado()) << "the buttons work again";
    EXPECT_EQ(imprime().size(), 4);
}

TEST_F(JanelaBonus, APeriodWithoutAssessmentsOrWithoutItsEndStopsWithItsMessage)
{
    // In the first case assessment 3001 starts inside the period, on 1 March, but runs to the
    // 15th, past the 9th, so it does not count. The case without an end date must stay last, as
    // the search button check after the loop relies on it.
    const struct {
        const char* caso;
        QDate inicio, fim;
        QString mensagem;
    } casos[] = {
        {"no assessment wholly inside", QDate(2024, 2, 26), QDate(2024, 3, 9), bonus::kSemDados},
        {"no end date", QDate(2024, 3, 1), QDate(), comissao::kPeriodoIncompleto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        mensagens.clear();
        w->edtDataInicial->setDate(c.inicio);
        w->edtDataFinal->setDate(c.fim);
        EXPECT_TRUE(imprime().isEmpty());
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        // Fatal, because the next line indexes the first message.
        ASSERT_EQ(mensagens.messages().size(), 1u);
        EXPECT_EQ(mensagens.messages()[0].kind, ui::MessageKind::Information);
        EXPECT_FALSE(w->Relatorios->qryRelatorio->isActive());
    }
    // The driver's search button checks the period before anything else.
    mensagens.clear();
    w->btnMotorista->click();
    EXPECT_EQ(textos(), QStringList{comissao::kPeriodoIncompleto});
    EXPECT_TRUE(erros_.isEmpty()) << erros_.join(QLatin1Char('|')).toStdString();
}

// 3002 ends in the afternoon of the 31st: the assessment check and lookup accept it, as the
// report lists it; choosing it sets the driver back to none.
TEST_F(JanelaBonus, AnAssessmentEndingOnTheAfternoonOfTheLastDayIsAccepted)
{
    w->edtMotorista->setValue(311);
    w->edtMotoristaExit(w->edtMotorista);
    w->EdtApuracao->setValue(3002);
    w->EdtApuracaoExit(w->EdtApuracao);
    EXPECT_EQ(w->lblApuracao->text(), QStringLiteral("16/03/2024 à 31/03/2024"));
    EXPECT_EQ(w->edtMotorista->Value(), 0);
    EXPECT_EQ(w->lblMotorista->text(), QStringLiteral("<Todos>"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();

    db::Query q(QStringLiteral("Data_Base"));
    // Only the day is passed as the limit, yet 3002, which ends hours after that day's midnight,
    // must be found. The list comes with the higher number first.
    q.setSql(comissao::pesquisaApuracao(QDate(2024, 3, 1), QDate(2024, 3, 31), 31).sql);
    q.open();
    QStringList ids;
    for (q.first(); !q.eof(); q.next()) ids << q.field(0).asString();
    EXPECT_EQ(ids, QStringList({"3002", "3001"}));
}

TEST_F(JanelaBonus, ClosingTheWindowClosesTheCompanyList)
{
    EXPECT_TRUE(w->qryEmpresa->isActive());
    // Closing must leave the object alive: w still owns it and the next line reads its query.
    w->close();
    EXPECT_FALSE(w->qryEmpresa->isActive());
}

TEST_F(JanelaBonus, TheDriverLookupListsTheDriversOfThePeriodsAssessments)
{
    // Runs the lookup statement directly and joins its first three columns as code, name and
    // status. A zero assessment or company means no restriction.
    auto motoristas = [](double apuracao, double empresa) {
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(bonus::pesquisaMotoristaApuracoes(QDate(2024, 3, 1), QDate(2024, 3, 31), apuracao, empresa).sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.field(0).asString() + QLatin1Char('|') + q.field(1).asString() + QLatin1Char('|')
                       + q.field(2).asString();
        return out;
    };
    // Eva's assessment starts before the period; 3002 ends on the afternoon of the 31st.
    EXPECT_EQ(motoristas(0, 31), QStringList({"311|ANTONIO DUAS APURACOES|ATIVO", "312|BEATRIZ DUAS CATEGORIAS|ATIVO",
                                             "313|CARLOS SEM VALOR|INATIVO"}));
    EXPECT_EQ(motoristas(3002, 31), QStringList({"311|ANTONIO DUAS APURACOES|ATIVO"}));
    // Without a company the list gains 314, from assessment 3004.
    EXPECT_EQ(motoristas(0, 0), QStringList({"311|ANTONIO DUAS APURACOES|ATIVO", "312|BEATRIZ DUAS CATEGORIAS|ATIVO",
                                            "313|CARLOS SEM VALOR|INATIVO", "314|DORA OUTRA EMPRESA|ATIVO"}));
}

} // namespace
