/*
 * Checks how the installation settings are read from a file and how the data module turns them
 * into its parameter list. The first test writes small files with chosen permissions and points
 * COMISSAO_CONFIG at each in turn, so its steps depend on the environment left by the one before.
 * The second test fills the settings by hand and needs no file.
 */
#include "data/ConfiguracaoInstalacao.h"
#include "data/U_Datamodule_Library.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The mode is set by chmod after the file is closed, so the umask has no part in it, and a file
// left by an earlier case gets the new mode too. EXPECT is used because gtest's ASSERT macros
// cannot stand in a function that returns a value.
QString writeSettings(const QString& name, const QByteArray& text, mode_t mode)
{
    const QString path = QString::fromStdString(testsupport::workDir()) + QLatin1Char('/') + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

TEST(ConfiguracaoInstalacao, ReadsTheFileAndRefusesPasswordsOthersCanRead)
{
    // The server's value contains an equals sign itself: the line has to be split at the first
    // one, giving "dbname=erp".
    const QByteArray text = "[Conexao]\nServerName=dbname=erp\nUserName=korva_app\nPassword=segredo\nRolePassword=ROLE1\n";
    qputenv("COMISSAO_CONFIG", writeSettings(QStringLiteral("ok.ini"), text, 0600).toUtf8());
    const ConfiguracaoInstalacao c = lerConfiguracaoInstalacao();
    EXPECT_EQ(c.serverName, QStringLiteral("dbname=erp"));
    EXPECT_EQ(c.userName, QStringLiteral("korva_app"));
    EXPECT_EQ(c.password, QStringLiteral("segredo"));
    EXPECT_EQ(c.rolePassword, QStringLiteral("ROLE1"));

    // Each mode adds a single right to the owner's: 0640 lets the group read, 0604 lets others
    // read and 0620 lets the group write. Write access alone is thus enough to be refused.
    for (mode_t open : {mode_t(0640), mode_t(0604), mode_t(0620)}) {
        qputenv("COMISSAO_CONFIG", writeSettings(QStringLiteral("open.ini"), text, open).toUtf8());
        try {
            lerConfiguracaoInstalacao();
            ADD_FAILURE() << "mode " << std::oct << open << " must be refused";
        } catch (const ConfiguracaoInseguraError& e) {
            const std::string msg = e.what();
            // The message has to tell the user the command that cures the problem.
            EXPECT_NE(msg.find("chmod 600"), std::string::npos);
            EXPECT_EQ(msg.find("segredo"), std::string::npos); // the message never carries the password
        }
    }

    // A password inside the server's connection string or URI counts as well.
    for (const char* server : {"host=db password=NoServidor1 dbname=erp", "postgresql://app:NoServidor1@db/erp"}) {
        // The value is quoted in the file, while the comparison below expects it without quotes
        // and with its spaces and inner equals signs intact.
        const QByteArray inServer = QByteArray("[Conexao]\nServerName=\"") + server + "\"\nUserName=app\n";
        qputenv("COMISSAO_CONFIG", writeSettings(QStringLiteral("server.ini"), inServer, 0644).toUtf8());
        EXPECT_THROW(lerConfiguracaoInstalacao(), ConfiguracaoInseguraError) << server;
        ::chmod(qgetenv("COMISSAO_CONFIG").constData(), 0600);
        // The same file is accepted once its mode is 0600, which shows that the permissions caused
        // the refusal and not the content.
        EXPECT_EQ(lerConfiguracaoInstalacao().serverName, QString::fromUtf8(server));
    }

    // Without passwords the file may be readable by everybody.
    qputenv("COMISSAO_CONFIG", writeSettings(QStringLiteral("public.ini"), "[Conexao]\nServerName=erp\n", 0644).toUtf8());
    EXPECT_EQ(lerConfiguracaoInstalacao().serverName, QStringLiteral("erp"));

    // A file named in COMISSAO_CONFIG that is not there: an error naming it.
    qputenv("COMISSAO_CONFIG", QByteArray("/nonexistent/conexao.ini"));
    try {
        lerConfiguracaoInstalacao();
        ADD_FAILURE() << "a missing COMISSAO_CONFIG file must be reported";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/conexao.ini"), std::string::npos);
    }
    // No file anywhere: empty settings.
    qunsetenv("COMISSAO_CONFIG");
    // Points the per-user lookup at a folder that does not exist, so that settings of whoever runs
    // the tests are not found. The system-wide path cannot be redirected this way, hence the check
    // is left out on a machine that has that file.
    qputenv("XDG_CONFIG_HOME", QByteArray("/nonexistent"));
    if (!QFile::exists(QStringLiteral("/etc/comissao/conexao.ini"))) {
        EXPECT_TRUE(lerConfiguracaoInstalacao().path.isEmpty());
    }
    // The environment belongs to the whole process, so the variable must not stay behind for later
    // tests.
    qunsetenv("XDG_CONFIG_HOME");
}

TEST(DataModule, DesignTimeParametersAndDefaultCompany)
{
    ConfiguracaoInstalacao c;
    c.serverName = QStringLiteral("dbname=erp");
    c.userName = QStringLiteral("u");
    c.password = QStringLiteral("p");
    const QStringList params = TDataModule_Library::parametrosProjeto(c);
    // The size and both ends are pinned: an added parameter changes the count, and one placed
    // after the default company breaks the check of the last entry.
    EXPECT_EQ(params.size(), 21);
    EXPECT_EQ(params.first(), QStringLiteral("SERVER NAME=dbname=erp"));
    EXPECT_TRUE(params.contains(QStringLiteral("SQLPASSTHRU MODE=SHARED AUTOCOMMIT")));
    EXPECT_TRUE(params.contains(QStringLiteral("USER NAME=u")));
    EXPECT_EQ(params.last(), QStringLiteral("DEFAULT COMPANY=1"));

    // Blanks around the number are ignored and the comma is the decimal separator, so "2,5" gives
    // 2.5. Empty or non-numeric text falls back to company 1, while a negative number is passed on
    // as it is.
    struct { const char* text; double company; } cases[] = {
        {"12", 12}, {" 7 ", 7}, {"", 1}, {"doze", 1}, {"2,5", 2.5}, {"-3", -3},
    };
    for (const auto& k : cases)
        EXPECT_DOUBLE_EQ(TDataModule_Library::empresaPadrao(QString::fromUtf8(k.text)), k.company) << k.text;
}

} // namespace
