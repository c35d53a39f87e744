#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>

class QFont;
class QWidget;

namespace ui {

// The printer glyph: the desktop theme's "document-print", or the library's own drawing
// when the theme has none.
QIcon printIcon();

// Height of a toolbar button with its caption under a glyph of `iconSize`, in `font`:
// never less than `minimum`, and tall enough that the caption is whole.
int captionUnderIconHeight(const QFont& font, QSize iconSize, int minimum);

// Gives a window of fixed size the size it has, grown to what its layout needs, on every
// platform: no resizing border, no maximise button.
void fixWindowSize(QWidget* window);

// The contrast ratio of two colours (1 to 21), as accessibility guidelines measure it.
double contrastRatio(const QColor& a, const QColor& b);

} // namespace ui
