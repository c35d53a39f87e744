#include "platform/report/CairoPdf.h"

#include <QIODevice>
#include <QImage>
#include <QMutex>

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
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

// PagePainter draws on Qt's PDF writer at this resolution: pens are never thinner than one
// of its pixels.
constexpr double kPdfDpi = kQtPdfDpi;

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

// cairo's face of a font file (through FreeType); nullptr when FreeType cannot read it.
// Made once and kept for the life of the process: cairo keeps its own references to the
// faces in its caches, so they are never closed under it.
cairo_font_face_t* cairoFace(const FontFile& file)
{
    static QMutex mutex;
    QMutexLocker lock(&mutex);
    static std::map<std::pair<QByteArray, int>, cairo_font_face_t*> faces;
    const auto key = std::make_pair(file.path, file.index);
    if (const auto it = faces.find(key); it != faces.end()) return it->second;
    cairo_font_face_t*& made = faces[key];
    FT_Face face = nullptr;
    if (!freeType() || FT_New_Face(freeType(), file.path.constData(), file.index, &face) != 0) return nullptr;
    cairo_font_face_t* cairo = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING);
    static cairo_user_data_key_t faceKey;
    if (cairo_font_face_set_user_data(cairo, &faceKey, face, closeFace) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(cairo);
        FT_Done_Face(face);
        return nullptr;
    }
    made = cairo;
    return made;
}

// A report font as cairo draws it: the font shaped as Qt shapes it, and cairo's font at
// its size.
struct PageFont {
    std::unique_ptr<SizedFont> sized;
    cairo_scaled_font_t* scaled = nullptr;
};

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
    std::vector<cairo_text_cluster_t> clusters;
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
        for (PageFont& f : fonts)
            if (f.scaled) cairo_scaled_font_destroy(f.scaled);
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
    f.sized = std::make_unique<SizedFont>(wanted);
    cairo_font_face_t* face = cairoFace(f.sized->loaded().file);
    if (!face) throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(wanted.family));
    cairo_matrix_t fontMatrix, ctm;
    cairo_matrix_init_scale(&fontMatrix, f.sized->size(), f.sized->size());
    cairo_matrix_init_identity(&ctm);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    f.scaled = cairo_scaled_font_create(face, &fontMatrix, &ctm, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(f.scaled) != CAIRO_STATUS_SUCCESS)
        throw ReportError(QStringLiteral("A fonte %1 não pode ser usada no arquivo PDF.").arg(wanted.family));
    return f;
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
    PageFont& pf = font(p.style);
    SizedFont& f = *pf.sized;
    if (currentFont != p.style) {
        cairo_set_scaled_font(cr, pf.scaled);
        currentFont = p.style;
    }
    const ShapedText s = f.shape(p.text);
    const auto [tx, baseline, advance] = placeText(p, f, s);
    const bool continues = run.open && run.color == p.color && run.size == f.size() && run.baseline == baseline;
    bool fresh = !continues;
    if (fresh) run = Run{true, p.color, p.style, f.size(), baseline};
    if (run.font != p.style) { // cairo writes the glyphs it holds
        run.font = p.style;
        run.held = run.end;
        run.count = 0;
    }
    const double upem = f.loaded().unitsPerEm;
    glyphs.resize(s.glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const ShapedText::Glyph& g = s.glyphs[i];
        // Its advance as cairo counts it (the font's, unkerned), and that less the width
        // the PDF file gives it (cairo writes widths cut to thousandths of an em).
        const double design = hb_font_get_glyph_h_advance(f.loaded().shaper, g.id) / upem;
        const double fontAdvance = design * f.size();
        const double widthLoss = (design - std::floor(design * 1000.0) / 1000.0) * f.size();
        double gx = tx + g.x * kPointsPerShapeUnit + run.lost;
        if (fresh || std::fabs(gx - run.held) > 10.0 * f.size()) {
            fresh = false;
            run.lost = 0;
            gx = tx + g.x * kPointsPerShapeUnit;
            run.held = gx;
            run.count = 0;
        }
        glyphs[i] = {g.id, gx, baseline - g.y * kPointsPerShapeUnit};
        run.held += fontAdvance;
        run.end = gx + fontAdvance;
        run.lost += widthLoss;
        if (++run.count == 200) {
            run.held = run.end;
            run.count = 0;
        }
    }
    setColor(p.color);
    if (s.clusters.empty()) {
        cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
    } else {
        clusters.resize(s.clusters.size());
        for (size_t i = 0; i < clusters.size(); ++i) clusters[i] = {s.clusters[i].bytes, s.clusters[i].glyphs};
        cairo_show_text_glyphs(cr, s.utf8.constData(), static_cast<int>(s.utf8.size()), glyphs.data(),
                               static_cast<int>(glyphs.size()), clusters.data(), static_cast<int>(clusters.size()),
                               cairo_text_cluster_flags_t(0));
    }
    if (f.underline()) {
        run.open = false;
        const double y = baseline + f.underlinePos() + f.underlineWidth() / 2.0;
        cairo_set_line_width(cr, f.underlineWidth());
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, tx, y);
        cairo_line_to(cr, tx + advance, y);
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
