/*
 * Checks how decimals, date-times and simple kinds are read from text and written back. Each table
 * pairs a text with its expected outcome. A bad text gives an empty optional and no exception, so
 * refused cases are settled before a value is read.
 */
#include "platform/soap/SimpleText.h"
#include "platform/soap/Values.h"

#include <gtest/gtest.h>

using namespace soap;

// The canonical form drops a plus sign, needless zeros and a bare point, puts a zero before a
// leading point and takes the sign off zero. The long case has 39 digits, far more than a double
// holds, so the value cannot pass through one.
TEST(XSDecimal, KeepsEveryDigitInCanonicalForm)
{
    const struct {
        const char* text;
        const char* canonical; // nullptr: refused
    } casos[] = {
        {"12.50", "12.5"},
        {"-0012.500", "-12.5"},
        {"+3", "3"},
        {".5", "0.5"},
        {"7.", "7"},
        {"-0.00", "0"},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
        {"", nullptr},
        {".", nullptr},
        {"1e3", nullptr},
        {"1,5", nullptr},
        {"--1", nullptr},
    };
    for (const auto& c : casos) {
        const auto d = XSDecimal::parse(QString::fromLatin1(c.text));
        if (!c.canonical) {
            EXPECT_FALSE(d.has_value()) << c.text;
            continue;
        }
        // Leaves the test at once, because reading an empty optional is undefined.
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->text(), QString::fromLatin1(c.canonical)) << c.text;
    }
}

// Milliseconds are written with three digits: .5 becomes .500 and .123456 is cut to .123. A text
// without a zone is written without one.
TEST(XSDateTime, KeepsTheZoneItWasGiven)
{
    const struct {
        const char* text;
        const char* written; // nullptr: refused
    } casos[] = {
        {"2024-03-01T10:20:30", "2024-03-01T10:20:30.000"},
        {"2024-03-01T10:20:30.5Z", "2024-03-01T10:20:30.500Z"},
        {"2024-03-01T10:20:30.123456-03:00", "2024-03-01T10:20:30.123-03:00"},
        {"2024-02-30T10:20:30", nullptr},
        {"01/03/2024 10:20", nullptr},
        {"2024-03-01", nullptr},
    };
    for (const auto& c : casos) {
        const auto d = XSDateTime::parse(QString::fromLatin1(c.text));
        if (!c.written) {
            EXPECT_FALSE(d.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(d.has_value()) << c.text;
        EXPECT_EQ(d->text(), QString::fromLatin1(c.written)) << c.text;
        // Holds for the cut fraction too, so digits past the millisecond do not count in the
        // comparison.
        EXPECT_EQ(XSDateTime::parse(d->text()), d) << c.text;
    }
    // The same instant in two zones is two different values.
    EXPECT_FALSE(XSDateTime::parse(QStringLiteral("2024-03-01T13:00:00Z"))
                 == XSDateTime::parse(QStringLiteral("2024-03-01T10:00:00-03:00")));
}

TEST(SimpleText, ParsesOnlyWhatFitsTheKind)
{
    // The integer cases sit at or just past the limits of their kinds. INF is the XML Schema
    // spelling, while nan in lower case is not.
    const struct {
        Kind kind;
        const char* text;
        bool ok;
    } casos[] = {
        {Kind::Int, "2147483647", true},   {Kind::Int, "2147483648", false}, {Kind::Int, "12a", false},
        {Kind::Short, "-32768", true},     {Kind::Short, "40000", false},    {Kind::UnsignedByte, "255", true},
        {Kind::UnsignedByte, "-1", false}, {Kind::Long, "-9223372036854775808", true},
        {Kind::Boolean, "1", true},        {Kind::Boolean, "yes", false},    {Kind::Double, "1.5E-3", true},
        {Kind::Double, "1,5", false},      {Kind::Double, "INF", true},      {Kind::Double, "nan", false},
        {Kind::StreamBody, "AAEC", true},  {Kind::StreamBody, "A@EC", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(parseSimple(c.kind, nullptr, QString::fromLatin1(c.text)).has_value(), c.ok)
            << c.text << " as " << int(c.kind);
    // Doubles survive the trip through their text.
    for (double d : {0.1, 1.0 / 3.0, -2.5e-300, 1e21}) {
        const auto back = parseSimple(Kind::Double, nullptr, simpleText(Value(d)));
        ASSERT_TRUE(back.has_value());
        // Compared exactly: a third written with 15 digits would read back as another double.
        EXPECT_EQ(*back->as<double>(), d);
    }
}
