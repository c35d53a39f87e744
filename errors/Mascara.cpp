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

int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// One character of a secret and the ways a message may write it.
struct Caractere {
    QString texto;     // as it stands (one code point: one or two UTF-16 units)
    QByteArray utf8;   // for %XX
};

// Where each way of writing the character at position p of the message ends; at most one
// end per way: as it stands, after a backslash, a quote doubled, "+" for a blank, %XX for
// each UTF-8 byte (either case), \uXXXX for each UTF-16 unit.
void fins(const QString& m, qsizetype p, const Caractere& c, QList<qsizetype>& out)
{
    const QStringView v(m);
    const qsizetype n = c.texto.size();
    if (v.mid(p, n) == c.texto) out << p + n;
    if (p < m.size() && m[p] == u'\\' && v.mid(p + 1, n) == c.texto) out << p + 1 + n;
    if (n == 1 && (c.texto[0] == u'\'' || c.texto[0] == u'"') && p + 1 < m.size() && m[p] == c.texto[0]
        && m[p + 1] == c.texto[0])
        out << p + 2;
    if (n == 1 && c.texto[0] == u' ' && p < m.size() && m[p] == u'+') out << p + 1;
    qsizetype q = p;
    bool ok = true;
    for (const char b : c.utf8) {
        if (q + 2 >= m.size() || m[q] != u'%' || valorHex(m[q + 1]) * 16 + valorHex(m[q + 2]) != static_cast<unsigned char>(b)
            || valorHex(m[q + 1]) < 0 || valorHex(m[q + 2]) < 0) {
            ok = false;
            break;
        }
        q += 3;
    }
    if (ok) out << q;
    q = p;
    ok = true;
    for (const QChar u : c.texto) {
        if (q + 5 >= m.size() || m[q] != u'\\' || m[q + 1] != u'u') {
            ok = false;
            break;
        }
        int valor = 0;
        for (int k = 2; k < 6; ++k) {
            const int h = valorHex(m[q + k]);
            if (h < 0) { ok = false; break; }
            valor = valor * 16 + h;
        }
        if (!ok || valor != u.unicode()) { ok = false; break; }
        q += 6;
    }
    if (ok) out << q;
}

// The end of the longest writing of the secret that starts at p, or -1. Every character
// may be written its own way; the positions reachable after each character are kept as a
// set, so the search is linear in the secret's length and never backtracks.
qsizetype casaEm(const QString& m, qsizetype p, const QList<Caractere>& segredo)
{
    QList<qsizetype> atuais{p};
    QList<qsizetype> proximos;
    for (const Caractere& c : segredo) {
        proximos.clear();
        for (const qsizetype a : atuais) fins(m, a, c, proximos);
        if (proximos.isEmpty()) return -1;
        std::sort(proximos.begin(), proximos.end());
        proximos.erase(std::unique(proximos.begin(), proximos.end()), proximos.end());
        std::swap(atuais, proximos);
    }
    return atuais.last();
}

// The stretches of the message that hold a secret, written as it stands or with any of
// its characters escaped.
QList<std::pair<qsizetype, qsizetype>> trechosDosSegredos(const QString& m, const QStringList& segredos)
{
    QList<std::pair<qsizetype, qsizetype>> trechos;
    for (const QString& s : segredos) {
        QList<Caractere> cs;
        for (const uint cp : s.toUcs4()) {
            const char32_t c = cp;
            const QString t = QString::fromUcs4(&c, 1);
            cs.append({t, t.toUtf8()});
        }
        if (cs.isEmpty()) continue;
        for (qsizetype p = 0; p < m.size(); ++p) {
            const qsizetype fim = casaEm(m, p, cs);
            if (fim > p) {
                trechos.append({p, fim});
                p = fim - 1;
            }
        }
    }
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
