#include "platform/report/PdfFonts.h"

#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMutex>
#include <QRawFont>

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <algorithm>
#include <map>

namespace report {

namespace {

QMutex& fontsMutex()
{
    static QMutex mutex;
    return mutex;
}

// The file fontconfig gives for a family and style, as Qt asks it.
std::optional<FontFile> matchFile(const FontSpec& wanted)
{
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = wanted.family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, wanted.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, wanted.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return std::nullopt;
    std::optional<FontFile> found;
    FcChar8* path = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FontFile{QByteArray(reinterpret_cast<const char*>(path)), index};
    }
    FcPatternDestroy(match);
    return found;
}

QByteArray tableOf(hb_font_t* font, const char tag[4])
{
    hb_blob_t* blob = hb_face_reference_table(hb_font_get_face(font), HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray bytes(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    return bytes;
}

constexpr int kShapedLimit = 6000;

} // namespace

const LoadedFont* loadFont(const FontFile& file)
{
    QMutexLocker lock(&fontsMutex());
    static std::map<std::pair<QByteArray, int>, LoadedFont> loaded;
    const auto key = std::make_pair(file.path, file.index);
    if (const auto it = loaded.find(key); it != loaded.end()) return it->second.shaper ? &it->second : nullptr;
    LoadedFont& font = loaded[key];
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.constData());
    if (!blob) return nullptr;
    hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(file.index));
    hb_blob_destroy(blob);
    if (hb_face_get_glyph_count(face) == 0) {
        hb_face_destroy(face);
        return nullptr;
    }
    font.file = file;
    font.shaper = hb_font_create(face);
    font.unitsPerEm = hb_face_get_upem(face);
    hb_face_destroy(face);
    hb_font_set_scale(font.shaper, static_cast<int>(font.unitsPerEm), static_cast<int>(font.unitsPerEm));
    hb_font_make_immutable(font.shaper);
    return &font;
}

std::optional<FontFile> fontFileFor(const FontSpec& wanted)
{
    // Asked by every part of a file written in parts at once.
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static QHash<QString, std::optional<FontFile>> known;
    const QString key = wanted.family + QLatin1Char('/') + QLatin1Char(wanted.bold ? 'b' : '-') + QLatin1Char(wanted.italic ? 'i' : '-');
    if (const auto it = known.constFind(key); it != known.constEnd()) return it.value();
    std::optional<FontFile> file = matchFile(wanted);
    if (file) {
        // The same file as Qt's: its tables are Qt's (the header holds the font's dates
        // and checksum), and Qt does not make the style up (slanting or emboldening).
        const QRawFont qt = QRawFont::fromFont(toQFont(wanted));
        const LoadedFont* loaded = loadFont(*file);
        const bool same = qt.isValid() && loaded && qt.fontTable("head") == tableOf(loaded->shaper, "head")
                          && qt.fontTable("name") == tableOf(loaded->shaper, "name")
                          && (qt.weight() >= QFont::DemiBold) == wanted.bold
                          && (qt.style() != QFont::StyleNormal) == wanted.italic;
        if (!same) file.reset();
    }
    known.insert(key, file);
    return file;
}

bool fontFilesKnown(const Document& doc)
{
    for (const FontSpec& f : doc.fonts)
        if (!fontFileFor(f)) return false;
    return true;
}

SizedFont::SizedFont(const FontSpec& wanted)
{
    const std::optional<FontFile> file = fontFileFor(wanted);
    loaded_ = file ? loadFont(*file) : nullptr;
    if (!loaded_) throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(wanted.family));
    // As PagePainter draws on a PDF writer: Qt loads the font at a whole number of pixels
    // of the writer's resolution, and places glyphs in 64ths of a pixel.
    pixels_ = qRound(wanted.size * kQtPdfDpi / 72.0);
    size_ = pixels_ * 72.0 / kQtPdfDpi;
    shaper_ = hb_font_create_sub_font(loaded_->shaper);
    hb_font_set_scale(shaper_, pixels_ * 64, pixels_ * 64);
    QImage device(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = static_cast<int>(kQtPdfDpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(toQFont(wanted), &device);
    constexpr double pointsPerPixel = 72.0 / kQtPdfDpi;
    ascent_ = metrics.ascent() * pointsPerPixel;
    underline_ = wanted.underline;
    underlinePos_ = metrics.underlinePos() * pointsPerPixel;
    underlineWidth_ = metrics.lineWidth() * pointsPerPixel;
}

SizedFont::~SizedFont()
{
    if (buffer_) hb_buffer_destroy(buffer_);
    if (shaper_) hb_font_destroy(shaper_);
}

int SizedFont::glyphAdvance(unsigned glyph)
{
    if (glyph >= advances_.size()) advances_.resize(std::max<size_t>(glyph + 1, hb_face_get_glyph_count(hb_font_get_face(shaper_))), -1);
    int& advance = advances_[glyph];
    if (advance < 0) advance = hb_font_get_glyph_h_advance(shaper_, glyph);
    return advance;
}

const ShapedText& SizedFont::shape(const QString& text)
{
    if (const auto it = shaped_.constFind(text); it != shaped_.constEnd()) return it.value();
    if (shaped_.size() >= kShapedLimit) shapedBefore_ = std::exchange(shaped_, {});
    if (const auto it = shapedBefore_.find(text); it != shapedBefore_.end()) {
        ShapedText kept = std::move(it.value());
        shapedBefore_.erase(it);
        return shaped_.emplace(text, std::move(kept)).value();
    }
    ShapedText s;
    s.utf8 = text.toUtf8();
    // One buffer per font, emptied for each text.
    if (!buffer_) buffer_ = hb_buffer_create();
    hb_buffer_t* hb = buffer_;
    hb_buffer_clear_contents(hb);
    hb_buffer_add_utf8(hb, s.utf8.constData(), static_cast<int>(s.utf8.size()), 0, static_cast<int>(s.utf8.size()));
    hb_buffer_guess_segment_properties(hb);
    hb_shape(shaper_, hb, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(hb, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(hb, &count);
    int x = 0;
    s.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        s.glyphs.push_back({info[i].codepoint, x + pos[i].x_offset, pos[i].y_offset, pos[i].x_advance});
        x += pos[i].x_advance;
    }
    s.advance = x;
    // Clusters, left to right: the glyphs of each run of bytes.
    bool ordered = true;
    for (unsigned i = 0; i < count;) {
        unsigned j = i;
        while (j < count && info[j].cluster == info[i].cluster) ++j;
        const unsigned end = j < count ? info[j].cluster : static_cast<unsigned>(s.utf8.size());
        if (end <= info[i].cluster) {
            ordered = false;
            break;
        }
        s.clusters.push_back({static_cast<int>(end - info[i].cluster), static_cast<int>(j - i)});
        i = j;
    }
    if (!ordered || count == 0 || info[0].cluster != 0) s.clusters.clear();
    return shaped_.emplace(text, std::move(s)).value();
}

TextPlace placeText(const Primitive& p, const SizedFont& font, const ShapedText& shaped)
{
    TextPlace place;
    place.advance = shaped.advance * kPointsPerShapeUnit;
    place.x = p.x * kPointsPerUnit;
    if (p.align == Align::Right) place.x += p.w * kPointsPerUnit - place.advance;
    else if (p.align == Align::Center) place.x += (p.w * kPointsPerUnit - place.advance) / 2.0;
    place.baseline = p.y * kPointsPerUnit + font.ascent();
    return place;
}

} // namespace report
