/*
 * Turns numbers, dates and date-times into text by format strings. A number format is split at its
 * semicolons and parsed into token lists, kept in a per-thread cache; each value is then rounded
 * to a string of digits and laid over the tokens of the section chosen for it. Date formats are
 * not parsed ahead: displayDateTime walks the string for each value, one token at a time.
 * displayValue chooses between the two paths by the variant's type.
 */
#include "platform/format/DisplayFormat.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace display {

namespace {

// --- numbers -----------------------------------------------------------------------

// The magnitude of a value as decimal digits, rounded half away from zero to a number
// of decimals: the integer digits without leading zeros ("" for zero) and exactly
// `decimals` fraction digits.
struct DecimalDigits {
    std::string integer;
    std::string fraction;
    bool isZero() const
    {
        return integer.empty() && fraction.find_first_not_of('0') == std::string::npos;
    }
};

// Works on decimal text instead of the double: 1.005 is stored slightly below its name, yet reads
// as 1.00500000000000 and gives 1.01 at two decimals. The magnitude must be finite and not
// negative; displayNumber sees to both.
DecimalDigits roundedDigits(double magnitude, int decimals)
{
    // 15 significant digits, as the value is meant to be read. Built in place: a report
    // formats thousands of values.
    char buf[40];
    // Precision 14 counts the digits after the point, so with the one before it there are 15:
    // 1234.5 becomes 1.23450000000000e+03.
    const auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 14);
    const char* e = std::find(buf, r.ptr, 'e');
    int exponent = 0;
    // from_chars accepts a minus sign but not a plus, so a plus is stepped over.
    std::from_chars(e + 1 + (e + 1 < r.ptr && e[1] == '+' ? 1 : 0), r.ptr, exponent);

    // All digits with the decimal point after `pointAt` of them.
    int pointAt = exponent + 1;
    std::string digits;
    digits.reserve(static_cast<size_t>(std::max(pointAt, 1) + std::max(decimals, 0) + 16));
    // A value below one gets its leading zeros written out: 0.05 has exponent -2, so pointAt is
    // -1, two zeros go in front and the point then stands after the first of them.
    if (pointAt <= 0) {
        digits.append(static_cast<size_t>(1 - pointAt), '0');
        pointAt = 1;
    }
    for (const char* c = buf; c < e; ++c)
        if (*c != '.') digits += *c;
    // Makes sure a digit exists at index keep, the one that decides the rounding. Large values
    // need it as well: 1e20 has 21 integer digits but only 15 in the buffer.
    if (static_cast<int>(digits.size()) < pointAt + decimals + 1)
        digits.append(static_cast<size_t>(pointAt + decimals + 1) - digits.size(), '0');

    const size_t keep = static_cast<size_t>(pointAt + decimals);
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        // The carry runs left through the nines. When it leaves the front, a 1 is inserted and the
        // point moves along: 9.99 at one decimal goes from 99 to 00 to 100 with pointAt 2, which
        // is 10.0.
        int i = static_cast<int>(keep) - 1;
        while (i >= 0 && digits[static_cast<size_t>(i)] == '9') digits[static_cast<size_t>(i--)] = '0';
        if (i >= 0) {
            ++digits[static_cast<size_t>(i)];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointAt;
        }
    }
    DecimalDigits out;
    // Zeros are stripped up to the point, so 0.5 has an empty integer part; whether a 0 is printed
    // there is left to the section's minInt.
    size_t first = 0;
    while (first < static_cast<size_t>(pointAt) && digits[first] == '0') ++first;
    out.integer.assign(digits, first, static_cast<size_t>(pointAt) - first);
    out.fraction.assign(digits, static_cast<size_t>(pointAt), std::string::npos);
    return out;
}

// One section of a number format, read into placeholders and literal texts.
struct NumberSection {
    enum class Kind { IntDigit, FracDigit, Point, Literal };
    struct Token {
        Kind kind;
        QString text; // literal text
    };
    // In format order. A comma leaves no token, only the grouping flag.
    std::vector<Token> tokens;
    bool grouping = false;
    int intCount = 0;  // integer placeholders
    int minInt = 0;    // integer digits always printed (from the first '0' on)
    int fracCount = 0; // fraction placeholders
    int minFrac = 0;   // fraction digits always printed (up to the last '0')
    bool hasPoint = false;
};

// Reads one section from left to right. For "#,0.00" the result is intCount 2, minInt 1, fracCount
// 2 and minFrac 2, with grouping on.
NumberSection parseSection(const QString& s)
{
    NumberSection sec;
    int firstZero = -1;
    auto literal = [&](const QString& t) {
        if (!sec.tokens.empty() && sec.tokens.back().kind == NumberSection::Kind::Literal)
            sec.tokens.back().text += t;
        else
            sec.tokens.push_back({NumberSection::Kind::Literal, t});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = s.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the section. i is left on the closing quote and
            // the loop's increment steps over it.
            const qsizetype stop = end < 0 ? s.size() : end;
            literal(s.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (sec.hasPoint) {
                ++sec.fracCount;
                // Each later 0 raises the minimum, so "0.0#0" always prints three decimals
                // although a # stands between the zeros.
                if (c == QLatin1Char('0')) sec.minFrac = sec.fracCount;
                sec.tokens.push_back({NumberSection::Kind::FracDigit, {}});
            } else {
                if (c == QLatin1Char('0') && firstZero < 0) firstZero = sec.intCount;
                ++sec.intCount;
                sec.tokens.push_back({NumberSection::Kind::IntDigit, {}});
            }
        } else if (c == QLatin1Char('.') && !sec.hasPoint) {
            sec.hasPoint = true;
            sec.tokens.push_back({NumberSection::Kind::Point, {}});
        } else if (c == QLatin1Char(',')) {
            sec.grouping = true;
        } else {
            literal(QString(c));
        }
    }
    // Placeholders from the first 0 on are mandatory, whichever sign they use: "#00#" has
    // firstZero 1 and intCount 4, so at least three digits are printed.
    sec.minInt = firstZero < 0 ? 0 : sec.intCount - firstZero;
    return sec;
}

// Lays the digits over the section's tokens. The digits must have been rounded to this section's
// own fracCount, because its placeholders index the fraction directly. The sign is left to
// displayNumber.
QString renderSection(const NumberSection& sec, const DecimalDigits& d, const FormatSettings& fs)
{
    std::string integer = d.integer;
    if (static_cast<int>(integer.size()) < sec.minInt)
        integer.insert(0, static_cast<size_t>(sec.minInt) - integer.size(), '0');
    const int n = static_cast<int>(integer.size());

    int shownFrac = sec.minFrac;
    // Looks from the right for the last optional decimal that is not zero: 1.25 under "0.0##" has
    // the fraction 250, so two decimals are shown.
    for (int j = sec.fracCount - 1; j >= shownFrac; --j) {
        if (d.fraction[static_cast<size_t>(j)] != '0') { shownFrac = j + 1; break; }
    }

    QString out;
    out.reserve(n + n / 3 + sec.fracCount + 8);
    auto digit = [&](int pos) { // pos: 1-based from the right of the integer part
        out += QLatin1Char(integer[static_cast<size_t>(n - pos)]);
        // A separator follows a digit that has a multiple of three digits to its right: in 1234
        // that is the digit at position 4.
        if (sec.grouping && pos > 1 && (pos - 1) % 3 == 0) out += fs.thousandSeparator;
    };
    auto leadingDigits = [&](int above) {
        for (int pos = n; pos > above; --pos) digit(pos);
    };

    // Without integer placeholders the integer digits go before the decimal point; a
    // section without any placeholder prints its literal text only.
    bool intDone = sec.intCount > 0;
    int intSeen = 0;
    int fracSeen = 0;
    for (const auto& t : sec.tokens) {
        switch (t.kind) {
        case NumberSection::Kind::IntDigit: {
            // Digits beyond the placeholders go out before the first one, so 12345 under "0" is
            // printed whole.
            if (intSeen == 0) leadingDigits(sec.intCount);
            const int pos = sec.intCount - intSeen;
            // With fewer digits than placeholders, the surplus ones on the left print nothing;
            // zeros owed to a 0 were already added to integer.
            if (pos <= n) digit(pos);
            ++intSeen;
            break;
        }
        case NumberSection::Kind::Point:
            if (!intDone) { leadingDigits(0); intDone = true; }
            // The separator goes when no decimal is shown, so 3 under "0.##" prints as 3.
            if (shownFrac > 0) out += fs.decimalSeparator;
            break;
        case NumberSection::Kind::FracDigit:
            if (fracSeen < shownFrac) out += QLatin1Char(d.fraction[static_cast<size_t>(fracSeen)]);
            ++fracSeen;
            break;
        case NumberSection::Kind::Literal:
            out += t.text;
            break;
        }
    }
    return out;
}

// A semicolon inside quotes does not split. The quotes stay in the text because parseSection has
// to read them again. There is at least one section, possibly empty, so index 0 can be used
// without a check.
QStringList splitSections(const QString& format)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// A number format split into its sections and read, once per format: a report formats
// thousands of values with a handful of formats.
struct NumberFormat {
    QStringList sections;
    std::vector<NumberSection> parsed; // one per section
};

// The reference points into the cache and holds only until the next call on the same thread, which
// may insert or clear.
const NumberFormat& numberFormat(const QString& format)
{
    thread_local QHash<QString, NumberFormat> formats;
    if (const auto it = formats.constFind(format); it != formats.constEnd()) return it.value();
    // Emptying the whole cache keeps it at 256 formats or fewer per thread; dropped ones are
    // simply parsed again.
    if (formats.size() >= 256) formats.clear();
    NumberFormat nf;
    nf.sections = splitSections(format);
    for (const QString& section : nf.sections) nf.parsed.push_back(parseSection(section));
    return formats.insert(format, std::move(nf)).value();
}

// --- dates -------------------------------------------------------------------------

const QLocale& namesLocale()
{
    // Day and month names are Portuguese whatever the system locale or the FormatSettings say.
    static const QLocale names(QLocale::Portuguese, QLocale::Brazil);
    return names;
}

// Two digits at the end of a text (a larger value as it is).
void appendTwoDigits(QString& out, int v)
{
    if (v < 0 || v > 99) {
        out += QString::number(v);
        return;
    }
    out += QChar(u'0' + v / 10);
    out += QChar(u'0' + v % 10);
}

// One or two digits (the token's letters), at the end of a text.
void appendDigits(QString& out, qsizetype run, int v)
{
    // A run longer than two prints like two letters.
    if (run == 1) out += QString::number(v);
    else appendTwoDigits(out, v);
}

QString fourDigits(int v)
{
    if (v < 0 || v > 9999) return QStringLiteral("%1").arg(v, 4, 10, QLatin1Char('0'));
    const QChar digits[4] = {QChar(u'0' + v / 1000), QChar(u'0' + v / 100 % 10), QChar(u'0' + v / 10 % 10),
                             QChar(u'0' + v % 10)};
    return QString(digits, 4);
}

// Letters run of the same letter, case-insensitive, starting at i.
qsizetype runOf(const QString& f, qsizetype i)
{
    // The result is at least 1, as the character at i matches itself; displayDateTime relies on
    // this to move forward.
    const QChar c = f.at(i).toLower();
    qsizetype j = i;
    while (j < f.size() && f.at(j).toLower() == c) ++j;
    return j - i;
}

bool startsWithCi(const QString& f, qsizetype i, QLatin1String what)
{
    // Near the end of the format mid() returns a shorter text, which then fails to match.
    return f.mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

bool usesTwelveHours(const QString& f)
{
    // Asked for every value: the answer for the last format asked is kept.
    thread_local QString last;
    // The starting pair, an empty format and false, is already a correct answer.
    thread_local bool twelve = false;
    if (f == last) return twelve;
    twelve = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
             || f.contains(QLatin1String("a/p"), Qt::CaseInsensitive)
             || f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    last = f;
    return twelve;
}

} // namespace

QString plainNumber(double value, const FormatSettings& fs)
{
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero compares equal too, so it prints without a sign.
    if (value == 0.0) return QStringLiteral("0");
    // Very large and very small values come out in exponent notation.
    QString s = QString::number(value, 'g', 15);
    s.replace(QLatin1Char('.'), fs.decimalSeparator);
    return s;
}

// The section is chosen by sign first and then again after rounding, as only the rounded digits
// tell whether the value prints as zero. With "0.00;(0.00)", -5 gives (5,00) under the default
// separators, while -0.004 rounds to zero and goes back to the first section as 0,00.
QString displayNumber(const QString& format, double value, const FormatSettings& fs)
{
    if (std::isnan(value) || std::isinf(value) || format.isEmpty()) return plainNumber(value, fs);
    const NumberFormat& nf = numberFormat(format);
    const QStringList& sections = nf.sections;
    const bool negative = value < 0;
    const bool ownNegative = negative && sections.size() >= 2 && !sections.at(1).isEmpty();
    const NumberSection* sec = &nf.parsed.at(ownNegative ? 1 : 0);
    DecimalDigits digits = roundedDigits(std::fabs(value), sec->fracCount);
    if (digits.isZero()) {
        if (sections.size() >= 3 && !sections.at(2).isEmpty()) {
            sec = &nf.parsed.at(2);
            // Rounded again because this section may have another number of decimals than the one
            // used before.
            digits = roundedDigits(0.0, sec->fracCount);
        } else if (ownNegative) {
            sec = &nf.parsed.at(0);
            digits = roundedDigits(0.0, sec->fracCount);
        }
        return renderSection(*sec, digits, fs);
    }
    const QString text = renderSection(*sec, digits, fs);
    // A negative section of its own writes its sign as literal text, so the minus is added only
    // when the positive section stands in.
    return negative && !ownNegative ? QLatin1Char('-') + text : text;
}

// Each pass handles the token at i and steps past it: a quoted text, a twelve-hour marker or a run
// of one character, whose length selects the form.
QString displayDateTime(const QString& format, const QDateTime& value, const FormatSettings& fs)
{
    if (!value.isValid()) return {};
    const QString f = format.isEmpty() ? QStringLiteral("c") : format;
    const QDate date = value.date();
    const QTime time = value.time();
    const QLocale& names = namesLocale();
    QString out;
    out.reserve(f.size() + 16);
    bool afterHour = false; // an m right after h or hh means minutes
    // Needed before the walk, since the marker usually comes after the hour it affects.
    const bool twelveHours = usesTwelveHours(f);
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f.at(i);
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = f.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? f.size() : end;
            out += QStringView(f).mid(i + 1, stop - i - 1);
            // For an unclosed quote this lands beyond the end and finishes the loop. The continue
            // also leaves afterHour alone, so in hh"h"mm the mm still means minutes.
            i = stop + 1;
            continue;
        }
        // An a that begins none of the three markers falls through and is copied as it stands.
        if (lc == QLatin1Char('a')) {
            const bool pm = time.hour() >= 12;
            if (startsWithCi(f, i, QLatin1String("am/pm"))) {
                const QString marker = pm ? QStringLiteral("pm") : QStringLiteral("am");
                out += f.at(i).isUpper() ? marker.toUpper() : marker;
                i += 5;
                continue;
            }
            if (startsWithCi(f, i, QLatin1String("a/p"))) {
                const QChar m = pm ? QLatin1Char('p') : QLatin1Char('a');
                out += f.at(i).isUpper() ? m.toUpper() : m;
                i += 3;
                continue;
            }
            if (startsWithCi(f, i, QLatin1String("ampm"))) {
                // Capitals however the token is written; the two markers above follow the case of
                // their first letter.
                out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
                i += 4;
                continue;
            }
        }
        const qsizetype run = runOf(f, i);
        // Only an h run sets this, and the end of the pass carries it into afterHour. In "h:mm
        // dd/mm" the first mm prints minutes and clears the flag, so the second prints the month.
        bool hourToken = false;
        if (lc == QLatin1Char('d')) {
            switch (run) {
            case 1: out += QString::number(date.day()); break;
            case 2: appendTwoDigits(out, date.day()); break;
            case 3: out += names.dayName(date.dayOfWeek(), QLocale::ShortFormat); break;
            case 4: out += names.dayName(date.dayOfWeek(), QLocale::LongFormat); break;
            case 5: out += date.toString(fs.shortDateFormat); break;
            default: out += names.toString(date, QLocale::LongFormat); break;
            }
        } else if (lc == QLatin1Char('m')) {
            // Longer runs stay months even after an hour, so "h mmm" prints a month name.
            if (afterHour && run <= 2) {
                appendDigits(out, run, time.minute());
            } else {
                switch (run) {
                case 1: out += QString::number(date.month()); break;
                case 2: appendTwoDigits(out, date.month()); break;
                case 3: out += names.monthName(date.month(), QLocale::ShortFormat); break;
                default: out += names.monthName(date.month(), QLocale::LongFormat); break;
                }
            }
        } else if (lc == QLatin1Char('y')) {
            if (run <= 2) appendTwoDigits(out, date.year() % 100);
            else out += fourDigits(date.year());
        } else if (lc == QLatin1Char('h')) {
            int h = time.hour();
            // Midnight and noon both leave 0 and are shown as 12; 13 becomes 1.
            if (twelveHours) { h %= 12; if (h == 0) h = 12; }
            appendDigits(out, run, h);
            hourToken = true;
        } else if (lc == QLatin1Char('n')) {
            appendDigits(out, run, time.minute());
        } else if (lc == QLatin1Char('s')) {
            appendDigits(out, run, time.second());
        } else if (lc == QLatin1Char('z')) {
            // Seven milliseconds print as 7 for z or zz and as 007 from three letters on.
            out += run < 3 ? QString::number(time.msec())
                           : QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0'));
        } else if (lc == QLatin1Char('t')) {
            out += time.toString(run == 1 ? QStringLiteral("hh:mm") : fs.longTimeFormat);
        } else if (lc == QLatin1Char('c') && run == 1) {
            // Only a single c is the general form; a longer run is copied as text.
            out += date.toString(fs.shortDateFormat);
            if (time != QTime(0, 0)) out += QLatin1Char(' ') + time.toString(fs.longTimeFormat);
        } else if (c == QLatin1Char('/')) {
            for (qsizetype k = 0; k < run; ++k) out += fs.dateSeparator;
        } else {
            out += QStringView(f).mid(i, run);
        }
        // Separators and blanks between h and m keep the minute meaning ("h:mm").
        if (hourToken) afterHour = true;
        else if (lc.isLetter()) afterHour = false;
        i += run;
    }
    return out;
}

QString displayValue(const QString& format, const QVariant& value, const FormatSettings& fs)
{
    if (value.isNull() || !value.isValid()) return {};
    switch (value.metaType().id()) {
    case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Short: case QMetaType::UShort:
        return format.isEmpty() ? plainNumber(value.toDouble(), fs) : displayNumber(format, value.toDouble(), fs);
    case QMetaType::QDate:
        return format.isEmpty() ? formatShortDate(value.toDate(), fs)
                                : displayDateTime(format, QDateTime(value.toDate(), QTime(0, 0), Qt::UTC), fs);
    case QMetaType::QDateTime:
        return format.isEmpty() ? formatDateTime(value.toDateTime(), fs) : displayDateTime(format, value.toDateTime(), fs);
    case QMetaType::Bool:
        // The format is ignored here, as it is for the types left to the default case.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

} // namespace display
