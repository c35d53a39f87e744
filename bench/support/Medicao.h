#pragma once

#include <QStringList>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace benchmark {
class State;
}
namespace db {
class Database;
class Query;
} // namespace db

typedef struct pg_conn PGconn;

namespace benchsupport {

using Relogio = std::chrono::steady_clock;

// Wall time since `inicio`, in milliseconds.
double milissegundosDesde(Relogio::time_point inicio);
// CPU time of the calling thread so far, in milliseconds: what a part costs whatever the
// machine's load.
double cpuDaThreadMs();
// The process's peak resident memory so far, in megabytes.
double picoMegabytes();

// The benchmark database's name: COMISSAO_BENCH_DB, or comissao_template.
const char* nomeDoBanco();
// A connection to it; exits the process on error.
PGconn* conecta();
// The same, with the session's company 1 (whose logo the reports print).
PGconn* conectaComEmpresa();

// Times the consecutive parts of a run: each call of fim(i) adds the time since the
// previous one (or since the start) to part i, and the calling thread's CPU time to
// cpu[i] when given.
class Partes {
public:
    explicit Partes(double* somas, double* cpu = nullptr) : somas_(somas), cpu_(cpu) {}
    void fim(int i)
    {
        somas_[i] += milissegundosDesde(inicio_);
        inicio_ = Relogio::now();
        if (cpu_) {
            const double agora = cpuDaThreadMs();
            cpu_[i] += agora - cpuInicio_;
            cpuInicio_ = agora;
        }
    }

private:
    double* somas_;
    double* cpu_;
    Relogio::time_point inicio_ = Relogio::now();
    double cpuInicio_ = cpuDaThreadMs();
};

// A report timed against its bare statement, both in every iteration, one after the
// other, so that both see the same load. Gives the counters rows, pages, statement_ms,
// report_ms, ratio (report_ms / statement_ms), each part's mean (NAME_ms), the CPU time
// of the part on the report's thread (NAME_cpu_ms) and peak_MB.
class ComparaRelatorio {
public:
    explicit ComparaRelatorio(std::vector<std::string> partes);

    // The statement bound by `vincula`, opened and every row read through db::Query.
    void consulta(db::Database& database, const QStringList& texto, const std::function<void(db::Query&)>& vincula);
    // The report: `gera` times its parts (fim(i) after part i) and answers the pages; its
    // whole time is the iteration's.
    void relatorio(benchmark::State& state, const std::function<int(Partes&)>& gera);
    void contadores(benchmark::State& state) const;
    int paginas() const { return paginas_; }

private:
    std::vector<std::string> nomes_;
    std::vector<double> partes_;
    std::vector<double> cpuPartes_;
    double consultaMs_ = 0;
    double relatorioMs_ = 0;
    int linhas_ = 0;
    int paginas_ = 0;
};

// A benchmark program's main: refuses to run outside scripts/bench (PGHOST unset), makes
// the application object (offscreen unless the environment names a platform), runs
// `antes` (plans printed first, for example), then the benchmarks.
int executa(int argc, char** argv, const std::function<void()>& antes = {});

} // namespace benchsupport
