/*
 * Obtains the execution plan of a query as lines of text and searches such lines for tables read
 * by sequential scan. The output of planoExplicado is the input lidasInteiras expects. ANALYZE
 * makes the server really run the statement, so its cost and effects are real.
 */
#include "bench/support/PlanoConsulta.h"

#include "platform/db/Query.h"
#include "platform/sql/Translator.h"

#include <QRegularExpression>

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace benchsupport {

QStringList planoExplicado(PGconn* conn, db::Query& q, const char* nome)
{
    const sql::Translation t = sql::translate(q.text().toStdString());
    std::vector<std::string> textos;
    std::vector<Oid> tipos;
    for (const sql::Parameter& p : t.params) {
        db::ParamValue& pv = q.param(QString::fromStdString(p.name));
        if (pv.type() == db::FieldType::Float) {
            // Seventeen significant digits are enough for a double to survive the trip through
            // text unchanged.
            textos.push_back(QString::number(pv.asFloat(), 'g', 17).toStdString());
            tipos.push_back(1700); // numeric
        } else {
            textos.push_back(pv.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString());
            tipos.push_back(1114); // timestamp
        }
    }
    // Pointers are taken only once textos is complete, because a growing vector may move its
    // strings.
    std::vector<const char*> ptrs;
    for (const std::string& s : textos) ptrs.push_back(s.c_str());
    const std::string explain = "EXPLAIN (ANALYZE, BUFFERS) " + t.text;
    PGresult* r = PQexecParams(conn, explain.c_str(), static_cast<int>(ptrs.size()), tipos.data(), ptrs.data(),
                               nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s: %s", nome, PQresultErrorMessage(r));
        std::exit(2);
    }
    QStringList linhas;
    for (int i = 0; i < PQntuples(r); ++i) linhas << QString::fromUtf8(PQgetvalue(r, i, 0));
    PQclear(r);
    return linhas;
}

QStringList lidasInteiras(const QStringList& plano, const QString& padraoTabela)
{
    // With "cte\\w*", the line "Seq Scan on cte_item c" yields "cte_item". Nothing anchors the
    // end, so the pattern "cte" alone would yield just "cte".
    const QRegularExpression seqScan(QStringLiteral("Seq Scan on (%1)").arg(padraoTabela));
    QStringList inteiras;
    for (const QString& linha : plano) {
        const QRegularExpressionMatch m = seqScan.match(linha);
        if (m.hasMatch() && !inteiras.contains(m.captured(1))) inteiras << m.captured(1);
    }
    return inteiras;
}

} // namespace benchsupport
