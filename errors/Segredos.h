#pragma once

#include <QString>
#include <QStringList>

// Keeping passwords out of the error texts that the user sees or copies.
namespace erros {

// What a removed secret is replaced by.
inline const QString kSegredoOculto = QStringLiteral("******");

// The message with every secret removed: each occurrence of a known secret (exact
// letter case, anywhere, also inside a word) and every value written as a password,
// in any letter case:
//   password=VALUE  pwd: VALUE  senha=VALUE   (also quoted: password='a b', "a b";
//                                             also ending longer keys: PGPASSWORD=VALUE)
//   PASSWORD 'VALUE'                          (SQL literal after the keyword)
//   IDENTIFIED BY VALUE                       (also "VALUE", 'VALUE')
//   scheme://user:VALUE@host                  (URI user information)
// The keys and separators stay; only the value becomes kSegredoOculto.
QString removeSegredos(const QString& mensagem, const QStringList& segredos);

// The secrets the library knows of: the password lines of the parameter list of the
// Data_Base connection (the installation's or the host's), the password its open
// connection was made with, and the password and role password of the installation
// settings. Never throws; a source that cannot be read gives nothing.
QStringList segredosConhecidos();

} // namespace erros
