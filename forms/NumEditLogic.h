#pragma once

#include <QChar>
#include <QString>

// The logic of the numeric edit field as plain operations over its text, caret,
// selection and settings; the widget (TNumEdit) only feeds them its state.
namespace numedit {

using Number = long double;

// Text to value: the digits and the first decimal separator are read, everything else
// is dropped; a "-" in the first position makes the value negative. A text equal to
// the field's own name reads as 0.
Number textToValue(const QString& text, QChar decimalSeparator, const QString& componentName = {});

// Value to text in fixed notation: optional "-", the integer digits, and with
// decimals > 0 the separator and exactly that many fraction digits. The value is taken
// to 18 significant digits, then rounded half away from zero. An integer part longer
// than 18 digits is written in scientific notation.
QString valueToText(Number value, int decimals, QChar decimalSeparator);

// The text shown while the field has no focus: valueToText, with the integer digits
// grouped by three when showSeparator is set.
QString displayText(Number value, int decimals, bool showSeparator, QChar decimalSeparator,
                    QChar thousandSeparator);

// The range check: passes when both bounds are 0, else when min <= value <= max.
bool inRange(Number value, Number minValue, Number maxValue);

// The state of the edit that a key works on: text, caret (0-based) and the length of
// the selection that starts at the caret.
struct EditState {
    QString text;
    int caret = 0;
    int selLength = 0;
    bool operator==(const EditState&) const = default;
};

enum class KeyOutcome {
    Pass,   // the (possibly replaced) key goes on to the edit, which inserts it
    Cancel, // the key is dropped silently
    Reject  // the key is dropped with a beep
};

struct KeyResult {
    EditState state; // the edit's state after the steps (text and caret may be rewritten)
    QChar key;       // the key handed on when it passes
    KeyOutcome outcome = KeyOutcome::Pass;
};

// Character codes of the clipboard keys and of backspace as they reach the field.
inline constexpr char16_t kCopy = 3, kBackspace = 8, kPaste = 22, kCut = 24;

// A typed character through the four steps: filter, sign toggle, decimal separator
// placement, fraction limit.
KeyResult processKey(const EditState& state, QChar key, int decimals, QChar decimalSeparator);

} // namespace numedit
