// comissao-host: a stand-alone host that loads the plug-in the way the ERP does. It
// connects with libpq, writes the host's session rows, loads the library, calls DBSync,
// the report entry point and LibExit, and unloads it. Given batch options (--pdf FILE
// ...), it hands them untouched to the plug-in's batch entry point instead of opening the
// window: the plug-in alone reads them, and describes them for --help. Installed, it finds
// the plug-in in its folder under the prefix (COMISSAO_PLUGIN_FROM_BIN).
//
// Every message it prints goes through the masking routine first: libpq echoes parts of
// the connection string (a bad percent-escape, a malformed host), which may hold the
// password.
#include "data/ConfiguracaoInstalacao.h"
#include "errors/Mascara.h"

#include <QByteArray>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <charconv>
#include <cstring>
#include <exception>
#include <optional>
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
using HelpFn = const char* (*)();

struct Options {
    std::optional<std::string> conninfo; // --connection; absent: the settings file, else libpq's environment
    std::string plugin;
    bool help = false;
    bool version = false;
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

constexpr const char* kSynopsis =
    "usage: comissao-host [--connection CONNINFO] [--plugin PATH] [--language 1|2|3]\n"
    "                     [--modeless] [--times N]\n"
    "       comissao-host [--connection CONNINFO] [--plugin PATH] [--language 1|2|3]\n"
    "                     --pdf FILE|--xlsx FILE --from DATE --to DATE [OPTION]...\n"
    "       comissao-host --help|--version\n";

// A usage error: why (when the reason is known), the synopsis, and where the rest is told.
int usageError(const std::string& why = {})
{
    if (!why.empty()) say(why);
    std::fputs(kSynopsis, stderr);
    std::fputs("Try 'comissao-host --help' for more information.\n", stderr);
    return kBadArguments;
}

// The help on the standard output; the report options' part is the plug-in's own text.
void printHelp(const std::string& pluginPath, const char* reportOptions)
{
    std::fputs(kSynopsis, stdout);
    std::printf(
        "\n"
        "Loads the commission report plug-in as the ERP does and opens the report window, or,\n"
        "given --pdf or --xlsx, writes the report to files without any window (a batch run).\n"
        "\n"
        "  --connection CONNINFO  a libpq connection string or URI; without it, the connection\n"
        "                         of the settings file (COMISSAO_CONFIG, else\n"
        "                         ~/.config/comissao/conexao.ini, else /etc/comissao/conexao.ini),\n"
        "                         else the PostgreSQL environment (PGHOST, PGDATABASE, PGUSER...)\n"
        "  --plugin PATH          the plug-in library (default: %s)\n"
        "  --language 1|2|3       Portuguese (the default), Spanish or English\n"
        "  --modeless             open the window modeless and wait until it is closed\n"
        "  --times N              open the window N times, one after the other\n"
        "  --help                 print this help and exit\n"
        "  --version              print the version and exit\n"
        "\n"
        "Report options (OPTION, in a batch run):\n"
        "%s"
        "\n"
        "Exit status: 0 done, 1 failure, 2 bad arguments, 3 nothing to print.\n"
        "See comissao-host(1).\n",
        pluginPath.c_str(), reportOptions);
}

std::string programDir()
{
    std::vector<char> buf(4096);
    const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return ".";
    std::string path(buf.data(), static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/'));
}

// The plug-in beside the launcher (the build tree), else in its installed folder, found
// from the launcher's own folder so that an install under any prefix runs as it lies.
std::string defaultPlugin()
{
    const std::string dir = programDir();
    const std::string beside = dir + "/libcomissao.so";
    if (QFileInfo::exists(QString::fromStdString(beside))) return beside;
    return QFileInfo(QString::fromStdString(dir + "/" COMISSAO_PLUGIN_FROM_BIN "/libcomissao.so"))
        .absoluteFilePath()
        .toStdString();
}

// A whole number in [low, high], or nothing.
std::optional<int> number(const char* text, int low, int high)
{
    int value = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
    return value;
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

// The launcher's connection: --connection as given; without it, when a settings file is
// found, its server, user and password, as the library's own connections take them (so a
// scheduled run keeps its password out of the command line), and its role enabled with
// the role password, as the ERP does for its logins; else libpq's environment.
// TCP keepalives, so that a server or network that vanishes ends the run instead of
// leaving it waiting; the connection string may set other values. Null, with the reason
// printed, when there is no connection.
PGconn* connect(const Options& o)
{
    std::vector<std::pair<std::string, std::string>> params = {
        {"keepalives", "1"}, {"keepalives_idle", "60"}, {"keepalives_interval", "10"}, {"keepalives_count", "6"}};
    ConfiguracaoInstalacao settings;
    if (o.conninfo) {
        learnSecrets(*o.conninfo);
        params.emplace_back("dbname", *o.conninfo);
    } else {
        try {
            settings = lerConfiguracaoInstalacao();
        } catch (const std::exception& e) {
            say(e.what());
            return nullptr;
        }
        learnSecrets(settings.serverName.toStdString());
        g_secrets << settings.password << settings.rolePassword;
        g_secrets.removeAll(QString());
        for (const auto& [key, value] : {std::pair{"dbname", settings.serverName}, std::pair{"user", settings.userName},
                                         std::pair{"password", settings.password}})
            if (!value.isEmpty()) params.emplace_back(key, value.toStdString());
    }
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : params) {
        keys.push_back(key.c_str());
        values.push_back(value.c_str());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (const char* p = PQpass(conn); p && *p) g_secrets << QString::fromUtf8(p);
    if (PQstatus(conn) != CONNECTION_OK) {
        say(std::string("cannot connect to the database: ") + PQerrorMessage(conn));
        PQfinish(conn);
        return nullptr;
    }
    if (!settings.rolePassword.isEmpty()) {
        const std::string password = settings.rolePassword.toStdString();
        const char* rolePassword[] = {password.c_str()};
        if (!exec(conn, "CALL korva.set_role_identified('korva_user', $1)", 1, rolePassword)) {
            PQfinish(conn);
            return nullptr;
        }
    }
    return conn;
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    o.plugin = defaultPlugin();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--connection" || a == "--plugin" || a == "--language" || a == "--times") {
            const char* v = value();
            if (!v) return usageError(a + " needs a value");
            if (a == "--connection") o.conninfo = v;
            else if (a == "--plugin") o.plugin = v;
            else if (a == "--language") {
                const std::optional<int> n = number(v, 1, 3);
                if (!n) return usageError("--language is 1, 2 or 3, not " + masked(erros::cortaEco(v).toStdString()));
                o.language = *n;
            } else {
                const std::optional<int> n = number(v, 1, 1000);
                if (!n) return usageError("--times is a number from 1 to 1000, not " + masked(erros::cortaEco(v).toStdString()));
                o.times = *n;
            }
        } else if (a == "--modeless") o.modeless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else o.batch.push_back(a);
    }
    if (o.version) {
        std::puts("comissao-host " COMISSAO_VERSION);
        return 0;
    }
    const bool batch = !o.batch.empty();
    if (batch && !o.help && (o.modeless || o.times != 1))
        return usageError("--modeless and --times are for the window, not for a batch run");
    // A batch run shows no window, not even an error box that would wait for a click at a
    // scheduled run: the plug-in's application runs without a screen unless told
    // otherwise, and its messages come back through ComissaoUltimoErro and the standard
    // error. Its options are checked before anything connects. The help needs no screen
    // either: it asks the plug-in for the text of the report options.
    void* lib = nullptr;
    if (batch || o.help) {
        setBatchPlatform();
        lib = loadPlugin(o.plugin);
        if (!lib) return 1;
    }
    if (o.help) {
        auto help = reinterpret_cast<HelpFn>(dlsym(lib, "ComissaoAjudaLote"));
        printHelp(o.plugin, help ? help() : "  (this plug-in does not describe them)\n");
        dlclose(lib);
        return 0;
    }
    if (batch) {
        std::vector<const char*> args;
        for (const std::string& a : o.batch) args.push_back(a.c_str());
        auto check = reinterpret_cast<CheckFn>(dlsym(lib, "ComissaoConfereLote"));
        auto lastError = reinterpret_cast<ErrorFn>(dlsym(lib, "ComissaoUltimoErro"));
        if (check && check(static_cast<int>(args.size()), args.data()) == kBadArguments) {
            const std::string why = lastError ? lastError() : "";
            dlclose(lib);
            return usageError(why);
        }
    }

    PGconn* conn = connect(o);
    if (!conn) {
        if (lib) dlclose(lib);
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
            if (status == kBadArguments) usageError();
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
