#pragma once

#include "platform/report/Document.h"
#include "platform/report/PdfFonts.h"

#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;

namespace report {

// Writes the pages of a document as PDF with cairo: texts as glyph runs of the same font
// files, shaped alike and placed at the same positions as PagePainter places them on a
// PDF writer; lines, filled boxes and images the same; fonts embedded as subsets.
// Pages are added one at a time, in order, then finish() closes the file.
// Every write error is a ReportError (at the latest from finish()).
class CairoPdfWriter {
public:
    // pagePoints: the paper in PDF points (as Qt rounds it); title: the document's title.
    CairoPdfWriter(QIODevice& out, const Document& doc, QSizeF pagePoints, const QString& title);
    ~CairoPdfWriter();
    CairoPdfWriter(const CairoPdfWriter&) = delete;
    CairoPdfWriter& operator=(const CairoPdfWriter&) = delete;

    void addPage(const Page& page);
    void finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace report
