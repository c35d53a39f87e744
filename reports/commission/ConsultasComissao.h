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
};

// QryRelatorioFaturamento: one line per CT-e, with the driver's totals on every line.
QStringList textoRelatorioFaturamento();
// qryRelatorioSintetico: one row per company and driver.
QStringList textoRelatorioSintetico();
// Qry_TotalGratificacao: the overall bonus total (one row, null when no trip qualifies).
QStringList textoTotalGratificacao();
// Q_Gratificacao: the bonus line of one trip.
QStringList textoGratificacao();

// Closes the query and sets the ten filter parameters, in their order. The period's end
// is bound as the last second of its day, so that the whole last day is inside it.
void vinculaFiltros(db::Query& q, const FiltrosComissao& f);
// Closes the bonus query and sets its trip to the report's current line (0 for none).
void vinculaViagem(db::Query& gratificacao, const db::Query& relatorio);

} // namespace comissao
