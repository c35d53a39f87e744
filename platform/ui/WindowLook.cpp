#include "platform/ui/WindowLook.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

#include <cmath>

namespace ui {

namespace {

// A printer seen from the front: the paper going in at the top, the body, the printed
// sheet coming out at the bottom. Drawn at any size on a transparent ground.
QPixmap drawPrinter(int side)
{
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(side / 16.0, side / 16.0);
    const QColor outline(60, 60, 60);
    p.setPen(QPen(outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));                    // paper in
    p.setBrush(QColor(150, 150, 150));
    p.drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.2, 1.2); // body
    p.setBrush(QColor(90, 200, 90));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(12.3, 7.6), 0.8, 0.8);          // light
    p.setPen(QPen(outline, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 9.5, 7, 5));                   // sheet out
    p.setPen(QPen(QColor(120, 120, 120), 0.6));
    p.drawLine(QPointF(5.8, 11.3), QPointF(10.2, 11.3));
    p.drawLine(QPointF(5.8, 12.8), QPointF(9.0, 12.8));
    return pm;
}

double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const QColor rgb = c.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

QIcon printIcon()
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!themed.isNull()) return themed;
    QIcon own;
    for (const int side : {16, 24, 32, 48}) own.addPixmap(drawPrinter(side));
    return own;
}

int captionUnderIconHeight(const QFont& font, QSize iconSize, int minimum)
{
    // What the style asks for a button of that shape with a caption of one line.
    QToolButton probe;
    probe.setFont(font);
    probe.setIconSize(iconSize);
    probe.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    probe.setAutoRaise(true);
    probe.setText(QStringLiteral("Xg"));
    QPixmap glyph(iconSize); // a button without a glyph would measure its caption alone
    glyph.fill(Qt::black);
    probe.setIcon(QIcon(glyph));
    return std::max(minimum, probe.sizeHint().height());
}

void fixWindowSize(QWidget* window)
{
    window->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    window->setFixedSize(window->size().expandedTo(window->minimumSizeHint()));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace ui
