/*
 * Checks the number field's text functions and key steps without a widget, so a failure here
 * points at the logic and not at focus or painting. Tables pair an input with its exact expected
 * result. Parsing, formatting and range checks are single calls, while a key takes two stages:
 * processKey decides on a text, caret and selection, and typeInto then plays the edit's part for a
 * key that passes.
 */
#include "forms/NumEditLogic.h"

#include <gtest/gtest.h>

namespace {

using numedit::EditState;
using numedit::KeyOutcome;
using numedit::Number;

const QChar kComma(u',');
const QChar kDot(u'.');

// Characters that are neither digits nor the separator are skipped, and a minus counts only as the
// very first character: "- 12" is -12, but " -12" is 12 because a space comes first. A second
// separator is skipped too, so "1,2,3" keeps 2 and 3 as fraction digits and gives 1.23.
TEST(NumEditText, TextToValue)
{
    struct Case {
        const char16_t* text;
        Number value;
    } const cases[] = {
        {u"", 0},          {u"-", 0},         {u"abc", 0},      {u",", 0},
        {u"1.234,56", 1234.56L}, {u"1,2,3", 1.23L}, {u"12-3", 123}, {u"-12", -12},
        {u"- 12", -12},    {u"1-", 1},        {u" -12", 12},    {u"0,5", 0.5L},
        {u"-,5", -0.5L},   {u"007", 7},       {u"12,", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numedit::textToValue(QString::fromUtf16(c.text), kComma), c.value)
            << QString::fromUtf16(c.text).toStdString();
    // A text equal to the field's own name reads as 0, even when it holds digits.
    EXPECT_EQ(numedit::textToValue(QStringLiteral("edt2"), kComma, QStringLiteral("edt2")), 0);
    EXPECT_EQ(numedit::textToValue(QStringLiteral("edt2"), kComma, QStringLiteral("edt3")), 2);
    // The separator is the one of the settings in force.
    EXPECT_EQ(numedit::textToValue(QStringLiteral("1,234.5"), kDot), 1234.5L);
}

// Rounding happens twice, first to 18 significant digits and then to the wanted decimals. The
// first step brings 0.005L, which binary cannot hold exactly, back to a true half, so the second
// gives 0,01. It also turns the double 0.1, about 0.10000000000000000555, into
// 0.100000000000000006, and two zeros fill up the 20 decimals.
TEST(NumEditText, ValueToTextRoundsHalfAwayFromZeroAfter18Digits)
{
    struct Case {
        Number value;
        // Missing places are padded with zeros, as in -7,000, but scientific notation ignores the
        // count: 1e20 with 2 decimals is 1E20.
        int decimals;
        const char* text;
    } const cases[] = {
        {2.5L, 0, "3"},
        {-2.5L, 0, "-3"},
        {12.5L, 0, "13"},
        {0.125L, 2, "0,13"},   // an exact binary half goes away from zero
        {-0.125L, 2, "-0,13"},
        {0.005L, 2, "0,01"},
        {-0.001L, 2, "0,00"},  // no "-0,00"
        {0, 2, "0,00"},
        {0, 0, "0"},
        {1234567.5L, 2, "1234567,50"},
        {999.995L, 2, "1000,00"}, // the carry runs into a new integer digit
        {-7, 3, "-7,000"},
        // A double's 0.1 carries binary noise beyond 18 significant digits; the first
        // rounding keeps 18 of them.
        {static_cast<Number>(0.1), 20, "0,10000000000000000600"},
        {123456789012345678.0L, 0, "123456789012345678"},
        // More than 18 integer digits: scientific notation.
        {1234567890123456789.0L, 0, "1,23456789012345679E18"},
        {1e20L, 2, "1E20"},
        {-1e20L, 0, "-1E20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numedit::valueToText(c.value, c.decimals, kComma).toStdString(), c.text)
            << static_cast<double>(c.value) << " with " << c.decimals;
}

// Groups of three are counted from the right of the integer part, and the sign is no digit:
// -123456 becomes -123.456, with no separator straight after the minus.
TEST(NumEditText, DisplayTextWithAndWithoutThousands)
{
    struct Case {
        Number value;
        int decimals;
        bool separators;
        const char* text;
    } const cases[] = {
        {1234567.5L, 2, true, "1.234.567,50"}, {1234567.5L, 2, false, "1234567,50"},
        {-1234, 2, true, "-1.234,00"},         {999, 0, true, "999"},
        {1000, 0, true, "1.000"},              {12345, 0, true, "12.345"},
        {0, 2, true, "0,00"},                  {-123456, 0, true, "-123.456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numedit::displayText(c.value, c.decimals, c.separators, kComma, kDot).toStdString(), c.text);
}

// Both bounds are inclusive, as 0 and 100 pass in 0..100. A single 0 is a real bound, but the pair
// 0..0 switches the check off, so these arguments cannot express a field that accepts zero alone.
TEST(NumEditText, RangeCheck)
{
    struct Case {
        Number value, min, max;
        bool passes;
    } const cases[] = {
        {150, 0, 0, true},  // both bounds 0: no check
        {150, 0, 100, false}, {100, 0, 100, true}, {0, 0, 100, true}, {-1, 0, 100, false},
        {5, 1, 0, false},   // one bound set: both apply, so nothing passes
        {-5, -10, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numedit::inRange(c.value, c.min, c.max), c.passes)
            << static_cast<double>(c.value) << " in " << static_cast<double>(c.min) << ".."
            << static_cast<double>(c.max);
}

// What the edit does with a key that passed the steps: replace the selection by it,
// or delete with backspace; the clipboard keys are left out (no clipboard here).
EditState typeInto(EditState s, QChar key)
{
    const char16_t code = key.unicode();
    // Returning the state untouched makes the expected text show what processKey did by itself
    // before a clipboard key.
    if (code == numedit::kCopy || code == numedit::kPaste || code == numedit::kCut) return s;
    if (code == numedit::kBackspace) {
        // The caret is the start of the selection, so removing the selected characters leaves it
        // in place.
        if (s.selLength > 0) {
            s.text.remove(s.caret, s.selLength);
        } else if (s.caret > 0) {
            s.text.remove(s.caret - 1, 1);
            --s.caret;
        }
        s.selLength = 0;
        return s;
    }
    s.text.replace(s.caret, s.selLength, key);
    s.caret += 1;
    s.selLength = 0;
    return s;
}

// Reject leaves text and caret as they were. Cancel means processKey has already made the change
// itself, such as flipping the sign or jumping the separator, and the key is not typed as well.
// Pass may come with a prepared text: with 12,34 and the caret before the 4, processKey drops the
// 4, and typing 5 then gives 12,35.
TEST(NumEditKeys, KeyStepsWithCaretAndSelection)
{
    struct Case {
        const char* what;
        const char16_t* text;
        int caret, sel;
        // Control keys are given as their character codes: 1 is Ctrl+A, 26 Ctrl+Z, 8 backspace, 3
        // copy, 22 paste and 24 cut.
        char16_t key;
        int decimals;
        KeyOutcome outcome;
        const char16_t* after; // text once the edit has handled a passing key
        // A sign flip keeps the caret at the same digit: 2 becomes 3 when the minus appears and 3
        // becomes 2 when it goes, but a caret at 0 stays at 0.
        int caretAfter;
    } const cases[] = {
        {"separator with no decimals", u"12", 2, 0, u',', 0, KeyOutcome::Reject, u"12", 2},
        {"point with no decimals", u"12", 2, 0, u'.', 0, KeyOutcome::Reject, u"12", 2},
        {"Ctrl+A", u"12", 1, 0, 1, 2, KeyOutcome::Reject, u"12", 1},
        {"Ctrl+Z", u"12", 1, 0, 26, 2, KeyOutcome::Reject, u"12", 1},
        {"a letter", u"12", 1, 0, u'a', 2, KeyOutcome::Reject, u"12", 1},
        {"code 64 and up", u"12", 1, 0, u'@', 2, KeyOutcome::Reject, u"12", 1},
        {"full fraction, caret at the end", u"12,34", 5, 0, u'5', 2, KeyOutcome::Reject, u"12,34", 5},
        {"full fraction, caret inside", u"12,34", 4, 0, u'5', 2, KeyOutcome::Pass, u"12,35", 5},
        {"integer part", u"12,34", 1, 0, u'5', 2, KeyOutcome::Pass, u"152,34", 2},
        {"fraction not yet full", u"12,3", 4, 0, u'4', 2, KeyOutcome::Pass, u"12,34", 5},
        {"separator, nothing to cut", u"1234", 2, 0, u',', 2, KeyOutcome::Pass, u"12,34", 3},
        {"separator cuts the excess", u"123456", 2, 0, u',', 2, KeyOutcome::Pass, u"12,34", 3},
        {"point typed as separator", u"1234", 2, 0, u'.', 2, KeyOutcome::Pass, u"12,34", 3},
        {"separator jumps over the existing one", u"12,34", 0, 0, u',', 2, KeyOutcome::Cancel, u"12,34", 3},
        {"separator with part selected", u"12,34", 1, 3, u',', 2, KeyOutcome::Cancel, u"12,34", 3},
        {"separator replacing all", u"12,34", 0, 5, u',', 2, KeyOutcome::Pass, u",", 1},
        {"separator in an empty field", u"", 0, 0, u',', 2, KeyOutcome::Pass, u",", 1},
        {"minus makes negative", u"123", 2, 0, u'-', 0, KeyOutcome::Cancel, u"-123", 3},
        {"minus makes positive", u"-123", 3, 0, u'-', 0, KeyOutcome::Cancel, u"123", 2},
        {"minus from the front", u"-12", 0, 0, u'-', 0, KeyOutcome::Cancel, u"12", 0},
        {"minus on zero", u"0,00", 1, 0, u'-', 2, KeyOutcome::Cancel, u"0,00", 1},
        {"minus replacing all", u"123", 0, 3, u'-', 0, KeyOutcome::Pass, u"-", 1},
        {"digit before the minus", u"-12", 0, 0, u'5', 2, KeyOutcome::Reject, u"-12", 0},
        {"separator before the minus", u"-12", 0, 0, u',', 2, KeyOutcome::Reject, u"-12", 0},
        {"backspace before the minus", u"-12", 0, 0, 8, 2, KeyOutcome::Reject, u"-12", 0},
        {"digit before the minus, selected", u"-12", 0, 1, u'5', 2, KeyOutcome::Pass, u"512", 1},
        {"backspace at the end of a full fraction", u"12,34", 5, 0, 8, 2, KeyOutcome::Pass, u"12,3", 4},
        // Keys that insert nothing never lose a digit of a full fraction.
        {"backspace inside a full fraction", u"12,34", 4, 0, 8, 2, KeyOutcome::Pass, u"12,4", 3},
        {"copy inside a full fraction", u"12,34", 4, 0, 3, 2, KeyOutcome::Pass, u"12,34", 4},
        {"cut inside a full fraction", u"12,34", 4, 0, 24, 2, KeyOutcome::Pass, u"12,34", 4},
        // A paste makes room like a typed digit.
        {"paste inside a full fraction", u"12,34", 4, 0, 22, 2, KeyOutcome::Pass, u"12,3", 4},
    };
    for (const Case& c : cases) {
        const EditState before{QString::fromUtf16(c.text), c.caret, c.sel};
        const numedit::KeyResult r = numedit::processKey(before, QChar(c.key), c.decimals, kComma);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        // r.key is typed and not c.key, since a point may come back as the comma. Outside Pass the
        // returned state is already final.
        const EditState after = r.outcome == KeyOutcome::Pass ? typeInto(r.state, r.key) : r.state;
        EXPECT_EQ(after.text, QString::fromUtf16(c.after)) << c.what;
        EXPECT_EQ(after.caret, c.caretAfter) << c.what;
    }
}

} // namespace
