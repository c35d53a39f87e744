#include "platform/report/PdfFonts.h"

#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QRawFont>

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <map>
#include <string>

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

// A text's UTF-8 bytes at the end of `out`, as QString::toUtf8 writes them.
void appendUtf8(std::string& out, QStringView text)
{
    for (const QChar c : text)
        if (c.isSurrogate()) { // pairs and strays: Qt's own conversion
            out += text.toUtf8().toStdString();
            return;
        }
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
}

// The characters of numbers and dates as the reports print them.
constexpr char kPlainChars[] = "0123456789 .,/:-+%()";

bool hasTable(hb_face_t* face, const char tag[4])
{
    hb_blob_t* blob = hb_face_reference_table(face, HB_TAG(tag[0], tag[1], tag[2], tag[3]));
    const bool has = hb_blob_get_length(blob) > 0;
    hb_blob_destroy(blob);
    return has;
}

quint16 be16(const char* p) { return static_cast<quint16>((static_cast<quint8>(p[0]) << 8) | static_cast<quint8>(p[1])); }

// Whether the font's 'kern' table (if any) only kerns pairs, adding to the advances: the
// OpenType table whose subtables are horizontal pair lists or class pairs, none of them
// cross-stream, minimum or overriding.
bool kernTableIsPairwise(hb_face_t* face)
{
    hb_blob_t* blob = hb_face_reference_table(face, HB_TAG('k', 'e', 'r', 'n'));
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    bool pairwise = true;
    if (length > 0) {
        pairwise = length >= 4 && be16(data) == 0; // version 0: OpenType's (1 is Apple's)
        const unsigned tables = pairwise ? be16(data + 2) : 0;
        unsigned at = 4;
        for (unsigned t = 0; pairwise && t < tables; ++t) {
            if (at + 6 > length) {
                pairwise = false;
                break;
            }
            const quint16 size = be16(data + at + 2);
            const quint16 coverage = be16(data + at + 4);
            const int format = coverage >> 8;
            pairwise = (coverage & 0xFF) == 0x01 && (format == 0 || format == 2);
            if (t + 1 < tables && size < 6) pairwise = false; // no way on to the next one
            at += size;
        }
    }
    hb_blob_destroy(blob);
    return pairwise;
}

// A text's glyphs and their positions as HarfBuzz shapes it, in a buffer made on first
// use and emptied for each text; good until the buffer shapes another.
struct Shaped {
    unsigned count = 0;
    const hb_glyph_info_t* info = nullptr;
    const hb_glyph_position_t* pos = nullptr;
};

Shaped shapeBytes(hb_font_t* font, hb_buffer_t*& buffer, const char* utf8, int length)
{
    if (!buffer) buffer = hb_buffer_create();
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf8(buffer, utf8, length, 0, length);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    Shaped s;
    s.info = hb_buffer_get_glyph_infos(buffer, &s.count);
    s.pos = hb_buffer_get_glyph_positions(buffer, &s.count);
    return s;
}

// Which of kPlainChars HarfBuzz shapes alone or in pairs, in a text of them alone: the
// font has no AAT tables, its 'kern' table is pairwise, and none of the GSUB or GPOS
// lookups that such a text goes through has the character's glyph in its input or
// context. Any other rule of the font keeps the character out.
std::array<bool, 128> pairwiseChars(hb_font_t* font)
{
    std::array<bool, 128> chars{};
    hb_face_t* face = hb_font_get_face(font);
    for (const char* table : {"morx", "mort", "kerx", "trak"})
        if (hasTable(face, table)) return chars;
    if (!kernTableIsPairwise(face)) return chars;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, kPlainChars, 1, 0, 1);
    hb_buffer_guess_segment_properties(buffer);
    hb_segment_properties_t props;
    hb_buffer_get_segment_properties(buffer, &props);
    hb_buffer_destroy(buffer);
    hb_shape_plan_t* plan = hb_shape_plan_create_cached(face, &props, nullptr, 0, nullptr);
    hb_set_t* touched = hb_set_create();
    hb_set_t* lookups = hb_set_create();
    for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        hb_set_clear(lookups);
        hb_ot_shape_plan_collect_lookups(plan, table, lookups);
        for (hb_codepoint_t l = HB_SET_VALUE_INVALID; hb_set_next(lookups, &l);) {
            hb_set_t* before = hb_set_create();
            hb_set_t* input = hb_set_create();
            hb_set_t* after = hb_set_create();
            hb_ot_layout_lookup_collect_glyphs(face, table, l, before, input, after, nullptr);
            hb_set_union(touched, before);
            hb_set_union(touched, input);
            hb_set_union(touched, after);
            hb_set_destroy(before);
            hb_set_destroy(input);
            hb_set_destroy(after);
        }
    }
    for (const char* c = kPlainChars; *c; ++c) {
        hb_codepoint_t glyph = 0;
        chars[static_cast<size_t>(*c)] = hb_font_get_nominal_glyph(font, static_cast<hb_codepoint_t>(*c), &glyph) && glyph != 0
                                          && !hb_set_has(touched, glyph);
    }
    hb_set_destroy(lookups);
    hb_set_destroy(touched);
    hb_shape_plan_destroy(plan);
    return chars;
}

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
    font.pairwise = pairwiseChars(font.shaper);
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

// Texts shaped, kept together: the glyphs, clusters and UTF-8 bytes of all of them in
// stores of the generation (no memory of a text's own to take and give back), found by
// their hashes in a table of open addressing. Emptied, it keeps its memory for the next.
class SizedFont::Generation {
public:
    Generation() : slots_(kSlots, kEmpty) { entries_.reserve(kShapedLimit); }

    int size() const { return static_cast<int>(entries_.size()); }

    // The entry of a text, or -1.
    int find(const QString& text, size_t hash) const
    {
        for (size_t i = hash & kMask;; i = (i + 1) & kMask) {
            const int e = slots_[i];
            if (e == kEmpty) return -1;
            const Entry& entry = entries_[static_cast<size_t>(e)];
            if (entry.hash == hash && entry.text == text) return e;
        }
    }

    ShapedText view(int e) const
    {
        const Entry& entry = entries_[static_cast<size_t>(e)];
        return {QByteArrayView(utf8_.data() + entry.byte, entry.bytes),
                std::span<const ShapedText::Glyph>(glyphs_.data() + entry.glyph, entry.glyphs),
                std::span<const ShapedText::Cluster>(clusters_.data() + entry.cluster, entry.clusters), entry.advance};
    }

    // The UTF-8 store, where the bytes of a text being added are written first.
    std::string& utf8() { return utf8_; }

    // Adds a text whose bytes end the UTF-8 store from `byte` on (a text is added once,
    // and no more than kShapedLimit texts).
    int add(const QString& text, size_t hash, size_t byte, std::span<const ShapedText::Glyph> glyphs,
            std::span<const ShapedText::Cluster> clusters, int advance)
    {
        Entry& entry = entries_.emplace_back();
        entry.text = text;
        entry.hash = hash;
        entry.advance = advance;
        entry.byte = byte;
        entry.bytes = utf8_.size() - byte;
        entry.glyph = glyphs_.size();
        entry.glyphs = glyphs.size();
        glyphs_.insert(glyphs_.end(), glyphs.begin(), glyphs.end());
        entry.cluster = clusters_.size();
        entry.clusters = clusters.size();
        clusters_.insert(clusters_.end(), clusters.begin(), clusters.end());
        size_t i = hash & kMask;
        while (slots_[i] != kEmpty) i = (i + 1) & kMask;
        slots_[i] = static_cast<int>(entries_.size() - 1);
        return slots_[i];
    }

    // Adds a text of another generation.
    int copy(const Generation& from, int e)
    {
        const Entry& entry = from.entries_[static_cast<size_t>(e)];
        const ShapedText s = from.view(e);
        const size_t byte = utf8_.size();
        utf8_.append(s.utf8.data(), static_cast<size_t>(s.utf8.size()));
        return add(entry.text, entry.hash, byte, s.glyphs, s.clusters, entry.advance);
    }

    void clear()
    {
        entries_.clear();
        glyphs_.clear();
        clusters_.clear();
        utf8_.clear();
        std::fill(slots_.begin(), slots_.end(), kEmpty);
    }

private:
    struct Entry {
        QString text;
        size_t hash = 0;
        int advance = 0;
        size_t byte = 0, bytes = 0, glyph = 0, glyphs = 0, cluster = 0, clusters = 0;
    };
    static constexpr int kEmpty = -1;
    static constexpr size_t kSlots = 16384; // a power of two, over twice kShapedLimit
    static constexpr size_t kMask = kSlots - 1;
    static_assert(kSlots >= 2 * kShapedLimit);

    std::vector<Entry> entries_;
    std::vector<int> slots_;
    std::vector<ShapedText::Glyph> glyphs_;
    std::vector<ShapedText::Cluster> clusters_;
    std::string utf8_;
};

// Texts of numbers and dates (kPlainChars alone) put together without shaping them: each
// character's glyph and advance, and each pair's kerning, asked of HarfBuzz once (the
// pair shaped alone), as HarfBuzz shapes such texts where the font only kerns them in
// pairs (LoadedFont::pairwise): a pair's kerning is split between its two glyphs, the
// second one moved by its share.
class SizedFont::Plain {
public:
    // Shapes in the font's buffer (never while the font shapes a text of its own).
    Plain(hb_font_t* font, hb_buffer_t*& buffer, const std::array<bool, 128>& pairwise) : font_(font), buffer_(buffer)
    {
        slot_.fill(-1);
        for (const char* c = kPlainChars; *c; ++c) {
            if (!pairwise[static_cast<size_t>(*c)]) continue;
            const char text[1] = {*c};
            const Shaped one = shape(text, 1);
            if (one.count != 1 || one.pos[0].x_offset != 0 || one.pos[0].y_offset != 0) continue;
            slot_[static_cast<size_t>(*c)] = static_cast<int>(chars_.size());
            chars_.push_back({*c, one.info[0].codepoint, one.pos[0].x_advance});
        }
        pairs_.assign(chars_.size() * chars_.size(), Pair{});
    }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;

    // The text put together, or false when it is not such a text (then shaped as usual).
    bool put(const QString& text, std::vector<ShapedText::Glyph>& glyphs, std::vector<ShapedText::Cluster>& clusters,
             std::string& utf8, int& advance)
    {
        const qsizetype n = text.size();
        if (n == 0 || n > kLongest) return false;
        int at[kLongest];
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t u = text.at(i).unicode();
            if (u >= 128 || slot_[u] < 0) return false;
            at[i] = slot_[u];
        }
        const Pair* kern[kLongest]; // between each character and the next
        for (qsizetype i = 0; i + 1 < n; ++i)
            if (!(kern[i] = pair(at[i], at[i + 1]))) return false;
        glyphs.clear();
        clusters.assign(static_cast<size_t>(n), {1, 1});
        utf8.clear();
        int x = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const Char& c = chars_[static_cast<size_t>(at[i])];
            const int offset = i > 0 ? kern[i - 1]->second : 0;
            const int step = c.advance + offset + (i + 1 < n ? kern[i]->first : 0);
            glyphs.push_back({c.glyph, x + offset, 0, step});
            x += step;
            utf8 += c.ch;
        }
        advance = x;
        return true;
    }

private:
    static constexpr qsizetype kLongest = 64;
    struct Char {
        char ch = 0;
        unsigned glyph = 0;
        int advance = 0;
    };
    struct Pair {
        enum State : quint8 { Unknown, Kerned, Shaped } state = Unknown;
        int first = 0, second = 0; // the kerning added to each glyph's advance
    };
    Shaped shape(const char* text, int length) { return shapeBytes(font_, buffer_, text, length); }

    // The kerning of a pair, or nullptr when the pair is shaped otherwise.
    const Pair* pair(int a, int b)
    {
        Pair& p = pairs_[static_cast<size_t>(a) * chars_.size() + static_cast<size_t>(b)];
        if (p.state == Pair::Unknown) {
            const Char& ca = chars_[static_cast<size_t>(a)];
            const Char& cb = chars_[static_cast<size_t>(b)];
            const char text[2] = {ca.ch, cb.ch};
            const Shaped two = shape(text, 2);
            p.state = Pair::Shaped;
            if (two.count == 2 && two.info[0].codepoint == ca.glyph && two.info[1].codepoint == cb.glyph
                && two.info[0].cluster == 0 && two.info[1].cluster == 1 && two.pos[0].x_offset == 0
                && two.pos[0].y_offset == 0 && two.pos[1].y_offset == 0
                && two.pos[1].x_offset == two.pos[1].x_advance - cb.advance) {
                p.state = Pair::Kerned;
                p.first = two.pos[0].x_advance - ca.advance;
                p.second = two.pos[1].x_advance - cb.advance;
            }
        }
        return p.state == Pair::Kerned ? &p : nullptr;
    }

    hb_font_t* font_;
    hb_buffer_t*& buffer_; // the font's
    std::array<int, 128> slot_{}; // per character: its place in chars_, or -1
    std::vector<Char> chars_;
    std::vector<Pair> pairs_; // chars_ by chars_
};

SizedFont::SizedFont(const FontSpec& wanted)
    : shaped_(std::make_unique<Generation>()), shapedBefore_(std::make_unique<Generation>())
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
    plain_ = std::make_unique<Plain>(shaper_, buffer_, loaded_->pairwise);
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

ShapedText SizedFont::shape(const QString& text)
{
    // Numbers and dates, most of a report's texts and each one seldom repeated: put
    // together at once, and not kept.
    if (int advance = 0; plain_->put(text, glyphs_, clusters_, plainUtf8_, advance))
        return {QByteArrayView(plainUtf8_), glyphs_, clusters_, advance};
    const size_t hash = qHash(text, 0);
    if (const int e = shaped_->find(text, hash); e >= 0) return shaped_->view(e);
    if (shaped_->size() >= kShapedLimit) {
        std::swap(shaped_, shapedBefore_);
        shaped_->clear();
    }
    if (const int e = shapedBefore_->find(text, hash); e >= 0) return shaped_->view(shaped_->copy(*shapedBefore_, e));

    std::string& utf8 = shaped_->utf8();
    const size_t byte = utf8.size();
    appendUtf8(utf8, text);
    const int size = static_cast<int>(utf8.size() - byte);
    const auto [count, info, pos] = shapeBytes(shaper_, buffer_, utf8.data() + byte, size);
    int x = 0;
    glyphs_.clear();
    for (unsigned i = 0; i < count; ++i) {
        glyphs_.push_back({info[i].codepoint, x + pos[i].x_offset, pos[i].y_offset, pos[i].x_advance});
        x += pos[i].x_advance;
    }
    // Clusters, left to right: the glyphs of each run of bytes.
    clusters_.clear();
    bool ordered = true;
    for (unsigned i = 0; i < count;) {
        unsigned j = i;
        while (j < count && info[j].cluster == info[i].cluster) ++j;
        const unsigned end = j < count ? info[j].cluster : static_cast<unsigned>(size);
        if (end <= info[i].cluster) {
            ordered = false;
            break;
        }
        clusters_.push_back({static_cast<int>(end - info[i].cluster), static_cast<int>(j - i)});
        i = j;
    }
    if (!ordered || count == 0 || info[0].cluster != 0) clusters_.clear();
    return shaped_->view(shaped_->add(text, hash, byte, glyphs_, clusters_, x));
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
