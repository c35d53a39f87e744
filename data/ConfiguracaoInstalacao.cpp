#include "data/ConfiguracaoInstalacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <sys/stat.h>

QString caminhoConfiguracaoInstalacao()
{
    const QString env = qEnvironmentVariable("COMISSAO_CONFIG");
    if (!env.isEmpty()) return env;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
    const QString user = config + QStringLiteral("/comissao/conexao.ini");
    if (QFileInfo::exists(user)) return user;
    return QStringLiteral("/etc/comissao/conexao.ini");
}

ConfiguracaoInstalacao lerConfiguracaoInstalacao()
{
    ConfiguracaoInstalacao c;
    const QString path = caminhoConfiguracaoInstalacao();
    if (!QFileInfo::exists(path)) {
        // A file named on purpose that is not there is a mistake to tell, not a reason
        // to connect with other settings.
        if (!qEnvironmentVariable("COMISSAO_CONFIG").isEmpty())
            throw std::runtime_error(QStringLiteral("O arquivo de configuração %1, indicado em COMISSAO_CONFIG, não "
                                                    "existe. Corrija o caminho ou remova a variável.")
                                         .arg(path).toStdString());
        return c;
    }
    QSettings ini(path, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo de configuração %1.")
                                     .arg(path).toStdString());
    ini.beginGroup(QStringLiteral("Conexao"));
    c.path = path;
    c.serverName = ini.value(QStringLiteral("ServerName")).toString();
    c.userName = ini.value(QStringLiteral("UserName")).toString();
    c.password = ini.value(QStringLiteral("Password")).toString();
    c.rolePassword = ini.value(QStringLiteral("RolePassword")).toString();
    ini.endGroup();

    if (!c.password.isEmpty() || !c.rolePassword.isEmpty()) {
        struct stat st {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0 || (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            throw ConfiguracaoInseguraError(
                QStringLiteral("O arquivo de configuração %1 contém senhas e pode ser acessado por outros "
                               "usuários além do seu dono. Restrinja o acesso (chmod 600 %1) e tente novamente.")
                    .arg(path).toStdString());
        }
    }
    return c;
}
