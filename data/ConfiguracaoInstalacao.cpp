#include "data/ConfiguracaoInstalacao.h"

#include "errors/Mascara.h"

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

namespace {

// Whether a password is written anywhere in the file: also inside ServerName's connection
// string or URI, or in a key of no meaning to the library; in the text as it stands and
// in every value as read (escapes decoded).
bool contemSenha(const QString& path, const QSettings& ini)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return true; // unreadable: the permission check decides
    const QString texto = QString::fromUtf8(f.readAll());
    if (erros::removeSegredos(texto, {}) != texto) return true;
    for (const QString& key : ini.allKeys()) {
        const QString linha = key + QLatin1Char('=') + ini.value(key).toStringList().join(QLatin1Char(','));
        if (erros::removeSegredos(linha, {}) != linha) return true;
    }
    return false;
}

} // namespace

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

    if (!c.password.isEmpty() || !c.rolePassword.isEmpty() || contemSenha(path, ini)) {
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
