/*
 * Runs SQL for the schema tests over one libpq connection per Session. Each query method goes
 * through run, which binds the parameters as text and turns a refused statement into a SqlError;
 * rows copies the result into cells, value narrows that to one cell and number parses it. TestRole
 * creates and drops its login through the admin Session it is given, so that Session must outlive
 * it.
 */
#include "tests/schema/PgSession.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <unistd.h>

namespace schematest {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

Result run(PGconn* conn, const std::string& sql, const std::vector<Cell>& params)
{
    // These pointers borrow the strings in params, which must stay alive until PQexecParams
    // returns. An empty Cell becomes a null pointer, which libpq sends as SQL NULL; an empty
    // string stays an empty string.
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
    Result r(PQexecParams(conn, sql.c_str(), static_cast<int>(values.size()), nullptr,
                          values.data(), nullptr, nullptr, 0),
             &PQclear);
    const ExecStatusType st = PQresultStatus(r.get());
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
        // Both fields are null when the error did not come from the server, such as a lost
        // connection; the state is then empty and the text comes from the connection.
        const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(r.get(), PG_DIAG_MESSAGE_PRIMARY);
        throw SqlError(state ? state : "", primary ? primary : PQerrorMessage(conn));
    }
    return r;
}

} // namespace

Session::Session(const testsupport::TestDb& db) : conn_(testsupport::connect(db)) {}

Session::~Session() { PQfinish(conn_); }

std::vector<Row> Session::rows(const std::string& sql, const std::vector<Cell>& params)
{
    const Result r = run(conn_, sql, params);
    std::vector<Row> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Row row;
        for (int j = 0; j < PQnfields(r.get()); ++j)
            row.push_back(PQgetisnull(r.get(), i, j) ? Cell{} : Cell{PQgetvalue(r.get(), i, j)});
        out.push_back(std::move(row));
    }
    return out;
}

Cell Session::value(const std::string& sql, const std::vector<Cell>& params)
{
    const auto all = rows(sql, params);
    if (all.empty() || all.front().empty()) return {};
    return all.front().front();
}

long long Session::number(const std::string& sql, const std::vector<Cell>& params)
{
    const Cell v = value(sql, params);
    if (!v) throw std::runtime_error("null where a number was expected: " + sql);
    return std::stoll(*v);
}

void Session::exec(const std::string& sql, const std::vector<Cell>& params)
{
    run(conn_, sql, params);
}

SqlError Session::failure(const std::string& sql, const std::vector<Cell>& params)
{
    try {
        run(conn_, sql, params);
    } catch (const SqlError& e) {
        return e;
    }
    ADD_FAILURE() << "the server accepted: " << sql;
    return SqlError("", "");
}

// Roles belong to the whole server, not to one database, so the process id keeps parallel test
// processes apart.
TestRole::TestRole(Session& admin, const std::string& suffix, bool memberOfKorvaUser)
    : admin_(admin), name_("korva_teste_" + suffix + "_" + std::to_string(getpid()))
{
    admin_.exec("DROP ROLE IF EXISTS " + name_);
    admin_.exec("CREATE ROLE " + name_ + " LOGIN NOINHERIT");
    if (memberOfKorvaUser) admin_.exec("GRANT korva_user TO " + name_);
}

TestRole::~TestRole()
{
    try {
        admin_.exec("DELETE FROM korva.usuario_empresa WHERE usuario = $1", {name_});
        admin_.exec("DROP ROLE IF EXISTS " + name_);
    } catch (const std::exception& e) {
        // An exception must not leave a destructor, so a failed cleanup is reported as a test
        // failure instead.
        ADD_FAILURE() << "cannot drop the test role " << name_ << ": " << e.what();
    }
}

} // namespace schematest
