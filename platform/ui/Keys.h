#pragma once

#include <QChar>

class QKeyEvent;

namespace ui {

// The character a key press types, as the keyboard handlers of the library see it:
// Ctrl with a letter gives the control character (Ctrl+A is 1 ... Ctrl+Z is 26),
// Backspace 8, Tab 9, Enter 13, Esc 27; a printable key its character. Keys that type
// nothing (arrows, Delete, function keys) give a null character.
QChar keyChar(const QKeyEvent& event);

} // namespace ui
