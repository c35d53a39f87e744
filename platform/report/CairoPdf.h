#pragma once

#include "platform/report/Document.h"

#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;

namespace report {

// The resolution Qt's PDF writer is set to. PagePainter's texts and pens on it depend on it
// (whole pixels of a font, the thinnest pen), and the cairo writer draws as they come out.
constexpr int kQtPdfDpi = 1200;

// The font file a report font is drawn from: the one fontconfig picks for Qt.
struct FontFile {
    QByteArray path;
    int index = 0;
};

// The file Qt draws a font from, checked against what Qt loaded (same font tables): none
// when it cannot be told for sure (the font is synthesised, or fontconfig and Qt disagree).
// Looked up once per family and style; any thread.
std::optional<FontFile> fontFileFor(const FontSpec& font);

// Whether every font of the document has a known file, so that the pages can be drawn
// here exactly as PagePainter draws them with Qt.
bool cairoCanDraw(const Document& doc);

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
