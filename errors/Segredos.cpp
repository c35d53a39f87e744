#include "errors/Segredos.h"

#include "data/ConfiguracaoInstalacao.h"
#include "data/RotinasBanco.h"
#include "platform/db/Database.h"

#include <QRegularExpression>

#include <algorithm>

#include <libpq-fe.h>

namespace erros {

namespace {

// A value written as a password: the expression's group "valor" is replaced.
struct Regra {
    QRegularExpression padrao;
};

const std::vector<Regra>& regras()
{
    static const QRegularExpression::PatternOptions ci = QRegularExpression::CaseInsensitiveOption;
    static const QString quoted = QStringLiteral(R"('(?:[^'\\]|\\.|'')*'|"[^"]*")");
    static const std::vector<Regra> list = {
        // password=VALUE, pwd: VALUE, senha = 'VALUE' (connection strings, settings); also
        // inside longer keys (PGPASSWORD=, db_password:)
        {QRegularExpression(QStringLiteral(R"((?:password|passwd|pwd|senha)\s*[=:]\s*(?<valor>%1|[^\s;&]+))")
                                .arg(quoted),
                            ci)},
        // PASSWORD 'VALUE' (a literal after the keyword in SQL)
        {QRegularExpression(QStringLiteral(R"(\b(?:password|senha)\s+(?<valor>%1))").arg(quoted), ci)},
        // IDENTIFIED BY VALUE
        {QRegularExpression(QStringLiteral(R"(\bidentified\s+by\s+(?<valor>%1|[^\s;]+))").arg(quoted), ci)},
        // scheme://user:VALUE@host
        {QRegularExpression(QStringLiteral(R"([a-z][a-z0-9+.-]*://[^\s:/@]*:(?<valor>[^\s@/]*)@)"), ci)},
    };
    return list;
}

QString aplica(const QRegularExpression& padrao, const QString& texto)
{
    QString out;
    qsizetype from = 0;
    auto it = padrao.globalMatch(texto);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype start = m.capturedStart(QStringLiteral("valor"));
        const qsizetype end = m.capturedEnd(QStringLiteral("valor"));
        if (start < 0 || start == end) continue;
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
    // Longest first, so that a secret that holds another goes whole.
    QStringList conhecidos = segredos;
    conhecidos.removeAll(QString());
    std::sort(conhecidos.begin(), conhecidos.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& s : conhecidos) texto.replace(s, kSegredoOculto, Qt::CaseSensitive);
    for (const Regra& r : regras()) texto = aplica(r.padrao, texto);
    return texto;
}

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
        s << cfg.password << cfg.rolePassword;
    } catch (...) {
        // Settings that cannot be read were never used for a connection either.
    }
    s.removeAll(QString());
    s.removeDuplicates();
    return s;
}

} // namespace erros
