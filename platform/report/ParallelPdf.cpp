#include "platform/report/ParallelPdf.h"

#include <QBuffer>
#include <QIODevice>

// qpdf: no use of its old smart pointer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <malloc.h>
#include <sched.h>
#include <memory>
#include <mutex>
#include <thread>

namespace report {

namespace {

std::optional<int>& partsSetting()
{
    static std::optional<int> parts;
    return parts;
}

std::optional<int>& threadsSetting()
{
    static std::optional<int> threads;
    return threads;
}

constexpr int kMostParts = 4;

} // namespace

int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

namespace {

// qpdf's output handed to a device. A write that fails is not retried nor thrown: the
// device's owner (the atomic file writer) keeps the cause and reports it.
class DevicePipeline : public ::Pipeline {
public:
    explicit DevicePipeline(QIODevice& out) : ::Pipeline("arquivo PDF", nullptr), out_(out) {}
    void write(unsigned char const* data, size_t length) override
    {
        if (failed_ || length == 0) return;
        const auto size = static_cast<qint64>(length);
        if (out_.write(reinterpret_cast<const char*>(data), size) != size) failed_ = true;
    }
    void finish() override {}

private:
    QIODevice& out_;
    bool failed_ = false;
};

} // namespace

void setPdfParts(std::optional<int> parts) { partsSetting() = parts; }

void setPdfThreads(std::optional<int> threads) { threadsSetting() = threads; }

int pdfThreads(int pageCount)
{
    int threads = 0;
    if (threadsSetting()) threads = *threadsSetting();
    else if (const QByteArray env = qgetenv("COMISSAO_PDF_THREADS"); !env.isEmpty()) threads = env.toInt();
    else if (pageCount >= kPagesForThreads) threads = std::min(usableCores(), kMostParts);
    return std::clamp(std::min(threads, pageCount), 1, std::max(1, pageCount));
}

int pdfParts(int pageCount, bool writerGains)
{
    int parts = 0;
    if (partsSetting()) {
        parts = *partsSetting();
    } else if (const QByteArray env = qgetenv("COMISSAO_PDF_PARTES"); !env.isEmpty()) {
        parts = env.toInt();
    } else if (writerGains && pageCount >= kPagesForParts) {
        parts = std::min(usableCores(), kMostParts);
    }
    return std::clamp(std::min(parts, pageCount), 1, std::max(1, pageCount));
}

std::vector<PageRange> splitPages(const Document& doc, int first, int last, int parts)
{
    std::vector<PageRange> ranges;
    if (last < first) return ranges;
    const int pages = last - first + 1;
    parts = std::clamp(parts, 1, pages);
    // Each page weighs its primitives (and one, so that empty pages count too).
    std::vector<double> upTo(static_cast<size_t>(pages) + 1, 0.0);
    for (int i = 0; i < pages; ++i)
        upTo[static_cast<size_t>(i) + 1] =
            upTo[static_cast<size_t>(i)] + 1.0 + static_cast<double>(doc.pages.at(static_cast<size_t>(first + i)).primitives.size());
    int start = 0;
    for (int part = 1; part <= parts; ++part) {
        int end = pages - 1; // the last part takes the rest
        if (part < parts) {
            // The page whose end comes nearest to this part's share, leaving a page to each
            // part after it.
            const double target = upTo.back() * part / parts;
            end = static_cast<int>(std::lower_bound(upTo.begin() + 1, upTo.end(), target) - upTo.begin()) - 1;
            if (end > start && upTo[static_cast<size_t>(end) + 1] - target > target - upTo[static_cast<size_t>(end)]) --end;
            end = std::clamp(end, start, pages - 1 - (parts - part));
        }
        ranges.push_back({first + start, first + end});
        start = end + 1;
    }
    return ranges;
}

void joinPdfs(const std::vector<QByteArray>& files, QIODevice& out)
{
    if (files.empty()) return;
    try {
        std::vector<std::unique_ptr<QPDF>> parts;
        for (size_t i = 0; i < files.size(); ++i) {
            auto part = std::make_unique<QPDF>();
            part->setSuppressWarnings(true);
            const std::string name = "parte " + std::to_string(i + 1);
            part->processMemoryFile(name.c_str(), files[i].constData(), static_cast<size_t>(files[i].size()));
            parts.push_back(std::move(part));
        }
        // The pages of the other parts are copied after the first part's (their fonts and
        // images with them); every part stays open until the file is written.
        QPDFPageDocumentHelper joined(*parts.front());
        for (size_t i = 1; i < parts.size(); ++i)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*parts[i]).getAllPages()) joined.addPage(page, false);
        DevicePipeline pipeline(out);
        QPDFWriter writer(*parts.front());
        writer.setOutputPipeline(&pipeline);
        // The streams are already compressed: they pass through as they are.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.write();
    } catch (const std::exception& e) {
        throw ReportError(QStringLiteral("Não foi possível juntar as partes do arquivo PDF do relatório: %1.")
                              .arg(QString::fromLocal8Bit(e.what())));
    }
}

void writePdfInParts(QIODevice& out, const std::vector<PageRange>& ranges, const WritePart& writePart,
                     const PartsProgress& progress)
{
    if (ranges.empty()) return;
    std::vector<QByteArray> files(ranges.size());
    std::vector<std::exception_ptr> failures(ranges.size());
    std::exception_ptr stopped; // what the progress threw
    std::atomic<bool> stop{false};
    std::atomic<int> begun{0};
    // The other threads tell the calling thread when they end, so that it can wait for
    // them while it goes on telling the progress.
    std::mutex endedMutex;
    std::condition_variable endedChanged;
    size_t ended = 0;
    // The threads but this one allocate from heaps of their own, which cannot reuse what
    // this thread's heap has free (the statement's rows, say, once laid out): that free
    // memory goes back to the system first, so that the parts do not add to the peak.
    malloc_trim(0);
    auto writeOne = [&](size_t i) {
        const std::function<bool()> nextPage = [&, i] {
            if (stop) return false;
            const int pages = ++begun;
            if (i == 0 && progress) progress(pages);
            return true;
        };
        try {
            QBuffer buffer(&files[i]);
            buffer.open(QIODevice::WriteOnly);
            writePart(buffer, ranges[i], nextPage);
        } catch (...) {
            failures[i] = std::current_exception();
            stop = true;
        }
        if (i == 0) return;
        const std::lock_guard lock(endedMutex);
        ++ended;
        endedChanged.notify_all();
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(ranges.size() - 1);
        for (size_t i = 1; i < ranges.size(); ++i) threads.emplace_back(writeOne, i);
        writeOne(0);
        if (progress && !stop) {
            std::unique_lock lock(endedMutex);
            while (ended < threads.size()) {
                if (endedChanged.wait_for(lock, std::chrono::milliseconds(20), [&] { return ended == threads.size(); }))
                    break;
                lock.unlock();
                try {
                    progress(begun);
                } catch (...) {
                    stopped = std::current_exception();
                    stop = true;
                }
                lock.lock();
                if (stopped) break;
            }
        }
    } // every thread joined here
    if (stopped) std::rethrow_exception(stopped);
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);
    joinPdfs(files, out);
}

} // namespace report
