/*
 * Supplies what benchmark programs share: clocks, a database connection, a start-up routine, and
 * the comparison of a report with its bare statement. consulta and relatorio add their times to
 * running sums, and contadores divides those sums by the iteration count, so it belongs after the
 * benchmark loop.
 */
#include "bench/support/Medicao.h"

#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
#include <time.h>

namespace benchsupport {

double milissegundosDesde(Relogio::time_point inicio)
{
    return std::chrono::duration<double, std::milli>(Relogio::now() - inicio).count();
}

double cpuDaThreadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

double picoMegabytes()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // Linux gives ru_maxrss in kilobytes, so 204800 becomes 200 MB.
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

const char* nomeDoBanco()
{
    const char* nome = std::getenv("COMISSAO_BENCH_DB");
    return nome && *nome ? nome : "comissao_template";
}

PGconn* conecta()
{
    const std::string info = std::string("dbname=") + nomeDoBanco();
    PGconn* c = PQconnectdb(info.c_str());
    if (PQstatus(c) != CONNECTION_OK) {
        std::fprintf(stderr, "%s", PQerrorMessage(c));
        std::exit(2);
    }
    return c;
}

PGconn* conectaComEmpresa()
{
    PGconn* c = conecta();
    PQclear(PQexec(c, "CALL korva.pkg_korva__set_empresa(1)"));
    return c;
}

// nomes_ is declared before the two sums, so it already holds the moved names when their sizes are
// taken: one zeroed slot per name.
ComparaRelatorio::ComparaRelatorio(std::vector<std::string> partes)
    : nomes_(std::move(partes)), partes_(nomes_.size(), 0.0), cpuPartes_(nomes_.size(), 0.0)
{
}

void ComparaRelatorio::consulta(db::Database& database, const QStringList& texto,
                                const std::function<void(db::Query&)>& vincula)
{
    const Relogio::time_point inicio = Relogio::now();
    db::Query q(database);
    q.setSql(texto);
    vincula(q);
    q.open();
    // Restarted on each run, so the rows counter is that of the last run while the time keeps
    // adding up.
    linhas_ = 0;
    for (q.first(); !q.eof(); q.next()) ++linhas_;
    consultaMs_ += milissegundosDesde(inicio);
}

void ComparaRelatorio::relatorio(benchmark::State& state, const std::function<int(Partes&)>& gera)
{
    const Relogio::time_point inicio = Relogio::now();
    // Partes writes straight into these vectors with no bounds check, so gera may only pass fim an
    // index below the number of names.
    Partes partes(partes_.data(), cpuPartes_.data());
    paginas_ = gera(partes);
    const double ms = milissegundosDesde(inicio);
    relatorioMs_ += ms;
    // Google Benchmark takes seconds here: 250 ms goes in as 0.25.
    state.SetIterationTime(ms / 1000.0);
}

void ComparaRelatorio::contadores(benchmark::State& state) const
{
    const double n = static_cast<double>(state.iterations());
    state.counters["rows"] = linhas_;
    state.counters["pages"] = paginas_;
    state.counters["statement_ms"] = consultaMs_ / n;
    state.counters["report_ms"] = relatorioMs_ / n;
    // The iteration count cancels out: sums of 600 and 200 ms over 2 iterations give 3, as the
    // means 300 and 100 do.
    state.counters["ratio"] = relatorioMs_ / consultaMs_;
    for (size_t i = 0; i < nomes_.size(); ++i) {
        state.counters[nomes_[i] + "_ms"] = partes_[i] / n;
        state.counters[nomes_[i] + "_cpu_ms"] = cpuPartes_[i] / n;
    }
    state.counters["peak_MB"] = picoMegabytes();
}

int executa(int argc, char** argv, const std::function<void()>& antes)
{
    if (!std::getenv("PGHOST")) {
        std::fprintf(stderr, "PGHOST is not set: run through scripts/bench\n");
        return 2;
    }
    // Qt picks its platform while QApplication is being built, so the default has to be in the
    // environment before that.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (antes) antes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
