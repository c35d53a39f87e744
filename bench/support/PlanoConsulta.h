#pragma once

#include <QStringList>

typedef struct pg_conn PGconn;

namespace db {
class Query;
}

namespace benchsupport {

// EXPLAIN (ANALYZE, BUFFERS) of a query's statement, translated, with the values its
// parameters hold as db::Query sends them: the plan's lines. Exits the process on error.
QStringList planoExplicado(PGconn* conn, db::Query& q, const char* nome);

// The tables the plan reads whole (sequential scans) among those whose name matches the
// pattern (for example "cte\\w*").
QStringList lidasInteiras(const QStringList& plano, const QString& padraoTabela);

} // namespace benchsupport
