#include "platform/report/DirectPdf.h"

#include "platform/report/PdfFonts.h"

#include <QIODevice>
#include <QImage>

#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace report {

namespace {

// Content streams are deflated at this level (libdeflate's). bench/report's 218 pages on one
// thread, texts as binary glyph strings: level 1, 59 ms and 619 KB; level 2, 65-69 ms and
// 596 KB; level 3, 68-77 ms and 587 KB (hex glyph strings and zlib's level 3: 103 ms and
// 662 KB).
constexpr int kContentLevel = 1;
// How far, in tenths of a thousandth of an em, the reader's pen may run from a glyph's
// shaped position before an adjustment puts it back: half a thousandth (0.004 pt at 8
// points, a third of a pixel at 1 200 dpi). A month's commission report, the PDF step's
// instructions and file size: every tenth corrected, 1.72 G and 1.92 MB; half a thousandth,
// 1.40 G and 1.59 MB; two thousandths, 1.38 G and 1.53 MB.
constexpr long long kLeeway = 5;
// Fonts and images are written once per file: the smaller the better.
constexpr int kSharedLevel = 6;

// Pens are never thinner than one pixel of Qt's PDF writer, as PagePainter draws them.
constexpr double kThinnestPen = 72.0 / kQtPdfDpi;

// std::llround (half away from zero) inline, for the values of a page (far inside ±2^52):
// the part cut off by truncation is exact, so the comparisons with a half are too.
inline long long roundHalfAway(double x)
{
    const auto whole = static_cast<long long>(x);
    const double rest = x - static_cast<double>(whole);
    if (rest >= 0.5) return whole + 1;
    if (rest <= -0.5) return whole - 1;
    return whole;
}

// Output built as bytes, numbers printed without printf.
class Bytes {
public:
    std::string data;

    Bytes& operator<<(const char* s)
    {
        data.append(s);
        return *this;
    }
    Bytes& operator<<(char c)
    {
        data.push_back(c);
        return *this;
    }
    Bytes& operator<<(const std::string& s)
    {
        data.append(s);
        return *this;
    }
    Bytes& operator<<(long long v)
    {
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        data.append(buf, end);
        return *this;
    }
    Bytes& operator<<(int v) { return *this << static_cast<long long>(v); }
    Bytes& operator<<(size_t v) { return *this << static_cast<long long>(v); }
    Bytes& operator<<(unsigned v) { return *this << static_cast<long long>(v); }

    // A number of thousandths, printed as a decimal with no trailing zeros ("12.5", "-0.034").
    Bytes& milli(long long v)
    {
        if (v < 0) {
            data.push_back('-');
            v = -v;
        }
        *this << v / 1000;
        if (const long long frac = v % 1000; frac != 0) {
            char digits[4] = {char('0' + frac / 100), char('0' + frac / 10 % 10), char('0' + frac % 10), 0};
            int n = 3;
            while (digits[n - 1] == '0') --n;
            data.push_back('.');
            data.append(digits, static_cast<size_t>(n));
        }
        return *this;
    }
    // A value to three decimals.
    Bytes& num(double v) { return milli(roundHalfAway(v * 1000.0)); }

    // A glyph id as the two bytes of a literal string, escaped where a reader would take
    // them for the string's end, an escape or a line end to normalise.
    void glyph(unsigned v)
    {
        stringByte(static_cast<unsigned char>(v >> 8));
        stringByte(static_cast<unsigned char>(v));
    }
    void stringByte(unsigned char c)
    {
        if (c == '(' || c == ')' || c == '\\') data.push_back('\\');
        if (c == '\r') {
            data.append("\\r");
            return;
        }
        data.push_back(static_cast<char>(c));
    }

    void hex4(unsigned v)
    {
        static const char digits[] = "0123456789ABCDEF";
        const char out[4] = {digits[(v >> 12) & 15], digits[(v >> 8) & 15], digits[(v >> 4) & 15], digits[v & 15]};
        data.append(out, 4);
    }
};

// Deflates bytes into zlib's format (what FlateDecode reads) at one level, with libdeflate:
// a month's report, the PDF step took 45 % of its time in zlib's compress2 at level 3,
// and libdeflate gives the same size in a third of the time. One per thread.
class Deflater {
public:
    explicit Deflater(int level) : compressor_(libdeflate_alloc_compressor(level))
    {
        if (!compressor_) throw std::bad_alloc();
    }
    ~Deflater() { libdeflate_free_compressor(compressor_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The bytes deflated, in a string of their own size (pages made ahead are held until
    // written: the room the deflating needed stays here, reused).
    std::string operator()(const char* data, size_t size)
    {
        scratch_.resize(libdeflate_zlib_compress_bound(compressor_, size));
        const size_t length = libdeflate_zlib_compress(compressor_, data, size, scratch_.data(), scratch_.size());
        if (length == 0) throw ReportError(QStringLiteral("Não foi possível compactar o arquivo PDF do relatório."));
        return std::string(scratch_.data(), length);
    }
    std::string operator()(const std::string& data) { return (*this)(data.data(), data.size()); }

private:
    libdeflate_compressor* compressor_;
    std::vector<char> scratch_;
};

// A text string of the document information: UTF-16 with its byte order mark, in hex.
std::string textString(const QString& text)
{
    Bytes b;
    b << "<FEFF";
    for (const QChar c : text) b.hex4(c.unicode());
    b << '>';
    return b.data;
}

// The big-endian 16-bit value at an offset of a font table (0 past its end).
int tableShort(const QByteArray& table, int offset)
{
    if (offset + 2 > table.size()) return 0;
    return static_cast<qint16>((static_cast<quint8>(table[offset]) << 8) | static_cast<quint8>(table[offset + 1]));
}

QByteArray fontTable(hb_face_t* face, hb_tag_t tag)
{
    hb_blob_t* blob = hb_face_reference_table(face, tag);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray bytes(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    return bytes;
}

// The name a font file gives itself for PostScript, cut to what a PDF name may hold.
std::string postScriptName(hb_face_t* face)
{
    char name[128] = {};
    unsigned size = sizeof name;
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &size, name);
    std::string out;
    for (const char* c = name; *c; ++c)
        if (*c > ' ' && *c < 127 && !std::strchr("()<>[]{}/%#", *c)) out.push_back(*c);
    return out.empty() ? std::string("Fonte") : out;
}

// A font file used by the pages: the glyphs used (ids) and what each stands for in the
// texts, and the numbers of the objects written for it at the end.
struct UsedFile {
    const LoadedFont* loaded = nullptr;
    std::vector<quint8> used;              // per glyph id
    std::vector<std::u16string> unicode;   // per glyph id: the text it stands for
    std::vector<quint8> mapped;            // per glyph id: unicode found
    std::vector<int> widths;               // per glyph id, thousandths of an em (-1: not yet)
    int descriptor = 0;                    // object numbers
    int toUnicode = 0;
    std::string baseName;                  // subset tag + PostScript name, set at the end
};

// A report font used by the pages: the file it comes from, its own object (a Type0 font of
// its size's widths) and the glyphs it showed (for its widths).
struct UsedFont {
    bool shown = false;
    int file = -1;
    int object = 0;
    std::vector<quint8> used;
};

// A glyph's width in the file: its advance in whole thousandths of an em, as Qt's writer
// gives it.
int fileWidth(const LoadedFont& font, unsigned id)
{
    return static_cast<int>(std::lround(hb_font_get_glyph_h_advance(font.shaper, id) * 1000.0 / font.unitsPerEm));
}

// What pages draw from their document, as it stood when they were finished (a document
// still being laid out grows): its fonts, and which of its images can be drawn.
struct PageResources {
    std::vector<FontSpec> fonts;
    std::vector<bool> images;

    void follow(const Document& doc)
    {
        fonts.assign(doc.fonts.begin(), doc.fonts.end());
        images.clear();
        for (const QImage& image : doc.images) images.push_back(!image.isNull());
    }
};

// One page made into PDF content apart from the file it goes to (so that pages can be made
// on several threads and written in order): its content but the late texts, deflated; the
// late texts (page numbers and counts, final only once the whole document is laid out),
// drawn last in a content stream of their own when the page is written; and what the page
// draws from the file's shared resources.
struct EncodedPage {
    std::string content;
    std::vector<Primitive> late; // every late text of the page, in order, their texts not yet known
    std::string lateContent;
    // Fonts and images in the order the page first shows them: a font the first time its
    // encoder shows it, an image every page that shows it.
    struct Use {
        bool image = false;
        quint16 index = 0;
    };
    std::vector<Use> uses;
    // Glyphs shown the first time by the encoder, and what a glyph stands for the first
    // time the encoder sees it start a cluster (text empty: shown only), in page order.
    struct Glyph {
        quint16 font = 0;
        unsigned id = 0;
        bool mapped = false;
        std::u16string text;
    };
    std::vector<Glyph> glyphs;
};

// Makes pages into PDF content: texts shaped and placed, lines, boxes and images, with the
// drawing state of a page. Each thread that makes pages has its own (its own shaped texts);
// the fonts a document shows are shaped alike by every encoder, so the content of a page
// does not depend on which encoder made it, and neither does the file: whatever an encoder
// reports once (a font, a glyph, what it stands for), the first page showing it in the
// document reports, since an encoder takes its pages in order.
class PageEncoder {
public:
    explicit PageEncoder(double height) : height_(height) {}

    // The page but its late texts, with the document's fonts and images as they stood when
    // the page was finished.
    EncodedPage encode(const Page& page, const PageResources& resources);
    // The late texts of a page made by encode(), now final (those of `page`, where the
    // document holds them now), into page.lateContent, from a drawing state of their own.
    void encodeLate(EncodedPage& page, const Page& source, const PageResources& resources);

private:
    // A font as this encoder draws it: sized, its glyphs' widths in the file, and per glyph
    // what was reported (1: shown, 2: what it stands for).
    struct Font {
        std::unique_ptr<SizedFont> sized;
        std::vector<int> widths;
        std::vector<quint8> reported;
    };
    static constexpr quint8 kShown = 1, kMapped = 2;

    Font& font(quint16 index);
    void resetState()
    {
        content_.data.clear();
        inText_ = false;
        currentFont_ = -1;
        fill_.reset();
        stroke_.reset();
        penWidth_ = -1;
    }
    int width(Font& f, unsigned id)
    {
        if (id >= f.widths.size()) return 0;
        int& w = f.widths[id];
        if (w < 0) w = fileWidth(f.sized->loaded(), id);
        return w;
    }
    void draw(const Primitive& p);
    void drawText(const Primitive& p);
    void report(Font& f, quint16 index, const ShapedText& s);
    void endText()
    {
        if (inText_) content_ << "ET\n";
        inText_ = false;
    }
    void setFill(QRgb c)
    {
        if (fill_ == c) return;
        fill_ = c;
        colour(c) << " rg\n";
    }
    void setStroke(QRgb c)
    {
        if (stroke_ == c) return;
        stroke_ = c;
        colour(c) << " RG\n";
    }
    Bytes& colour(QRgb c)
    {
        content_.num(qRed(c) / 255.0) << ' ';
        content_.num(qGreen(c) / 255.0) << ' ';
        return content_.num(qBlue(c) / 255.0);
    }
    void setPenMilli(long long w)
    {
        if (w == penWidth_) return;
        penWidth_ = w;
        content_.milli(w) << " w\n";
    }
    void line(double x1, double y1, double x2, double y2)
    {
        content_.num(x1) << ' ';
        content_.num(height_ - y1) << " m ";
        content_.num(x2) << ' ';
        content_.num(height_ - y2) << " l S\n";
    }

    const PageResources* resources_ = nullptr; // the page's
    double height_ = 0; // the paper's, points
    std::vector<Font> fonts_; // per document font
    EncodedPage* page_ = nullptr; // the page under way
    Bytes content_;
    bool inText_ = false;
    int currentFont_ = -1;
    long long lineX_ = 0, lineY_ = 0; // the text line's origin, thousandths of a point
    std::optional<QRgb> fill_, stroke_;
    long long penWidth_ = -1;
    Deflater deflate_{kContentLevel};
};

PageEncoder::Font& PageEncoder::font(quint16 index)
{
    if (index >= fonts_.size()) fonts_.resize(index + 1u);
    Font& f = fonts_[index];
    if (f.sized) return f;
    f.sized = std::make_unique<SizedFont>(resources_->fonts.at(index));
    const unsigned glyphs = hb_face_get_glyph_count(hb_font_get_face(f.sized->loaded().shaper));
    f.widths.assign(glyphs, -1);
    f.reported.assign(glyphs, 0);
    page_->uses.push_back({false, index});
    return f;
}

// Reports the glyphs of a text shown the first time, and what each glyph stands for the
// first time it starts a cluster: the text of its cluster (a ligature stands for all its
// letters; the other glyphs of a cluster of several, such as a letter and its accent drawn
// apart, for nothing).
void PageEncoder::report(Font& f, quint16 index, const ShapedText& s)
{
    bool unmapped = false;
    for (const ShapedText::Glyph& g : s.glyphs) {
        if (g.id >= f.reported.size()) continue;
        quint8& r = f.reported[g.id];
        unmapped |= !(r & kMapped);
        if (r & kShown) continue;
        r |= kShown;
        page_->glyphs.push_back({index, g.id, false, {}});
    }
    if (!unmapped) return;
    size_t glyph = 0;
    qsizetype byte = 0;
    for (const ShapedText::Cluster& c : s.clusters) {
        const unsigned id = s.glyphs[glyph].id;
        if (c.glyphs >= 1 && id < f.reported.size() && !(f.reported[id] & kMapped)) {
            f.reported[id] |= kMapped;
            page_->glyphs.push_back({index, id, true, QString::fromUtf8(s.utf8.constData() + byte, c.bytes).toStdU16String()});
        }
        glyph += static_cast<size_t>(c.glyphs);
        byte += c.bytes;
    }
}

void PageEncoder::drawText(const Primitive& p)
{
    Font& f = font(p.style);
    SizedFont& sized = *f.sized;
    const ShapedText s = sized.shape(p.text);
    if (s.glyphs.empty()) return;
    const auto [tx, baseline, advance] = placeText(p, sized, s);

    if (!inText_) {
        content_ << "BT\n";
        inText_ = true;
        lineX_ = lineY_ = 0;
    }
    if (currentFont_ != p.style) {
        content_ << "/F" << int(p.style) << ' ';
        content_.num(sized.size()) << " Tf\n";
        currentFont_ = p.style;
    }
    setFill(p.color);
    // The line's origin where the first glyph is drawn, moved from the last in whole
    // thousandths of a point (so that no rounding adds up along a page).
    const long long gx = roundHalfAway((tx + s.glyphs[0].x * kPointsPerShapeUnit) * 1000.0);
    const long long gy = roundHalfAway((height_ - baseline) * 1000.0);
    content_.milli(gx - lineX_) << ' ';
    content_.milli(gy - lineY_) << " Td[(";
    lineX_ = gx;
    lineY_ = gy;
    // Each glyph is placed by the width the file gives the one before (the font's own, in
    // whole thousandths of an em as Qt's writer gives it, so that readers box the glyphs
    // alike); where the reader's pen and the shaped position part by kLeeway or more, an
    // adjustment puts the glyph back where HarfBuzz put it: kerning, and the shaping's
    // 64ths of a pixel gathered along the text. The pen is followed as the reader follows
    // it, so no rounding adds up.
    const double perShapeUnit = 1000.0 / (64.0 * sized.pixels());
    double pen = 0; // the reader's pen from the first glyph, thousandths of an em
    int rise = 0;
    for (size_t i = 0; i < s.glyphs.size(); ++i) {
        const ShapedText::Glyph& g = s.glyphs[i];
        if (g.y != rise) { // a glyph raised or lowered (marks): a run of its own
            content_ << ")]TJ ";
            content_.num(g.y * kPointsPerShapeUnit) << " Ts[(";
            rise = g.y;
        }
        if (i > 0) {
            pen += width(f, s.glyphs[i - 1].id);
            const long long tenths = roundHalfAway((pen - (g.x - s.glyphs[0].x) * perShapeUnit) * 10.0);
            if (tenths >= kLeeway || tenths <= -kLeeway) {
                content_ << ')';
                content_.milli(tenths * 100) << '(';
                pen -= tenths / 10.0;
            }
        }
        content_.glyph(g.id);
    }
    content_ << ")]TJ\n";
    if (rise != 0) content_ << "0 Ts\n";
    report(f, p.style, s);
    if (sized.underline()) {
        endText();
        const double y = baseline + sized.underlinePos() + sized.underlineWidth() / 2.0;
        setStroke(p.color);
        setPenMilli(roundHalfAway(sized.underlineWidth() * 1000.0));
        line(tx, y, tx + advance, y);
    }
}

EncodedPage PageEncoder::encode(const Page& page, const PageResources& resources)
{
    EncodedPage encoded;
    page_ = &encoded;
    resources_ = &resources;
    resetState();
    for (const Primitive& p : page.primitives) {
        if (p.late != Primitive::NotLate) {
            encoded.late.push_back(p);
            continue;
        }
        draw(p);
    }
    endText();
    page_ = nullptr;
    encoded.content = deflate_(content_.data);
    return encoded;
}

void PageEncoder::encodeLate(EncodedPage& page, const Page& source, const PageResources& resources)
{
    if (page.late.empty()) return;
    page_ = &page;
    resources_ = &resources;
    resetState();
    const std::vector<PrimitiveList::LateText>& texts = source.primitives.lateTexts();
    for (size_t k = 0; k < page.late.size(); ++k) {
        Primitive& p = page.late[k];
        if (k < texts.size()) p.text = texts[k].text;
        draw(p);
    }
    endText();
    page_ = nullptr;
    page.lateContent = std::move(content_.data);
    content_.data.clear();
}

void PageEncoder::draw(const Primitive& p)
{
    if (qAlpha(p.color) == 0 && p.kind != Primitive::Kind::Image) return; // nothing to see
    const double x = p.x * kPointsPerUnit;
    const double y = p.y * kPointsPerUnit;
    const double w = p.w * kPointsPerUnit;
    const double h = p.h * kPointsPerUnit;
    switch (p.kind) {
    case Primitive::Kind::Text:
        if (!p.text.isEmpty()) drawText(p);
        break;
    case Primitive::Kind::Line:
        endText();
        setStroke(p.color);
        // Pens are never thinner than one pixel of Qt's PDF writer.
        setPenMilli(roundHalfAway(std::max(p.style * kPointsPerUnit, kThinnestPen) * 1000.0));
        line(x, y, x + w, y + h);
        break;
    case Primitive::Kind::Rect:
        endText();
        setFill(p.color);
        content_.num(x) << ' ';
        content_.num(height_ - y - h) << ' ';
        content_.num(w) << ' ';
        content_.num(h) << " re f\n";
        break;
    case Primitive::Kind::Image: {
        if (p.style >= resources_->images.size()) throw ReportError(QStringLiteral("A página mostra uma imagem que o relatório não tem."));
        if (!resources_->images[p.style] || p.w <= 0 || p.h <= 0) break;
        page_->uses.push_back({true, p.style});
        endText();
        content_ << "q ";
        content_.num(w) << " 0 0 ";
        content_.num(h) << ' ';
        content_.num(x) << ' ';
        content_.num(height_ - y - h) << " cm/I" << int(p.style) << " Do Q\n";
        break;
    }
    }
}

} // namespace

struct DirectPdfWriter::State {
    QIODevice& out;
    const Document& doc;
    double width = 0, height = 0; // the paper, points
    QString title;

    std::string buffer; // written to `out` in blocks
    qint64 written = 0;
    std::vector<qint64> offsets{0}; // per object number (0 unused): where it starts
    std::vector<int> pageObjects;
    int catalog = 0, pages = 0, info = 0, resources = 0;

    std::vector<UsedFont> fonts;  // per document font
    std::vector<UsedFile> files;
    std::vector<int> images;      // per document image: its object (0: not written yet)
    std::unique_ptr<PageEncoder> lateEncoder; // the late texts, on the writer's thread, in page order
    PageResources whole;                      // the document's resources, now that it is whole
    std::unique_ptr<DirectPdfPages> oneByOne; // the pages added one at a time
    Deflater deflateShared{kSharedLevel};

    State(QIODevice& device, const Document& document) : out(device), doc(document) {}

    int newObject()
    {
        offsets.push_back(-1);
        return static_cast<int>(offsets.size() - 1);
    }
    void flush()
    {
        if (buffer.empty()) return;
        const qint64 size = static_cast<qint64>(buffer.size());
        if (out.write(buffer.data(), size) != size) {
            const QString why = out.errorString();
            buffer.clear();
            throw ReportError(why.isEmpty() || why == QLatin1String("Unknown error")
                                  ? QStringLiteral("Não foi possível gravar o arquivo PDF do relatório.")
                                  : QStringLiteral("Não foi possível gravar o arquivo PDF do relatório: %1.").arg(why));
        }
        written += size;
        buffer.clear();
    }
    void put(const std::string& bytes)
    {
        buffer.append(bytes);
        if (buffer.size() >= (1u << 18)) flush();
    }
    // Writes an object whose body is `body` (a dictionary, an array...).
    void object(int number, const std::string& body)
    {
        offsets[static_cast<size_t>(number)] = written + static_cast<qint64>(buffer.size());
        Bytes b;
        b << number << " 0 obj\n";
        b.data += body;
        b << "\nendobj\n";
        put(b.data);
    }
    // Writes a stream object: `dictionary` holds the entries but /Length.
    void stream(int number, const std::string& dictionary, const std::string& data)
    {
        offsets[static_cast<size_t>(number)] = written + static_cast<qint64>(buffer.size());
        Bytes b;
        b << number << " 0 obj\n<<" << dictionary << "/Length " << data.size() << ">>\nstream\n";
        put(b.data);
        put(data);
        put("\nendstream\nendobj\n");
    }

    UsedFont& font(quint16 index);
    int image(quint16 index);
    static int glyphWidth(UsedFile& file, unsigned id)
    {
        if (id >= file.widths.size()) return 0;
        int& w = file.widths[id];
        if (w < 0) w = fileWidth(*file.loaded, id);
        return w;
    }
    void writePage(EncodedPage page);
    void writeFonts();
};

UsedFont& DirectPdfWriter::State::font(quint16 index)
{
    UsedFont& f = fonts.at(index);
    if (f.shown) return f;
    f.shown = true;
    const std::optional<FontFile> path = fontFileFor(doc.fonts[index]);
    const LoadedFont* loaded = path ? loadFont(*path) : nullptr;
    if (!loaded) throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(doc.fonts[index].family));
    const auto same = std::find_if(files.begin(), files.end(), [&](const UsedFile& u) { return u.loaded == loaded; });
    f.file = static_cast<int>(same - files.begin());
    if (same == files.end()) {
        UsedFile& file = files.emplace_back();
        file.loaded = loaded;
        const unsigned glyphs = hb_face_get_glyph_count(hb_font_get_face(loaded->shaper));
        file.used.assign(glyphs, 0);
        file.mapped.assign(glyphs, 0);
        file.unicode.resize(glyphs);
        file.widths.assign(glyphs, -1);
        file.used[0] = 1; // the missing glyph is always kept
        file.descriptor = newObject();
        file.toUnicode = newObject();
    }
    f.used.assign(files[static_cast<size_t>(f.file)].used.size(), 0);
    f.object = newObject();
    return f;
}

int DirectPdfWriter::State::image(quint16 index)
{
    if (images.empty()) images.assign(doc.images.size(), 0);
    int& number = images.at(index);
    if (number) return number;
    const QImage& source = doc.images.at(index);
    const bool alpha = source.hasAlphaChannel();
    const QImage rgb = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    std::string pixels, mask;
    pixels.reserve(static_cast<size_t>(w) * h * 3);
    if (alpha) mask.reserve(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb.constScanLine(y);
        if (!alpha) {
            pixels.append(reinterpret_cast<const char*>(line), static_cast<size_t>(w) * 3);
            continue;
        }
        const QRgb* px = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < w; ++x) {
            pixels.push_back(static_cast<char>(qRed(px[x])));
            pixels.push_back(static_cast<char>(qGreen(px[x])));
            pixels.push_back(static_cast<char>(qBlue(px[x])));
            mask.push_back(static_cast<char>(qAlpha(px[x])));
        }
    }
    Bytes common;
    common << "/Type/XObject/Subtype/Image/Width " << w << "/Height " << h
           << "/BitsPerComponent 8/Interpolate true/Filter/FlateDecode";
    int smask = 0;
    if (alpha) {
        smask = newObject();
        stream(smask, common.data + "/ColorSpace/DeviceGray", deflateShared(mask));
    }
    number = newObject();
    Bytes dict;
    dict << common.data << "/ColorSpace/DeviceRGB";
    if (smask) dict << "/SMask " << smask << " 0 R";
    stream(number, dict.data, deflateShared(pixels));
    return number;
}

// Writes a page made by an encoder: first the fonts and images it is the first to show,
// then its glyphs and what they stand for, then its content and the page object.
void DirectPdfWriter::State::writePage(EncodedPage page)
{
    for (const EncodedPage::Use& use : page.uses) {
        if (use.image) image(use.index);
        else font(use.index);
    }
    for (EncodedPage::Glyph& g : page.glyphs) {
        UsedFont& f = font(g.font);
        UsedFile& file = files[static_cast<size_t>(f.file)];
        if (g.id >= f.used.size()) continue;
        f.used[g.id] = 1;
        file.used[g.id] = 1;
        if (g.mapped && !file.mapped[g.id]) {
            file.unicode[g.id] = std::move(g.text);
            file.mapped[g.id] = 1;
        }
    }
    const int contents = newObject();
    stream(contents, "/Filter/FlateDecode", page.content);
    // The late texts, drawn last: a few characters, left as they are.
    const int late = page.lateContent.empty() ? 0 : newObject();
    if (late) stream(late, {}, page.lateContent);
    const int pageObject = newObject();
    Bytes b;
    b << "<</Type/Page/Parent " << pages << " 0 R/MediaBox[0 0 ";
    b.num(width) << ' ';
    b.num(height) << "]/Resources " << resources << " 0 R/Contents ";
    if (late) b << '[' << contents << " 0 R " << late << " 0 R]>>";
    else b << contents << " 0 R>>";
    object(pageObject, b.data);
    pageObjects.push_back(pageObject);
}

void DirectPdfWriter::State::writeFonts()
{
    for (UsedFile& file : files) {
        hb_face_t* face = hb_font_get_face(file.loaded->shaper);
        // The subset: the glyphs used, at their own ids (the content shows glyph ids).
        hb_subset_input_t* input = hb_subset_input_create_or_fail();
        if (!input) throw ReportError(QStringLiteral("Não foi possível incluir as fontes no arquivo PDF do relatório."));
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        quint32 tag = 2166136261u; // the subset's tag comes from its glyphs
        for (unsigned id = 0; id < file.used.size(); ++id)
            if (file.used[id]) {
                hb_set_add(glyphs, id);
                tag = (tag ^ id) * 16777619u;
            }
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        hb_face_t* subset = hb_subset_or_fail(face, input);
        hb_subset_input_destroy(input);
        if (!subset) throw ReportError(QStringLiteral("Não foi possível incluir as fontes no arquivo PDF do relatório."));
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        const std::string program = deflateShared(data, length);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);

        std::string prefix;
        for (int i = 0; i < 6; ++i, tag /= 26) prefix.push_back(static_cast<char>('A' + tag % 26));
        file.baseName = prefix + '+' + postScriptName(face);

        const int program_ = newObject();
        Bytes dict;
        dict << "/Length1 " << static_cast<long long>(length) << "/Filter/FlateDecode";
        stream(program_, dict.data, program);

        const double em = 1000.0 / file.loaded->unitsPerEm;
        const QByteArray head = fontTable(face, HB_TAG('h', 'e', 'a', 'd'));
        const QByteArray hhea = fontTable(face, HB_TAG('h', 'h', 'e', 'a'));
        const QByteArray os2 = fontTable(face, HB_TAG('O', 'S', '/', '2'));
        const QByteArray post = fontTable(face, HB_TAG('p', 'o', 's', 't'));
        const double italic = post.size() >= 8 ? tableShort(post, 4) + (static_cast<quint16>(tableShort(post, 6))) / 65536.0 : 0;
        const int ascent = tableShort(hhea, 4);
        const int capHeight = tableShort(os2, 0) >= 2 ? tableShort(os2, 88) : ascent;
        Bytes d;
        d << "<</Type/FontDescriptor/FontName/" << file.baseName << "/Flags " << (italic != 0 ? 4 + 64 : 4) << "/FontBBox[";
        d.num(tableShort(head, 36) * em) << ' ';
        d.num(tableShort(head, 38) * em) << ' ';
        d.num(tableShort(head, 40) * em) << ' ';
        d.num(tableShort(head, 42) * em) << "]/ItalicAngle ";
        d.num(italic) << "/Ascent ";
        d.num(ascent * em) << "/Descent ";
        d.num(tableShort(hhea, 6) * em) << "/CapHeight ";
        d.num(capHeight * em) << "/StemV 80/FontFile2 " << program_ << " 0 R>>";
        object(file.descriptor, d.data);

        // What each glyph stands for, so that the text can be copied out of the file.
        Bytes cmap;
        cmap << "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
        std::vector<unsigned> mapped;
        for (unsigned id = 0; id < file.mapped.size(); ++id)
            if (file.used[id] && file.mapped[id] && !file.unicode[id].empty()) mapped.push_back(id);
        for (size_t i = 0; i < mapped.size(); i += 100) {
            const size_t n = std::min<size_t>(100, mapped.size() - i);
            cmap << n << " beginbfchar\n";
            for (size_t k = i; k < i + n; ++k) {
                cmap << '<';
                cmap.hex4(mapped[k]);
                cmap << "><";
                for (const char16_t c : file.unicode[mapped[k]]) cmap.hex4(c);
                cmap << ">\n";
            }
            cmap << "endbfchar\n";
        }
        cmap << "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
        stream(file.toUnicode, "/Filter/FlateDecode", deflateShared(cmap.data));
    }

    for (UsedFont& f : fonts) {
        if (!f.shown) continue;
        UsedFile& file = files[static_cast<size_t>(f.file)];
        // The widths of the glyphs shown, in thousandths of an em.
        Bytes w;
        unsigned id = 0;
        const unsigned count = static_cast<unsigned>(f.used.size());
        while (id < count) {
            if (!f.used[id]) {
                ++id;
                continue;
            }
            w << id << '[';
            for (bool first = true; id < count && f.used[id]; ++id, first = false) {
                if (!first) w << ' ';
                w << glyphWidth(file, id);
            }
            w << ']';
        }
        const int descendant = newObject();
        Bytes cid;
        cid << "<</Type/Font/Subtype/CIDFontType2/BaseFont/" << file.baseName
            << "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor " << file.descriptor
            << " 0 R/CIDToGIDMap/Identity/DW 0/W[" << w.data << "]>>";
        object(descendant, cid.data);
        Bytes type0;
        type0 << "<</Type/Font/Subtype/Type0/BaseFont/" << file.baseName << "/Encoding/Identity-H/DescendantFonts["
              << descendant << " 0 R]/ToUnicode " << file.toUnicode << " 0 R>>";
        object(f.object, type0.data);
    }
}

DirectPdfWriter::DirectPdfWriter(QIODevice& out, const Document& doc, QSizeF pagePoints, const QString& title)
    : state_(std::make_unique<State>(out, doc))
{
    State& s = *state_;
    s.width = pagePoints.width();
    s.height = pagePoints.height();
    s.title = title;
    s.fonts.resize(doc.fonts.size());
    s.whole.follow(doc);
    s.catalog = s.newObject();
    s.pages = s.newObject();
    s.info = s.newObject();
    s.resources = s.newObject();
    // The binary comment tells transfer programs that the file is not text.
    s.put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

DirectPdfWriter::~DirectPdfWriter() = default;

namespace {

// Pages made on several threads, each taking the next page in order, handed back in page
// order: pages of a document still being laid out (copied when finished, with the
// resources the document had then), or of a whole document, read where they are.
class PageQueue {
public:
    PageQueue(double height, int threads) : height_(height), threads_(std::max(1, threads)) {}
    ~PageQueue()
    {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        work_.notify_all();
        for (std::thread& t : helpers_) t.join();
    }
    PageQueue(const PageQueue&) = delete;
    PageQueue& operator=(const PageQueue&) = delete;

    int given() const { return given_; }

    // Gives the next page to make: a copy, or the page where it stays (it must then stay).
    void give(std::optional<Page> copy, const Page* page, std::shared_ptr<const PageResources> resources)
    {
        if (helpers_.empty() && threads_ > 1) start();
        {
            std::lock_guard lock(mutex_);
            Task& t = tasks_.emplace_back();
            t.copy = std::move(copy);
            t.page = t.copy ? &*t.copy : page;
            t.resources = std::move(resources);
            ++given_;
        }
        work_.notify_one();
    }

    // Page `index` (in the order given) made: made on this thread while nobody has taken it
    // (or the next ones while it is made elsewhere); its failure is thrown.
    EncodedPage take(int index)
    {
        std::unique_lock lock(mutex_);
        Task& t = tasks_.at(static_cast<size_t>(index));
        while (!t.ready) {
            if (next_ < given_) {
                Task& other = tasks_[static_cast<size_t>(next_++)];
                lock.unlock();
                make(own_, other);
                lock.lock();
                continue;
            }
            done_.wait(lock);
        }
        if (t.failure) std::rethrow_exception(t.failure);
        EncodedPage made = std::move(*t.made);
        t.made.reset();
        return made;
    }

private:
    struct Task {
        std::optional<Page> copy;
        const Page* page = nullptr;
        std::shared_ptr<const PageResources> resources;
        bool ready = false;
        std::optional<EncodedPage> made;
        std::exception_ptr failure;
    };

    void start()
    {
        for (int helper = 1; helper < threads_; ++helper)
            helpers_.emplace_back([this, encoder = std::make_unique<PageEncoder>(height_)] {
                std::unique_lock lock(mutex_);
                for (;;) {
                    work_.wait(lock, [&] { return stopped_ || next_ < given_; });
                    if (stopped_) return;
                    Task& task = tasks_[static_cast<size_t>(next_++)];
                    lock.unlock();
                    make(*encoder, task);
                    lock.lock();
                }
            });
    }
    void make(PageEncoder& encoder, Task& t)
    {
        std::optional<EncodedPage> made;
        std::exception_ptr failure;
        try {
            made = encoder.encode(*t.page, *t.resources);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            t.made = std::move(made);
            t.failure = failure;
            t.ready = true;
            t.copy.reset(); // the late texts are read from the whole document's page
        }
        done_.notify_all();
    }

    const double height_;
    const int threads_;
    PageEncoder own_{height_}; // the calling thread's
    std::mutex mutex_;
    std::condition_variable work_, done_;
    std::deque<Task> tasks_; // grows at the end: references to its tasks stay valid
    int given_ = 0, next_ = 0;
    bool stopped_ = false;
    std::vector<std::thread> helpers_; // last: stopped and joined first
};

} // namespace

struct DirectPdfPages::State {
    State(double height, int threads) : queue(height, threads) {}
    PageQueue queue;
    std::shared_ptr<const PageResources> resources; // the document's when last taken
};

DirectPdfPages::DirectPdfPages(QSizeF pagePoints, int threads) : state_(std::make_unique<State>(pagePoints.height(), threads)) {}

DirectPdfPages::~DirectPdfPages() = default;

void DirectPdfPages::finished(const Document& doc, int pages)
{
    State& s = *state_;
    // A document only gains fonts and images: taken again when it has more.
    if (!s.resources || s.resources->fonts.size() != doc.fonts.size() || s.resources->images.size() != doc.images.size()) {
        auto resources = std::make_shared<PageResources>();
        resources->follow(doc);
        s.resources = std::move(resources);
    }
    for (int i = s.queue.given(); i < pages; ++i) s.queue.give(doc.pages.at(static_cast<size_t>(i)), nullptr, s.resources);
}

int DirectPdfPages::given() const { return state_->queue.given(); }

void DirectPdfWriter::addPage(const Page& page)
{
    State& s = *state_;
    if (!s.oneByOne) {
        s.oneByOne = std::make_unique<DirectPdfPages>(QSizeF(s.width, s.height), 1);
        s.oneByOne->state_->resources = std::make_shared<const PageResources>(s.whole);
    }
    PageQueue& queue = s.oneByOne->state_->queue;
    queue.give(std::nullopt, &page, s.oneByOne->state_->resources);
    writeMade(*s.oneByOne, queue.given() - 1, page, {});
}

bool DirectPdfWriter::writeMade(DirectPdfPages& made, int index, const Page& page, const std::function<bool()>& beforePage)
{
    State& s = *state_;
    EncodedPage encoded = made.state_->queue.take(index);
    if (!s.lateEncoder) s.lateEncoder = std::make_unique<PageEncoder>(s.height);
    s.lateEncoder->encodeLate(encoded, page, s.whole);
    if (beforePage && !beforePage()) return false;
    s.writePage(std::move(encoded));
    s.flush();
    return true;
}

bool DirectPdfWriter::addPages(int first, int last, int threads, const std::function<bool(int)>& beforePage)
{
    DirectPdfPages made(QSizeF(state_->width, state_->height), std::clamp(threads, 1, std::max(1, last - first + 1)));
    return writeAll(made, first, last, beforePage);
}

bool DirectPdfWriter::addPages(DirectPdfPages& ahead, const std::function<bool(int)>& beforePage)
{
    return writeAll(ahead, 0, state_->doc.pageCount() - 1, beforePage);
}

bool DirectPdfWriter::writeAll(DirectPdfPages& made, int first, int last, const std::function<bool(int)>& beforePage)
{
    State& s = *state_;
    const auto page = [&](int i) -> const Page& { return s.doc.pages.at(static_cast<size_t>(i)); };
    PageQueue& queue = made.state_->queue;
    const auto resources = std::make_shared<const PageResources>(s.whole);
    for (int i = first + queue.given(); i <= last; ++i) queue.give(std::nullopt, &page(i), resources);
    for (int i = first; i <= last; ++i)
        if (!writeMade(made, i - first, page(i), [&] { return !beforePage || beforePage(i); })) return false;
    return true;
}

void DirectPdfWriter::finish()
{
    State& s = *state_;
    if (s.pageObjects.empty()) addPage(Page{}); // a file always has a page, as Qt's writer's
    s.writeFonts();

    Bytes r;
    r << "<</ProcSet[/PDF/Text/ImageB/ImageC]";
    bool anyFont = false;
    for (size_t i = 0; i < s.fonts.size(); ++i)
        if (s.fonts[i].shown) {
            r << (anyFont ? "" : "/Font<<") << "/F" << i << ' ' << s.fonts[i].object << " 0 R";
            anyFont = true;
        }
    if (anyFont) r << ">>";
    bool anyImage = false;
    for (size_t i = 0; i < s.images.size(); ++i)
        if (s.images[i]) {
            r << (anyImage ? "" : "/XObject<<") << "/I" << i << ' ' << s.images[i] << " 0 R";
            anyImage = true;
        }
    if (anyImage) r << ">>";
    r << ">>";
    s.object(s.resources, r.data);

    Bytes kids;
    kids << "<</Type/Pages/Count " << s.pageObjects.size() << "/Kids[";
    for (size_t i = 0; i < s.pageObjects.size(); ++i) kids << (i ? " " : "") << s.pageObjects[i] << " 0 R";
    kids << "]>>";
    s.object(s.pages, kids.data);
    Bytes catalog;
    catalog << "<</Type/Catalog/Pages " << s.pages << " 0 R>>";
    s.object(s.catalog, catalog.data);
    Bytes info;
    info << "<</Creator" << textString(QStringLiteral("Comissão")) << "/Producer" << textString(QStringLiteral("Comissão"));
    if (!s.title.isEmpty()) info << "/Title" << textString(s.title);
    info << ">>";
    s.object(s.info, info.data);

    // The cross-reference table: each entry exactly 20 bytes.
    const qint64 xref = s.written + static_cast<qint64>(s.buffer.size());
    Bytes x;
    x << "xref\n0 " << s.offsets.size() << "\n0000000000 65535 f \n";
    for (size_t i = 1; i < s.offsets.size(); ++i) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(s.offsets[i]));
        x.data.append(entry, 20);
    }
    x << "trailer\n<</Size " << s.offsets.size() << "/Root " << s.catalog << " 0 R/Info " << s.info
      << " 0 R>>\nstartxref\n" << static_cast<long long>(xref) << "\n%%EOF\n";
    s.put(x.data);
    s.flush();
}

} // namespace report
