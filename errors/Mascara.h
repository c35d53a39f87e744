#pragma once

#include <QString>
#include <QStringList>

// Keeping passwords out of every text that leaves the library or the launcher. Only Qt
// Core: the launcher, the settings reader and the fuzz target use it without the windows.
namespace erros {

// What a removed secret is replaced by.
inline const QString kSegredoOculto = QStringLiteral("******");

// The message with every secret removed:
//  - each known secret (exact letter case, anywhere, also inside a word), also where the
//    message writes it with escapes: URI percent-escapes (either case of hex digits, "+"
//    for a blank), backslash escapes (\' \" \\ \ ) or JSON \uXXXX, doubled quotes ('' "").
//    each character written its own way; found by a set-of-positions search that never
//    backtracks (linear in the secret's length at each position of the message);
//  - the start of a known secret (3 characters or more) where a message was cut: at its
//    end or before "…" or "...";
//  - every value written as a password, in any letter case:
//      password=VALUE  pwd: VALUE  pass=VALUE  passphrase=VALUE  senha=VALUE
//          (any blank around "=" or ":", also a no-break space; also ending longer keys:
//          PGPASSWORD=VALUE; also JSON: "password": "VALUE"; VALUE plain with backslash
//          escapes, or quoted '...', "...", E'...', $$...$$ or $tag$...$tag$)
//      PASSWORD 'VALUE'  PASSWORD E'VALUE'  PASSWORD $$VALUE$$   (SQL)
//      IDENTIFIED BY VALUE                                        (also quoted)
//      scheme://user:VALUE@host   (URI user information; VALUE up to the first "@")
// The keys and separators stay; only the value becomes kSegredoOculto.
QString removeSegredos(const QString& mensagem, const QStringList& segredos);

// The message cut to at most `limite` characters (an ellipsis "…" marks the cut), for
// input echoed back in an error. Shorter texts come back unchanged.
QString cortaEco(const QString& texto, qsizetype limite = 80);

} // namespace erros
