#pragma once

#include "platform/report/Document.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QTransform>

#include <optional>
#include <vector>

class QPainter;

namespace report {

// Draws the primitives of a laid-out page with a painter, at a scale in device pixels
// per millimetre, the paper's top left corner at `origin`. Fonts keep their size in
// points on paper whatever the device's resolution, and on a screen every text starts
// and ends where the layout measured it. The page is only read.
class PagePainter {
public:
    PagePainter(const Document& doc, QPainter& painter, double pxPerMm, QPointF origin = {});

    void paint(int page);

private:
    struct DeviceFont {
        QFont font;
        QFontMetricsF metrics;
    };
    const DeviceFont& font(quint16 index);
    void drawText(const DeviceFont& df, const Primitive& p, double x, double y);
    double px(Unit u) const { return static_cast<double>(u) * scale_; }

    const Document& doc_;
    QPainter& painter_;
    double scale_; // pixels per unit
    QPointF origin_;
    double fontScale_;
    double textScale_ = 1.0; // from the size fonts are drawn at to the page's size
    QTransform base_;
    std::vector<std::optional<DeviceFont>> fonts_;
};

} // namespace report
