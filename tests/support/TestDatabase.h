#pragma once

#include <string>
#include <vector>

typedef struct pg_conn PGconn;

namespace testsupport {

// A database of its own for this test process, copied from a template the test script
// built, and dropped when the process ends. Fixture files (SQL, relative to the source
// tree or absolute) are loaded into it once, when it is made.
//   "comissao_template": the server contract and the generator's data at scale 1
//   "comissao_schema":   the server contract only
struct TestDb {
    std::string name;
    std::string conninfo;
};

const TestDb& database(const std::string& templateName = "comissao_template",
                       const std::vector<std::string>& fixtures = {});

// A new connection to that database; the caller finishes it. Fails the test when the
// server cannot be reached.
PGconn* connect(const TestDb& db);

// Runs SQL text (several statements allowed); throws std::runtime_error on error.
void exec(PGconn* conn, const std::string& sql);
void execFile(PGconn* conn, const std::string& path);

// Whether the server process `pid` runs a statement now, as `observer` sees it (also from
// inside a transaction of its own, whose first view of the activity table would stay).
bool statementRunning(PGconn* observer, int pid);

// Absolute path of a file in the source tree.
std::string sourcePath(const std::string& relative);

// A folder private to this test process, removed at exit.
std::string workDir();

} // namespace testsupport
