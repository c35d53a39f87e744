// Translation time of the commission report's analytic statement (the longest text the
// library runs): cold, through the whole tokenizer, parser and printer, and cached, as
// every Query that runs it again pays it; and, for scale, the time to run it for one
// month on comissao_template of the server PGHOST/PGPORT name (scripts/bench builds it
// at scale 100, about 8 000 CT-e a month).
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/sql/Translator.h"
#include "reports/commission/ConsultasComissao.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QDate>

#include <stdexcept>
#include <string>

namespace {

std::string analyticStatement()
{
    // As Query joins its lines.
    return comissao::textoRelatorioFaturamento().join(QLatin1Char('\n')).toStdString();
}

void TranslateAnalyticCold(benchmark::State& state)
{
    const std::string text = analyticStatement();
    for (auto _ : state) {
        sql::Translation t = sql::translate(text);
        benchmark::DoNotOptimize(t);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(TranslateAnalyticCold)->Unit(benchmark::kMicrosecond);

void TranslateAnalyticCached(benchmark::State& state)
{
    const std::string text = analyticStatement();
    // A cache holding other statements too, as in a session: small maps are searched
    // without hashing, which would flatter the figure.
    for (int i = 0; i < 200; ++i) sql::translateCached("SELECT " + std::to_string(i) + " FROM DUAL");
    sql::translateCached(text);
    for (auto _ : state) {
        const sql::Translation& t = sql::translateCached(text);
        benchmark::DoNotOptimize(&t);
    }
}
BENCHMARK(TranslateAnalyticCached)->Unit(benchmark::kMicrosecond);

void RunAnalyticMonth(benchmark::State& state)
{
    PGconn* conn = PQconnectdb("dbname=comissao_template");
    if (PQstatus(conn) != CONNECTION_OK) {
        state.SkipWithError("no comissao_template on the server PGHOST names");
        PQfinish(conn);
        return;
    }
    {
        db::Database database(QStringLiteral("Bench"), db::Dialect::Oracle);
        database.setHandle(conn);
        db::Query q(database);
        q.setSql(QString::fromStdString(analyticStatement()));
        for (const char* name : {"CODIGO_EMPRESA", "CODIGO_CLIENTE", "CODIGO_MOTORISTA", "CODIGO_VEICULO", "ID_CTE",
                                 "ID_CTE_VIAGEM", "FILTRO_DATA_EMISSAO", "FILTRO_DATA_CTE"})
            q.param(QString::fromLatin1(name)).setFloat(0);
        q.param(QStringLiteral("DATA_INICIO")).setDate(QDate(2024, 3, 1));
        q.param(QStringLiteral("DATA_FIM")).setDate(QDate(2024, 3, 31));
        for (auto _ : state) {
            q.open();
            benchmark::DoNotOptimize(q.recordCount());
            q.close();
        }
    }
    PQfinish(conn);
}
BENCHMARK(RunAnalyticMonth)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
