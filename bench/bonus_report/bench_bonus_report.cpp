// The gross billing bonus report on the generator's data at scale 100, one month (March
// 2024, every company, no other filter): first the plans of its two statements, from
// EXPLAIN (ANALYZE, BUFFERS) of the translated text with the values db::Query binds, with
// the assessment tables they read whole; then the analytic report end to end next to its
// bare statement, one after the other in every iteration so that both see the same load.
//
//   scripts/bench --scale 100 bench_bonus_report      # or, on a running server:
//   COMISSAO_BENCH_DB=<a scale-100 database> build/bench/bonus_report/bench_bonus_report
//
//   statement_ms  the analytic statement bound, opened and every row read through db::Query
//   report_ms     the same statement opened by the print command's steps, the report laid
//                 out and written to PDF; its parts: open_ms, layout_ms, pdf_ms
//   ratio         report_ms / statement_ms
#include "bench/support/PlanoConsulta.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "reports/bonus/ConsultasBonus.h"
#include "reports/bonus/RelatorioBonus.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

PGconn* conecta()
{
    const char* nome = std::getenv("COMISSAO_BENCH_DB");
    const std::string info = std::string("dbname=") + (nome && *nome ? nome : "comissao_template");
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(2);
    }
    PQclear(PQexec(c, "SET jit = off"));
    // The session's company, whose logo the report prints.
    PQclear(PQexec(c, "CALL korva.pkg_korva__set_empresa(1)"));
    return c;
}

bonus::FiltrosBonus marco()
{
    bonus::FiltrosBonus f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

// Prints the plan of a statement and the assessment tables it reads whole.
void explica(PGconn* conn, const char* nome, const QStringList& texto)
{
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    db::Query q(database);
    q.setSql(texto);
    bonus::vinculaFiltros(q, marco());
    const QStringList plano = benchsupport::planoExplicado(conn, q, nome);
    std::printf("== %s\n%s\n", nome, plano.join(QLatin1Char('\n')).toUtf8().constData());
    const QStringList inteiras = benchsupport::lidasInteiras(plano, QStringLiteral("apuracao\\w*"));
    std::printf("-- assessment tables read whole: %s\n\n",
                inteiras.isEmpty() ? "none" : inteiras.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    database.setHandle(nullptr);
}

void AnalyticMonthToPdf(benchmark::State& state)
{
    PGconn* conn = conecta();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    const QString pdf = QDir::tempPath() + QStringLiteral("/bench_bonus_report_%1.pdf").arg(getpid());
    const bonus::FiltrosBonus f = marco();
    bonus::RelatorioBonus relatorio(QStringLiteral("Data_Base"));
    relatorio.ajustaGrupo(Analitico, false);

    double statementMs = 0;
    double reportMs = 0;
    double partes[3] = {0, 0, 0};
    int rows = 0;
    int pages = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        {
            db::Query q(database);
            q.setSql(bonus::textoRelatorio());
            bonus::vinculaFiltros(q, f);
            q.open();
            rows = 0;
            for (q.first(); !q.eof(); q.next()) ++rows;
        }
        statementMs += millisecondsSince(start);

        start = Clock::now();
        Clock::time_point parte = start;
        auto fimDaParte = [&](int i) {
            partes[i] += millisecondsSince(parte);
            parte = Clock::now();
        };
        if (!relatorio.abreConsulta(Analitico, f)) state.SkipWithError("no rows");
        fimDaParte(0);
        const report::Document doc = relatorio.ppRelatorio->generate();
        fimDaParte(1);
        report::writePdf(doc, pdf);
        fimDaParte(2);
        pages = doc.pageCount();
        const double ms = millisecondsSince(start);
        reportMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    QFile::remove(pdf);
    const double n = static_cast<double>(state.iterations());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["statement_ms"] = statementMs / n;
    state.counters["report_ms"] = reportMs / n;
    state.counters["ratio"] = reportMs / statementMs;
    state.counters["open_ms"] = partes[0] / n;
    state.counters["layout_ms"] = partes[1] / n;
    state.counters["pdf_ms"] = partes[2] / n;
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    database.setHandle(nullptr);
    PQfinish(conn);
}
BENCHMARK(AnalyticMonthToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("PGHOST")) {
        std::fprintf(stderr, "PGHOST is not set: run through scripts/bench\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PGconn* conn = conecta();
    explica(conn, "qryRelatorio", bonus::textoRelatorio());
    explica(conn, "qryRelatorioSintetico", bonus::textoRelatorioSintetico());
    PQfinish(conn);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
