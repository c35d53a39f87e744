// The launcher and the plug-in as installed, run from the installed tree alone: the tree
// `cmake --install` makes under a temporary prefix or, when COMISSAO_PACKAGE names a Debian
// package (scripts/package --test), the package extracted with dpkg-deb.
#include "reports/commission/PedidoLote.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using testsupport::pdfPages;
using testsupport::workFile;

// Checks the installed launcher and plug-in from outside, as child processes, and judges them by
// exit status, output and the files they write. The tests share one tree, which tree() makes on
// its first call; launch() hands its command line to run(), which packs what came back into an
// Outcome. The report tests work against the fixture database that conninfo() names, and the last
// two look at the installed manual page and the example systemd units. The launcher's exit status
// is expected to be 0 for success, 1 for a failure at run time, 2 for a bad command line and 3 for
// nothing to print.
const char* const kFixture = "tests/reports/commission/fixtures/comissao.sql";

struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, for at most 120000 ms, and reads both channels afterwards. A
// program that outlasts the wait marks the calling test as failed but does not stop it.
Outcome run(const QString& program, const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(120000)) ADD_FAILURE() << program.toStdString() << " did not end";
    // exitCode() means something only after a normal exit; a crash becomes -1, which matches none
    // of the statuses the tests expect.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// The installed tree, made once for this process.
struct Tree {
    QString root;   // what holds usr/
    QString prefix; // root/usr
    QString launcher;
    QString pluginDir;
};

// Made by whichever test asks first, so a test can also be run alone; later calls return the same
// object. Tests may only read the tree, since a change made by one would be seen by the next.
const Tree& tree()
{
    static const Tree installed = [] {
        Tree t;
        t.root = workFile(QStringLiteral("installed"));
        t.prefix = t.root + QStringLiteral("/usr");
        const QString package = qEnvironmentVariable("COMISSAO_PACKAGE");
        // Both ways must end in the same layout: cmake installs straight into root/usr, while
        // dpkg-deb unpacks into root and the package brings its own usr/.
        const Outcome made = package.isEmpty()
                             ? run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(COMISSAO_BUILD_DIR),
                                                             QStringLiteral("--prefix"), t.prefix})
                             : run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package, t.root});
        // ASSERT_ cannot stand in a function that returns a value, so a failed installation is
        // recorded here and the paths are filled in all the same. The failure counts against the
        // test that asked first.
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        t.launcher = t.prefix + QStringLiteral("/bin/comissao-host");
        // The macro is joined to the "/" at compile time, so it has to be a string literal, and it
        // is taken relative to the prefix.
        t.pluginDir = t.prefix + QStringLiteral("/" COMISSAO_PLUGIN_INSTALL_DIR);
        return t;
    }();
    return installed;
}

Outcome launch(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    return run(tree().launcher, args, env);
}

QString conninfo()
{
    return QString::fromStdString(testsupport::database("comissao_schema", {kFixture}).conninfo);
}

TEST(InstalledTree, AnswersAsACommandLineProgram)
{
    const Outcome version = launch({QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared, line end included, so one additional line fails the test.
    EXPECT_EQ(version.out, QStringLiteral("comissao-host " COMISSAO_VERSION "\n"));
    EXPECT_EQ(version.err, QString());

    // The help names the installed plug-in and holds the plug-in's own text of the report
    // options.
    const Outcome help = launch({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.err, QString());
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: comissao-host "))) << help.out.toStdString();
    // The tree lies in the test's work folder, so a default fixed to a system path would not match
    // here.
    EXPECT_TRUE(help.out.contains(QStringLiteral("(default: %1/libcomissao.so)").arg(tree().pluginDir)))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("\nReport options (OPTION, in a batch run):\n") + comissao::ajudaPedidoLote()))
        << help.out.toStdString();

    const struct {
        QStringList args;
        // Serves twice: as the trace label and as the exact message expected after the program's
        // name.
        const char* why;
    } errors[] = {
        {{QStringLiteral("--no-such-option")}, "unknown option --no-such-option"},
        {{QStringLiteral("--connection")}, "--connection needs a value"},
        {{QStringLiteral("--language"), QStringLiteral("4")}, "--language is 1, 2 or 3, not 4"},
        {{QStringLiteral("--times"), QStringLiteral("2x")}, "--times is a number from 1 to 1000, not 2x"},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.why);
        const Outcome r = launch(e.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, QString());
        // Only the two ends of the message are fixed, the error with the start of the usage line
        // and the closing hint; the usage text between them may change freely.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("comissao-host: %1\nusage: comissao-host ").arg(QString::fromUtf8(e.why))))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("Try 'comissao-host --help' for more information.\n")))
            << r.err.toStdString();
    }
}

TEST(InstalledTree, FindsItsPluginAndWritesTheReportIntoTheMonthsFolder)
{
    // The plug-in's second library is the one beside it.
    const Outcome ldd = run(QStringLiteral("ldd"), {tree().pluginDir + QStringLiteral("/libcomissao.so")});
    // ldd prints "name => path (address)". The blank after the path closes it, so a longer file
    // name does not match, nor does a copy found in another directory.
    EXPECT_TRUE(ldd.out.contains(QStringLiteral("libcomissao_core.so => %1/libcomissao_core.so ").arg(tree().pluginDir)))
        << ldd.out.toStdString();

    const QString pasta = workFile(QStringLiteral("relatorios"));
    // The launcher makes the month's folder only, so the folder above it has to exist before the
    // run.
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QStringList marco{QStringLiteral("--connection"), conninfo(), QStringLiteral("--from"),
                            QStringLiteral("01/03/2024"), QStringLiteral("--to"), QStringLiteral("31/03/2024")};
    const Outcome r = launch(marco + QStringList{QStringLiteral("--pdf"), pasta + QStringLiteral("/{month}/comissao.pdf"),
                                             QStringLiteral("--xlsx"), pasta + QStringLiteral("/{month}/comissao.xlsx")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // {month} becomes 2024-03 for a period from 01/03/2024 to 31/03/2024. One arg() call fills
    // both %1 marks.
    EXPECT_EQ(r.out, QStringLiteral("2 pages written to %1/2024-03/comissao.pdf\nrows written to %1/2024-03/comissao.xlsx\n")
                         .arg(pasta));
    const QStringList paginas = pdfPages(pasta + QStringLiteral("/2024-03/comissao.pdf"));
    // Stops the test on any other page count, because paginas[1] below would be out of range with
    // fewer pages.
    ASSERT_EQ(paginas.size(), 2);
    // Text taken from a PDF has no fixed spacing, hence \s+ between the words. The closing \s ends
    // the number, so 780,551 would not pass for 780,55.
    static const QRegularExpression total(QStringLiteral(R"(TOTAL\s+Gratificação:\s+780,55\s)"));
    EXPECT_TRUE(paginas[1].contains(total)) << paginas[1].toStdString();
    // size() is 0 for a missing file as well, so this covers existence too; the rows themselves
    // are not read.
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("/2024-03/comissao.xlsx")).size() > 0);

    // Nothing to print makes no folder; a folder above the month's that is missing is
    // reported, not made.
    const QString vazia = pasta + QStringLiteral("/vazia");
    ASSERT_TRUE(QDir().mkpath(vazia));
    // Driver 104 has nothing to print in the period, which gives status 3. It runs in a folder of
    // its own, because 2024-03 already exists under pasta and would hide a folder made by mistake.
    const Outcome nada = launch(marco + QStringList{QStringLiteral("--driver"), QStringLiteral("104"), QStringLiteral("--pdf"),
                                                vazia + QStringLiteral("/{month}/comissao.pdf")});
    EXPECT_EQ(nada.status, 3) << nada.err.toStdString();
    EXPECT_EQ(QDir(vazia).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    const Outcome semPasta = launch(marco + QStringList{QStringLiteral("--pdf"), pasta + QStringLiteral("/nao/ha/{month}/c.pdf")});
    EXPECT_EQ(semPasta.status, 1);
    EXPECT_TRUE(semPasta.err.contains(
        QStringLiteral("Não foi possível criar a pasta %1/nao/ha/2024-03: pasta inexistente.").arg(pasta)))
        << semPasta.err.toStdString();
}

// Without --connection the launcher connects as the settings file says and enables the
// role with its password, as the ERP's logins do (the login alone may not write the
// session rows); no password reaches a message.
TEST(InstalledTree, ConnectsWithTheSettingsFileAndItsRole)
{
    const QString login = qEnvironmentVariable("COMISSAO_APP_PASSWORD", QStringLiteral("korva"));
    const QString papel = qEnvironmentVariable("COMISSAO_ROLE_PASSWORD", QStringLiteral("KORVATESTE"));
    // Each failing case differs from the first in one thing: the role's password, or the group's
    // read bit (0640 instead of 0600). The name also becomes the stem of the settings file and of
    // the PDF, so it has to be unique.
    const struct {
        const char* name;
        QString rolePassword;
        mode_t mode;
        int status;
        QString message;
    } cases[] = {
        {"right", papel, 0600, 0, {}},
        {"wrong-role", QStringLiteral("ERRADA7"), 0600, 1, QStringLiteral("Senha inválida para o papel")},
        {"readable", papel, 0640, 1, QStringLiteral("Restrinja o acesso (chmod 600")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString settings = workFile(QStringLiteral("%1.ini").arg(QString::fromUtf8(c.name)));
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The arg() with three values replaces in one pass, so a "%2" inside the connection string
        // or a password is written as it is and not taken for a mark.
        f.write(QStringLiteral("[Conexao]\nServerName=%1\nUserName=korva_app\nPassword=%2\nRolePassword=%3\n")
                    .arg(conninfo(), login, c.rolePassword)
                    .toUtf8());
        // Closing flushes the text before the launcher reads it. The mode is set explicitly
        // afterwards, since the one given at creation depends on the umask.
        f.close();
        ::chmod(QFile::encodeName(settings).constData(), c.mode);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set in the child's environment only, so one case's settings do not reach the next.
        env.insert(QStringLiteral("COMISSAO_CONFIG"), settings);
        const QString pdf = workFile(QStringLiteral("%1.pdf").arg(QString::fromUtf8(c.name)));
        const Outcome r = launch({QStringLiteral("--company"), QStringLiteral("0"), QStringLiteral("--synthetic"),
                              QStringLiteral("--pdf"), pdf, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                              QStringLiteral("--to"), QStringLiteral("31/03/2024")},
                             env);
        EXPECT_EQ(r.status, c.status) << r.err.toStdString();
        // A refused run must leave no PDF behind, and a successful one must have written it.
        EXPECT_EQ(QFileInfo::exists(pdf), c.status == 0);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        }
        // Checked in every case with the password that case used, the wrong one included.
        EXPECT_FALSE(r.err.contains(c.rolePassword)) << r.err.toStdString();
    }
}

// The manual page renders without a warning, and describes every option the help names.
TEST(InstalledTree, TheManualPageRendersAndNamesEveryOption)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Fixes the line width, so the page breaks its lines alike in any terminal.
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    const Outcome man = run(QStringLiteral("man"),
                        {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                         tree().prefix + QStringLiteral("/share/man/man1/comissao-host.1.gz")},
                        env);
    EXPECT_EQ(man.status, 0);
    // --warnings sends the formatter's complaints to standard error, so a fault in the page's
    // source shows up here even when the status is 0.
    EXPECT_EQ(man.err, QString());
    QString page = man.out;
    // The formatter may print a typographic hyphen (U+2010) or a minus sign (U+2212) where the
    // help has an ASCII "-"; without this "--pdf" might not be found.
    page.replace(QChar(0x2010), QLatin1Char('-')).replace(QChar(0x2212), QLatin1Char('-'));
    for (const QString& section : {QStringLiteral("SYNOPSIS"), QStringLiteral("OPTIONS"), QStringLiteral("EXIT STATUS"),
                                   QStringLiteral("ENVIRONMENT"), QStringLiteral("FILES"), QStringLiteral("EXAMPLES")})
        EXPECT_TRUE(page.contains(QLatin1Char('\n') + section + QLatin1Char('\n'))) << section.toStdString();

    const QString help = launch({QStringLiteral("--help")}).out;
    // The lookbehind refuses dashes that follow a word character or another dash, so "a--b" gives
    // no option, while "[--pdf" gives "--pdf".
    static const QRegularExpression option(QStringLiteral(R"((?<![\w-])--[a-z][a-z-]*)"));
    QStringList options;
    for (auto it = option.globalMatch(help); it.hasNext();) options << it.next().captured();
    options.removeDuplicates();
    // Keeps the loop below from passing on nothing, should the help come back empty or the pattern
    // stop matching.
    EXPECT_GT(options.size(), 20) << help.toStdString();
    for (const QString& o : options) EXPECT_TRUE(page.contains(o)) << o.toStdString() << " is not in the manual page";
}

// The example service and timer, with the service's commands pointed at the installed
// launcher, as systemd reads them.
TEST(InstalledTree, TheMonthlyServiceAndTimerPassSystemdAnalyze)
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty()) GTEST_SKIP() << "no systemd-analyze on this machine";
    const QString examples = tree().prefix + QStringLiteral("/share/doc/comissao/examples");
    const QString units = workFile(QStringLiteral("units"));
    ASSERT_TRUE(QDir().mkpath(units));
    for (const char* name : {"comissao-mensal.service", "comissao-mensal.timer"}) {
        QFile in(examples + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << name;
        QFile out(units + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // systemd-analyze checks that the command exists, and /usr/bin need not hold the launcher.
        // A file without such a line is copied unchanged. Both files are closed at the end of each
        // round, before the copy is read.
        out.write(in.readAll().replace("ExecStart=/usr/bin/comissao-host", "ExecStart=" + tree().launcher.toUtf8()));
    }
    QFile service(units + QStringLiteral("/comissao-mensal.service"));
    ASSERT_TRUE(service.open(QIODevice::ReadOnly));
    const QByteArray text = service.readAll();
    // Counts the replaced lines, so each of the three commands must have started with exactly
    // /usr/bin/comissao-host.
    EXPECT_EQ(text.count("ExecStart=" + tree().launcher.toUtf8()), 3);
    // 3 is the launcher's status for nothing to print, so a month without rows does not mark the
    // service as failed.
    EXPECT_TRUE(text.contains("\nSuccessExitStatus=3\n"));
    EXPECT_FALSE(text.contains("--connection"));

    // Documentation=man:comissao-host(1) is looked up by man: in the installed tree.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MANPATH"), tree().prefix + QStringLiteral("/share/man"));
    // run() sets no working directory, and the units are passed by bare name, so the process is
    // set up here.
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(units);
    p.start(analyze, {QStringLiteral("verify"), QStringLiteral("comissao-mensal.service"), QStringLiteral("comissao-mensal.timer")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // Warnings fail the test too, even when verify ends with 0.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), QString());
}

} // namespace
