#include "forms/NumEditLogic.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace numedit {

namespace {

constexpr int kSignificant = 18;

// |value| as 18 significant decimal digits d0.d1...d17 times 10^exponent.
struct Digits {
    std::array<int, kSignificant> d{};
    int exponent = 0;
};

Digits significantDigits(Number magnitude)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Le", kSignificant - 1, magnitude);
    Digits out;
    int k = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && k < kSignificant) out.d[static_cast<size_t>(k++)] = *p - '0';
    out.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return out;
}

QString groupThousands(const QString& digits, QChar separator)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits.at(i);
    }
    return out;
}

QString scientific(bool negative, const Digits& g, QChar decimalSeparator)
{
    int last = kSignificant - 1;
    while (last > 0 && g.d[static_cast<size_t>(last)] == 0) --last;
    QString out = negative ? QStringLiteral("-") : QString();
    out += QChar(u'0' + g.d[0]);
    if (last > 0) {
        out += decimalSeparator;
        for (int i = 1; i <= last; ++i) out += QChar(u'0' + g.d[static_cast<size_t>(i)]);
    }
    out += QLatin1Char('E') + QString::number(g.exponent);
    return out;
}

// The fixed or scientific text, with the integer digits grouped when asked.
QString format(Number value, int decimals, QChar decimalSeparator, QChar thousandSeparator, bool grouped)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (decimals < 0) decimals = 0;
    const bool negative = value < 0;
    const Number magnitude = negative ? -value : value;

    Digits g;
    if (magnitude != 0) g = significantDigits(magnitude);
    if (magnitude != 0 && g.exponent + 1 > kSignificant) return scientific(negative, g, decimalSeparator);

    // Digit j of the result stands for 10^(intDigits - 1 - j); digit i of g for 10^(exponent - i).
    const int intDigits = magnitude == 0 ? 1 : std::max(g.exponent + 1, 1);
    std::vector<int> out(static_cast<size_t>(intDigits + decimals), 0);
    auto digitOf = [&](int power) {
        const int i = g.exponent - power;
        return (magnitude != 0 && i >= 0 && i < kSignificant) ? g.d[static_cast<size_t>(i)] : 0;
    };
    for (int j = 0; j < static_cast<int>(out.size()); ++j) out[static_cast<size_t>(j)] = digitOf(intDigits - 1 - j);
    // Half away from zero: on the magnitude, the next digit decides.
    bool carry = digitOf(-(decimals + 1)) >= 5;
    for (int j = static_cast<int>(out.size()) - 1; j >= 0 && carry; --j) {
        int& d = out[static_cast<size_t>(j)];
        d = d == 9 ? 0 : d + 1;
        carry = d == 0;
    }
    QString intPart = carry ? QStringLiteral("1") : QString();
    for (int j = 0; j < intDigits; ++j) intPart += QChar(u'0' + out[static_cast<size_t>(j)]);
    int lead = 0;
    while (lead < intPart.size() - 1 && intPart.at(lead) == QLatin1Char('0')) ++lead;
    intPart = intPart.mid(lead);
    if (intPart.size() > kSignificant) {
        // Rounding carried the integer part past what the precision holds.
        Digits r;
        r.d[0] = 1;
        r.exponent = static_cast<int>(intPart.size()) - 1;
        return scientific(negative, r, decimalSeparator);
    }

    bool zero = true;
    for (int d : out) zero = zero && d == 0;
    zero = zero && !carry;

    QString text = (negative && !zero) ? QStringLiteral("-") : QString();
    text += grouped ? groupThousands(intPart, thousandSeparator) : intPart;
    if (decimals > 0) {
        text += decimalSeparator;
        for (int j = intDigits; j < static_cast<int>(out.size()); ++j) text += QChar(u'0' + out[static_cast<size_t>(j)]);
    }
    return text;
}

} // namespace

Number textToValue(const QString& text, QChar decimalSeparator, const QString& componentName)
{
    if (!componentName.isEmpty() && text == componentName) return 0;
    std::string s = "0";
    bool hasSeparator = false;
    for (QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            s += static_cast<char>(c.unicode());
        } else if (c == decimalSeparator && !hasSeparator) {
            s += '.';
            hasSeparator = true;
        }
    }
    Number v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec == std::errc::result_out_of_range) v = HUGE_VALL;
    if (s != "0" && !text.isEmpty() && text.at(0) == QLatin1Char('-')) v = -v;
    return v;
}

QString valueToText(Number value, int decimals, QChar decimalSeparator)
{
    return format(value, decimals, decimalSeparator, QChar(), false);
}

QString displayText(Number value, int decimals, bool showSeparator, QChar decimalSeparator, QChar thousandSeparator)
{
    return format(value, decimals, decimalSeparator, thousandSeparator, showSeparator);
}

bool inRange(Number value, Number minValue, Number maxValue)
{
    if (minValue == 0 && maxValue == 0) return true;
    return minValue <= value && value <= maxValue;
}

KeyResult processKey(const EditState& state, QChar key, int decimals, QChar decimalSeparator)
{
    KeyResult r{state, key, KeyOutcome::Pass};
    QString& t = r.state.text;
    const int n = static_cast<int>(t.size());
    const int c = state.caret;
    const int l = state.selLength;
    auto value = [&] { return textToValue(t, decimalSeparator); };
    auto finish = [&](KeyOutcome outcome) {
        r.outcome = outcome;
        return r;
    };
    auto isDigit = [](QChar k) { return k >= QLatin1Char('0') && k <= QLatin1Char('9'); };

    // 1. Filter.
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = decimalSeparator;
    r.key = key;
    const char16_t code = key.unicode();
    const bool accepted = code == kCopy || code == kBackspace || code == kPaste || code == kCut
                          || key == QLatin1Char(',') || key == QLatin1Char('-') || key == QLatin1Char('.')
                          || isDigit(key);
    if (!accepted) return finish(KeyOutcome::Reject);
    if (value() < 0 && c == 0 && l == 0 && key != QLatin1Char('-')) return finish(KeyOutcome::Reject);
    if (key == decimalSeparator && decimals == 0) return finish(KeyOutcome::Reject);

    // 2. The minus key toggles the sign from anywhere; the caret keeps its place among
    //    the digits. With the whole text selected it replaces the text.
    if (key == QLatin1Char('-') && l != n) {
        const Number v = value();
        if (v > 0)
            t.prepend(QLatin1Char('-'));
        else if (v < 0)
            t.remove(0, 1);
        r.state.caret = std::clamp(c + (static_cast<int>(t.size()) - n), 0, static_cast<int>(t.size()));
        r.state.selLength = 0;
        return finish(KeyOutcome::Cancel);
    }

    // 3. The decimal separator: jumps over an existing one, or cuts what would exceed
    //    the fraction digits behind the new one.
    if (key == decimalSeparator && l != n) {
        if (const int p = static_cast<int>(t.indexOf(decimalSeparator)) + 1; p > 0) {
            r.state.caret = p;
            r.state.selLength = 0;
            return finish(KeyOutcome::Cancel);
        }
        if (c + decimals < n) {
            t.truncate(c + decimals);
            r.state.caret = c;
            r.state.selLength = 0;
        }
    }

    // 4. Fraction limit, for keys that insert something (digits, paste): in a full
    //    fraction a digit takes the place of the last one; at its end it is refused.
    //    Backspace, copy and cut insert nothing and are left to the edit as they are.
    if (isDigit(key) || code == kPaste) {
        const int p = static_cast<int>(t.indexOf(decimalSeparator)) + 1;
        if (p > 0 && c >= p && n - p >= decimals && l == 0) {
            if (c < n) {
                t.chop(1);
                r.state.caret = c;
            } else {
                return finish(KeyOutcome::Reject);
            }
        }
    }
    return r;
}

} // namespace numedit
