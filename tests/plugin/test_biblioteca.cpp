// The library's life in-process: start-up, DBSync, the report entry point with its clock
// check, connections of its own, LibExit.
#include "data/RotinasBanco.h"
#include "errors/U_Erro.h"
#include "forms/C_Print_Form5.h"
#include "platform/ui/Guard.h"
#include "errors/U_Erro.h"
#include "platform/ui/Guard.h"
#include "data/U_Datamodule_Library.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/format/FormatSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/Language.h"
#include "platform/ui/Messages.h"
#include "plugin/Biblioteca.h"
#include "reports/commission/U_RFaturamentoLiquidoComissaoMotorista.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <sys/stat.h>

namespace {

using plugin::Biblioteca;

std::string scalar(PGconn* c, const std::string& sql)
{
    PGresult* r = PQexec(c, sql.c_str());
    std::string v = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return v;
}

void sessionRow(PGconn* c, const std::string& name, const std::string& value, int order)
{
    testsupport::exec(c, "insert into korva.korva_session(name, c_value, n_value) values ('" + name + "', '"
                             + value + "', " + std::to_string(order) + ")");
}

// The test server's settings (scripts/dbtemplates uses the same defaults).
QByteArray envOr(const char* name, const char* fallback)
{
    return qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray(fallback);
}

int reportWindows()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TF_RFaturamentoLiquidoComissaoMotorista*>(w)) ++n;
    return n;
}

// The host: a connection of its own on a fresh copy of the generated data.
class HostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host_ = testsupport::connect(testsupport::database());
        Biblioteca::instancia().iniciar();
    }
    void TearDown() override
    {
        Biblioteca::instancia().LibExit();
        PQfinish(host_);
    }
    PGconn* host_ = nullptr;
};

TEST_F(HostTest, DBSyncTakesOverTheSessionParametersOnceAndSetsTheLanguage)
{
    sessionRow(host_, "*BDE*LANGUAGE", "3", 2);
    sessionRow(host_, "*BDE*SERVER NAME", "erp", 1);
    sessionRow(host_, "X*BDE*MIDDLE", "kept", 3);     // marker in the middle: neither read nor deleted
    sessionRow(host_, "*BDE**BDE*TWICE", "both", 4);  // both markers go
    sessionRow(host_, "*BDE*LANGUAGE", "2", 5);       // a later duplicate: the first one counts

    Biblioteca::instancia().DBSync(host_);
    db::Database& d = DataModule_Library->Database1();
    EXPECT_EQ(d.params(), (QStringList{QStringLiteral("SERVER NAME=erp"), QStringLiteral("LANGUAGE=3"),
                                       QStringLiteral("TWICE=both"), QStringLiteral("LANGUAGE=2")}));
    EXPECT_EQ(ui::language(), 3);
    {
        TF_Print_Form5 form; // the print form's texts follow the host's language
        EXPECT_EQ(form.B_Visualiza->text(), QStringLiteral("&View"));
    }
    EXPECT_TRUE(d.isAdopted());
    EXPECT_EQ(scalar(host_, "select count(*) from korva.korva_session"), "1");
    EXPECT_EQ(scalar(host_, "select name from korva.korva_session"), "X*BDE*MIDDLE");

    // A second DBSync with no new rows: empty list, language 1, open queries closed.
    db::Query open(rotinas::kDataBase);
    open.addLine(QStringLiteral("select 1 from dual"));
    open.open();
    Biblioteca::instancia().DBSync(host_);
    EXPECT_FALSE(open.isActive());
    EXPECT_TRUE(d.params().isEmpty());
    EXPECT_EQ(ui::language(), 1);
}

TEST_F(HostTest, ALanguageThatIsNotANumberGivesPortuguese)
{
    sessionRow(host_, "*BDE*LANGUAGE", "ingles", 1);
    ui::setLanguage(2);
    Biblioteca::instancia().DBSync(host_);
    EXPECT_EQ(ui::language(), 1);
}

TEST_F(HostTest, AnUnusableHandleIsRefused)
{
    try {
        Biblioteca::instancia().DBSync(nullptr);
        FAIL() << "a null handle must be refused";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().isEmpty());
    }
    PGconn* broken = PQconnectdb("dbname=no_such_database_anywhere");
    ASSERT_NE(PQstatus(broken), CONNECTION_OK);
    EXPECT_THROW(Biblioteca::instancia().DBSync(broken), db::DbError);
    PQfinish(broken);
    // The host's connection is untouched and still works afterwards.
    Biblioteca::instancia().DBSync(host_);
    EXPECT_EQ(rotinas::RetornaNomeEmpresa(0), QStringLiteral("<Todas>"));
}

TEST_F(HostTest, AfterDBSyncTheHostsSessionIsUsedAsItIs)
{
    testsupport::exec(host_, "call korva.pkg_korva__set_empresa(12)");
    Biblioteca::instancia().DBSync(host_);
    EXPECT_EQ(rotinas::RetornaEmpresaAtual(), 12); // no connect step resets it
    EXPECT_EQ(scalar(host_, "select current_user"), "postgres");
}

// Runs the entry point in the given mode; a modal window that opens is closed at once.
// Returns whether a report window was shown.
bool openReport(bool modal)
{
    bool shown = false;
    // The window lets pending events run while it is made, so a single shot could fire
    // before it shows: look for it until it is there.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* w = qobject_cast<TF_RFaturamentoLiquidoComissaoMotorista*>(QApplication::activeModalWidget())) {
            closer.stop();
            shown = w->isVisible();
            w->reject();
        }
    });
    if (modal) closer.start();
    Biblioteca::instancia().abrirRelatorio(modal);
    closer.stop();
    if (!modal) shown = F_RFaturamentoLiquidoComissaoMotorista->isVisible();
    QApplication::processEvents();
    return shown;
}

TEST_F(HostTest, TheClockCheckAllowsThreeHoursEitherWay)
{
    Biblioteca::instancia().DBSync(host_);
    struct { const char* clock; bool opens; } cases[] = {
        {"server+00:00:00", true},
        {"server-03:00:00", true},  // server 3 hours ahead
        {"server+03:00:00", true},  // server 3 hours behind
        {"server-03:00:01", false},
        {"server+03:00:01", false},
    };
    for (const auto& c : cases) {
        qputenv("COMISSAO_LOCAL_CLOCK", c.clock);
        ui::MessageRecorder messages;
        EXPECT_EQ(openReport(true), c.opens) << c.clock;
        if (c.opens) {
            EXPECT_TRUE(messages.messages().empty()) << c.clock;
        } else {
            ASSERT_EQ(messages.messages().size(), 1u) << c.clock;
            EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
            EXPECT_EQ(messages.messages()[0].text,
                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        }
        EXPECT_EQ(reportWindows(), 0) << "a modal call leaves no window alive";
    }
    qunsetenv("COMISSAO_LOCAL_CLOCK");
}

TEST_F(HostTest, ModelessOpensWhateverTheClockAndLeavesOneWindowPerCall)
{
    Biblioteca::instancia().DBSync(host_);
    qputenv("COMISSAO_LOCAL_CLOCK", "server+24:00:00");
    ui::MessageRecorder messages;
    EXPECT_TRUE(openReport(false));
    EXPECT_TRUE(openReport(false));
    EXPECT_EQ(reportWindows(), 2);
    EXPECT_TRUE(messages.messages().empty());
    // Closing a modeless window hides it; it lives until the library unloads.
    F_RFaturamentoLiquidoComissaoMotorista->close();
    EXPECT_EQ(reportWindows(), 2);
    qunsetenv("COMISSAO_LOCAL_CLOCK");
    Biblioteca::instancia().descarregar();
    EXPECT_EQ(reportWindows(), 0);
}

TEST_F(HostTest, ErrorsGoToTheErrorBoxBeforeDBSyncAndToTheErrorWindowAfter)
{
    {
        ui::MessageRecorder messages;
        ui::guard([] { throw std::runtime_error("falha antes do DBSync"); });
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
        EXPECT_EQ(messages.messages()[0].text, QStringLiteral("falha antes do DBSync"));
        ui::guard([] { ui::silentAbort(); });
        EXPECT_EQ(messages.messages().size(), 1u); // the silent abort shows nothing
    }
    Biblioteca::instancia().DBSync(host_);
    QString shown;
    QTimer::singleShot(0, [&] {
        if (F_Erro->isVisible()) shown = F_Erro->textoMensagem->toPlainText();
        F_Erro->close();
    });
    ui::guard([] { DataModule_Library->SetEmpresa(77); }); // the server refuses company 77
    EXPECT_EQ(shown, QStringLiteral("Empresa 77 não cadastrada."));
    EXPECT_TRUE(F_Erro->sMensagemTecnica.contains(QStringLiteral("77")));
}

TEST_F(HostTest, StartUpMakesTheSharedObjectsAndLibExitFreesThemOnce)
{
    ASSERT_NE(F_PesquisaGlobal5, nullptr);
    ASSERT_NE(F_PesquisaGlobal2, nullptr);
    ASSERT_NE(F_PesquisaGlobal, nullptr);
    ASSERT_NE(F_Erro, nullptr);
    ASSERT_NE(DataModule_Library, nullptr);
    EXPECT_FALSE(F_PesquisaGlobal5->isVisible());
    EXPECT_EQ(DataModule_Library->objectName(), QStringLiteral("DataModule_Library"));
    EXPECT_EQ(display::FormatSettings::current().shortDateFormat, QStringLiteral("dd/MM/yyyy"));
    Biblioteca::instancia().LibExit();
    EXPECT_EQ(F_PesquisaGlobal5, nullptr);
    EXPECT_EQ(F_PesquisaGlobal2, nullptr);
    EXPECT_EQ(F_PesquisaGlobal, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(F_Erro, nullptr);
    EXPECT_EQ(DataModule_Library, nullptr);
    Biblioteca::instancia().LibExit();
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_THROW(Biblioteca::instancia().DBSync(host_), std::exception);
}

// Before any DBSync the library connects on its own with the installation settings and
// prepares the session itself.
TEST(OwnConnection, AReportWindowBeforeDBSyncWorksOnItsOwnPreparedConnection)
{
    const auto& t = testsupport::database();
    const QString path = QString::fromStdString(testsupport::workDir()) + QStringLiteral("/conexao.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Conexao]\nServerName=" + QByteArray::fromStdString(t.conninfo) + "\nUserName=korva_app\nPassword="
            + envOr("COMISSAO_APP_PASSWORD", "korva") + "\nRolePassword=" + envOr("COMISSAO_ROLE_PASSWORD", "KORVATESTE")
            + "\n");
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0600);
    qputenv("COMISSAO_CONFIG", path.toUtf8());
    Biblioteca::instancia().iniciar();

    qputenv("COMISSAO_LOCAL_CLOCK", "server+00:00:00");
    EXPECT_TRUE(openReport(false)); // the window's first query opens the connection
    qunsetenv("COMISSAO_LOCAL_CLOCK");
    db::Database& d = DataModule_Library->Database1();
    ASSERT_TRUE(d.connected());
    EXPECT_FALSE(d.isAdopted());
    EXPECT_EQ(scalar(d.handle(), "select current_user"), "korva_user");  // the role, with its password
    EXPECT_EQ(scalar(d.handle(), "select session_user"), "korva_app");
    EXPECT_EQ(scalar(d.handle(), "show datestyle"), "ISO, DMY");          // the language settings
    EXPECT_EQ(rotinas::RetornaEmpresaAtual(), 1);                          // DEFAULT COMPANY
    Biblioteca::instancia().descarregar();
    qunsetenv("COMISSAO_CONFIG");
}

TEST(OwnConnection, AWrongRolePasswordReachesTheCallerAndClosesTheConnection)
{
    const auto& t = testsupport::database();
    const QString path = QString::fromStdString(testsupport::workDir()) + QStringLiteral("/errada.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Conexao]\nServerName=" + QByteArray::fromStdString(t.conninfo) + "\nUserName=korva_app\nRolePassword=ERRADA1\n");
    f.close();
    ::chmod(QFile::encodeName(path).constData(), 0600);
    qputenv("COMISSAO_CONFIG", path.toUtf8());
    Biblioteca::instancia().iniciar();
    try {
        rotinas::RetornaEmpresaAtual();
        FAIL() << "the connect step must fail";
    } catch (const db::DbError& e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("ERRADA1")));
    }
    // No statement runs without the role: the connection is closed, and the next
    // statement connects and runs the whole step again (and fails the same way).
    EXPECT_FALSE(DataModule_Library->Database1().connected());
    EXPECT_THROW(rotinas::RetornaEmpresaAtual(), db::DbError);
    EXPECT_FALSE(DataModule_Library->Database1().connected());
    Biblioteca::instancia().descarregar();
    qunsetenv("COMISSAO_CONFIG");
}

} // namespace

namespace {

// A failure of an entry point reaches the user as the library shows errors: the default
// box before DBSync. Without a screen and without a presenter nothing is shown (batch
// hosts must not wait on a box nobody sees).
TEST(FalhaMostrada, BeforeDBSyncTheDefaultBoxAndWithoutAScreenNothing)
{
    Biblioteca::instancia().iniciar();
    qputenv("COMISSAO_CONFIG", QByteArray("/nonexistent/conexao.ini"));
    const auto abre = [] {
        try {
            Biblioteca::instancia().abrirRelatorio(true);
            ADD_FAILURE() << "the report opened without settings";
        } catch (...) {
            plugin::mostraFalhaAtual();
        }
    };
    {
        ui::MessageRecorder messages;
        abre();
        ASSERT_EQ(messages.messages().size(), 1u);
        EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
        EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("/nonexistent/conexao.ini")));
    }
    EXPECT_FALSE(ui::messagesReachSomeone()); // offscreen, no presenter
    abre();                                   // returns: no box waits for anybody
    qunsetenv("COMISSAO_CONFIG");
    Biblioteca::instancia().descarregar();
}

} // namespace
