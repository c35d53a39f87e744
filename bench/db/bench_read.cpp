// Reading 100 000 rows: through db::Query and through libpq directly, same statement,
// same server, same conversions of every value. The server is the one PGHOST/PGPORT name
// (scripts/bench starts one).
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <charconv>
#include <cstdlib>
#include <stdexcept>

namespace {

// Both benchmarks run this statement over a connection opened before the timed loop, so the times
// cover executing, fetching, converting and freeing the rows but not connecting. Each adds up the
// numbers and the text lengths of a pass and hands both totals to DoNotOptimize, which keeps the
// conversions from being dropped as unused. For g = 8 the row is 8, 'Motorista 8', 2026-01-01
// 00:08:00, 10.96 and 1.
const char* kStatement =
    "select g::numeric as id, 'Motorista '||g as nome, "
    "timestamp '2026-01-01 00:00:00' + g * interval '1 minute' as data, "
    "(g * 1.37)::numeric(15,2) as valor, (g % 7)::numeric as codigo "
    "from generate_series(1, 100000) g";

// Only the database name is given, so libpq takes the host and port from the environment. The
// caller owns the connection and ends it with PQfinish.
PGconn* connectOrDie()
{
    PGconn* c = PQconnectdb("dbname=postgres");
    if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(c));
    return c;
}

// Independent of the locale; text that is not a number, or is empty, gives 0.
double parseDouble(const char* s)
{
    double v = 0;
    std::from_chars(s, s + std::strlen(s), v);
    return v;
}

void BM_ReadLibpq(benchmark::State& state)
{
    PGconn* c = connectOrDie();
    for (auto _ : state) {
        // The last 0 asks for results as text, hence the parsing below.
        PGresult* r = PQexecParams(c, kStatement, 0, nullptr, nullptr, nullptr, nullptr, 0);
        const int n = PQntuples(r);
        double sum = 0;
        qsizetype chars = 0;
        for (int i = 0; i < n; ++i) {
            sum += parseDouble(PQgetvalue(r, i, 0));
            chars += QString::fromUtf8(PQgetvalue(r, i, 1), PQgetlength(r, i, 1)).size();
            chars += QDateTime::fromString(QString::fromLatin1(PQgetvalue(r, i, 2)), Qt::ISODate).isValid();
            sum += parseDouble(PQgetvalue(r, i, 3));
            sum += parseDouble(PQgetvalue(r, i, 4));
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
        PQclear(r);
    }
    // Must equal the upper bound of generate_series in kStatement, or the rate is wrong.
    state.SetItemsProcessed(state.iterations() * 100000);
    PQfinish(c);
}

void BM_ReadQuery(benchmark::State& state)
{
    PGconn* c = connectOrDie();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::PostgreSQL);
    database.setHandle(c);
    for (auto _ : state) {
        db::Query q(database);
        q.setSql(QString::fromLatin1(kStatement));
        q.open();
        // Looked up once per pass; the same references give the current row's values as next()
        // moves on.
        db::Field& id = q.fieldByName(QStringLiteral("id"));
        db::Field& nome = q.fieldByName(QStringLiteral("nome"));
        db::Field& data = q.fieldByName(QStringLiteral("data"));
        db::Field& valor = q.fieldByName(QStringLiteral("valor"));
        db::Field& codigo = q.fieldByName(QStringLiteral("codigo"));
        double sum = 0;
        qsizetype chars = 0;
        for (q.first(); !q.eof(); q.next()) {
            sum += id.asFloat();
            chars += nome.asString().size();
            chars += data.asDateTime().isValid();
            sum += valor.asFloat();
            sum += codigo.asFloat();
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    // database is destroyed after PQfinish, so it lets go of the handle first.
    database.setHandle(nullptr);
    PQfinish(c);
}

BENCHMARK(BM_ReadLibpq)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReadQuery)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
