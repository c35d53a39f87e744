#include "platform/report/PagePainter.h"

#include "platform/report/TextMetrics.h"

#include <QPaintDevice>
#include <QPainter>

namespace report {

PagePainter::PagePainter(const Document& doc, QPainter& painter, double pxPerMm, QPointF origin)
    : doc_(doc), painter_(painter), scale_(pxPerMm / kUnitsPerMm), origin_(origin)
{
    // A point size on this device covers logicalDpiY / 72 pixels; the page wants
    // pxPerMm * 25.4 / 72 of them.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    fontScale_ = pxPerMm * 25.4 / dpi;
    fonts_.resize(doc.fonts.size());
}

const PagePainter::DeviceFont& PagePainter::font(quint16 index)
{
    auto& slot = fonts_[index];
    if (!slot) {
        const FontSpec& spec = doc_.fonts[index];
        QFont f = toQFont(spec);
        f.setPointSizeF(spec.size * fontScale_);
        slot.emplace(DeviceFont{f, QFontMetricsF(f, painter_.device())});
    }
    return *slot;
}

void PagePainter::paint(int pageIndex)
{
    const Page& page = doc_.pages.at(static_cast<size_t>(pageIndex));
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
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
            double tx = x;
            if (p.align != Align::Left) {
                const double advance = df.metrics.horizontalAdvance(p.text);
                tx = p.align == Align::Right ? x + px(p.w) - advance : x + (px(p.w) - advance) / 2.0;
            }
            painter_.drawText(QPointF(tx, y + df.metrics.ascent()), p.text);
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
