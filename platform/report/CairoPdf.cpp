#include "platform/report/CairoPdf.h"

#include "platform/report/TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QMutex>
#include <QRawFont>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cmath>
#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace report {

namespace {

// PDF points per layout unit (micrometre).
constexpr double kPointsPerUnit = 72.0 / 25400.0;
// PagePainter draws on Qt's PDF writer at this resolution: pens are never thinner than one
// of its pixels.
constexpr double kPdfDpi = kQtPdfDpi;

// A font file loaded for drawing (cairo, through FreeType) and for shaping (HarfBuzz).
// Loaded once and kept for the life of the process: cairo keeps its own references to
// the faces in its caches, so they are never closed under it.
struct LoadedFont {
    cairo_font_face_t* cairo = nullptr;
    hb_font_t* shaper = nullptr; // sized per use
    unsigned unitsPerEm = 1000;
};

QMutex& fontsMutex()
{
    static QMutex mutex;
    return mutex;
}

FT_Library freeType()
{
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
        return lib;
    }();
    return library;
}

void closeFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

// The loaded font of a file; nullptr when FreeType or HarfBuzz cannot read it.
const LoadedFont* loadFont(const FontFile& file)
{
    QMutexLocker lock(&fontsMutex());
    static std::map<std::pair<QByteArray, int>, LoadedFont> loaded;
    const auto key = std::make_pair(file.path, file.index);
    if (const auto it = loaded.find(key); it != loaded.end()) return it->second.cairo ? &it->second : nullptr;
    LoadedFont& font = loaded[key];
    FT_Face face = nullptr;
    if (!freeType() || FT_New_Face(freeType(), file.path.constData(), file.index, &face) != 0) return nullptr;
    cairo_font_face_t* cairoFace = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    static cairo_user_data_key_t faceKey;
    if (cairo_font_face_set_user_data(cairoFace, &faceKey, face, closeFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairoFace);
        FT_Done_Face(face);
        return nullptr;
    }
    hb_blob_t* blob = hb_blob_create_from_file(file.path.constData());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(file.index));
    hb_blob_destroy(blob);
    font.shaper = hb_font_create(hbFace);
    font.unitsPerEm = hb_face_get_upem(hbFace);
    hb_face_destroy(hbFace);
    hb_font_set_scale(font.shaper, static_cast<int>(font.unitsPerEm), static_cast<int>(font.unitsPerEm));
    hb_font_make_immutable(font.shaper);
    font.cairo = cairoFace;
    return &font;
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

} // namespace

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

bool cairoCanDraw(const Document& doc)
{
    for (const FontSpec& f : doc.fonts)
        if (!fontFileFor(f)) return false;
    return true;
}

namespace {

// A text shaped once: its glyphs, their positions from the text's start in points, the
// clusters that tie them to the UTF-8 text (so that the text can be copied back out).
struct Shaped {
    QByteArray utf8;
    std::vector<cairo_glyph_t> glyphs;
    // Per glyph, in points: its advance as cairo counts it (the font's, unkerned), and that
    // less the width the PDF file gives it (cairo writes widths cut to thousandths of an em).
    std::vector<double> fontAdvance;
    std::vector<double> widthLoss;
    std::vector<cairo_text_cluster_t> clusters;
    double advance = 0;
};

struct PageFont {
    const LoadedFont* loaded = nullptr;
    cairo_scaled_font_t* scaled = nullptr;
    hb_font_t* shaper = nullptr; // positions in 64ths of a pixel of the PDF writer's resolution
    double size = 8;     // points
    double ascent = 0;   // points, as Qt measures it
    bool underline = false;
    double underlinePos = 0, underlineWidth = 0;
    // Texts shaped lately, in two generations: when the newer is full it becomes the older
    // one (the older is dropped), and a text found in the older moves to the newer. The
    // texts a report repeats stay, and the memory stays bounded (each part of a file
    // written in parts holds its own).
    QHash<QString, Shaped> shaped;
    QHash<QString, Shaped> shapedBefore;
};

constexpr int kShapedLimit = 6000;

} // namespace

struct CairoPdfWriter::State {
    QIODevice& out;
    const Document& doc;
    QByteArray buffer;
    bool writeFailed = false;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<PageFont> fonts;
    std::vector<cairo_surface_t*> images;
    std::vector<QImage> imageData;
    std::deque<QByteArray> imageIds;
    std::vector<cairo_glyph_t> glyphs; // reused for every text
    int currentFont = -1;

    // cairo writes the texts of a line in one run of glyphs, each glyph placed by the
    // width of the one before plus an adjustment; it counts the widths in full but writes
    // them cut to thousandths of an em, so a reader places each glyph a little before
    // where cairo meant it, more and more along the run. The run is followed here by
    // cairo's rules, and each glyph is handed over shifted by what the run has lost: the
    // reader then places it where Qt does. A run ends with anything but text or a new
    // colour, size or baseline; cairo also places a glyph afresh when it lies more than
    // ten ems from where the glyphs it holds (up to 200, and until the font changes) end
    // by their widths alone.
    struct Run {
        bool open = false;
        QRgb color = 0;
        int font = -1;
        double size = 0, baseline = 0;
        double held = 0;  // where the held glyphs end by their widths
        double end = 0;   // where the last glyph ends
        double lost = 0;  // what the reader lost along the run
        int count = 0;    // glyphs held
    } run;

    State(QIODevice& device, const Document& document) : out(device), doc(document) {}

    ~State()
    {
        if (cr) cairo_destroy(cr);
        if (surface) {
            cairo_surface_finish(surface);
            cairo_surface_destroy(surface);
        }
        for (cairo_surface_t* s : images)
            if (s) cairo_surface_destroy(s);
        for (PageFont& f : fonts) {
            if (f.scaled) cairo_scaled_font_destroy(f.scaled);
            if (f.shaper) hb_font_destroy(f.shaper);
        }
    }

    bool flush()
    {
        if (!buffer.isEmpty() && !writeFailed && out.write(buffer) != buffer.size()) writeFailed = true;
        buffer.clear();
        return !writeFailed;
    }

    static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length)
    {
        auto* s = static_cast<State*>(closure);
        if (s->writeFailed) return CAIRO_STATUS_WRITE_ERROR;
        s->buffer.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
        if (s->buffer.size() >= (1 << 16) && !s->flush()) return CAIRO_STATUS_WRITE_ERROR;
        return CAIRO_STATUS_SUCCESS;
    }

    PageFont& font(quint16 index);
    const Shaped& shape(PageFont& f, const QString& text);
    cairo_surface_t* image(quint16 index);
    void setColor(QRgb c)
    {
        cairo_set_source_rgba(cr, qRed(c) / 255.0, qGreen(c) / 255.0, qBlue(c) / 255.0, qAlpha(c) / 255.0);
    }
    void drawText(const Primitive& p);
};

PageFont& CairoPdfWriter::State::font(quint16 index)
{
    PageFont& f = fonts[index];
    if (f.scaled) return f;
    const FontSpec& wanted = doc.fonts[index];
    const std::optional<FontFile> file = fontFileFor(wanted);
    f.loaded = file ? loadFont(*file) : nullptr;
    if (!f.loaded) throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(wanted.family));
    // Drawn and measured as PagePainter draws on a PDF writer: Qt loads the font at a whole
    // number of pixels of the writer's resolution, and places glyphs in 64ths of a pixel.
    const int pixels = qRound(wanted.size * kPdfDpi / 72.0);
    f.size = pixels * 72.0 / kPdfDpi;
    f.shaper = hb_font_create_sub_font(f.loaded->shaper);
    hb_font_set_scale(f.shaper, pixels * 64, pixels * 64);
    QImage device(1, 1, QImage::Format_ARGB32);
    const int dotsPerMeter = static_cast<int>(kPdfDpi / 0.0254 + 0.5);
    device.setDotsPerMeterX(dotsPerMeter);
    device.setDotsPerMeterY(dotsPerMeter);
    const QFontMetricsF metrics(toQFont(wanted), &device);
    const double pointsPerPixel = 72.0 / kPdfDpi;
    f.ascent = metrics.ascent() * pointsPerPixel;
    f.underline = wanted.underline;
    f.underlinePos = metrics.underlinePos() * pointsPerPixel;
    f.underlineWidth = metrics.lineWidth() * pointsPerPixel;
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, f.size, f.size);
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    f.scaled = cairo_scaled_font_create(f.loaded->cairo, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(f.scaled) != CAIRO_STATUS_SUCCESS)
        throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(wanted.family));
    return f;
}

const Shaped& CairoPdfWriter::State::shape(PageFont& f, const QString& text)
{
    if (const auto it = f.shaped.constFind(text); it != f.shaped.constEnd()) return it.value();
    if (f.shaped.size() >= kShapedLimit) f.shapedBefore = std::exchange(f.shaped, {});
    if (const auto it = f.shapedBefore.find(text); it != f.shapedBefore.end()) {
        Shaped kept = std::move(it.value());
        f.shapedBefore.erase(it);
        return f.shaped.insert(text, std::move(kept)).value();
    }
    Shaped s;
    s.utf8 = text.toUtf8();
    hb_buffer_t* hb = hb_buffer_create();
    hb_buffer_add_utf8(hb, s.utf8.constData(), static_cast<int>(s.utf8.size()), 0, static_cast<int>(s.utf8.size()));
    hb_buffer_guess_segment_properties(hb);
    hb_shape(f.shaper, hb, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(hb, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(hb, &count);
    constexpr double scale = 72.0 / (kPdfDpi * 64.0);
    double x = 0;
    s.glyphs.reserve(count);
    s.widthLoss.reserve(count);
    s.fontAdvance.reserve(count);
    const double upem = f.loaded->unitsPerEm;
    for (unsigned i = 0; i < count; ++i) {
        s.glyphs.push_back({info[i].codepoint, x + pos[i].x_offset * scale, -pos[i].y_offset * scale});
        x += pos[i].x_advance * scale;
        const double design = hb_font_get_glyph_h_advance(f.loaded->shaper, info[i].codepoint) / upem;
        s.fontAdvance.push_back(design * f.size);
        s.widthLoss.push_back((design - std::floor(design * 1000.0) / 1000.0) * f.size);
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
    hb_buffer_destroy(hb);
    return f.shaped.insert(text, std::move(s)).value();
}

cairo_surface_t* CairoPdfWriter::State::image(quint16 index)
{
    if (images.empty()) {
        images.resize(doc.images.size(), nullptr);
        imageData.resize(doc.images.size());
    }
    const QImage& source = doc.images.at(index);
    if (images[index]) return images[index];
    const bool alpha = source.hasAlphaChannel();
    QImage& data = imageData[index];
    data = source.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    images[index] = cairo_image_surface_create_for_data(data.bits(), alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24,
                                                        data.width(), data.height(),
                                                        static_cast<int>(data.bytesPerLine()));
    // Named, so that the file holds the image once however many pages show it (and
    // whatever copies cairo makes of it per page).
    imageIds.push_back(QByteArray("comissao-imagem-") + QByteArray::number(index));
    const QByteArray& id = imageIds.back();
    cairo_surface_set_mime_data(images[index], CAIRO_MIME_TYPE_UNIQUE_ID,
                                reinterpret_cast<const unsigned char*>(id.constData()),
                                static_cast<unsigned long>(id.size()), nullptr, nullptr);
    return images[index];
}

void CairoPdfWriter::State::drawText(const Primitive& p)
{
    PageFont& f = font(p.style);
    if (currentFont != p.style) {
        cairo_set_scaled_font(cr, f.scaled);
        currentFont = p.style;
    }
    const Shaped& s = shape(f, p.text);
    const double x = p.x * kPointsPerUnit;
    double tx = x;
    if (p.align == Align::Right) tx = x + p.w * kPointsPerUnit - s.advance;
    else if (p.align == Align::Center) tx = x + (p.w * kPointsPerUnit - s.advance) / 2.0;
    const double baseline = p.y * kPointsPerUnit + f.ascent;
    const bool continues = run.open && run.color == p.color && run.size == f.size && run.baseline == baseline;
    bool fresh = !continues;
    if (fresh) run = Run{true, p.color, p.style, f.size, baseline};
    if (run.font != p.style) { // cairo writes the glyphs it holds
        run.font = p.style;
        run.held = run.end;
        run.count = 0;
    }
    glyphs.assign(s.glyphs.begin(), s.glyphs.end());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        double gx = tx + glyphs[i].x + run.lost;
        if (fresh || std::fabs(gx - run.held) > 10.0 * f.size) {
            fresh = false;
            run.lost = 0;
            gx = tx + glyphs[i].x;
            run.held = gx;
            run.count = 0;
        }
        glyphs[i].x = gx;
        glyphs[i].y += baseline;
        run.held += s.fontAdvance[i];
        run.end = gx + s.fontAdvance[i];
        run.lost += s.widthLoss[i];
        if (++run.count == 200) {
            run.held = run.end;
            run.count = 0;
        }
    }
    setColor(p.color);
    if (s.clusters.empty()) {
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    } else {
        cairo_show_text_glyphs(cr, s.utf8.constData(), static_cast<int>(s.utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), s.clusters.data(), static_cast<int>(s.clusters.size()),
                               cairo_text_cluster_flags_t(0));
    }
    if (f.underline) {
        run.open = false;
        const double y = baseline + f.underlinePos + f.underlineWidth / 2.0;
        cairo_set_line_width(cr, f.underlineWidth);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, tx, y);
        cairo_line_to(cr, tx + s.advance, y);
        cairo_stroke(cr);
    }
}

CairoPdfWriter::CairoPdfWriter(QIODevice& out, const Document& doc, QSizeF pagePoints, const QString& title)
    : state_(std::make_unique<State>(out, doc))
{
    State& s = *state_;
    s.fonts.resize(doc.fonts.size());
    s.surface = cairo_pdf_surface_create_for_stream(&State::write, &s, pagePoints.width(), pagePoints.height());
    cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_CREATOR, "Comissão");
    if (!title.isEmpty()) cairo_pdf_surface_set_metadata(s.surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    s.cr = cairo_create(s.surface);
    if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS)
        throw ReportError(QStringLiteral("Não foi possível iniciar o arquivo PDF do relatório."));
}

CairoPdfWriter::~CairoPdfWriter() = default;

void CairoPdfWriter::addPage(const Page& page)
{
    State& s = *state_;
    cairo_t* cr = s.cr;
    s.currentFont = -1;
    s.run.open = false;
    // The paper painted white first: cairo then sees the whole page as one drawn region,
    // and its analysis of each later glyph run no longer unions regions (a sixth of the
    // PDF step on a report's page); the page looks as before.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (const Primitive& p : page.primitives) {
        const double x = p.x * kPointsPerUnit;
        const double y = p.y * kPointsPerUnit;
        if (p.kind != Primitive::Kind::Text) s.run.open = false;
        switch (p.kind) {
        case Primitive::Kind::Text:
            if (!p.text.isEmpty()) s.drawText(p);
            break;
        case Primitive::Kind::Line:
            s.setColor(p.color);
            cairo_set_line_width(cr, std::max(p.style * kPointsPerUnit, 72.0 / kPdfDpi));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + p.w * kPointsPerUnit, y + p.h * kPointsPerUnit);
            cairo_stroke(cr);
            break;
        case Primitive::Kind::Rect:
            s.setColor(p.color);
            cairo_rectangle(cr, x, y, p.w * kPointsPerUnit, p.h * kPointsPerUnit);
            cairo_fill(cr);
            break;
        case Primitive::Kind::Image: {
            cairo_surface_t* img = s.image(p.style);
            const int iw = cairo_image_surface_get_width(img);
            const int ih = cairo_image_surface_get_height(img);
            if (iw <= 0 || ih <= 0 || p.w <= 0 || p.h <= 0) break;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, p.w * kPointsPerUnit / iw, p.h * kPointsPerUnit / ih);
            cairo_set_source_surface(cr, img, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, iw, ih);
            cairo_fill(cr);
            cairo_restore(cr);
            break;
        }
        }
    }
    cairo_show_page(cr);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS && !s.writeFailed)
        throw ReportError(QStringLiteral("Não foi possível gravar a página do arquivo PDF do relatório."));
}

void CairoPdfWriter::finish()
{
    State& s = *state_;
    cairo_destroy(s.cr);
    s.cr = nullptr;
    cairo_surface_finish(s.surface);
    const cairo_status_t status = cairo_surface_status(s.surface);
    cairo_surface_destroy(s.surface);
    s.surface = nullptr;
    s.flush();
    // A failed write is told by the file's writer, which knows why (a full disk...).
    if (status != CAIRO_STATUS_SUCCESS && !s.writeFailed)
        throw ReportError(QStringLiteral("Não foi possível concluir o arquivo PDF do relatório."));
}

} // namespace report
