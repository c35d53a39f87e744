// Load time of the data generator: korva_gen.generate(scale) into a fresh copy of the
// server contract (comissao_schema), at the scale the tests copy (1) and at the scale of
// the report benchmarks (100, about 100 000 CT-e). Needs the server that scripts/pg starts
// and the templates of scripts/dbtemplates (PGHOST and PGPORT set).
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

using Connection = std::unique_ptr<PGconn, decltype(&PQfinish)>;

Connection connect(const std::string& dbname)
{
    const std::string info = "dbname=" + dbname;
    return Connection(PQconnectdb(info.c_str()), &PQfinish);
}

bool exec(PGconn* conn, const std::string& sql, std::string* error)
{
    PGresult* r = PQexec(conn, sql.c_str());
    const ExecStatusType st = PQresultStatus(r);
    const bool ok = st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
    if (!ok && error) *error = PQresultErrorMessage(r);
    PQclear(r);
    return ok;
}

void BM_Generate(benchmark::State& state)
{
    if (!std::getenv("PGHOST")) {
        state.SkipWithError("PGHOST is not set: start the server with scripts/pg and run scripts/dbtemplates");
        return;
    }
    const std::string db = "bench_gerador_" + std::to_string(getpid());
    Connection admin = connect("postgres");
    std::string error;
    exec(admin.get(), "DROP DATABASE IF EXISTS " + db, nullptr);
    if (!exec(admin.get(), "CREATE DATABASE " + db + " TEMPLATE comissao_schema", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        Connection conn = connect(db);
        const std::string sql = "SELECT korva_gen.generate(" + std::to_string(state.range(0)) + ")";
        for (auto _ : state) {
            if (!exec(conn.get(), sql, &error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
    }
    exec(admin.get(), "DROP DATABASE IF EXISTS " + db + " WITH (FORCE)", nullptr);
}

} // namespace

BENCHMARK(BM_Generate)->Arg(1)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
