#pragma once

#include <QString>

namespace report {
class Pipeline;
class Report;
} // namespace report

// The two printed layouts of the commission report: "Analítico" (ppRelatorio, A4
// landscape, one line per CT-e grouped by driver and trip, the trip's bonus under each
// trip, the driver's totals) and "Sintético" (ppRelarorioSintetico, A4 portrait, one
// line per driver). Both carry the report code TRA072.
//
// The layouts only place bands and items; what changes while a report runs (the logo,
// the document-basis label, the driver's bonus total) is set by the report's events,
// which the caller binds to the names below.
namespace comissao {

// Items and bands that the events reach by name.
inline const QString kLogoAnalitico = QStringLiteral("ppLogoEmpresa");
inline const QString kLogoSintetico = QStringLiteral("ppLogo");
inline const QString kDocumentoBaseAnalitico = QStringLiteral("ppLblFiltrarDataCteViagem2");
inline const QString kDocumentoBaseSintetico = QStringLiteral("ppLblFiltrarDataCteViagem");
inline const QString kTotalGratificacaoMotorista = QStringLiteral("ppLTotalGratificacao");
inline const QString kNomeMotorista = QStringLiteral("ppNomeMotorista");
inline const QString kSubGratificacao = QStringLiteral("ppSubGratificacao");
// The trip bonus line of the sub-report and the driver totals footer.
inline const QString kLinhaGratificacao = QStringLiteral("ppDetailBand2");
inline const QString kRodapeMotorista = QStringLiteral("ppGroupFooterBand1");

// Pipelines other than the report's own lines.
inline const QString kPipelineGratificacao = QStringLiteral("ppDBGratificacao");
inline const QString kPipelineTotalGratificacao = QStringLiteral("ppDBTotalGratificacao");

// Groups of the analytic layout, outermost first: driver name (ppGroup2, index 0: its
// new-page flag prints one driver per page), driver code (ppGroup1: the driver's totals)
// and trip (ppGroup4: the trip's bonus).
inline const QString kGrupoNomeMotorista = QStringLiteral("ppGroup2");
inline const QString kGrupoMotorista = QStringLiteral("ppGroup1");
inline const QString kGrupoViagem = QStringLiteral("ppGroup4");
// The synthetic layout's only group (ppGroup3), kept together on one page.
inline const QString kGrupoSintetico = QStringLiteral("ppGroup3");

// ppRelatorio over the analytic lines (QryRelatorioFaturamento), the bonus of the
// current trip (Q_Gratificacao) and the overall bonus total (Qry_TotalGratificacao).
void defineRelatorioAnalitico(report::Report& r, report::Pipeline& linhas, report::Pipeline& gratificacao,
                              report::Pipeline& totalGratificacao);

// ppRelarorioSintetico over the rows of qryRelatorioSintetico.
void defineRelatorioSintetico(report::Report& r, report::Pipeline& linhas);

// The document-basis label's text for the item index of "Documento Base" (0 "Cte",
// anything else "Viagem").
QString textoDocumentoBase(int filtroDocumento);

} // namespace comissao
