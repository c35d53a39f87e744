// libFuzzer target over the masking routine: a random message with a known secret
// embedded in a random encoding (as typed, percent-encoded in upper or lower case or
// byte by byte, form-encoded, backslash-escaped, with doubled quotes, as JSON \u
// escapes) must never come out holding the secret or that encoding of it. Secrets are
// 4 characters or more and hold no "*" (the mask itself).
#include "errors/Mascara.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QUrl>

#include <cstdint>
#include <cstdlib>

namespace {

QString codifica(const QString& segredo, int forma)
{
    const QByteArray utf8 = segredo.toUtf8();
    switch (forma) {
    case 1: return QString::fromLatin1(QUrl::toPercentEncoding(segredo));
    case 2: {
        // Lower-case hex digits: only the digits after "%" change.
        QString s = QString::fromLatin1(QUrl::toPercentEncoding(segredo));
        for (qsizetype i = 0; i + 2 < s.size(); ++i)
            if (s[i] == u'%') {
                s[i + 1] = s[i + 1].toLower();
                s[i + 2] = s[i + 2].toLower();
            }
        return s;
    }
    case 3: {
        QString s;
        for (const char b : utf8) s += QStringLiteral("%%1").arg(static_cast<unsigned char>(b), 2, 16, QLatin1Char('0')).toUpper();
        return s;
    }
    case 4: return QString::fromLatin1(QUrl::toPercentEncoding(segredo, " ")).replace(u' ', u'+');
    case 5: {
        QString s;
        for (const QChar c : segredo) {
            if (c == u'\\' || c == u'\'' || c == u'"' || c == u' ') s += u'\\';
            s += c;
        }
        return s;
    }
    case 6: return QString(segredo).replace(QStringLiteral("'"), QStringLiteral("''"));
    case 7: {
        QString s;
        for (const QChar c : segredo) {
            if (c.unicode() < 0x80 && c != u'"' && c != u'\\') s += c;
            else s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        return s;
    }
    default: return segredo;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const QString segredo = QString::fromUtf8(in.ConsumeRandomLengthString(40));
    const int forma = in.ConsumeIntegralInRange(0, 7);
    const QString antes = QString::fromUtf8(in.ConsumeRandomLengthString(300));
    const QString depois = QString::fromUtf8(in.ConsumeRemainingBytesAsString());
    if (segredo.size() < 4 || segredo.contains(u'*')) return 0;

    const QString codificado = codifica(segredo, forma);
    const QString saida = erros::removeSegredos(antes + codificado + depois, {segredo});
    if (saida.contains(segredo) || saida.contains(codificado)) std::abort();
    // Nothing known: the routine still ends and keeps what it does not take for a password.
    (void)erros::removeSegredos(antes + depois, {});
    (void)erros::cortaEco(antes, 80);
    return 0;
}
