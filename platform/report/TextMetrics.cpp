/*
 * Measures, cuts and wraps text for page layout, in layout units instead of device pixels. Callers
 * first turn a font into a number with fontId(), which indexes four parallel vectors, and pass
 * that number to the other calls. wrap() builds on fits() and cut(); measure() does the real work
 * when neither a quick bound nor a cache answers.
 */
#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>

namespace report {

namespace {

constexpr int kReferenceDpi = kLayoutDpi;
constexpr int kCacheLimit = 200000;

// At 1200 dpi, 1200 pixels are 25.4 mm and give 25.4 * kUnitsPerMm units. The 0.5 makes the
// truncating cast round to nearest for lengths of zero or more.
Unit fromPixels(double px) { return static_cast<Unit>(px * 25.4 * kUnitsPerMm / kReferenceDpi + 0.5); }

} // namespace

QFont toQFont(const FontSpec& fontSpec)
{
    QFont f(fontSpec.family);
    f.setPointSizeF(fontSpec.size);
    f.setBold(fontSpec.bold);
    f.setItalic(fontSpec.italic);
    f.setUnderline(fontSpec.underline);
    // Outlines as designed: the same advances on every device.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

TextMetrics& TextMetrics::instance()
{
    static TextMetrics metrics;
    return metrics;
}

TextMetrics::TextMetrics() : reference_(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32))
{
    // 1200 / 0.0254 is about 47244.09, so 47244 is set; QFontMetricsF takes its resolution from
    // this image.
    const int dotsPerMeter = static_cast<int>(kReferenceDpi / 0.0254 + 0.5);
    reference_->setDotsPerMeterX(dotsPerMeter);
    reference_->setDotsPerMeterY(dotsPerMeter);
}

TextMetrics::~TextMetrics() = default;

int TextMetrics::fontId(const FontSpec& fontSpec)
{
    for (size_t i = 0; i < specs_.size(); ++i)
        if (specs_[i] == fontSpec) return static_cast<int>(i);
    FontInfo fi;
    fi.font = toQFont(fontSpec);
    const QFontMetricsF fm(fi.font, reference_.get());
    fi.lineHeight = fromPixels(fm.height());
    fi.lineSpacing = fromPixels(fm.lineSpacing());
    fi.ascent = fromPixels(fm.ascent());
    fi.maxCharWidth = fromPixels(fm.maxWidth());
    // All four vectors grow together, since the id is the index into each. Growing fonts_ may move
    // its elements, so don't keep a reference from info() across this call.
    specs_.push_back(fontSpec);
    fonts_.push_back(fi);
    widths_.emplace_back();
    cuts_.emplace_back();
    return static_cast<int>(specs_.size() - 1);
}

Unit TextMetrics::measure(int fontId, const QString& text) const
{
    const QFontMetricsF fm(info(fontId).font, reference_.get());
    return fromPixels(fm.horizontalAdvance(text));
}

void TextMetrics::makeRoom()
{
    if (cached_ < kCacheLimit) return;
    for (auto& c : widths_) c.clear();
    for (auto& c : cuts_) c.clear();
    cached_ = 0;
}

Unit TextMetrics::width(int fontId, const QString& text)
{
    auto& cache = widths_[static_cast<size_t>(fontId)];
    if (const auto it = cache.constFind(text); it != cache.constEnd()) return it.value();
    // Clearing before the insertion keeps the new entry; the hashes are emptied in place, so the
    // cache reference stays valid.
    makeRoom();
    const Unit w = measure(fontId, text);
    cache.insert(text, w);
    ++cached_;
    return w;
}

bool TextMetrics::fits(int fontId, const QString& text, Unit w)
{
    // Texts passing this bound are neither measured nor cached; the 64-bit product cannot overflow
    // for long texts.
    if (static_cast<qint64>(text.size()) * info(fontId).maxCharWidth <= w) return true;
    return width(fontId, text) <= w;
}

QString TextMetrics::cut(int fontId, const QString& text, Unit w)
{
    if (fits(fontId, text, w)) return text;
    auto& cache = cuts_[static_cast<size_t>(fontId)];
    const CutKey key{text, w};
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return text.left(it.value());
    // Binary search on the length; widths grow with the length.
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        // Rounding up guarantees progress: with lo 4 and hi 5, mid is 5, while rounding down would
        // give 4 and repeat forever.
        const qsizetype mid = (lo + hi + 1) / 2;
        // Trial prefixes go through measure(), not width(), so they don't fill the width cache.
        if (measure(fontId, text.left(mid)) <= w) lo = mid;
        else hi = mid - 1;
    }
    makeRoom();
    cache.insert(key, lo);
    ++cached_;
    return text.left(lo);
}

QStringList TextMetrics::wrap(int fontId, const QString& text, Unit w)
{
    QStringList lines;
    QString normalized = text;
    // Pairs are replaced first, or "\r\n" would become two line breaks.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList paragraphs = normalized.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        const QStringList words = para.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QString line;
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fits(fontId, candidate, w)) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty()) lines << line;
            line.clear();
            // A word wider than the line is broken where the width ends.
            while (!fits(fontId, word, w)) {
                QString part = cut(fontId, word, w);
                // Not even one character fits: one is taken anyway, or the word would never get
                // shorter.
                if (part.isEmpty()) part = word.left(1);
                lines << part;
                word = word.mid(part.size());
            }
            line = word;
        }
        // An empty paragraph still adds its empty line, so blank lines in the text survive.
        lines << line;
    }
    return lines;
}

int TextMetrics::cachedWidths() const { return cached_; }

} // namespace report
