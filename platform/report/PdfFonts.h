#pragma once

#include "platform/report/Document.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct hb_buffer_t;
struct hb_font_t;

namespace report {

// The resolution Qt's PDF writer is set to. PagePainter's texts and pens on it depend on it
// (whole pixels of a font, the thinnest pen), and the PDF writers of this library draw as
// they come out.
constexpr int kQtPdfDpi = 1200;

// PDF points per layout unit (micrometre).
constexpr double kPointsPerUnit = 72.0 / 25400.0;

// Texts are shaped in 64ths of a pixel of Qt's PDF writer, as Qt places glyphs: points per
// such 64th.
constexpr double kPointsPerShapeUnit = 72.0 / (kQtPdfDpi * 64.0);

// The font file a report font is drawn from: the one fontconfig picks for Qt.
struct FontFile {
    QByteArray path;
    int index = 0;
    bool operator==(const FontFile&) const = default;
};

// The file Qt draws a font from, checked against what Qt loaded (same font tables): none
// when it cannot be told for sure (the font is synthesised, or fontconfig and Qt disagree).
// Looked up once per family and style; any thread.
std::optional<FontFile> fontFileFor(const FontSpec& font);

// Whether every font of the document has a known file, so that the pages can be drawn by
// this library's own PDF writers exactly as PagePainter draws them with Qt.
bool fontFilesKnown(const Document& doc);

// A font file loaded for shaping (HarfBuzz), at the size of its design units. Loaded once
// and kept for the life of the process; any thread (the font is immutable).
struct LoadedFont {
    FontFile file;
    hb_font_t* shaper = nullptr;
    unsigned unitsPerEm = 1000;
    // The ASCII characters of numbers and dates that HarfBuzz shapes, in a text of such
    // characters alone, one by one but for kerning between pairs (SizedFont puts such
    // texts together without shaping them).
    std::array<bool, 128> pairwise{};
};

// The loaded font of a file; nullptr when HarfBuzz cannot read it.
const LoadedFont* loadFont(const FontFile& file);

// A text shaped once: its glyphs with their positions in 64ths of a pixel of Qt's PDF
// writer from the text's start, and the clusters that tie them to the UTF-8 text (so that
// the text can be copied back out); clusters empty when they do not run left to right.
// A view of the shaping font's store: good until that font shapes another text.
struct ShapedText {
    struct Glyph {
        unsigned id = 0;
        int x = 0;       // where the glyph is drawn (its pen position plus its offset)
        int y = 0;       // its offset upwards
        int advance = 0; // to the next glyph's pen position
    };
    struct Cluster {
        int bytes = 0;
        int glyphs = 0;
    };
    QByteArrayView utf8;
    std::span<const Glyph> glyphs;
    std::span<const Cluster> clusters;
    int advance = 0; // of the whole text
};

// A report font as PagePainter draws it on Qt's PDF writer: the font file at a whole number
// of pixels of the writer's resolution, the ascent and underline Qt measures, and the texts
// shaped by HarfBuzz in 64ths of a pixel. Each writer (each part of a file written in parts)
// holds its own. Throws ReportError when the font's file is not known or cannot be read.
class SizedFont {
public:
    explicit SizedFont(const FontSpec& font);
    ~SizedFont();
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

    const LoadedFont& loaded() const { return *loaded_; }
    int pixels() const { return pixels_; }
    double size() const { return size_; }     // points
    double ascent() const { return ascent_; } // points
    bool underline() const { return underline_; }
    double underlinePos() const { return underlinePos_; }     // points below the baseline
    double underlineWidth() const { return underlineWidth_; } // points
    // A glyph's own advance at this size (unkerned), in 64ths of a pixel.
    int glyphAdvance(unsigned glyph);

    // The text shaped (kept: the texts a report repeats are shaped once; those of numbers
    // and dates are put together from their characters instead).
    ShapedText shape(const QString& text);

private:
    class Generation;
    class Plain;

    const LoadedFont* loaded_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr; // the texts are shaped in
    int pixels_ = 0;
    double size_ = 8, ascent_ = 0, underlinePos_ = 0, underlineWidth_ = 0;
    bool underline_ = false;
    std::vector<int> advances_; // per glyph id, asked once (-1: not yet)
    // Texts shaped lately, in two generations: when the newer is full it becomes the older
    // one (the older is dropped), and a text found in the older moves to the newer. The
    // texts a report repeats stay, and the memory stays bounded.
    std::unique_ptr<Generation> shaped_;
    std::unique_ptr<Generation> shapedBefore_;
    std::unique_ptr<Plain> plain_;              // the texts of numbers and dates
    std::vector<ShapedText::Glyph> glyphs_;     // of the text being shaped
    std::vector<ShapedText::Cluster> clusters_; // of the text being shaped
    std::string plainUtf8_;                     // of the text put together by plain_
};

// Where a text primitive's glyphs go on a PDF page, in points from the paper's top left
// corner, as PagePainter places them: its first pen position (after alignment in its box),
// its baseline (the box's top plus Qt's ascent) and its whole advance.
struct TextPlace {
    double x = 0;
    double baseline = 0;
    double advance = 0;
};
TextPlace placeText(const Primitive& p, const SizedFont& font, const ShapedText& shaped);

} // namespace report
