#pragma once

#include "platform/report/Report.h"

#include <QImage>
#include <QRgb>
#include <QString>

#include <vector>

namespace report {

// Layout unit: micrometres from the paper's top left corner.
using Unit = qint32;
constexpr Unit kUnitsPerMm = 1000;
inline Unit mm(double v) { return static_cast<Unit>(v * kUnitsPerMm + (v >= 0 ? 0.5 : -0.5)); }
inline double toMm(Unit u) { return static_cast<double>(u) / kUnitsPerMm; }

// One drawing primitive of a laid-out page.
//   Text:  a single line of text in the box (x, y, w, h), aligned in its width, font `style`
//   Line:  from (x, y) to (x + w, y + h), pen width `style` in units
//   Rect:  the box filled with `color`
//   Image: images[style] drawn into the box
struct Primitive {
    enum class Kind : quint8 { Text, Line, Rect, Image };
    // Text filled in once the page count is known.
    enum Late : quint8 { NotLate = 0, LatePageNumber = 1, LatePageCount = 2, LatePageSet = 3 };

    Kind kind = Kind::Text;
    Align align = Align::Left;
    Late late = NotLate;
    quint16 style = 0;
    Unit x = 0, y = 0, w = 0, h = 0;
    QRgb color = 0xff000000;
    QString text;
};

struct Page {
    std::vector<Primitive> primitives;
};

// Pages laid out by the engine: read-only lists of primitives, painted on any device
// by PagePainter. Fonts and images are shared by index.
class Document {
public:
    Unit paperWidth = 0;
    Unit paperHeight = 0;
    std::vector<FontSpec> fonts;
    std::vector<QImage> images;
    std::vector<Page> pages;

    int pageCount() const { return static_cast<int>(pages.size()); }
    bool landscape() const { return paperWidth > paperHeight; }
    quint16 fontIndex(const FontSpec& font);
    quint16 imageIndex(const QImage& image);

    // Adds the pages of another document of the same paper after these ones, as they are
    // (its page numbers stay its own). Throws ReportError for another paper.
    void append(const Document& other);

    // Bytes held by the pages' primitive lists and texts (images not counted).
    size_t memoryBytes() const;

    // The primitives of one page (0-based) as text, one per line, positions in mm:
    //   T x y w h align font "text"    L x1 y1 x2 y2 pen    R x y w h #colour    I x y w h
    QString dump(int page) const;
    // Every text of a page, top to bottom, left to right, joined by " | " per line.
    QStringList texts(int page) const;
};

} // namespace report
