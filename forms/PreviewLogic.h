#pragma once

#include "forms/NumEditLogic.h"

#include <QChar>
#include <QString>
#include <Qt>

#include <optional>

// The decisions of the report preview window as plain functions: what a key of the
// page-number field does, which zoom a zoom-list item stands for, and the page number
// a field value names.
namespace preview {

enum class KeyAction {
    None,
    GotoTypedPage, // Enter: go to the page typed in the field
    PageUp,        // up ten lines, or at the top, the bottom of the prior page
    PageDown,      // down ten lines, or at the bottom, the top of the next page
    FirstPage,
    LastPage,
    ScrollTop,     // the top of the current page
    ScrollBottom,  // the bottom of the current page
    LineLeft,
    LineUp,
    LineRight,
    LineDown
};

// The action of a key pressed in the page-number field. Ctrl+Home and Ctrl+End go to
// the first and last page only with Ctrl alone held (a keypad key counts as any other);
// with any other modifiers they only scroll.
KeyAction keyAction(int key, Qt::KeyboardModifiers modifiers);

struct Zoom {
    enum class Kind { PageWidth, WholePage, Percentage } kind = Kind::PageWidth;
    int percent = 100;
    bool operator==(const Zoom&) const = default;
};

// The zoom-list items in list order.
QStringList zoomItems();
// The zoom an item's text stands for; nothing for any other text.
std::optional<Zoom> zoomForItem(const QString& text);

// The page number that a field value names, read as a 32-bit integer from the value's
// shortest decimal text. A value with a fraction or outside the integer range is a
// conversion error (std::invalid_argument with the text in the message).
int pageNumberOf(numedit::Number value, QChar decimalSeparator);

} // namespace preview
