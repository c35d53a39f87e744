/*
 * Loads translations from a text file with one section per language and looks them up by context
 * and source text. names_ and tables_ grow together, so one index serves both, and current_
 * selects the table that translate reads. Loading resets current_ to -1, so translate answers with
 * an empty string until a language is selected again.
 */
#include "data/TraducaoToolkit.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

namespace {

// Turns \\t and \\n into tab and line feed; before any other character the backslash is just
// dropped, so "A\\=B" gives "A=B". A lone backslash at the end is kept.
QString unescape(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar e = s.at(++i);
            if (e == QLatin1Char('t')) out += QLatin1Char('\t');
            else if (e == QLatin1Char('n')) out += QLatin1Char('\n');
            else out += e;
        } else {
            out += c;
        }
    }
    return out;
}

// Index of the first occurrence of ch not escaped by a backslash, or -1.
qsizetype findUnescaped(const QString& s, QChar ch)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('\\')) { ++i; continue; }
        if (s.at(i) == ch) return i;
    }
    return -1;
}

} // namespace

void TraducaoToolkit::carregar(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de tradução %1: %2")
                                     .arg(path, file.errorString()).toStdString());
    // Cleared only after the file has opened, so a path that cannot be opened leaves the earlier
    // tables in place.
    names_.clear();
    tables_.clear();
    current_ = -1;
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            names_ << line.mid(1, line.size() - 2).trimmed();
            tables_.append(QHash<QString, QString>());
            continue;
        }
        // Separators are searched before unescaping, or escaped ones would split the text too. In
        // "Dialog|A\\=B=C" the split falls at index 11, giving the key "Dialog|A=B" and the value
        // "C".
        const qsizetype eq = findUnescaped(line, QLatin1Char('='));
        const QString key = eq < 0 ? QString() : line.left(eq);
        const qsizetype bar = findUnescaped(key, QLatin1Char('|'));
        // A bar at index 0 is refused as an empty context, while an empty source text passes.
        if (tables_.isEmpty() || eq < 0 || bar <= 0)
            throw std::runtime_error(QStringLiteral("Arquivo de tradução %1, linha %2: esperado "
                                                    "\"Contexto|Texto=Tradução\" dentro de uma seção de idioma.")
                                         .arg(path).arg(lineNo).toStdString());
        // A repeated key within a section replaces the earlier translation.
        tables_.last().insert(unescape(key.left(bar)) + QLatin1Char('|') + unescape(key.mid(bar + 1)),
                              unescape(line.mid(eq + 1)));
    }
}

QString TraducaoToolkit::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (current_ < 0 || !context || !sourceText) return {};
    return tables_.at(current_).value(QString::fromUtf8(context) + QLatin1Char('|') + QString::fromUtf8(sourceText));
}
