#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestDatabase.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

namespace testsupport {

// A test's own connection to a test database, adopted by a database alias of the
// library ("Data_Base" unless told otherwise), as the host hands its connection over.
// The alias goes first, then the connection is finished.
class Session {
public:
    // `params`: the alias's parameter list, set before it adopts the connection.
    explicit Session(const TestDb& database, db::Dialect dialect = db::Dialect::Oracle,
                     const QString& alias = QStringLiteral("Data_Base"), const QStringList& params = {});
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    PGconn* conn() const { return conn_; }
    db::Database& database() const { return *database_; }
    // Runs SQL text on the connection; throws std::runtime_error on error.
    void exec(const std::string& sql) const;

private:
    PGconn* conn_ = nullptr;
    std::unique_ptr<db::Database> database_;
};

} // namespace testsupport
