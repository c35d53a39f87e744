#pragma once

#include <QDate>
#include <QStringList>

namespace db {
class Query;
}

namespace comissao {

// The window's filter values as the statements receive them.
struct FiltrosComissao {
    double empresa = 0;      // 0: all companies
    QDate dataInicio;        // inclusive bounds
    QDate dataFim;
    double cliente = 0;      // each code: 0 means no restriction
    double motorista = 0;
    double veiculo = 0;
    double cte = 0;
    double viagem = 0;
    int filtroData = 0;      // 0 emission, 1 departure, 2 service, 3 return
    int filtroDocumento = 0; // 0 the CT-e's dates, 1 the trip's

    bool operator==(const FiltrosComissao&) const = default;
};

// The two branches of every filter statement's CT-e lines: one filters by the CT-e's dates,
// the other by the trip's.
enum Ramo { kRamoCte = 0, kRamoViagem = 1 };
// The trip condition of a branch: the trip pays commission, or (bonus total) has a bonus.
enum class FiltroViagem { Comissao, Gratificacao };

// QryRelatorioFaturamento: one line per trip-order line of each CT-e, with the driver's
// totals on every line; the CT-e's commission, base and deduction on its first line only.
QStringList textoRelatorioFaturamento();
// qryRelatorioSintetico: one row per company and driver.
QStringList textoRelatorioSintetico();
// Qry_TotalGratificacao: the overall bonus total (one row, null when no trip qualifies).
QStringList textoTotalGratificacao();
// Q_Gratificacao: the bonus line of one trip.
QStringList textoGratificacao();
// The same columns for a list of trips, bound as one array (:ids_cte_viagem): the bonus
// lines of every trip of a report in one statement.
QStringList textoGratificacaoViagens();

// The named parts the statements are made of, as they appear in them.
namespace partes {
// One column of a CT-e line in a branch, with its alias.
QStringList colunaDaLinha(const QString& nome, int ramo);
// A branch's FROM and WHERE: tables, joins, vehicle choice, filters and its date filter.
QStringList fromWhereDoRamo(int ramo, FiltroViagem viagem);
// The union joined to the driver.
QStringList juncaoMotorista();
// The client and driver filters over the driver level.
QStringList filtrosClienteMotorista();
} // namespace partes

// Closes the query and sets the ten filter parameters, in their order. The period's end
// is bound as the last second of its day, so that the whole last day is inside it.
void vinculaFiltros(db::Query& q, const FiltrosComissao& f);
// Closes the bonus query and sets its trip to the report's current line (0 for none).
void vinculaViagem(db::Query& gratificacao, const db::Query& relatorio);

} // namespace comissao
