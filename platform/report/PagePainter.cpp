#include "platform/report/PagePainter.h"

#include "platform/report/TextMetrics.h"

#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QTransform>
#include <QPainter>

namespace report {

PagePainter::PagePainter(const Document& doc, QPainter& painter, double pxPerMm, QPointF origin)
    : doc_(doc), painter_(painter), scale_(pxPerMm / kUnitsPerMm), origin_(origin)
{
    // A point size on this device covers logicalDpiY / 72 pixels; the page wants
    // pxPerMm * 25.4 / 72 of them.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    fontScale_ = pxPerMm * 25.4 / dpi;
    // On paper (printer, PDF) the fonts are drawn at their size. On a screen a small
    // text would get glyph advances rounded to whole pixels, and words would run into
    // each other or spread apart: there each text is drawn at the resolution the layout
    // measured it at and scaled down, so it lands where the paper has it.
    if (!dynamic_cast<QPagedPaintDevice*>(painter.device())) {
        fontScale_ = static_cast<double>(kLayoutDpi) / dpi;
        textScale_ = pxPerMm * 25.4 / kLayoutDpi;
    }
    fonts_.resize(doc.fonts.size());
}

const PagePainter::DeviceFont& PagePainter::font(quint16 index)
{
    auto& slot = fonts_[index];
    if (!slot) {
        const FontSpec& fontSpec = doc_.fonts[index];
        QFont f = toQFont(fontSpec);
        f.setPointSizeF(fontSpec.size * fontScale_);
        slot.emplace(DeviceFont{f, QFontMetricsF(f, painter_.device())});
    }
    return *slot;
}

void PagePainter::drawText(const DeviceFont& df, const Primitive& p, double x, double y)
{
    const double advance = p.align == Align::Left ? 0.0 : df.metrics.horizontalAdvance(p.text) * textScale_;
    double tx = x;
    if (p.align == Align::Right) tx = x + px(p.w) - advance;
    else if (p.align == Align::Center) tx = x + (px(p.w) - advance) / 2.0;
    const double baseline = y + df.metrics.ascent() * textScale_;
    if (textScale_ == 1.0) {
        painter_.drawText(QPointF(tx, baseline), p.text);
        return;
    }
    painter_.setWorldTransform(QTransform(textScale_, 0, 0, textScale_, tx, baseline) * base_);
    painter_.drawText(QPointF(0, 0), p.text);
    painter_.setWorldTransform(base_);
}

void PagePainter::paint(int pageIndex)
{
    const Page& page = doc_.pages.at(static_cast<size_t>(pageIndex));
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    base_ = painter_.worldTransform();
    int currentFont = -1;
    QRgb currentPen = 0;
    bool penSet = false;
    for (const Primitive& p : page.primitives) {
        const double x = origin_.x() + px(p.x);
        const double y = origin_.y() + px(p.y);
        switch (p.kind) {
        case Primitive::Kind::Text: {
            if (p.text.isEmpty()) break;
            const DeviceFont& df = font(p.style);
            if (currentFont != p.style) {
                painter_.setFont(df.font);
                currentFont = p.style;
            }
            if (!penSet || currentPen != p.color) {
                painter_.setPen(QColor::fromRgba(p.color));
                currentPen = p.color;
                penSet = true;
            }
            drawText(df, p, x, y);
            break;
        }
        case Primitive::Kind::Line: {
            QPen pen(QColor::fromRgba(p.color));
            pen.setWidthF(std::max(px(p.style), 1.0));
            pen.setCapStyle(Qt::FlatCap);
            painter_.setPen(pen);
            penSet = false;
            painter_.drawLine(QPointF(x, y), QPointF(x + px(p.w), y + px(p.h)));
            break;
        }
        case Primitive::Kind::Rect:
            painter_.fillRect(QRectF(x, y, px(p.w), px(p.h)), QColor::fromRgba(p.color));
            break;
        case Primitive::Kind::Image:
            painter_.drawImage(QRectF(x, y, px(p.w), px(p.h)), doc_.images.at(p.style));
            break;
        }
    }
    painter_.restore();
}

} // namespace report
