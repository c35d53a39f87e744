#pragma once

#include "platform/report/Report.h"

#include <QImage>
#include <QRgb>
#include <QString>

#include <iterator>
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

// The primitives of one page, packed: a record of 28 bytes each, colours by index in a
// palette of the page's own and every text in one buffer (one byte per character when
// the text is Latin-1). A finished page is frozen: the packed form is compressed, so that
// a report of thousands of pages stays small, and unpacked again when read (the last
// pages read stay unpacked, per thread); the layout leaves the first megabytes of a
// report's pages plain. Page numbers and counts (late texts) stay
// outside, to be filled in without unpacking. Read it as a list of Primitive values:
// each one read is unpacked into a copy.
class PrimitiveList {
public:
    void push_back(const Primitive& p);
    size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Primitive operator[](size_t i) const { return unpack(i); }
    Primitive front() const { return unpack(0); }
    Primitive back() const { return unpack(count_ - 1); }

    // The late texts (page numbers and counts), in the order of their primitives.
    struct LateText {
        quint32 index;
        Primitive::Late late;
        QString text;
    };
    const std::vector<LateText>& lateTexts() const { return lates_; }
    void setLateText(size_t k, const QString& text) { lates_.at(k).text = text; }

    void reserve(size_t primitives, qsizetype textBytes);
    // Ends the list: push_back is refused from then on. The packed form is compressed
    // unless `compress` is false (pages kept plain cost nothing to read).
    void freeze(bool compress = true);
    bool frozen() const { return sealed_; }
    size_t memoryBytes() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Primitive;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Primitive;
        const_iterator(const PrimitiveList* list, size_t i) : list_(list), i_(i) {}
        struct Arrow {
            Primitive p;
            const Primitive* operator->() const { return &p; }
        };
        Primitive operator*() const { return list_->unpack(i_); }
        Arrow operator->() const { return {list_->unpack(i_)}; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const PrimitiveList* list_;
        size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, count_}; }

    struct Record {
        Unit x, y, w, h;
        quint32 text;        // offset of the text in the texts
        quint32 length : 23; // characters
        quint32 wide : 1;    // stored as UTF-16, otherwise Latin-1
        quint32 kind : 2;
        quint32 align : 2;
        quint32 late : 2;
        quint16 style;
        quint16 color; // index in the palette
    };
    struct Body {
        std::vector<Record> records;
        QByteArray texts;
        std::vector<QRgb> palette;
    };

private:
    Primitive unpack(size_t i) const;
    const Body& body() const;
    quint16 colorIndex(QRgb color);

    Body body_;           // while open
    QByteArray frozen_;   // once frozen and compressed: body_ compressed
    bool sealed_ = false; // frozen: no more push_back
    quint64 serial_ = 0;  // names the frozen form for the unpacked pages kept
    size_t count_ = 0;
    std::vector<LateText> lates_;
};

struct Page {
    PrimitiveList primitives;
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
