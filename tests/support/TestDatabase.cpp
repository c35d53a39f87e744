/*
 * Clones template databases on the test server and keeps them in a process-wide registry, so
 * asking again for the same template and fixtures returns the database already made. Creating and
 * dropping go through a separate connection to the "postgres" database. The registry also
 * remembers the work folder, and its destructor, at normal process exit, drops the databases and
 * deletes the folder.
 */
#include "tests/support/TestDatabase.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

// The string names only the database; libpq takes host, port and user from the PG* environment
// variables. Without PGHOST it would try its default server, hence the check.
std::string serverConninfo(const std::string& dbname)
{
    const char* host = std::getenv("PGHOST");
    if (!host || !*host)
        throw std::runtime_error("PGHOST is not set: run the tests through scripts/test, "
                                 "which starts the test server");
    return "dbname=" + dbname;
}

struct Registry {
    std::map<std::string, TestDb> made;
    std::string work;
    ~Registry()
    {
        for (const auto& [key, db] : made) {
            PGconn* c = PQconnectdb(serverConninfo("postgres").c_str());
            if (PQstatus(c) == CONNECTION_OK) {
                // FORCE ends sessions still open on the database, which would otherwise make the
                // drop fail.
                const std::string sql = "DROP DATABASE IF EXISTS " + db.name + " WITH (FORCE)";
                PQclear(PQexec(c, sql.c_str()));
            }
            PQfinish(c);
        }
        if (!work.empty()) {
            // With an error_code a failed removal does not throw, which in a destructor would end
            // the process.
            std::error_code ec;
            std::filesystem::remove_all(work, ec);
        }
    }
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

std::string sourcePath(const std::string& relative)
{
    if (!relative.empty() && relative.front() == '/') return relative;
    return std::string(COMISSAO_SOURCE_DIR) + "/" + relative;
}

void exec(PGconn* conn, const std::string& sql)
{
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    // PQexec returns the result of the last statement it ran. Text without a statement gives
    // PGRES_EMPTY_QUERY and so throws too.
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(msg);
    }
    PQclear(r);
}

void execFile(PGconn* conn, const std::string& path)
{
    std::ifstream in(sourcePath(path));
    if (!in) throw std::runtime_error("cannot read fixture " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    exec(conn, ss.str());
}

PGconn* connect(const TestDb& db)
{
    PGconn* c = PQconnectdb(db.conninfo.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error("cannot connect to the test database: " + msg);
    }
    return c;
}

const TestDb& database(const std::string& templateName, const std::vector<std::string>& fixtures)
{
    // The order of the fixtures counts: "x|a.sql|b.sql" and "x|b.sql|a.sql" are two databases.
    std::string key = templateName;
    for (const auto& f : fixtures) key += "|" + f;
    auto& reg = registry();
    if (auto it = reg.made.find(key); it != reg.made.end()) return it->second;

    TestDb db;
    // In process 4711 the first database is t4711_0 and the second t4711_1; the pid keeps parallel
    // test processes apart.
    db.name = "t" + std::to_string(getpid()) + "_" + std::to_string(reg.made.size());
    PGconn* admin = PQconnectdb(serverConninfo("postgres").c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        const std::string msg = PQerrorMessage(admin);
        PQfinish(admin);
        throw std::runtime_error("cannot reach the test server: " + msg);
    }
    try {
        // DROP and CREATE DATABASE cannot run inside a transaction, and one string with both would
        // be one, so they are sent separately.
        exec(admin, "DROP DATABASE IF EXISTS " + db.name);
        exec(admin, "CREATE DATABASE " + db.name + " TEMPLATE " + templateName);
    } catch (...) {
        PQfinish(admin);
        throw;
    }
    PQfinish(admin);
    db.conninfo = serverConninfo(db.name);
    // Stored before the fixtures load, so the destructor drops it even if one throws. References
    // into a std::map survive later insertions, so callers may keep the result.
    auto& stored = reg.made.emplace(key, db).first->second;
    if (!fixtures.empty()) {
        PGconn* c = connect(stored);
        try {
            for (const auto& f : fixtures) execFile(c, f);
        } catch (...) {
            PQfinish(c);
            throw;
        }
        PQfinish(c);
    }
    return stored;
}

std::string workDir()
{
    auto& reg = registry();
    if (reg.work.empty()) {
        const char* base = std::getenv("COMISSAO_TEST_WORK");
        std::string dir = std::string(base && *base ? base : "/tmp") + "/work-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        reg.work = dir;
    }
    return reg.work;
}

bool statementRunning(PGconn* observer, int pid)
{
    exec(observer, "select pg_stat_clear_snapshot()");
    const std::string sql =
        "select count(*) from pg_stat_activity where state = 'active' and pid = " + std::to_string(pid);
    PGresult* r = PQexec(observer, sql.c_str());
    const bool running = PQresultStatus(r) == PGRES_TUPLES_OK && std::string(PQgetvalue(r, 0, 0)) != "0";
    PQclear(r);
    return running;
}

} // namespace testsupport
