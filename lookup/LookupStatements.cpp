/*
 * Builds and edits the SQL text of the lookups from plain strings, with no database access and no
 * state beyond constants. wrappedStatement lays out the anchored lines; criterionLine maps the
 * typed text to the chosen letter case and has Predicado trim and quote it, and replaceCriterion
 * puts the result between the anchors. toggledOrderStatement takes the other path, for statements
 * without anchors: it finds the keywords in the text that joinedWithLineBreaks makes and rebuilds
 * the tail. searchPattern stands apart and yields only a LIKE pattern, without quotes.
 */
#include "lookup/LookupStatements.h"

#include "forms/StatementMarkers.h"

namespace lookup {

namespace {

bool isBlankOrControl(QChar c) { return c.unicode() <= u' '; }

// Characters first to last (1-based, inclusive) of a text; empty when last < first.
QString copyRange(const QString& text, qsizetype first, qsizetype last)
{
    // Both ends are clamped, so callers may compute positions past the text: for "abc", 2 to 9
    // gives "bc" and 5 to 9 gives an empty text.
    if (first < 1) first = 1;
    if (last > text.size()) last = text.size();
    return last < first ? QString() : text.mid(first - 1, last - first + 1);
}

// The trailing comment is how toggledOrderStatement recognises an order it wrote itself. It
// searches for this exact text, blanks included, so a change in spelling here must still match
// statements already rewritten.
const QString kAscending = QStringLiteral(" ASC /* ORDER ASC */");
const QString kDescending = QStringLiteral(" DESC /* ORDER DESC */");

} // namespace

// A text of blanks only ends with begin equal to end and gives an empty text. Blanks above U+0020,
// such as the no-break space, stay.
QString trimBlanks(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin))) ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1))) --end;
    return text.mid(begin, end - begin);
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
    return out;
}

QString asciiLower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
    return out;
}

namespace {

// One code point to one code point, as the server's case functions map letters (Unicode's
// simple mappings). Qt leaves alone the few small letters whose full mapping has more than
// one letter; their one-letter mapping is their title-case letter (ᾳ → ᾼ), and İ's is i.
char32_t upperLetter(char32_t c)
{
    const char32_t upper = QChar::toUpper(c);
    // Most letters are settled here; only a small letter that toUpper left unchanged goes on to
    // the title-case lookup.
    if (upper != c || QChar::category(c) != QChar::Letter_Lowercase) return upper;
    const char32_t title = QChar::toTitleCase(c);
    return QChar::category(title) == QChar::Letter_Titlecase ? title : c;
}

char32_t lowerLetter(char32_t c) { return c == U'\u0130' ? U'i' : QChar::toLower(c); }

QString mapped(const QString& text, char32_t (*map)(char32_t))
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text.at(i).unicode();
        // A surrogate pair is joined into one code point before mapping and counts as one letter.
        // A lone surrogate goes through map by itself.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        out.append(QStringView(QChar::fromUcs4(map(c))));
    }
    return out;
}

} // namespace

QString serverUpper(const QString& text) { return mapped(text, upperLetter); }

QString serverLower(const QString& text) { return mapped(text, lowerLetter); }

QStringList wrappedStatement(const QString& sql, const QString& orderField)
{
    // The caller's statement stays a single entry whatever line breaks it holds, so before any
    // search the WHERE anchor is entry 3 and the ORDER BY anchor entry 4.
    QStringList lines{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), forms::kWhereMarker,
                      forms::kOrderByMarker};
    if (!orderField.isEmpty()) lines.append(forms::orderByLine(trimBlanks(orderField)));
    return lines;
}

QString Predicado(const QString& operador, const QString& valor)
{
    // Quotes are doubled before the wildcards and outer quotes are added, so those are not doubled
    // too: " D'Avila " with "Contendo" becomes LIKE '%D''Avila%'.
    const QString v = trimBlanks(valor).replace(QLatin1Char('\''), QStringLiteral("''"));
    auto literal = [](const QString& content) { return QLatin1Char('\'') + content + QLatin1Char('\''); };
    if (operador == kContendo) return QStringLiteral("LIKE ") + literal(u'%' + v + u'%') + u' ';
    if (operador == kIniciado) return QStringLiteral("LIKE ") + literal(v + u'%') + u' ';
    if (operador == kFinalizado) return QStringLiteral("LIKE ") + literal(u'%' + v) + u' ';
    // Any other text is used as the SQL operator itself: "=" and "x" give = 'x'.
    return operador + u' ' + literal(v) + u' ';
}

QString criterionLine(const QString& column, const QString& operador, const QString& typed, LetterCase mode)
{
    const QString quoted = forms::quotedIdentifier(column);
    QString expression;
    QString value;
    // Column and value must go through the same mapping, or equal words would not meet: "ação"
    // under Maiusculas compares Upper() of the column with 'AÇÃO'.
    switch (mode) {
    case LetterCase::Maiusculas:
        expression = QStringLiteral("Upper(") + quoted + u')';
        value = serverUpper(typed);
        break;
    case LetterCase::Minusculas:
        expression = QStringLiteral("Lower(") + quoted + u')';
        value = serverLower(typed);
        break;
    case LetterCase::Identico:
        expression = quoted;
        value = typed;
        break;
    }
    return QStringLiteral("WHERE ") + expression + u' ' + Predicado(operador, value);
}

void replaceCriterion(QStringList& lines, const QString& criterion)
{
    // The last match is taken because the caller's statement stands before the anchors and might
    // contain the same marker text.
    const int w = std::max(0, forms::lastLineContaining(lines, forms::kWhereMarker));
    const int o = std::max(0, forms::lastLineContaining(lines, forms::kOrderByMarker));
    // The first search finds w = 3 and o = 4 and removes only the anchor; a later one finds w = 3
    // and o = 5 and removes the old criterion with it. Both leave the anchor at 3, the criterion
    // at 4 and the ORDER BY anchor at 5.
    if (o - w > 0) lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(w, forms::kWhereMarker);
    lines.insert(w + 1, criterion);
}

// The last line gets its CR LF as well; toggledOrderStatement relies on that when it cuts two
// characters from the end.
QString joinedWithLineBreaks(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines) text += line + QStringLiteral("\r\n");
    return text;
}

QString toggledOrderStatement(const QString& s, const QString& fieldName)
{
    // Positions are 1-based; each keyword is skipped with the one character after it,
    // and the statement's final line break is dropped.
    const QString lower = asciiLower(s);
    // asciiLower keeps the length, so positions found in the lower-case copy are valid in s. A
    // result of 0 means the keyword is absent.
    const qsizetype len = s.size();
    const qsizetype w = lower.indexOf(QLatin1String("where")) + 1;
    const qsizetype o = lower.indexOf(QLatin1String("order by")) + 1;
    QString head = s;
    QString criterion;
    if (w > 0 && o == 0) {
        // For "select a from t where x=1" plus CR LF, w is 17 and len is 27: characters 23 to 25
        // give "x=1", and the head is the first 16 characters.
        criterion = copyRange(s, w + 6, len - 2);
        head = copyRange(s, 1, w - 1);
    } else if (w == 0 && o > 0) {
        head = copyRange(s, 1, o - 1);
    } else if (w > 0 && o > 0) {
        criterion = copyRange(s, w + 6, o - 1);
        head = copyRange(s, 1, w - 1);
    }

    QString n = head;
    if (!criterion.isEmpty()) n += QStringLiteral(" where ") + trimBlanks(criterion);
    const QString q = forms::quotedIdentifier(fieldName);
    // The search runs on the incoming text, not on n, which has already lost its order part.
    // Another column's order does not match, so changing columns starts ascending again.
    const QString direction =
        s.contains(QStringLiteral(" order by ") + q + kAscending) ? kDescending : kAscending;
    // The order clause is always written: a statement that ended in exactly this
    // column's order is ordered by it ascending, as on any first click.
    return n + QStringLiteral(" order by ") + q + direction;
}

QString searchPattern(const QString& typed, MatchMode mode)
{
    // "ana" gives %ANA%, ANA% or %ANA by mode. An empty text leaves just the wildcards, which
    // match every value that is not null.
    const QString t = trimBlanks(serverUpper(typed));
    switch (mode) {
    case MatchMode::Conteudo: return u'%' + t + u'%';
    case MatchMode::IniciadoPor: return t + u'%';
    case MatchMode::FinalizadoPor: return u'%' + t;
    }
    return t;
}

} // namespace lookup
