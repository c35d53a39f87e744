#include "errors/Mascara.h"

#include <QRegularExpression>

#include <QByteArray>

#include <algorithm>
#include <utility>
#include <functional>
#include <vector>

namespace erros {

namespace {

constexpr QRegularExpression::PatternOptions kOpcoes =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

// A quoted value: '...' (with \' or ''), "..." (with \" or ""), E'...', $$...$$, $tag$...$tag$.
QString citado()
{
    return QStringLiteral(R"([eE]?'(?:[^'\\]|\\.|'')*'|"(?:[^"\\]|\\.|"")*"|\$(\w*)\$[\s\S]*?\$\g{-1}\$)");
}

// Values written as passwords; the group "valor" is what goes.
const std::vector<QRegularExpression>& regras()
{
    static const std::vector<QRegularExpression> lista = {
        // password=VALUE, pwd: VALUE, senha = 'VALUE', "password": "VALUE" (connection
        // strings, settings, JSON); also ending longer keys (PGPASSWORD=, db_password:).
        // Only blanks of the same line stand around the separator.
        QRegularExpression(QStringLiteral(R"((?:pass(?:word|wd|phrase)?|pwd|senha)["']?\h*[=:]\h*(?<valor>%1|(?:\\.|[^\s;&\\"'])+))")
                               .arg(citado()),
                           kOpcoes),
        // PASSWORD 'VALUE' (a literal after the keyword in SQL)
        QRegularExpression(QStringLiteral(R"(\b(?:password|senha)\s+(?<valor>%1))").arg(citado()), kOpcoes),
        // IDENTIFIED BY VALUE
        QRegularExpression(QStringLiteral(R"(\bidentified\s+by\s+(?<valor>%1|[^\s;]+))").arg(citado()), kOpcoes),
        // scheme://user:VALUE@host: the value runs to the first "@" of the line, also over
        // "/" and blanks that a URI cannot hold but a mistyped one does.
        QRegularExpression(QStringLiteral(R"([a-z][a-z0-9+.-]*://[^\s:/@]*:(?<valor>[^@\n]*?)@)"), kOpcoes),
    };
    return lista;
}

// The message as read with one kind of escape decoded, each character of it knowing the
// stretch of the message it came from, so that a secret found in the decoded text is
// removed from the message itself. Decoding is linear and never backtracks.
struct Vista {
    QString texto;
    QList<qsizetype> inicio; // where each character's stretch starts in the message
    QList<qsizetype> fim;    // and where it ends

    void poe(const QString& pedaco, qsizetype de, qsizetype ate)
    {
        for (const QChar c : pedaco) {
            texto += c;
            inicio << de;
            fim << ate;
        }
    }
};

int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// %XX (either case; a run of them read as UTF-8) and "+" for a blank, as URIs and forms write.
Vista porcento(const QString& m)
{
    Vista v;
    qsizetype i = 0;
    while (i < m.size()) {
        if (m[i] == u'%' && i + 2 < m.size() && valorHex(m[i + 1]) >= 0 && valorHex(m[i + 2]) >= 0) {
            const qsizetype de = i;
            QByteArray bytes;
            while (i + 2 < m.size() && m[i] == u'%' && valorHex(m[i + 1]) >= 0 && valorHex(m[i + 2]) >= 0) {
                bytes += static_cast<char>(valorHex(m[i + 1]) * 16 + valorHex(m[i + 2]));
                i += 3;
            }
            v.poe(QString::fromUtf8(bytes), de, i);
        } else {
            v.poe(m[i] == u'+' ? QStringLiteral(" ") : QString(m[i]), i, i + 1);
            ++i;
        }
    }
    return v;
}

// \c for any character c, and \uXXXX (JSON), as escaped strings write; with `soU` only
// the \uXXXX (a backslash before them may be a character of its own).
Vista barra(const QString& m, bool soU)
{
    Vista v;
    qsizetype i = 0;
    while (i < m.size()) {
        if (m[i] == u'\\' && i + 5 < m.size() && m[i + 1] == u'u' && valorHex(m[i + 2]) >= 0
            && valorHex(m[i + 3]) >= 0 && valorHex(m[i + 4]) >= 0 && valorHex(m[i + 5]) >= 0) {
            const char16_t u = static_cast<char16_t>(valorHex(m[i + 2]) << 12 | valorHex(m[i + 3]) << 8
                                                     | valorHex(m[i + 4]) << 4 | valorHex(m[i + 5]));
            v.poe(QString(QChar(u)), i, i + 6);
            i += 6;
        } else if (!soU && m[i] == u'\\' && i + 1 < m.size()) {
            v.poe(QString(m[i + 1]), i, i + 2);
            i += 2;
        } else {
            v.poe(QString(m[i]), i, i + 1);
            ++i;
        }
    }
    return v;
}

// '' and "" for one quote, as SQL and CSV write.
Vista aspasDobradas(const QString& m)
{
    Vista v;
    qsizetype i = 0;
    while (i < m.size()) {
        if ((m[i] == u'\'' || m[i] == u'"') && i + 1 < m.size() && m[i + 1] == m[i]) {
            v.poe(QString(m[i]), i, i + 2);
            i += 2;
        } else {
            v.poe(QString(m[i]), i, i + 1);
            ++i;
        }
    }
    return v;
}

// The stretches of the message that hold a secret, as written or in any of the views.
QList<std::pair<qsizetype, qsizetype>> trechosDosSegredos(const QString& m, const QStringList& segredos)
{
    QList<std::pair<qsizetype, qsizetype>> trechos;
    for (const QString& s : segredos)
        for (qsizetype i = m.indexOf(s); i >= 0; i = m.indexOf(s, i + 1)) trechos.append({i, i + s.size()});
    const bool escapes = m.contains(u'%') || m.contains(u'+') || m.contains(u'\\') || m.contains(QStringLiteral("''"))
                         || m.contains(QStringLiteral("\"\""));
    if (!escapes) return trechos;
    for (const Vista& v : {porcento(m), barra(m, false), barra(m, true), aspasDobradas(m)})
        for (const QString& s : segredos)
            for (qsizetype i = v.texto.indexOf(s); i >= 0; i = v.texto.indexOf(s, i + 1))
                trechos.append({v.inicio[i], v.fim[i + s.size() - 1]});
    return trechos;
}

// The message with the stretches (which may overlap) replaced by the mask.
QString mascara(const QString& m, QList<std::pair<qsizetype, qsizetype>> trechos)
{
    if (trechos.isEmpty()) return m;
    std::sort(trechos.begin(), trechos.end());
    QString out;
    qsizetype de = 0;
    qsizetype i = 0;
    while (i < trechos.size()) {
        qsizetype ini = trechos[i].first;
        qsizetype fim = trechos[i].second;
        while (++i < trechos.size() && trechos[i].first < fim) fim = std::max(fim, trechos[i].second);
        out += QStringView(m).mid(de, ini - de);
        out += kSegredoOculto;
        de = fim;
    }
    out += QStringView(m).mid(de);
    return out;
}

// Where a message was cut (its end, "…", "..."), the start of a secret that stands right
// before the cut goes as well.
QString semInicioCortado(const QString& texto, const QStringList& segredos)
{
    constexpr qsizetype kMinimo = 3;
    QList<qsizetype> cortes;
    qsizetype fim = texto.size();
    while (fim > 0 && texto.at(fim - 1).isSpace()) --fim;
    cortes << fim;
    for (const QString& marca : {QStringLiteral("…"), QStringLiteral("...")})
        for (qsizetype i = texto.indexOf(marca); i >= 0; i = texto.indexOf(marca, i + 1)) cortes << i;
    std::sort(cortes.begin(), cortes.end(), std::greater<>());
    QString out = texto;
    for (const qsizetype corte : cortes) {
        qsizetype maior = 0;
        for (const QString& s : segredos)
            for (qsizetype n = std::min(s.size() - 1, corte); n >= kMinimo && n > maior; --n)
                if (QStringView(out).mid(corte - n, n) == QStringView(s).left(n)) {
                    maior = n;
                    break;
                }
        if (maior > 0) out.replace(corte - maior, maior, kSegredoOculto);
    }
    return out;
}

QString aplica(const QRegularExpression& padrao, const QString& texto, const QString& grupo)
{
    QString out;
    qsizetype from = 0;
    auto it = padrao.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = grupo.isEmpty() ? m.capturedStart() : m.capturedStart(grupo);
        const qsizetype end = grupo.isEmpty() ? m.capturedEnd() : m.capturedEnd(grupo);
        if (start < 0 || start == end || start < from) continue;
        out += QStringView(texto).mid(from, start - from);
        out += kSegredoOculto;
        from = end;
    }
    out += QStringView(texto).mid(from);
    return out;
}

} // namespace

QString removeSegredos(const QString& mensagem, const QStringList& segredos)
{
    QString texto = mensagem;
    QStringList conhecidos = segredos;
    conhecidos.removeAll(QString());
    conhecidos.removeDuplicates();
    if (!conhecidos.isEmpty()) {
        texto = mascara(texto, trechosDosSegredos(texto, conhecidos));
        texto = semInicioCortado(texto, conhecidos);
    }
    for (const QRegularExpression& r : regras()) texto = aplica(r, texto, QStringLiteral("valor"));
    return texto;
}

QString cortaEco(const QString& texto, qsizetype limite)
{
    if (limite < 1) limite = 1;
    if (texto.size() <= limite) return texto;
    qsizetype n = limite - 1;
    if (n > 0 && texto.at(n - 1).isHighSurrogate()) --n; // never half a character
    return texto.left(n) + QStringLiteral("…");
}

} // namespace erros
