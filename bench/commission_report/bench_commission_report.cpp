// The commission report end to end: one month of the analytic report (March 2024 of the
// generator's data at scale 100, every company, no other filter) from binding its
// statement to the PDF file written, next to the bare analytic statement on the same data
// in the same run, with the process's peak memory.
//
//   scripts/bench --scale 100 bench_commission_report      # or, on a running server:
//   COMISSAO_BENCH_DB=<a scale-100 database> build/bench/commission_report/bench_commission_report
//
// Each iteration runs both, one after the other, so that both see the same server load:
//   statement_ms  the analytic statement bound, opened and every row read through db::Query
//   report_ms     the same statement opened by the print command's steps, the bonus total
//                 opened, the report laid out (the trips' bonus read with one statement)
//                 and written to PDF; its parts: open_ms (the analytic statement), total_ms
//                 (the bonus total started: on a second connection it runs during the
//                 layout, total_parallel 1), layout_ms, pdf_ms
//   ratio         report_ms / statement_ms
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/Report.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/RelatorioComissao.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string nomeDoBanco()
{
    const char* nome = std::getenv("COMISSAO_BENCH_DB");
    return nome && *nome ? nome : "comissao_template";
}

PGconn* conecta()
{
    const std::string info = "dbname=" + nomeDoBanco();
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(2);
    }
    // The session's company, whose logo the report prints.
    PQclear(PQexec(c, "CALL korva.pkg_korva__set_empresa(1)"));
    return c;
}

comissao::FiltrosComissao marco()
{
    comissao::FiltrosComissao f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

void AnalyticMonthToPdf(benchmark::State& state)
{
    PGconn* conn = conecta();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    // Settings for connections of the library's own, as an installation has them: the
    // overall bonus total runs on a second connection while the lines are laid out.
    database.setParams({QStringLiteral("SERVER NAME=") + QString::fromStdString(nomeDoBanco())});
    database.setHandle(conn);
    const QString pdf = QDir::tempPath() + QStringLiteral("/bench_commission_report_%1.pdf").arg(getpid());
    const comissao::FiltrosComissao f = marco();
    comissao::RelatorioComissao relatorio(QStringLiteral("Data_Base"));

    double statementMs = 0;
    double reportMs = 0;
    double partes[4] = {0, 0, 0, 0};
    int rows = 0;
    int pages = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        {
            db::Query q(database);
            q.setSql(comissao::textoRelatorioFaturamento());
            comissao::vinculaFiltros(q, f);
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
        relatorio.preparaAnalitico(f, false);
        fimDaParte(1);
        const report::Document doc = relatorio.ppRelatorio->generate();
        fimDaParte(2);
        report::writePdf(doc, pdf);
        fimDaParte(3);
        pages = doc.pageCount();
        const double ms = millisecondsSince(start);
        reportMs += ms;
        state.SetIterationTime(ms / 1000.0);
    }
    // COMISSAO_BENCH_PDF keeps the last PDF written there (to compare its text).
    const QString guarda = qEnvironmentVariable("COMISSAO_BENCH_PDF");
    if (!guarda.isEmpty()) {
        QFile::remove(guarda);
        QFile::rename(pdf, guarda);
    }
    QFile::remove(pdf);
    state.counters["total_parallel"] = relatorio.totalEmParalelo() ? 1 : 0;
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
    state.counters["statement_ms"] = statementMs / n;
    state.counters["report_ms"] = reportMs / n;
    state.counters["ratio"] = reportMs / statementMs;
    state.counters["open_ms"] = partes[0] / n;
    state.counters["total_ms"] = partes[1] / n;
    state.counters["layout_ms"] = partes[2] / n;
    state.counters["pdf_ms"] = partes[3] / n;
    state.counters["peak_MB"] = peakMegabytes();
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
