#include "errors/Segredos.h"

#include "data/ConfiguracaoInstalacao.h"
#include "data/RotinasBanco.h"
#include "platform/db/Database.h"

#include <libpq-fe.h>

#include <cstring>

namespace erros {

namespace {

// The password written inside a connection string or URI, if any.
QString senhaDaConexao(const QString& conexao)
{
    if (conexao.isEmpty()) return {};
    char* erro = nullptr;
    PQconninfoOption* opcoes = PQconninfoParse(conexao.toUtf8().constData(), &erro);
    PQfreemem(erro);
    QString senha;
    for (PQconninfoOption* o = opcoes; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "password") == 0 && o->val) senha = QString::fromUtf8(o->val);
    PQconninfoFree(opcoes);
    return senha;
}

} // namespace

QStringList segredosConhecidos()
{
    QStringList s;
    if (const db::Database* d = db::Database::find(rotinas::kDataBase)) {
        for (const QString& line : d->params()) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0 && line.left(eq).trimmed().compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0)
                s << line.mid(eq + 1);
        }
        if (PGconn* c = d->handle()) {
            if (const char* p = PQpass(c); p && *p) s << QString::fromUtf8(p);
        }
    }
    try {
        const ConfiguracaoInstalacao cfg = lerConfiguracaoInstalacao();
        s << cfg.password << cfg.rolePassword << senhaDaConexao(cfg.serverName);
    } catch (...) {
        // Settings that cannot be read were never used for a connection either.
    }
    s.removeAll(QString());
    s.removeDuplicates();
    return s;
}

QString semSegredos(const QString& mensagem)
{
    return removeSegredos(mensagem, segredosConhecidos());
}

} // namespace erros
