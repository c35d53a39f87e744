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
//   writer        the PDF writer: 0 Qt's, 1 cairo's, 2 the library's own (the default); each runs, one
//                 after the other
//   parts         the PDF written in one piece (1) or in parts at once, one per core (the
//                 default for a long document with Qt's writer), joined into one file
//   threads       the library's own writer: the threads its pages are made on (the second
//                 argument 1: one, the report laid out and then written; 0, the default: one
//                 per core, the pages made while the report is laid out, layoutToPdf, and
//                 layout_ms then ends when the first page is written)
//
// AnalyticYearPreview: the whole year 2024 in the preview, the way "Visualiza" shows it:
// once the statement's rows have arrived (not timed), the time until page 1 is painted
// (first_page_ms: the bonus total started, page 1 laid out and painted), the pages laid
// out by then, and the time until the last page is laid out (all_pages_ms).
#include "bench/support/Medicao.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Devices.h"
#include "platform/report/Document.h"
#include "platform/report/ParallelPdf.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/RelatorioComissao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <benchmark/benchmark.h>
#include <libpq-fe.h>


#include <unistd.h>

namespace {

comissao::FiltrosComissao marco()
{
    comissao::FiltrosComissao f;
    f.dataInicio = QDate(2024, 3, 1);
    f.dataFim = QDate(2024, 3, 31);
    return f;
}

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
    PGconn* conn = benchsupport::conectaComEmpresa();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    // Settings for connections of the library's own, as an installation has them: the
    // overall bonus total runs on a second connection while the lines are laid out.
    database.setParams({QStringLiteral("SERVER NAME=") + QString::fromUtf8(benchsupport::nomeDoBanco())});
    database.setHandle(conn);
    const QString pdf = QDir::tempPath() + QStringLiteral("/bench_commission_report_%1.pdf").arg(getpid());
    const comissao::FiltrosComissao f = marco();
    comissao::RelatorioComissao relatorio(QStringLiteral("Data_Base"));

    benchsupport::ComparaRelatorio medida({"open", "total", "layout", "pdf"});
    for (auto _ : state) {
        medida.consulta(database, comissao::textoRelatorioFaturamento(),
                        [&](db::Query& q) { comissao::vinculaFiltros(q, f); });
        medida.relatorio(state, [&](benchsupport::Partes& parte) {
            if (!relatorio.abreConsulta(Analitico, f)) state.SkipWithError("no rows");
            parte.fim(0);
            relatorio.preparaAnalitico(f, false);
            parte.fim(1);
            if (!emUmaLinha) {
                // Written while laid out: the layout's part ends when the first page is written.
                const report::ScopedOutputHook primeira([&](int pagina, int) {
                    if (pagina == 1) parte.fim(2);
                });
                const int paginas = report::layoutToPdf(*relatorio.ppRelatorio, pdf).pageCount();
                parte.fim(3);
                return paginas;
            }
            const report::Document doc = relatorio.ppRelatorio->generate();
            parte.fim(2);
            report::writePdf(doc, pdf);
            parte.fim(3);
            return doc.pageCount();
        });
    }
    // COMISSAO_BENCH_PDF keeps the last PDF written there (to compare its text).
    const QString guarda = qEnvironmentVariable("COMISSAO_BENCH_PDF");
    if (!guarda.isEmpty()) {
        QFile::remove(guarda);
        QFile::rename(pdf, guarda);
    }
    QFile::remove(pdf);
    state.counters["total_parallel"] = relatorio.totalEmParalelo() ? 1 : 0;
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

void AnalyticYearPreview(benchmark::State& state)
{
    PGconn* conn = benchsupport::conectaComEmpresa();
    db::Database database(QStringLiteral("Data_Base"), db::Dialect::Oracle);
    database.setParams({QStringLiteral("SERVER NAME=") + QString::fromUtf8(benchsupport::nomeDoBanco())});
    database.setHandle(conn);
    comissao::FiltrosComissao f;
    f.dataInicio = QDate(2024, 1, 1);
    f.dataFim = QDate(2024, 12, 31);
    comissao::RelatorioComissao relatorio(QStringLiteral("Data_Base"));
    double primeira = 0;
    double todas = 0;
    int prontas = 0;
    int paginas = 0;
    for (auto _ : state) {
        if (!relatorio.abreConsulta(Analitico, f)) state.SkipWithError("no rows");
        report::ReportViewer viewer;
        viewer.resize(1000, 700);
        viewer.show();
        if (!QTest::qWaitForWindowExposed(&viewer)) state.SkipWithError("viewer not exposed");
        QElapsedTimer relogio;
        relogio.start();
        relatorio.preparaAnalitico(f, false);
        relatorio.ppRelatorio->deviceType = report::DeviceType::Screen;
        viewer.setReport(relatorio.ppRelatorio.get());
        viewer.printToDevices();
        viewer.viewport()->repaint();
        primeira += static_cast<double>(relogio.nsecsElapsed()) / 1e6;
        if (viewer.paintCount(1) == 0) state.SkipWithError("first page not painted");
        prontas = viewer.pagesDoneAtFirstPaint();
        viewer.completeLayout();
        todas += static_cast<double>(relogio.nsecsElapsed()) / 1e6;
        paginas = viewer.pageCount();
        state.SetIterationTime(static_cast<double>(relogio.nsecsElapsed()) / 1e9);
        relatorio.fecha();
    }
    state.counters["first_page_ms"] = primeira / static_cast<double>(state.iterations());
    state.counters["all_pages_ms"] = todas / static_cast<double>(state.iterations());
    state.counters["pages_laid_out_at_first_paint"] = prontas;
    state.counters["pages"] = paginas;
    state.counters["peak_MB"] = benchsupport::picoMegabytes();
    database.setHandle(nullptr);
    PQfinish(conn);
}
BENCHMARK(AnalyticYearPreview)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

} // namespace

int main(int argc, char** argv) { return benchsupport::executa(argc, argv); }
