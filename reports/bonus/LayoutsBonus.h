#pragma once

#include <QString>

namespace report {
class Pipeline;
class Report;
} // namespace report

// The two printed layouts of the gross billing bonus report, code TRA071: "Analítico"
// (ppRelatorio, A4 landscape, one line per CT-e an assessment counted, a page per
// assessment and driver, the driver's totals) and "Sintético" (ppRelarorioSintetico, A4
// portrait, one line per assessment, driver, goal category and plate).
//
// The layouts only place bands and items; the header labels are filled by the caller
// before printing, and what changes while a report runs (the logo, the synthetic line's
// repeated driver and bonus) is set by the report's events, bound to the names below.
namespace bonus {

// Header labels (design texts "Desc_Empresa"...), always overwritten before printing.
inline const QString kEmpresaAnalitico = QStringLiteral("ppLblDesc_Empresa");
inline const QString kPeriodoAnalitico = QStringLiteral("ppLblDesc_periodo");
inline const QString kApuracaoAnalitico = QStringLiteral("ppLbDesc_Apuracao");
inline const QString kMotoristaAnalitico = QStringLiteral("ppLblDesc_Motorista");
inline const QString kEmpresaSintetico = QStringLiteral("ppLblSinteticoDesc_Empresa");
inline const QString kPeriodoSintetico = QStringLiteral("ppLblSinteticoDesc_Periodo");
inline const QString kApuracaoSintetico = QStringLiteral("ppLblSinteticoDesc_Apuracao");
inline const QString kMotoristaSintetico = QStringLiteral("ppLblSinteticoDesc_Motorista");

inline const QString kLogoAnalitico = QStringLiteral("ppLogoEmpresa");
inline const QString kLogoSintetico = QStringLiteral("ppLogo");

// Groups, outermost first. Analytic: assessment and driver (ppGroup4, index 0, a new page
// each as designed), driver name (ppGroup2: the driver's totals), driver code (ppGroup1).
inline const QString kGrupoQuebra = QStringLiteral("ppGroup4");
inline const QString kGrupoNomeMotorista = QStringLiteral("ppGroup2");
inline const QString kGrupoMotorista = QStringLiteral("ppGroup1");
// Synthetic: assessment (ppGroup3, index 0), driver name (ppGroup5: the driver's totals).
inline const QString kGrupoApuracao = QStringLiteral("ppGroup3");
inline const QString kGrupoNomeMotoristaSintetico = QStringLiteral("ppGroup5");

// Bands and items of the synthetic events.
inline const QString kCabecalhoPaginaSintetico = QStringLiteral("ppHeaderBand2");
inline const QString kCabecalhoApuracao = QStringLiteral("ppGroupHeaderBand3");
inline const QString kLinhaSintetico = QStringLiteral("ppDetailBand3");
inline const QString kRodapeMotoristaSintetico = QStringLiteral("ppGroupFooterBand5");
inline const QString kCodigoMotorista = QStringLiteral("ppDBText24");
inline const QString kNomeMotorista = QStringLiteral("ppDBText39");
inline const QString kValorGratificacao = QStringLiteral("ppDBText18");

// ppRelatorio over the rows of qryRelatorio.
void defineRelatorioAnalitico(report::Report& r, report::Pipeline& linhas);
// ppRelarorioSintetico over the rows of qryRelatorioSintetico.
void defineRelatorioSintetico(report::Report& r, report::Pipeline& linhas);

} // namespace bonus
