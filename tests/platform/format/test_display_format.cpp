/*
 * Checks how numbers, dates and variants turn into display text under a format string and a set of
 * separators. Tables of format and expected text drive the number and date tests, and separate
 * checks cover changed separators, non-finite numbers, midnight and null values. The variant test
 * goes through the entry point that picks a formatter by the value's type. Calls without settings
 * rely on the library-wide ones being Brazilian.
 */
#include "platform/format/DisplayFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using display::FormatSettings;

// The double nearest 2.675 lies slightly below it, so rounding the binary value would give 2,67;
// the expected 2,68 needs the short decimal form. Digits past the fifteenth become zeros, as in
// 123456789012346000,00. The section is chosen after rounding: 0.001 at two decimals is zero and
// takes the third one. A negative section of its own prints no automatic minus, while an empty one
// falls back to the first, with the sign.
struct NumberCase {
    const char* format;
    double value;
    const char* expected;
};

// Brazilian separators: decimal ",", thousands ".".
const NumberCase kNumberCases[] = {
    // the layouts' money and weight formats
    {"#,0.00;-#,0.00", 1234.5, "1.234,50"},
    {"#,0.00;-#,0.00", -1234.5, "-1.234,50"},
    {"#,0.00;-#,0.00", 0, "0,00"},
    {"#,0.00;-#,0.00", 999.995, "1.000,00"},
    {"#,0.00;-#,0.00", 1234567890.12, "1.234.567.890,12"},
    {"#,0.00;-#,0.00", 0.5, "0,50"},
    {"#,0.000;-#,0.000", 25340.1234, "25.340,123"},
    {"#,0.000;-#,0.000", -0.0005, "-0,001"},
    {"#,##0.00", 1234567.891, "1.234.567,89"},
    {"#,##0.00", -12.3, "-12,30"},
    {"#0.00", 12.5, "12,50"},
    {"#0.00", 0.125, "0,13"},
    {"#0.00 %", 7.5, "7,50 %"},
    // rounding half away from zero on the value as written, not its binary form
    {"0.00", 2.675, "2,68"},
    {"0.00", -2.675, "-2,68"},
    {"0.00", 1.005, "1,01"},
    {"0", 0.5, "1"},
    {"0", -0.5, "-1"},
    {"0", 2.5, "3"},
    {"0.000", 0.0995, "0,100"},
    // far from the point: all the digits written out, none made up
    {"#,0", 1.5e20, "150.000.000.000.000.000.000"},
    {"0.00", 1e-20, "0,00"},
    {"0.00", 123456789012345678.0, "123456789012346000,00"},
    // a value that rounds to zero has no sign
    {"#,0.00;-#,0.00", -0.004, "0,00"},
    {"0.00", -0.001, "0,00"},
    // optional digits
    {"0.##", 1.5, "1,5"},
    {"0.##", 2, "2"},
    {"#.##", 0.25, ",25"},
    {"000", 7, "007"},
    {"#,0", 1234567, "1.234.567"},
    {"#,0", 999, "999"},
    {"#,0", 1000, "1.000"},
    // literal text, quoted and unquoted, and the grid footer's count
    {"Total:,0", 1234, "Total:1.234"},
    {"\"R$ \"#,0.00", 5, "R$ 5,00"},
    {"'#'0", 3, "#3"},
    {"00-000", 12345, "12-345"},
    // sections
    {"#,0.00;(#,0.00);\"zero\"", -5, "(5,00)"},
    {"#,0.00;(#,0.00);\"zero\"", 0, "zero"},
    {"#,0.00;(#,0.00);\"zero\"", 0.001, "zero"},
    {"#,0.00;;\"nada\"", -5, "-5,00"},
    {"0.0;\"neg\"", -5, "neg"},
    // no format: the plain number
    {"", 1234.5, "1234,5"},
    {"", -0.1, "-0,1"},
    {"", 3, "3"},
};

TEST(DisplayNumber, FormatsTheTable)
{
    const FormatSettings br = FormatSettings::brazilian();
    for (const auto& c : kNumberCases)
        EXPECT_EQ(display::displayNumber(QString::fromUtf8(c.format), c.value, br), QString::fromUtf8(c.expected))
            << "format " << c.format << " value " << c.value;
}

TEST(DisplayNumber, UsesTheSeparatorsOfTheSettings)
{
    FormatSettings us = FormatSettings::brazilian();
    us.decimalSeparator = QLatin1Char('.');
    us.thousandSeparator = QLatin1Char(',');
    // In the format, the comma and the point are fixed markers for grouping and decimals; only the
    // output takes its characters from the settings.
    EXPECT_EQ(display::displayNumber(QStringLiteral("#,0.00;-#,0.00"), -1234567.5, us), QStringLiteral("-1,234,567.50"));
    EXPECT_EQ(display::plainNumber(0.25, us), QStringLiteral("0.25"));
    // The library-wide settings are used when none are given.
    EXPECT_EQ(display::displayNumber(QStringLiteral("#,0.00"), 1234.5), QStringLiteral("1.234,50"));
}

TEST(DisplayNumber, NotANumberAndInfinity)
{
    // Non-finite values have no digits to lay out, so the format is ignored and only the sign of
    // infinity is kept.
    EXPECT_EQ(display::displayNumber(QStringLiteral("#,0.00"), std::nan("")), QStringLiteral("NAN"));
    EXPECT_EQ(display::displayNumber(QStringLiteral("#,0.00"), -std::numeric_limits<double>::infinity()),
              QStringLiteral("-INF"));
}

struct DateCase {
    const char* format;
    const char* expected;
};

TEST(DisplayDateTime, FormatsTheTable)
{
    const FormatSettings br = FormatSettings::brazilian();
    // Single-digit day, month, minute and second tell d from dd, 45 ms shows the padding to 045,
    // and hour 14 tells the 24-hour clock from the 12-hour one.
    const QDateTime afternoon(QDate(2026, 3, 5), QTime(14, 7, 9, 45));
    // An am/pm or A/P marker changes an h that stands before it, so 14 prints as 2. An empty
    // format gives the same text as c.
    const DateCase cases[] = {
        {"dd/mm/yyyy h:nn", "05/03/2026 14:07"},
        {"dd/mm/yyyy", "05/03/2026"},
        {"d/m/yy", "5/3/26"},
        {"DD/MM/YYYY HH:NN:SS", "05/03/2026 14:07:09"},
        {"hh:mm", "14:07"},           // m right after h is minutes
        {"h:mm:ss.zzz", "14:07:09.045"},
        {"yyyy-mm-dd\"T\"hh:nn", "2026-03-05T14:07"},
        {"dddd, d 'de' mmmm", "quinta-feira, 5 de março"},
        {"ddd mmm", "qui. mar."},
        {"h:nn am/pm", "2:07 pm"},
        {"h:nn A/P", "2:07 P"},
        {"ddddd", "05/03/2026"},
        {"c", "05/03/2026 14:07:09"},
        {"", "05/03/2026 14:07:09"},
        {"t", "14:07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(display::displayDateTime(QString::fromUtf8(c.format), afternoon, br), QString::fromUtf8(c.expected))
            << "format " << c.format;

    const QDateTime midnight(QDate(2026, 12, 31), QTime(0, 0));
    // The c format drops the time at exactly midnight, while an explicit h:nn still prints 0:00.
    EXPECT_EQ(display::displayDateTime(QStringLiteral("c"), midnight, br), QStringLiteral("31/12/2026"));
    EXPECT_EQ(display::displayDateTime(QStringLiteral("dd/mm/yyyy h:nn"), midnight, br), QStringLiteral("31/12/2026 0:00"));
    EXPECT_EQ(display::displayDateTime(QStringLiteral("dd/mm/yyyy"), QDateTime(), br), QString());

    FormatSettings dashed = br;
    // The slash in a format stands for this separator, so 05/03 comes out as 05-03.
    dashed.dateSeparator = QLatin1Char('-');
    dashed.shortDateFormat = QStringLiteral("dd-MM-yyyy");
    EXPECT_EQ(display::displayDateTime(QStringLiteral("dd/mm/yyyy"), afternoon, dashed), QStringLiteral("05-03-2026"));
}

TEST(DisplayValue, PicksTheFormatterByType)
{
    EXPECT_EQ(display::displayValue(QStringLiteral("#,0.00"), QVariant(1234.5)), QStringLiteral("1.234,50"));
    EXPECT_EQ(display::displayValue(QStringLiteral("#,0"), QVariant(qint64(1234567))), QStringLiteral("1.234.567"));
    EXPECT_EQ(display::displayValue({}, QVariant(12.5)), QStringLiteral("12,5"));
    EXPECT_EQ(display::displayValue({}, QVariant(QDate(2026, 1, 2))), QStringLiteral("02/01/2026"));
    EXPECT_EQ(display::displayValue(QStringLiteral("dd/mm/yyyy h:nn"), QVariant(QDateTime(QDate(2026, 1, 2), QTime(8, 30)))),
              QStringLiteral("02/01/2026 8:30"));
    // Text passes through unchanged even under a number format, and an invalid variant gives an
    // empty string.
    EXPECT_EQ(display::displayValue(QStringLiteral("#,0.00"), QVariant(QStringLiteral("texto"))), QStringLiteral("texto"));
    EXPECT_EQ(display::displayValue(QStringLiteral("#,0.00"), QVariant()), QString());
}

} // namespace
