#pragma once

#include "platform/report/Document.h"

#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace report {

// Writes the pages of a document as PDF objects of its own making: texts shaped and placed
// as PagePainter places them on Qt's PDF writer (PdfFonts.h), one text object per run of
// texts with glyph ids in TJ arrays, adjusted only where the shaping differs from the
// widths the file gives the glyphs (kerning); fonts embedded once as subsets of their files
// (Type0, Identity-H, glyph ids kept), with the widths of the glyphs used and a ToUnicode
// map from the texts; lines, filled boxes, images (each image once per file, its alpha as a
// soft mask); the title in the document information.
// Each page is written out when added (its content deflated; its page numbers and counts
// drawn last, in a content stream of their own), and only fonts, resources and the
// cross-reference table at finish(): the memory stays flat whatever the page count. Pages
// are added in order (one at a time, or a run made on several threads), then finish()
// closes the file. A failed write of `out` stops the writer: it is a ReportError (which says
// why when the device tells).
class DirectPdfPages;

class DirectPdfWriter {
public:
    // pagePoints: the paper in PDF points (as Qt rounds it); title: the document's title.
    DirectPdfWriter(QIODevice& out, const Document& doc, QSizeF pagePoints, const QString& title);
    ~DirectPdfWriter();
    DirectPdfWriter(const DirectPdfWriter&) = delete;
    DirectPdfWriter& operator=(const DirectPdfWriter&) = delete;

    void addPage(const Page& page);
    // Adds pages first..last of the document, in order, made on up to `threads` threads at
    // once (the calling one among them, a few pages ahead of the one written). beforePage(i)
    // is asked on the calling thread before page i is written; when it says no, the adding
    // stops there, and what it or a page throws comes through once every thread has ended.
    // The file is the same whatever the number of threads.
    // Returns false when beforePage stopped it.
    bool addPages(int first, int last, int threads, const std::function<bool(int)>& beforePage = {});
    // Adds every page of the document, those made ahead while it was laid out first taken
    // from `ahead` (the rest given to it now, made on its threads); as above otherwise.
    bool addPages(DirectPdfPages& ahead, const std::function<bool(int)>& beforePage = {});
    void finish();

private:
    // Writes pages first..last in order from `made` (the first of them given to it as its
    // page 0): those it was given ahead first, the rest given now, read where they are.
    bool writeAll(DirectPdfPages& made, int first, int last, const std::function<bool(int)>& beforePage);
    // Writes page `index` of those made (in the order given), its late texts now from `page`.
    bool writeMade(DirectPdfPages& made, int index, const Page& page, const std::function<bool()>& beforePage);

    struct State;
    std::unique_ptr<State> state_;
};

// Pages of a report made into PDF content while the report is still being laid out, ahead
// of the writer that writes them once it is whole: each page is copied as soon as it is
// finished and made at once on other threads, with the fonts and images the document had
// then; only the late texts (page numbers and counts) wait for the end. The file written is
// the one written from the whole document (the same bytes). Stopped and joined when
// destroyed, whatever happened.
class DirectPdfPages {
public:
    // pagePoints: the paper in PDF points; threads: how many make pages at once (while the
    // report is laid out, all but the laying one; at the end, the writer's thread too).
    DirectPdfPages(QSizeF pagePoints, int threads);
    ~DirectPdfPages();
    DirectPdfPages(const DirectPdfPages&) = delete;
    DirectPdfPages& operator=(const DirectPdfPages&) = delete;

    // The first `pages` pages of the document being laid out are finished: those not given
    // yet are copied and made (call it from the layout's PagesFinished).
    void finished(const Document& doc, int pages);
    int given() const;

private:
    friend class DirectPdfWriter;
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace report
