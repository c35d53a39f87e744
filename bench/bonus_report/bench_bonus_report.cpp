// The gross billing bonus report on the generator's data at scale 100, one month (March
// 2024, every company, no other filter): first the plans of its two statements, from
// EXPLAIN (ANALYZE, BUFFERS) of the translated text with the values db::Query binds, with
// the assessment tables and the CT-e, trip and vehicle tables they read whole; then each
// statement timed against the ERP's own text of its rewritten blocks; then the analytic report end to end next to its
// bare statement, one after the other in every iteration so that both see the same load.
//
//   scripts/bench --scale 100 bench_bonus_report      # or, on a running server:
//   COMISSAO_BENCH_DB=<a scale-100 database> build/bench/bonus_report/bench_bonus_report
//
//   FormsOfTheStatements/0 (analytic), /1 (synthetic): the statement as the report runs it
//   (statement_ms) and with the ERP's own vehicle and city blocks put back (erp_ms,
//   tests/support/FormasOriginais.h), one after the other in every iteration; speedup =
//   erp_ms / statement_ms. Stops with an error when the two give other rows.
//
//   statement_ms  the analytic statement bound, opened and every row read through db::Query
//   report_ms     the same statement opened by the print command's steps, the report laid
//                 out and written to PDF; its parts: open_ms, layout_ms, pdf_ms
//   ratio         report_ms / statement_ms
//   writer        the PDF writer: 0 Qt's, 1 cairo's, 2 the library's own (the default); each runs, one
//                 after the other
//   parts         the PDF written in one piece (1) or in parts at once, one per core (the
//                 default for a long document with Qt's writer), joined into one file
//   threads       the library's own writer: the threads its pages are made on (the second
//                 argument 1: one, the report laid out and then written; 0, the default: one
//                 per core, the pages made while the report is laid out, layoutToPdf, and
//                 layout_ms then ends when the first page is written)
#include "bench/support/Medicao.h"
#include "bench/support/PlanoConsulta.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/ParallelPdf.h"
#include "platform/report/Report.h"
#include "reports/bonus/ConsultasBonus.h"
#include "reports/bonus/RelatorioBonus.h"
#include "tests/support/FormasOriginais.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>

#include <unistd.h>

namespace {

// The session's company 1, and no JIT compilation (its start-up cost would vary the plans' times).
PGconn* conecta()
{
    PGconn* c = benchsupport::conectaComEmpresa();
    PQclear(PQexec(c, "SET jit = off"));
    return c;
}

bonus::FiltrosBonus marco()
{
    bonus::FiltrosBonus f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

// Prints the plan of a statement and the assessment, CT-e, trip and vehicle tables it reads
// whole.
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
    std::printf("-- assessment tables read whole: %s\n",
                inteiras.isEmpty() ? "none" : inteiras.join(QStringLiteral(", ")).toUtf8().constData());
    const QStringList cte = benchsupport::lidasInteiras(plano, QStringLiteral("cte\\w*"));
    std::printf("-- CT-e, trip and vehicle tables read whole: %s\n\n",
                cte.isEmpty() ? "none" : cte.join(QStringLiteral(", ")).toUtf8().constData());
    std::fflush(stdout);
    database.setHandle(nullptr);
}

// The statement opened with the month's filters and every row read; the rows, sorted, when
// asked for.
double abreEle(db::Database& database, const QStringList& texto, QStringList* linhas)
{
    const benchsupport::Relogio::time_point inicio = benchsupport::Relogio::now();
    db::Query q(database);
    q.setSql(texto);
    bonus::vinculaFiltros(q, marco());
    q.open();
    if (linhas) {
        *linhas = testsupport::linhasOrdenadas(q);
    } else {
        for (q.first(); !q.eof(); q.next()) {
        }
    }
    return benchsupport::milissegundosDesde(inicio);
}

void FormsOfTheStatements(benchmark::State& state)
{
    const QStringList atual = state.range(0) == 0 ? bonus::textoRelatorio() : bonus::textoRelatorioSintetico();
    int trocas = 0;
    const QStringList erp = testsupport::comFormasOriginaisBonus(atual, trocas);
    PGconn* conn = conecta();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    QStringList linhasAtuais, linhasErp;
    abreEle(database, atual, &linhasAtuais);
    abreEle(database, erp, &linhasErp);
    if (trocas == 0 || linhasAtuais != linhasErp) state.SkipWithError("the forms give other rows");
    double msAtual = 0, msErp = 0;
    for (auto _ : state) {
        const double e = abreEle(database, erp, nullptr);
        const double a = abreEle(database, atual, nullptr);
        msErp += e;
        msAtual += a;
        state.SetIterationTime(a / 1000.0);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["statement_ms"] = msAtual / n;
    state.counters["erp_ms"] = msErp / n;
    state.counters["speedup"] = msAtual > 0 ? msErp / msAtual : 0;
    state.counters["rows"] = static_cast<double>(linhasAtuais.size());
    state.counters["blocks"] = trocas;
    database.setHandle(nullptr);
    PQfinish(conn);
}
BENCHMARK(FormsOfTheStatements)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void AnalyticMonthToPdf(benchmark::State& state)
{
    report::setPdfWriter(state.range(0) == 0   ? report::PdfWriter::Qt
                         : state.range(0) == 1 ? report::PdfWriter::Cairo
                                               : report::PdfWriter::Direct);
    // Second argument 1: in one piece, on one thread; 0: the defaults (the library's own
    // writer makes its pages on every usable core).
    report::setPdfParts(state.range(1) == 1 ? std::optional<int>(1) : std::nullopt);
    report::setPdfThreads(state.range(1) == 1 ? std::optional<int>(1) : std::nullopt);
    // By default the library's own writer makes the pages while the report is laid out.
    const bool emUmaLinha = state.range(0) != 2 || state.range(1) == 1;
    PGconn* conn = conecta();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setHandle(conn);
    const QString pdf = QDir::tempPath() + QStringLiteral("/bench_bonus_report_%1.pdf").arg(getpid());
    const bonus::FiltrosBonus f = marco();
    bonus::RelatorioBonus relatorio(QStringLiteral("Data_Base"));
    relatorio.ajustaGrupo(Analitico, false);

    benchsupport::ComparaRelatorio medida({"open", "layout", "pdf"});
    for (auto _ : state) {
        medida.consulta(database, bonus::textoRelatorio(), [&](db::Query& q) { bonus::vinculaFiltros(q, f); });
        medida.relatorio(state, [&](benchsupport::Partes& parte) {
            if (!relatorio.abreConsulta(Analitico, f)) state.SkipWithError("no rows");
            parte.fim(0);
            if (!emUmaLinha) {
                // Written while laid out: the layout's part ends when the first page is written.
                const report::ScopedOutputHook primeira([&](int pagina, int) {
                    if (pagina == 1) parte.fim(1);
                });
                const int paginas = report::layoutToPdf(*relatorio.ppRelatorio, pdf).pageCount();
                parte.fim(2);
                return paginas;
            }
            const report::Document doc = relatorio.ppRelatorio->generate();
            parte.fim(1);
            report::writePdf(doc, pdf);
            parte.fim(2);
            return doc.pageCount();
        });
    }
    QFile::remove(pdf);
    medida.contadores(state);
    state.counters["writer"] = static_cast<double>(state.range(0));
    // Writer 0 is Qt's, the one that writes in parts by default.
    state.counters["parts"] = report::pdfParts(medida.paginas(), state.range(0) == 0);
    if (state.range(0) == 2) state.counters["threads"] = report::pdfThreads(medida.paginas());
    report::setPdfWriter(std::nullopt);
    report::setPdfParts(std::nullopt);
    report::setPdfThreads(std::nullopt);
    database.setHandle(nullptr);
    PQfinish(conn);
}
BENCHMARK(AnalyticMonthToPdf)->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Args({2, 1})->Args({2, 0})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return benchsupport::executa(argc, argv, [] {
        PGconn* conn = conecta();
        explica(conn, "qryRelatorio", bonus::textoRelatorio());
        explica(conn, "qryRelatorioSintetico", bonus::textoRelatorioSintetico());
        PQfinish(conn);
    });
}
