#pragma once

#include <QString>
#include <stdexcept>

// The installation's connection settings for connections of the library's own: server
// name, user name, password and the role password of the connect step. They live in an
// INI file (see docs/settings.md):
//
//   [Conexao]
//   ServerName=host=/var/run/postgresql dbname=erp     ; a database name, connection string or URI
//   UserName=korva_app
//   Password=...
//   RolePassword=...
//
// A file that holds a password anywhere (also inside ServerName) must be readable by its
// owner only.
struct ConfiguracaoInstalacao {
    QString path;          // the file read, empty when none was found
    QString serverName;
    QString userName;
    QString password;
    QString rolePassword;
};

class ConfiguracaoInseguraError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the settings are looked for, in order: $COMISSAO_CONFIG, then
// $XDG_CONFIG_HOME/comissao/conexao.ini (~/.config when unset), then /etc/comissao/conexao.ini.
QString caminhoConfiguracaoInstalacao();

// Reads the settings; a missing file gives empty settings. Throws ConfiguracaoInseguraError
// when the file holds a password (in any key) and its group or others have any access to it.
ConfiguracaoInstalacao lerConfiguracaoInstalacao();
