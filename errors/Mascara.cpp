#include "errors/Mascara.h"

#include <QRegularExpression>

#include <algorithm>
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

QString hex(uint valor, int digitos)
{
    return QStringLiteral("%1").arg(valor, digitos, 16, QLatin1Char('0'));
}

// The ways one character of a secret may be written in a message.
QString formasDoCaractere(char32_t c)
{
    const QString texto = QString::fromUcs4(&c, 1);
    QStringList formas;
    formas << QRegularExpression::escape(texto);
    formas << QStringLiteral(R"(\\)") + QRegularExpression::escape(texto);
    if (c == U'\'') formas << QStringLiteral("''");
    if (c == U'"') formas << QStringLiteral("\"\"");
    if (c == U' ') formas << QStringLiteral(R"(\+)");
    QString porcento;
    for (const char byte : texto.toUtf8())
        porcento += QStringLiteral("%(?i:") + hex(static_cast<unsigned char>(byte), 2) + QLatin1Char(')');
    formas << porcento;
    QString json;
    for (const QChar u : texto) json += QStringLiteral(R"(\\u(?i:)") + hex(u.unicode(), 4) + QLatin1Char(')');
    formas << json;
    return QStringLiteral("(?:") + formas.join(QLatin1Char('|')) + QLatin1Char(')');
}

// One pattern that finds any of the secrets in any of its forms. Secrets are tried
// longest first, so one that holds another goes whole.
QRegularExpression padraoDosSegredos(QStringList segredos)
{
    std::sort(segredos.begin(), segredos.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternativas;
    for (const QString& s : segredos) {
        QString padrao;
        for (const uint c : s.toUcs4()) padrao += formasDoCaractere(static_cast<char32_t>(c));
        alternativas << padrao;
    }
    // Letter case matters for the secret itself, not for the hex digits (inline (?i:)).
    return QRegularExpression(alternativas.join(QLatin1Char('|')), QRegularExpression::UseUnicodePropertiesOption);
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
        const QRegularExpression padrao = padraoDosSegredos(conhecidos);
        if (padrao.isValid()) {
            texto = aplica(padrao, texto, QString());
        } else {
            // A pattern the engine refuses (absurdly long secrets): the plain forms at least.
            std::sort(conhecidos.begin(), conhecidos.end(),
                      [](const QString& a, const QString& b) { return a.size() > b.size(); });
            for (const QString& s : conhecidos) texto.replace(s, kSegredoOculto, Qt::CaseSensitive);
        }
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
