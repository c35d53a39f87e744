#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace db {
class Query;
}

namespace comissao {

// The bonus lines (Q_Gratificacao's columns) of every trip of an analytic result, read
// with one statement and then served from memory: the trip's sub-report asks for its
// trip's lines at every trip instead of running a statement per trip.
class GratificacaoViagens {
public:
    using Linhas = std::vector<QVariantList>;

    // Runs the list statement (textoGratificacaoViagens) on the query given, which this
    // object keeps using and closes after each reading.
    explicit GratificacaoViagens(db::Query& consulta) : consulta_(consulta) {}

    // Reads the bonus lines of the trips of every row of the analytic result (its
    // ID_CTE_VIAGEM column; a row without a trip asks for trip 0, as the one-trip
    // statement is bound).
    void carrega(const db::Query& relatorio);
    // Forgets what was read (a new analytic result).
    void esquece();
    bool carregada() const { return carregada_; }
    // Whether the last reading asked for that trip (a result whose rows arrive in parts
    // is read again for a trip of a later part).
    bool conhece(double viagem) const { return consultadas_.contains(viagem); }

    // The statement's column names, in its order (empty before the first reading).
    const QStringList& campos() const { return campos_; }
    // The lines of one trip (none when it pays no bonus), each value as the query
    // field gives it.
    const Linhas& linhas(double viagem) const;

private:
    db::Query& consulta_;
    QStringList campos_;
    QHash<double, Linhas> porViagem_;
    QSet<double> consultadas_;
    bool carregada_ = false;
};

// The distinct trips of an analytic result's rows in their first order (a row without a
// trip gives 0), as the text of a PostgreSQL array ("{10,40,...}").
QStringList viagensDoResultado(const db::Query& relatorio);

} // namespace comissao
