#pragma once

#include "platform/report/Document.h"

#include <QSizeF>
#include <QString>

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
// Pages are added one at a time, in order, then finish() closes the file. A failed write
// of `out` stops the writer: it is a ReportError (which says why when the device tells).
class DirectPdfWriter {
public:
    // pagePoints: the paper in PDF points (as Qt rounds it); title: the document's title.
    DirectPdfWriter(QIODevice& out, const Document& doc, QSizeF pagePoints, const QString& title);
    ~DirectPdfWriter();
    DirectPdfWriter(const DirectPdfWriter&) = delete;
    DirectPdfWriter& operator=(const DirectPdfWriter&) = delete;

    void addPage(const Page& page);
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace report
