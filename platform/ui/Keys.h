#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class QComboBox;
class QKeyEvent;

namespace ui {

// The character a key press types, as the keyboard handlers of the library see it:
// Ctrl with a letter gives the control character (Ctrl+A is 1 ... Ctrl+Z is 26),
// Backspace 8, Tab 9, Enter 13, Esc 27; a printable key its character. Keys that type
// nothing (arrows, Delete, function keys) give a null character.
QChar keyChar(const QKeyEvent& event);

// While the combo box's list is open, Enter (choose the item) and Esc (close the list)
// belong to the list: the window's shortcuts on those keys (Esc closing the window) do
// not see them.
void keepListKeys(QComboBox* box);

// The letter of a caption's mnemonic ("&Salvar": 's'), lower case; null when it has none.
QChar mnemonicOf(const QString& caption);
// The caption with its mnemonic moved to its first letter after the marked one that no
// caption of `others` uses as mnemonic ("&Sair" beside "&Salvar": "S&air"); the caption
// unchanged when its mnemonic clashes with none of them, or when no letter is free.
QString withFreeMnemonic(const QString& caption, const QStringList& others);

} // namespace ui
