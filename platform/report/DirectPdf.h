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
// Each page is written out when added (its content deflated), and only fonts, resources and
// the cross-reference table at finish(): the memory stays flat whatever the page count.
// Pages are added in order (one at a time, or a run made on several threads), then finish()
// closes the file. A failed write
// of `out` stops the writer: it is a ReportError (which says why when the device tells).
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
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace report
