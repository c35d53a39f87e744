#pragma once

#include "platform/report/Document.h"

#include <QByteArray>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

class QIODevice;

namespace report {

// A PDF file of many pages is written in parts at once, one per processor core: each part
// is a PDF file of its own (own writer, own fonts) for a run of consecutive pages, and the
// parts are then joined into one file. The laid-out pages are only read, and each thread
// unpacks the pages it reads on its own.

// Pages from which a document is written in parts by default: below, the threads and the
// join cost more than the second core gives.
constexpr int kPagesForParts = 64;

// How many parts the pages first..last of a document are written in: set here, or by the
// environment variable COMISSAO_PDF_PARTES when nothing was set (1 writes in one piece);
// by default, for a writer that gains by it, one per usable processor core (at most 4) from
// kPagesForParts pages on, one below. Never more parts than pages.
void setPdfParts(std::optional<int> parts);
int pdfParts(int pageCount, bool writerGains = true);

// Pages from which the library's own writer makes a file's pages on several threads.
constexpr int kPagesForThreads = 8;

// How many threads the library's own writer makes the pages of a file of `pageCount` pages
// on, written in one piece (its pages made at once, written in order into one file): set
// here, or by the environment variable COMISSAO_PDF_THREADS when nothing was set (1: on
// the calling thread only); by default one per usable processor core (at most 4) from
// kPagesForThreads pages on. Never more threads than pages.
void setPdfThreads(std::optional<int> threads);
int pdfThreads(int pageCount);

// The processors this thread may run on (its affinity: a process kept to fewer than the
// machine has, by its start-up or a container, gains nothing from more threads).
int usableCores();

// A run of consecutive pages, 0-based, inclusive.
struct PageRange {
    int first = 0;
    int last = 0;
    bool operator==(const PageRange&) const = default;
};

// Pages first..last cut into at most `parts` runs with about the same number of primitives
// each (the cost of a page is about its primitives); no run is empty.
std::vector<PageRange> splitPages(const Document& doc, int first, int last, int parts);

// Writes one part: the pages of `pages` as a PDF file on `out`, asking nextPage() before
// each page. nextPage() is false once another part has failed or the writing was stopped:
// the part then gives up (what it wrote is dropped); on the calling thread it may also
// throw what the progress throws. Throws what the writer throws.
using WritePart = std::function<void(QIODevice& out, PageRange pages, const std::function<bool()>& nextPage)>;

// Told on the calling thread, while the parts are written, with the pages begun by all
// parts so far; it may throw to stop every part.
using PartsProgress = std::function<void(int pagesBegun)>;

// Writes every range with writePart at once (the first on the calling thread, each other on
// a thread of its own) into memory, then joins the parts into one PDF file on `out`, their
// pages in order; the document information (title, creator) is the first part's. When a part
// fails or the progress throws, the others stop, nothing is written to `out` and the first
// failure (the progress's first) is thrown once every thread has ended. The calling thread
// tells the progress before each page of its own part and, once that part is done, every
// few milliseconds until the others end.
void writePdfInParts(QIODevice& out, const std::vector<PageRange>& ranges, const WritePart& writePart,
                     const PartsProgress& progress = {});

// Joins PDF files held in memory into one on `out`, their pages in order; the first file's
// document information is kept. A failed write of `out` is left for its owner to find (the
// atomic file writer knows why); a file that cannot be read throws ReportError.
void joinPdfs(const std::vector<QByteArray>& files, QIODevice& out);

} // namespace report
