#pragma once

#include <QString>

namespace ui {

// The language dispatcher: 1 Portuguese (the texts of the source), 2 Spanish,
// 3 English. Setting a language swaps the translations of the whole library, and every
// open window retranslates itself when it receives the language change.
int language();
// Any other number means Portuguese.
void setLanguage(int number);
QString languageName(int number);

} // namespace ui
