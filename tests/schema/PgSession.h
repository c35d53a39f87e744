#pragma once

#include "tests/support/TestDatabase.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace schematest {

using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// A statement the server refused: its SQLSTATE and message.
struct SqlError : std::runtime_error {
    SqlError(std::string state, const std::string& message)
        : std::runtime_error(message), sqlstate(std::move(state)) {}
    std::string sqlstate;
};

// One connection to a test database, with text parameters ($1, $2...) and text results.
class Session {
public:
    explicit Session(const testsupport::TestDb& db);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::vector<Row> rows(const std::string& sql, const std::vector<Cell>& params = {});
    // First column of the first row; nullopt for null or no row.
    Cell value(const std::string& sql, const std::vector<Cell>& params = {});
    long long number(const std::string& sql, const std::vector<Cell>& params = {});
    void exec(const std::string& sql, const std::vector<Cell>& params = {});
    // Runs a statement that must fail and returns the server's error (a success fails the test).
    SqlError failure(const std::string& sql, const std::vector<Cell>& params = {});

private:
    PGconn* conn_;
};

// A login role of its own for this test process, member of korva_user, without the
// role's rights until it enables them (NOINHERIT); dropped at the end.
class TestRole {
public:
    TestRole(Session& admin, const std::string& suffix, bool memberOfKorvaUser);
    ~TestRole();
    TestRole(const TestRole&) = delete;
    TestRole& operator=(const TestRole&) = delete;
    const std::string& name() const { return name_; }

private:
    Session& admin_;
    std::string name_;
};

} // namespace schematest
