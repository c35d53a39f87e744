#pragma once

#include <QDate>
#include <QStringList>

namespace db {
class Query;
}

namespace bonus {

// The filters of the bonus report as its statements receive them. Each code: 0 means no
// restriction.
struct FiltrosBonus {
    double empresa = 0;   // 0: all companies
    QDate dataInicio;     // assessments wholly inside these days
    QDate dataFim;
    double motorista = 0;
    double apuracao = 0;
};

// qryRelatorio: one row per CT-e of an assessment line, with the line's bonus on one row of
// each assessment, goal category and driver, the driver's gross billing in the assessment
// (FATURAMENTO_MOTORISTA) and the overall gross billing (FATURAMENTO_BRUTO_GERAL).
QStringList textoRelatorio();
// qryRelatorioSintetico: one row per assessment, driver, goal category and plate, with
// the neighbour rows' driver and assessment.
QStringList textoRelatorioSintetico();

// Closes the query and sets its five parameters. The period's end is bound as the last
// second of its day, so that the whole last day is inside it.
void vinculaFiltros(db::Query& q, const FiltrosBonus& f);

} // namespace bonus
