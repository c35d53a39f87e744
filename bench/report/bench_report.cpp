// Report engine figures:
//   BillingToPdf       10 000 detail lines in driver and trip groups with sums and a
//                      bonus sub-report, laid out and written to PDF: pages per second
//                      and the process's peak memory
//   BillingLayout      the layout alone
//   PdfWriter/0|1|2    the same laid-out pages written by Qt's PDF writer (0), by cairo (1)
//                      and by the library's own writer (2): pages per second, file size, CPU;
//                      the runs of 1 and 2 also check their file against Qt's: text read by pdftotext identical (text_identical 1)
//                      and the largest share of pixels that differ by more than a quarter
//                      of the grey scale on a page rendered at 60 dpi (render_diff_max)
//   PdfParts/W/P/N     the first N pages (0: all) of that document written by writer W (0 Qt,
//                      1 cairo, 2 the library's own) in one piece (P = 1) or in P parts at once joined into one
//                      file: where writing in parts starts to pay (kPagesForParts), file size,
//                      CPU of all threads (cpu_all_ms) and of the busiest (cpu_longest_ms,
//                      roughly: the other parts get about the same; the wall time when
//                      every part has a free core)
//   PdfJoin/W          the join alone: the two halves of that document, written by writer W,
//                      joined into one file in memory
//   ViewerFirstPage    a 2 000-page report bound to the viewer and its first page
//                      shown (the rows are in memory): the time is the wait for page 1;
//                      the pages after it are laid out later, between events
//   DocumentMemory     memory of the laid-out pages against their number
//   PeakMemory         the peak memory of a whole process that lays out the long report
//                      of 200 and of 2 000 pages and writes it to PDF (each in a process
//                      of its own, this program run again): the ratio should stay <= 2
// Run: build/bench/report/bench_report (QT_QPA_PLATFORM=offscreen is set when absent)
#include "bench/support/Medicao.h"
#include "platform/report/Devices.h"
#include "platform/format/DisplayFormat.h"
#include "platform/report/Document.h"
#include "platform/report/ParallelPdf.h"
#include "platform/report/ReportViewer.h"
#include "tests/platform/report/SampleReport.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

namespace {

using namespace report;

using benchsupport::picoMegabytes;

// Bytes of heap in use (freed memory that the allocator keeps is not counted).
double heapKilobytes() { return static_cast<double>(mallinfo2().uordblks) / 1024.0; }

QString pdfPath() { return QDir::tempPath() + QStringLiteral("/bench_report_%1.pdf").arg(getpid()); }

// 50 drivers x 20 trips x 10 documents = 10 000 detail lines.
void BillingToPdf(benchmark::State& state)
{
    sample::BillingReport sample(50, 20, 10);
    int pages = 0;
    for (auto _ : state) {
        const Document doc = sample.report->generate();
        writePdf(doc, pdfPath());
        pages = doc.pageCount();
    }
    QFile::remove(pdfPath());
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["rows_per_s"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MB"] = picoMegabytes();
}
BENCHMARK(BillingToPdf)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

QByteArray runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(300000);
    return p.readAllStandardOutput();
}

// Pages of a PDF rendered in grey at 60 dpi.
std::vector<QImage> rendered(const QString& pdf)
{
    const QString folder = pdf + QStringLiteral(".paginas");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    runTool(QStringLiteral("pdftoppm"), {"-r", "60", "-gray", pdf, folder + QStringLiteral("/p")});
    std::vector<QImage> pages;
    for (const QString& f : QDir(folder).entryList({QStringLiteral("p-*.pgm")}, QDir::Files, QDir::Name))
        pages.push_back(QImage(folder + QLatin1Char('/') + f).convertToFormat(QImage::Format_Grayscale8));
    QDir(folder).removeRecursively();
    return pages;
}

double differingShare(const QImage& a, const QImage& b)
{
    if (a.size() != b.size()) return 1.0;
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])) > 64) ++n;
    return static_cast<double>(n) / (static_cast<double>(a.width()) * a.height());
}

PdfWriter writerOf(int64_t arg)
{
    return arg == 0 ? PdfWriter::Qt : arg == 1 ? PdfWriter::Cairo : PdfWriter::Direct;
}

double cpuMilliseconds(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void PdfWriters(benchmark::State& state)
{
    const PdfWriter writer = writerOf(state.range(0));
    sample::BillingReport sample(50, 20, 10);
    const Document doc = sample.report->generate();
    const QString file = QDir::tempPath() + QStringLiteral("/bench_report_writer%1_%2.pdf").arg(state.range(0)).arg(getpid());
    const double cpu = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) writePdf(writer, doc, file);
    state.counters["cpu_ms"] = (cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) / static_cast<double>(state.iterations());
    state.counters["pages"] = doc.pageCount();
    state.counters["pages_per_s"] = benchmark::Counter(doc.pageCount(), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_KB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
    if (writer != PdfWriter::Qt) {
        const QString reference = file + QStringLiteral(".qt.pdf");
        writePdf(PdfWriter::Qt, doc, reference);
        state.counters["text_identical"] =
            runTool(QStringLiteral("pdftotext"), {"-layout", file, "-"}) == runTool(QStringLiteral("pdftotext"), {"-layout", reference, "-"})
            && runTool(QStringLiteral("pdftotext"), {file, "-"}) == runTool(QStringLiteral("pdftotext"), {reference, "-"});
        const std::vector<QImage> a = rendered(file);
        const std::vector<QImage> b = rendered(reference);
        double worst = a.size() == b.size() && !a.empty() ? 0.0 : 1.0;
        for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) worst = std::max(worst, differingShare(a[i], b[i]));
        state.counters["render_diff_max"] = worst;
        QFile::remove(reference);
    }
    QFile::remove(file);
}
BENCHMARK(PdfWriters)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void PdfParts(benchmark::State& state)
{
    const PdfWriter writer = writerOf(state.range(0));
    setPdfParts(static_cast<int>(state.range(1)));
    sample::BillingReport sample(50, 20, 10);
    Document doc = sample.report->generate();
    if (state.range(2) > 0 && state.range(2) < doc.pageCount()) doc.pages.resize(static_cast<size_t>(state.range(2)));
    const QString file = QDir::tempPath() + QStringLiteral("/bench_report_parts_%1.pdf").arg(getpid());
    // CPU of the whole process and of this thread (the first part and the join): on a
    // machine whose other core is busy the wall time cannot show what a free core gives;
    // the longest thread's CPU is the wall time with free cores.
    double processCpu = 0;
    double threadCpu = 0;
    for (auto _ : state) {
        const double process = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double thread = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        writePdf(writer, doc, file);
        processCpu += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        threadCpu += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["cpu_all_ms"] = processCpu / n;
    state.counters["cpu_longest_ms"] = std::max(threadCpu, processCpu - threadCpu) / n;
    state.counters["pages"] = doc.pageCount();
    state.counters["pages_per_s"] = benchmark::Counter(doc.pageCount(), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_KB"] = static_cast<double>(QFileInfo(file).size()) / 1024.0;
    QFile::remove(file);
    setPdfParts(std::nullopt);
}
BENCHMARK(PdfParts)
    ->ArgsProduct({{0, 1, 2}, {1, 2}, {8, 16, 32, 0}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(0.5)
    ->UseRealTime();

void PdfJoin(benchmark::State& state)
{
    const PdfWriter writer = writerOf(state.range(0));
    sample::BillingReport sample(50, 20, 10);
    const Document doc = sample.report->generate();
    std::vector<QByteArray> halves;
    setPdfParts(1); // each half in one piece
    for (const PageRange& half : splitPages(doc, 0, doc.pageCount() - 1, 2)) {
        Document part = doc;
        part.pages.assign(doc.pages.begin() + half.first, doc.pages.begin() + half.last + 1);
        const QString file = QDir::tempPath() + QStringLiteral("/bench_report_half_%1.pdf").arg(getpid());
        writePdf(writer, part, file);
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        halves.push_back(f.readAll());
        QFile::remove(file);
    }
    setPdfParts(std::nullopt);
    qint64 size = 0;
    for (auto _ : state) {
        QByteArray joined;
        QBuffer out(&joined);
        out.open(QIODevice::WriteOnly);
        joinPdfs(halves, out);
        size = joined.size();
    }
    state.counters["pages"] = doc.pageCount();
    state.counters["file_KB"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(PdfJoin)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BillingLayout(benchmark::State& state)
{
    sample::BillingReport sample(50, 20, 10);
    int pages = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        const Document doc = sample.report->generate();
        pages = doc.pageCount();
        bytes = doc.memoryBytes();
    }
    state.counters["pages"] = pages;
    state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["document_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BillingLayout)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// The long report's rows, made as they are read: the figures below are the engine's
// own, not those of rows held in memory (a statement's result has its own size).
class LongRows : public Pipeline {
public:
    explicit LongRows(int count) : count_(count) {}

    void first() override
    {
        row_ = 0;
        eof_ = count_ == 0;
        scrolled();
    }
    void next() override
    {
        if (row_ + 1 < count_) {
            ++row_;
            scrolled();
        } else {
            eof_ = true;
        }
    }
    void prior() override
    {
        if (row_ > 0) {
            --row_;
            eof_ = false;
            scrolled();
        }
    }
    bool eof() const override { return eof_; }
    bool isEmpty() const override { return count_ == 0; }
    int fieldIndex(const QString& name) const override
    {
        static const QStringList fields{"N", "NOME", "VALOR", "DATA"};
        return static_cast<int>(fields.indexOf(name.toUpper()));
    }
    using Pipeline::number;
    using Pipeline::text;
    using Pipeline::value;
    QVariant value(int field) const override
    {
        switch (field) {
        case 0: return row_;
        case 1: return QStringLiteral("CLIENTE %1 TRANSPORTES").arg(row_ % 977);
        case 2: return row_ * 1.25;
        case 3: return QDate(2026, 1, 1).addDays(row_ % 365);
        }
        return {};
    }
    QString text(int field) const override { return display::displayValue({}, value(field)); }
    double number(int field) const override { return value(field).toDouble(); }

private:
    int count_;
    int row_ = 0;
    bool eof_ = true;
};

// A report of `pages` A4 pages: 51 lines of six fields each per page.
struct LongReport {
    LongRows data;
    Report report;

    explicit LongReport(int pages) : data(pages * 51)
    {
        report.pipeline = &data;
        report.pageHeader.define(12, {{Label("Relatório longo"), {}, Arial(11, Bold), Align::Left, 0, 0, 100},
                                      {System(SystemValue::PageSetDesc), {}, Arial(8), Align::Right, 150, 0, 47}});
        report.detail.define(5.3, {{Field("N"), {}, Arial(7), Align::Right, 0, 0, 15},
                                   {Field("NOME"), {}, Arial(7), Align::Left, 20, 0, 60},
                                   {Field("DATA"), {}, Arial(7), Align::Left, 85, 0, 20},
                                   {Field("VALOR"), "#,0.00;-#,0.00", Arial(7), Align::Right, 110, 0, 30},
                                   {Field("VALOR"), "#,0.000;-#,0.000", Arial(7), Align::Right, 145, 0, 30},
                                   {Rule(), {}, {}, Align::Left, 0, 5, 197}});
    }
};

void ViewerFirstPage(benchmark::State& state)
{
    LongReport longReport(2000);
    int painted = 0;
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReportViewer viewer;
        viewer.resize(1000, 700);
        viewer.setReport(&longReport.report);
        viewer.show();
        if (!QTest::qWaitForWindowExposed(&viewer)) state.SkipWithError("viewer not exposed");
        state.ResumeTiming();
        viewer.printToDevices();
        viewer.viewport()->repaint();
        pages = viewer.pagesDoneAtFirstPaint();
        painted = viewer.paintedPages();
        if (viewer.paintCount(1) == 0) state.SkipWithError("first page not painted");
    }
    state.counters["pages_painted"] = painted;
    state.counters["pages_laid_out_at_first_paint"] = pages;
    state.counters["peak_MB"] = picoMegabytes();
}
BENCHMARK(ViewerFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Heap held by a laid-out document, per page, for 500 and 2 000 pages: it should stay
// the same per page, and close to what the primitive lists account for.
void DocumentMemory(benchmark::State& state)
{
    const int wanted = static_cast<int>(state.range(0));
    LongReport longReport(wanted);
    double perPage = 0;
    double primitivesPerPage = 0;
    for (auto _ : state) {
        const double before = heapKilobytes();
        Document doc = longReport.report.generate();
        const double after = heapKilobytes();
        perPage = (after - before) / doc.pageCount();
        primitivesPerPage = static_cast<double>(doc.memoryBytes()) / 1024.0 / doc.pageCount();
        benchmark::DoNotOptimize(doc);
    }
    state.counters["heap_KB_per_page"] = perPage;
    state.counters["pages"] = wanted;
    state.counters["primitive_KB_per_page"] = primitivesPerPage;
}
BENCHMARK(DocumentMemory)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The peak resident memory of this program since it began (VmHWM): unlike the
// process's maximum, it does not carry the parent's figure over into the child.
double highWaterMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The child's work: the long report of `pages` pages laid out and written to PDF; prints
// the process's peak memory in megabytes.
int peakChild(int pages)
{
    LongReport longReport(pages);
    const Document doc = longReport.report.generate();
    writePdf(doc, pdfPath());
    QFile::remove(pdfPath());
    std::printf("%d %.1f\n", doc.pageCount(), highWaterMegabytes());
    return 0;
}

double childPeak(int pages, benchmark::State& state)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak-pages=%1").arg(pages)});
    if (!child.waitForFinished(600000) || child.exitCode() != 0) {
        state.SkipWithError("the measuring process failed");
        return 0;
    }
    const QStringList out = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    return out.size() == 2 ? out[1].toDouble() : 0;
}

void PeakMemory(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    for (auto _ : state) {
        small = childPeak(200, state);
        large = childPeak(2000, state);
    }
    state.counters["peak_MB_200_pages"] = small;
    state.counters["peak_MB_2000_pages"] = large;
    state.counters["ratio"] = small > 0 ? large / small : 0;
}
BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString peakOption = QStringLiteral("--peak-pages=");
    if (argc == 2 && QString::fromLocal8Bit(argv[1]).startsWith(peakOption))
        return peakChild(QString::fromLocal8Bit(argv[1]).mid(peakOption.size()).toInt());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
