#pragma once

#include "platform/report/Document.h"

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QImage;

namespace report {

// The resolution texts are measured at for the layout: fine enough that hinting and
// rounding to pixels do not matter.
constexpr int kLayoutDpi = 1200;

// A QFont for a font of a report, at its point size.
QFont toQFont(const FontSpec& fontSpec);

// Text measured at one fixed reference resolution, whatever device the pages go to,
// so that the screen, the printer and PDF files paginate alike. Widths are cached per
// font and text. GUI thread only.
class TextMetrics {
public:
    static TextMetrics& instance();
    ~TextMetrics();

    struct FontInfo {
        QFont font;
        Unit lineHeight = 0;  // ascent + descent
        Unit lineSpacing = 0; // from one line's top to the next
        Unit ascent = 0;
        Unit maxCharWidth = 0;
    };

    // A number for the font, valid for the life of the process.
    int fontId(const FontSpec& fontSpec);
    const FontInfo& info(int fontId) const { return fonts_[static_cast<size_t>(fontId)]; }

    Unit width(int fontId, const QString& text);
    // Whether the text fits a width (a fast answer for short texts).
    bool fits(int fontId, const QString& text, Unit width);
    // The longest start of the text that fits the width.
    QString cut(int fontId, const QString& text, Unit width);
    // The text broken into lines no wider than the width: at line feeds, at blanks
    // between words, and inside a word that is wider than a whole line.
    QStringList wrap(int fontId, const QString& text, Unit width);

    // Entries in the width and cut caches (both are emptied when they grow too big).
    int cachedWidths() const;

private:
    TextMetrics();
    Unit measure(int fontId, const QString& text) const;
    // Empties the caches when they hold too many entries.
    void makeRoom();

    std::unique_ptr<QImage> reference_;
    std::vector<FontSpec> specs_;
    std::vector<FontInfo> fonts_;
    std::vector<QHash<QString, Unit>> widths_;
    // Lengths found by cut, per font, for a text at a width: a report cuts the same
    // names to the same columns on every line.
    struct CutKey {
        QString text;
        Unit width;
        bool operator==(const CutKey& o) const { return width == o.width && text == o.text; }
        friend size_t qHash(const CutKey& c, size_t seed = 0) { return qHashMulti(seed, c.text, c.width); }
    };
    std::vector<QHash<CutKey, qsizetype>> cuts_;
    int cached_ = 0;
};

} // namespace report
