// libFuzzer target over the settings-file reader: any file content, private (0600) or
// readable by others (0644), is read or refused with ConfiguracaoInseguraError or
// runtime_error; a readable-by-others file that holds a password anywhere is never read.
#include "data/ConfiguracaoInstalacao.h"
#include "errors/Mascara.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz-conexao-%1.ini").arg(::getpid());
    static const bool env = (qputenv("COMISSAO_CONFIG", path.toUtf8()), true);
    (void)env;
    if (size < 1) return 0;
    const bool aberto = data[0] & 1;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(text);
    }
    ::chmod(QFile::encodeName(path).constData(), aberto ? 0644 : 0600);
    try {
        const ConfiguracaoInstalacao c = lerConfiguracaoInstalacao();
        if (aberto && (!c.password.isEmpty() || !c.rolePassword.isEmpty())) std::abort();
        const QString whole = QString::fromUtf8(text);
        if (aberto && erros::removeSegredos(whole, {}) != whole) std::abort();
        for (const QString& v : {c.serverName, c.userName})
            if (aberto && erros::removeSegredos(v, {}) != v) std::abort();
    } catch (const ConfiguracaoInseguraError&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
