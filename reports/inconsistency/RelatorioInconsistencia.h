#pragma once

#include "platform/ui/DbGrid.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace report {
class Report;
}

// The parts of the accounting-inconsistency window that are not window: its statement,
// its grid columns, its header and footer texts and the printed layout.
namespace inconsistencia {

// The list of the session's inconsistencies, by date and kind, with the first 250
// characters of each message in DESCRICAO.
QStringList sqlInconsistencia();

// Empresa, Data, Chave, Espécie, Documento and Descrição (the rest of the width).
std::vector<ui::GridColumn> colunasGrade();

// The grid footer's count under "Empresa": "Total:" and the count with thousands
// separators.
QString textoTotal(int linhas);

// The period line of the printed header: the two dates as short dates joined by " a ".
QString textoPeriodo(const QDateTime& inicio, const QDateTime& fim);

// Names of the header texts that the report start fills.
inline const QString kEmpresa = QStringLiteral("pplbEmpresa");
inline const QString kPeriodo = QStringLiteral("pplbPeriodo");

// The printed list on A4 portrait: title, company and period, column titles, one line per
// inconsistency with the whole message wrapped over as many lines as it needs, and the
// print date and page number at the foot. The pipeline is the caller's.
void defineRelatorio(report::Report& r);

} // namespace inconsistencia
