// The built plug-in loaded with dlopen and driven through its exported entry points, as
// a host does, and the launcher started as a program.
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <dlfcn.h>

#include <string>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using ReportFn = void (*)(void*, unsigned char);
using VoidFn = void (*)();
using ErrorFn = const char* (*)();

struct Plugin {
    void* handle = dlopen(COMISSAO_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    template <typename T>
    T entry(const char* name) { return reinterpret_cast<T>(dlsym(handle, name)); }
    ~Plugin()
    {
        if (handle) dlclose(handle);
    }
};

int windowsNamed(const char* className, bool visibleOnly)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qstrcmp(w->metaObject()->className(), className) == 0 && (!visibleOnly || w->isVisible())) ++n;
    return n;
}

TEST(PluginE2E, AHostLoadsAttachesOpensAndReleases)
{
    PGconn* host = testsupport::connect(testsupport::database());
    testsupport::exec(host, "insert into korva.korva_session(name, c_value, n_value) values "
                            "('*BDE*LANGUAGE', '1', 1), ('*BDE*SERVER NAME', 'erp', 2)");
    {
        Plugin p;
        ASSERT_NE(p.handle, nullptr) << dlerror();
        auto dbsync = p.entry<DBSyncFn>("DBSync");
        auto report = p.entry<ReportFn>("Ex_F_RFaturamentoLiquidoComissaoMotorista");
        auto libexit = p.entry<VoidFn>("LibExit");
        auto lastError = p.entry<ErrorFn>("ComissaoUltimoErro");
        ASSERT_TRUE(dbsync && report && libexit && lastError);

        dbsync(nullptr, nullptr, nullptr); // refused, and the host learns why
        EXPECT_STRNE(lastError(), "");

        dbsync(nullptr, host, nullptr);
        EXPECT_STREQ(lastError(), "");
        PGresult* r = PQexec(host, "select count(*) from korva.korva_session");
        EXPECT_STREQ(PQgetvalue(r, 0, 0), "0"); // the rows were taken over
        PQclear(r);

        // Modeless: a window per call, alive after the call returns.
        report(nullptr, 0);
        report(nullptr, 0);
        EXPECT_STREQ(lastError(), "");
        EXPECT_EQ(windowsNamed("TF_RFaturamentoLiquidoComissaoMotorista", true), 2);

        // Modal (any non-zero byte): the call returns when the window closes; none is left.
        // The window lets pending events run while it is made, so the closer looks for it
        // until it shows.
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                closer.stop();
                w->close();
            }
        });
        closer.start();
        report(nullptr, 2);
        closer.stop();
        EXPECT_STREQ(lastError(), "");
        EXPECT_EQ(windowsNamed("TF_RFaturamentoLiquidoComissaoMotorista", false), 2);

        // A window the clock check refuses: the user reads the warning, the host learns it too.
        qputenv("COMISSAO_LOCAL_CLOCK", "server+04:00:00");
        closer.start();
        report(nullptr, 1);
        closer.stop();
        qunsetenv("COMISSAO_LOCAL_CLOCK");
        EXPECT_STREQ(lastError(), "Data/hora do servidor é muito diferente do computador local.");
        EXPECT_EQ(windowsNamed("TF_RFaturamentoLiquidoComissaoMotorista", false), 2);

        libexit();
        libexit(); // harmless
        EXPECT_STREQ(lastError(), "");
    }
    // Unloading destroyed the modeless windows; the host's connection still answers.
    EXPECT_EQ(windowsNamed("TF_RFaturamentoLiquidoComissaoMotorista", false), 0);
    ASSERT_EQ(PQstatus(host), CONNECTION_OK);
    PGresult* r = PQexec(host, "select 1");
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK);
    PQclear(r);
    PQfinish(host);
}

// What ComissaoUltimoErro gives never holds a password the library knows of; a host
// connection in another client encoding is refused naming it.
TEST(PluginE2E, TheLastErrorHoldsNoPasswordAndNamesAForeignEncoding)
{
    PGconn* host = testsupport::connect(testsupport::database());
    testsupport::exec(host, "insert into korva.korva_session(name, c_value, n_value) values "
                            "('*BDE*LANGUAGE', '1', 1), ('*BDE*SERVER NAME', 'erp', 2), "
                            "('*BDE*PASSWORD', 'HostPw5x', 3)");
    {
        Plugin p;
        ASSERT_NE(p.handle, nullptr) << dlerror();
        auto dbsync = p.entry<DBSyncFn>("DBSync");
        auto libexit = p.entry<VoidFn>("LibExit");
        auto lastError = p.entry<ErrorFn>("ComissaoUltimoErro");
        using PdfFn = int (*)(int, const char* const*, int*);
        auto pdf = p.entry<PdfFn>("ComissaoGerarPdf");
        ASSERT_TRUE(dbsync && libexit && lastError && pdf);

        ASSERT_EQ(PQsetClientEncoding(host, "LATIN1"), 0);
        dbsync(nullptr, host, nullptr);
        EXPECT_NE(std::string(lastError()).find("LATIN1"), std::string::npos) << lastError();
        ASSERT_EQ(PQsetClientEncoding(host, "UTF8"), 0);
        // Refused before the session rows were read: they are still there.
        dbsync(nullptr, host, nullptr);
        ASSERT_STREQ(lastError(), "");

        // The password echoed back by the option parser, as typed and percent-encoded.
        for (const char* typed : {"HostPw5x", "Host%50w5x"}) {
            const char* const options[] = {"--pdf", "x.pdf", "--from", typed, "--to", "31/03/2024"};
            int pages = -1;
            EXPECT_EQ(pdf(6, options, &pages), 2);
            const std::string e = lastError();
            EXPECT_NE(e.find("--from ******"), std::string::npos) << e;
            EXPECT_EQ(e.find("w5x"), std::string::npos) << e;
        }
        libexit();
    }
    PQfinish(host);
}

struct HostRun {
    int status;
    QString err;
};

HostRun runHost(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(COMISSAO_HOST_PATH), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

TEST(LauncherE2E, RefusesClearlyWhatItCannotReach)
{
    const auto& t = testsupport::database();
    const QString conn = QString::fromStdString(t.conninfo);

    HostRun bad = runHost({QStringLiteral("--no-such-option")});
    EXPECT_EQ(bad.status, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("usage")));

    HostRun server = runHost({QStringLiteral("--connection"), QStringLiteral("dbname=no_such_database_anywhere")});
    EXPECT_EQ(server.status, 1);
    EXPECT_TRUE(server.err.contains(QStringLiteral("cannot connect"))) << server.err.toStdString();

    HostRun plugin = runHost({QStringLiteral("--connection"), conn, QStringLiteral("--plugin"), QStringLiteral("/nonexistent/libx.so")});
    EXPECT_EQ(plugin.status, 1);
    EXPECT_TRUE(plugin.err.contains(QStringLiteral("cannot load the plug-in"))) << plugin.err.toStdString();

    // A library without the entry points (the C library itself).
    HostRun entry = runHost({QStringLiteral("--connection"), conn, QStringLiteral("--plugin"), QStringLiteral("libc.so.6")});
    EXPECT_EQ(entry.status, 1);
    EXPECT_TRUE(entry.err.contains(QStringLiteral("lacks an entry point"))) << entry.err.toStdString();
}

// libpq echoes pieces of a connection string it cannot read; the launcher's messages never
// carry the password.
TEST(LauncherE2E, ConnectionErrorsNeverShowThePassword)
{
    const char* const connections[] = {
        "postgresql://app:SEKRET%zz123@localhost/erp",
        "postgresql://app:SEKRET123@[::1/erp",
        "postgresql://app:SEKRET123@localhost:porta/erp",
        "host=localhost port=porta password=SEKRET123",
        "host=localhost password='SEKRET 123' port=x",
    };
    for (const char* c : connections) {
        const HostRun run = runHost({QStringLiteral("--connection"), QString::fromUtf8(c)});
        EXPECT_EQ(run.status, 1) << c;
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("comissao-host: cannot connect"))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("SEKRET"))) << run.err.toStdString();
    }
}

} // namespace
