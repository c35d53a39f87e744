#pragma once

#include "errors/Mascara.h"

#include <QString>
#include <QStringList>

// Keeping passwords out of the error texts that the user sees or copies.
namespace erros {

// The secrets the library knows of: the password lines of the parameter list of the
// Data_Base connection (the installation's or the host's), the password its open
// connection was made with, and the password and role password of the installation
// settings. Never throws; a source that cannot be read gives nothing.
QStringList segredosConhecidos();

// The message with every secret the library knows of, and every value written as a
// password, removed: what every message leaving the library goes through.
QString semSegredos(const QString& mensagem);

} // namespace erros
