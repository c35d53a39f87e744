// The commission report's analytic and synthetic statements on the generator's data at
// scale 100 (about 8 000 CT-e a month), for one month: first their plans, from EXPLAIN
// (ANALYZE, BUFFERS) of the translated text with the values db::Query binds, each checked
// for sequential scans of the CT-e tables; then their time through db::Query, rows read.
//
//   scripts/bench --scale 100 bench_commission
//
// reads comissao_template (or the database COMISSAO_BENCH_DB names) on the server that
// PGHOST/PGPORT name.
#include "bench/support/Medicao.h"
#include "bench/support/PlanoConsulta.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/commission/ConsultasComissao.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using benchsupport::conecta;

struct Caso {
    const char* nome;
    QStringList (*texto)();
    int documento; // 0 CT-e dates, 1 trip dates
    int data;      // 0 emission ... 3 return
};

const Caso kCasos[] = {
    {"analitico, CT-e, emissao", comissao::textoRelatorioFaturamento, 0, 0},
    {"analitico, viagem, retorno", comissao::textoRelatorioFaturamento, 1, 3},
    {"sintetico, CT-e, emissao", comissao::textoRelatorioSintetico, 0, 0},
    {"sintetico, viagem, retorno", comissao::textoRelatorioSintetico, 1, 3},
};

// Session settings the plans are compared under: the server's defaults, without JIT
// compilation, and without hash joins either (which leaves the planner index paths only).
struct Ajuste {
    const char* nome;
    const char* sql;
};

const Ajuste kAjustes[] = {
    {"padrao", ""},
    {"jit off", "SET jit = off"},
    {"jit off, sem hash join", "SET jit = off; SET enable_hashjoin = off; SET enable_mergejoin = off"},
};

void ajusta(PGconn* conn, const Ajuste& a)
{
    PGresult* r = PQexec(conn, "RESET ALL");
    PQclear(r);
    if (!*a.sql) return;
    r = PQexec(conn, a.sql);
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        std::fprintf(stderr, "%s: %s", a.sql, PQresultErrorMessage(r));
        std::exit(2);
    }
    PQclear(r);
}

// March 2024, every company, no other filter.
comissao::FiltrosComissao umMes(const Caso& c)
{
    comissao::FiltrosComissao f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    f.filtroDocumento = c.documento;
    f.filtroData = c.data;
    return f;
}

// Prints the plan (whole, or only its figures) and the CT-e tables it reads whole.
void explica(PGconn* conn, const Caso& c, const Ajuste& a, bool inteiro)
{
    ajusta(conn, a);
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    db::Query q(database);
    q.setSql(c.texto());
    comissao::vinculaFiltros(q, umMes(c));
    const QStringList plano = benchsupport::planoExplicado(conn, q, c.nome);
    static const QRegularExpression numeros(QStringLiteral("^(Planning Time|Execution Time|  Timing)"));
    std::printf("== %s (%s)\n", c.nome, a.nome);
    for (const QString& linha : plano)
        if (inteiro || numeros.match(linha).hasMatch()) std::printf("%s\n", linha.toUtf8().constData());
    const QStringList inteiras = benchsupport::lidasInteiras(plano, QStringLiteral("cte\\w*"));
    std::printf("-- CT-e tables read whole: %s\n\n",
                inteiras.isEmpty() ? "none" : inteiras.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    database.setHandle(nullptr);
}

void BM_Relatorio(benchmark::State& state)
{
    const Caso& c = kCasos[state.range(0)];
    const Ajuste& a = kAjustes[state.range(1)];
    state.SetLabel(std::string(c.nome) + " (" + a.nome + ")");
    PGconn* conn = conecta();
    ajusta(conn, a);
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    int linhas = 0;
    for (auto _ : state) {
        db::Query q(database);
        q.setSql(c.texto());
        comissao::vinculaFiltros(q, umMes(c));
        q.open();
        linhas = 0;
        for (q.first(); !q.eof(); q.next()) ++linhas;
    }
    state.counters["linhas"] = linhas;
    database.setHandle(nullptr);
    PQfinish(conn);
}

BENCHMARK(BM_Relatorio)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(6.0);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("PGHOST")) {
        std::fprintf(stderr, "PGHOST is not set: run through scripts/bench\n");
        return 2;
    }
    PGconn* conn = conecta();
    for (const Ajuste& a : kAjustes)
        for (const Caso& c : kCasos) explica(conn, c, a, &a == &kAjustes[0]);
    PQfinish(conn);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
