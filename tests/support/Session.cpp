/*
 * Ties a libpq connection to a database alias that borrows it for the session's life.
 */
#include "tests/support/Session.h"

#include <libpq-fe.h>

namespace testsupport {

Session::Session(const TestDb& database, db::Dialect dialect, const QString& alias, const QStringList& params)
    : conn_(connect(database))
{
    database_ = std::make_unique<db::Database>(alias, dialect);
    if (!params.isEmpty()) database_->setParams(params);
    database_->setHandle(conn_);
}

Session::~Session()
{
    // The alias still refers to conn_, so it goes before PQfinish frees it.
    database_.reset();
    if (conn_) PQfinish(conn_);
}

void Session::exec(const std::string& sql) const { testsupport::exec(conn_, sql); }

} // namespace testsupport
