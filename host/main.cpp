// comissao-host: a stand-alone host that loads the plug-in the way the ERP does. It
// connects with libpq, writes the host's session rows, loads the library, calls DBSync,
// the report entry point and LibExit, and unloads it. Given batch options (--pdf FILE
// ...), it hands them untouched to the plug-in's batch entry point instead of opening the
// window: the plug-in alone reads them.
//
// Every message it prints goes through the masking routine first: libpq echoes parts of
// the connection string (a bad percent-escape, a malformed host), which may hold the
// password.
#include "errors/Mascara.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using DBSyncFn = void (*)(void*, PGconn*, void*);
using ReportFn = void (*)(void*, unsigned char);
using VoidFn = void (*)();
using ErrorFn = const char* (*)();
using PdfFn = int (*)(int, const char* const*, int*);
using SummaryFn = const char* (*)();
using CheckFn = int (*)(int, const char* const*);

struct Options {
    std::string conninfo;
    std::string plugin;
    bool modeless = false;
    int language = 1;
    int times = 1;
    // Batch run: every argument that is not the launcher's own, in order, handed to the
    // plug-in as given.
    std::vector<std::string> batch;
};

// The passwords this run knows of: the connection string's (as libpq reads it, and as
// typed inside a URI, raw and decoded, also when libpq cannot read it), PGPASSWORD's and
// the open connection's.
QStringList g_secrets;

void learnSecrets(const std::string& conninfo)
{
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    PQfreemem(error);
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val) g_secrets << QString::fromUtf8(o->val);
    PQconninfoFree(options);
    static const QRegularExpression uri(QStringLiteral(R"(://[^\s:/@]*:([^@]*)@)"));
    const QString text = QString::fromUtf8(conninfo.c_str());
    for (auto it = uri.globalMatch(text); it.hasNext();) {
        const QString raw = it.next().captured(1);
        g_secrets << raw << QUrl::fromPercentEncoding(raw.toUtf8());
    }
    if (const char* env = std::getenv("PGPASSWORD")) g_secrets << QString::fromUtf8(env);
    g_secrets.removeAll(QString());
}

// A message as it may be printed: no password in it.
std::string masked(const std::string& message)
{
    return erros::removeSegredos(QString::fromUtf8(message.c_str()), g_secrets).toStdString();
}

// One line on the standard error, "comissao-host: " first, masked.
void say(const std::string& message)
{
    std::string line = masked(message);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "comissao-host: %s\n", line.c_str());
}

// A batch run's platform: the screenless one, unless the environment names another, which
// is then tried first (one that cannot be loaded, a machine without display libraries,
// falls back to the screenless one instead of ending the run).
void setBatchPlatform()
{
    const char* env = std::getenv("QT_QPA_PLATFORM");
    std::string named = env ? env : "";
    // The minimal platform draws no text unless asked to: the PDF would hold blank pages.
    if (named == "minimal") named = "minimal:enable_fonts";
    const std::string platform = named.empty() ? "offscreen" : named + ";offscreen";
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
}

// Exit status of bad arguments (a batch run also ends with 3 when there is nothing to
// print; the plug-in has then shown the window's message).
constexpr int kBadArguments = 2;

void usage(const char* argv0)
{
    std::fprintf(stderr,
                 "usage: %s [--connection CONNINFO] [--plugin PATH] [--modeless] [--language 1|2|3] [--times N]\n"
                 "       %s [--connection CONNINFO] [--plugin PATH] [--language 1|2|3]\n"
                 "           --pdf FILE|--xlsx FILE --from dd/mm/yyyy --to dd/mm/yyyy [REPORT OPTIONS]\n"
                 "  CONNINFO  a libpq connection string or URI; without it the standard PostgreSQL\n"
                 "            environment variables (PGHOST, PGPORT, PGDATABASE, PGUSER...) apply\n"
                 "  PATH      the plug-in library (default: libcomissao.so beside this program)\n"
                 "The second form writes the commission report to FILE without showing the window and\n"
                 "prints the number of pages written (--xlsx: the report's rows as a spreadsheet; either\n"
                 "or both); exit status 3 when there is nothing to print,\n"
                 "2 for bad arguments. REPORT OPTIONS:\n"
                 "  --company N                 company code, 0 for all (default: the session's company)\n"
                 "  --customer N  --trip N  --cte N  --driver N  --vehicle N\n"
                 "                              codes of the filters, 0 for all (the default)\n"
                 "  --assessment N              bonus assessment (with --bonus)\n"
                 "  --basis cte|trip            document basis (default cte)\n"
                 "  --date emission|departure|service|return\n"
                 "                              the date the period applies to (default emission)\n"
                 "  --synthetic                 one line per driver instead of one per CT-e\n"
                 "  --driver-per-page           every driver on a new page (analytic only)\n"
                 "  --bonus                     also the drivers' bonus report (trip basis, return date),\n"
                 "                              after the commission report in the same file\n"
                 "  --timeout SECONDS           cancel the run after this time, exit status 1 (default 1800)\n",
                 argv0, argv0);
}

std::string programDir()
{
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string path(buf.data(), static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/'));
}

bool exec(PGconn* c, const char* sql, int n, const char* const* values)
{
    PGresult* r = PQexecParams(c, sql, n, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) say(PQresultErrorMessage(r));
    PQclear(r);
    return ok;
}

// The host's session parameters, as the ERP writes them before DBSync.
bool writeSession(PGconn* c, const Options& o)
{
    const std::string language = std::to_string(o.language);
    const char* host = PQhost(c);
    const char* port = PQport(c);
    const char* dbname = PQdb(c);
    const char* user = PQuser(c);
    std::string server = std::string("host=") + (host ? host : "") + " port=" + (port ? port : "")
                         + " dbname=" + (dbname ? dbname : "");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"*BDE*SERVER NAME", server},
        {"*BDE*USER NAME", user ? user : ""},
        {"*BDE*SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"*BDE*LANGUAGE", language},
    };
    int n = 1;
    for (const auto& [name, value] : rows) {
        const std::string order = std::to_string(n++);
        const char* values[] = {name.c_str(), value.c_str(), order.c_str()};
        if (!exec(c, "insert into korva.korva_session(name, c_value, n_value) values ($1, $2, $3::numeric)", 3,
                  values))
            return false;
    }
    return true;
}

void* loadPlugin(const std::string& path)
{
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) say(std::string("cannot load the plug-in: ") + dlerror());
    return lib;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    o.plugin = programDir() + "/libcomissao.so";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                usage(argv[0]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--connection") o.conninfo = next();
        else if (a == "--plugin") o.plugin = next();
        else if (a == "--modeless") o.modeless = true;
        else if (a == "--language") o.language = std::atoi(next());
        else if (a == "--times") o.times = std::max(1, std::atoi(next()));
        else if (a == "--help" || a == "-h") { usage(argv[0]); return 0; }
        else o.batch.push_back(a);
    }
    const bool batch = !o.batch.empty();
    if (batch && (o.modeless || o.times != 1)) {
        usage(argv[0]);
        return kBadArguments;
    }
    // A batch run shows no window, not even an error box that would wait for a click at a
    // scheduled run: the plug-in's application runs without a screen unless told
    // otherwise, and its messages come back through ComissaoUltimoErro and the standard
    // error. Its options are checked before anything connects.
    void* lib = nullptr;
    if (batch) {
        setBatchPlatform();
        lib = loadPlugin(o.plugin);
        if (!lib) return 1;
        std::vector<const char*> args;
        for (const std::string& a : o.batch) args.push_back(a.c_str());
        auto check = reinterpret_cast<CheckFn>(dlsym(lib, "ComissaoConfereLote"));
        auto lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "ComissaoUltimoErro"));
        if (check && check(static_cast<int>(args.size()), args.data()) == kBadArguments) {
            if (lastError && *lastError()) say(lastError());
            usage(argv[0]);
            dlclose(lib);
            return kBadArguments;
        }
    }

    learnSecrets(o.conninfo);
    // TCP keepalives, so that a server or network that vanishes ends the run instead of
    // leaving it waiting; the connection string may set other values.
    const char* keys[] = {"keepalives", "keepalives_idle", "keepalives_interval", "keepalives_count", "dbname", nullptr};
    const char* values[] = {"1", "60", "10", "6", o.conninfo.c_str(), nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (const char* p = PQpass(conn); p && *p) g_secrets << QString::fromUtf8(p);
    if (PQstatus(conn) != CONNECTION_OK) {
        say(std::string("cannot connect to the database: ") + PQerrorMessage(conn));
        PQfinish(conn);
        return 1;
    }
    if (!writeSession(conn, o)) { PQfinish(conn); return 1; }

    if (!lib) lib = loadPlugin(o.plugin);
    if (!lib) {
        PQfinish(conn);
        return 1;
    }
    auto dbsync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto report = reinterpret_cast<ReportFn>(dlsym(lib, "Ex_F_RFaturamentoLiquidoComissaoMotorista"));
    auto libexit = reinterpret_cast<VoidFn>(dlsym(lib, "LibExit"));
    auto lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "ComissaoUltimoErro"));
    auto events = reinterpret_cast<VoidFn>(dlsym(lib, "ComissaoExecutarEventos"));
    auto pdf = reinterpret_cast<PdfFn>(dlsym(lib, "ComissaoGerarPdf"));
    auto summary = reinterpret_cast<SummaryFn>(dlsym(lib, "ComissaoResumoLote"));
    if (!dbsync || !report || !libexit) {
        say("the plug-in lacks an entry point (DBSync, Ex_F_RFaturamentoLiquidoComissaoMotorista, LibExit)");
        dlclose(lib);
        PQfinish(conn);
        return 1;
    }
    int status = 0;
    auto failed = [&](const char* what) {
        const char* e = lastError ? lastError() : "";
        if (e && *e) {
            say(std::string(what) + ": " + e);
            status = 1;
            return true;
        }
        return false;
    };

    dbsync(nullptr, conn, nullptr);
    if (batch && !failed("DBSync")) {
        if (!pdf) {
            say("the plug-in lacks the entry point ComissaoGerarPdf");
            status = 1;
        } else {
            std::vector<const char*> args;
            for (const std::string& a : o.batch) args.push_back(a.c_str());
            int pages = 0;
            // The plug-in's messages (no data, a rejected code) reach stderr from the plug-in.
            status = pdf(static_cast<int>(args.size()), args.data(), &pages);
            const char* message = lastError ? lastError() : "";
            if (message && *message) say(message);
            if (status == 0 && summary) std::fputs(summary(), stdout);
            if (status == kBadArguments) usage(argv[0]);
        }
    } else if (!batch && !failed("DBSync")) {
        for (int i = 0; i < o.times && status == 0; ++i) {
            report(nullptr, o.modeless ? 0 : 1);
            failed("Ex_F_RFaturamentoLiquidoComissaoMotorista");
        }
        if (o.modeless && events && status == 0) events();
    }
    libexit();
    failed("LibExit");
    dlclose(lib);
    PQfinish(conn);
    return status;
}
