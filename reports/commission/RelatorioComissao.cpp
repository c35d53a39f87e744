#include "reports/commission/RelatorioComissao.h"

#include "data/RotinasBanco.h"
#include "platform/db/Query.h"
#include "platform/format/DisplayFormat.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "reports/commission/LayoutsComissao.h"

namespace comissao {

RelatorioComissao::RelatorioComissao(const QString& database)
    : QryRelatorioFaturamento(std::make_unique<db::Query>(database)),
      qryRelatorioSintetico(std::make_unique<db::Query>(database)),
      Q_Gratificacao(std::make_unique<db::Query>(database)),
      Qry_TotalGratificacao(std::make_unique<db::Query>(database)),
      pplRelatorio(std::make_unique<report::QueryPipeline>(*QryRelatorioFaturamento)),
      pplRelatorioSintetico(std::make_unique<report::QueryPipeline>(*qryRelatorioSintetico)),
      ppDBGratificacao(std::make_unique<report::QueryPipeline>(*Q_Gratificacao)),
      ppDBTotalGratificacao(std::make_unique<report::QueryPipeline>(*Qry_TotalGratificacao)),
      ppRelatorio(std::make_unique<report::Report>()),
      ppRelarorioSintetico(std::make_unique<report::Report>())
{
    QryRelatorioFaturamento->setSql(textoRelatorioFaturamento());
    qryRelatorioSintetico->setSql(textoRelatorioSintetico());
    Q_Gratificacao->setSql(textoGratificacao());
    Qry_TotalGratificacao->setSql(textoTotalGratificacao());
    QryRelatorioFaturamento->setAfterScroll([this](db::Query& q) { QryRelatorioFaturamentoAfterScroll(q); });

    defineRelatorioAnalitico(*ppRelatorio, *pplRelatorio, *ppDBGratificacao, *ppDBTotalGratificacao);
    ppRelatorio->beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio->findBand(kLinhaGratificacao)->beforePrint = [this] { ppDetailBand2BeforePrint(); };
    report::Band* rodape = ppRelatorio->findBand(kRodapeMotorista);
    rodape->beforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    rodape->afterPrint = [this] { ppGroupFooterBand1AfterPrint(); };

    defineRelatorioSintetico(*ppRelarorioSintetico, *pplRelatorioSintetico);
    ppRelarorioSintetico->beforePrint = [this] { ppRelarorioSinteticoBeforePrint(); };
}

RelatorioComissao::~RelatorioComissao() = default;

db::Query& RelatorioComissao::consulta(int modo) const
{
    return modo == Sintetico ? *qryRelatorioSintetico : *QryRelatorioFaturamento;
}

report::Report& RelatorioComissao::relatorio(int modo) const
{
    return modo == Sintetico ? *ppRelarorioSintetico : *ppRelatorio;
}

bool RelatorioComissao::abreConsulta(int modo, const FiltrosComissao& filtros)
{
    filtroDocumento_ = filtros.filtroDocumento;
    db::Query& q = consulta(modo);
    vinculaFiltros(q, filtros);
    q.open();
    return !q.isEmpty();
}

void RelatorioComissao::preparaAnalitico(const FiltrosComissao& filtros, bool motoristaPorPagina)
{
    ppRelatorio->group(0).newPage = motoristaPorPagina;
    vinculaFiltros(*Qry_TotalGratificacao, filtros);
    Qry_TotalGratificacao->open();
}

void RelatorioComissao::iniciaRelatorio(report::Report& r, const QString& logo, const QString& documentoBase)
{
    // The logo of the session's company, fetched once while this report lives; a logo
    // that cannot be had leaves the report without one and is not asked for again.
    report::Item& imagem = r.item(logo);
    if (imagem.visible && imagem.tag == 0) {
        imagem.tag = 1;
        try {
            if (std::optional<QImage> bitmap = rotinas::RetornaLogotipoEmpresa()) imagem.image = std::move(*bitmap);
        } catch (...) {
            // Printed without the logo.
        }
    }
    r.item(documentoBase).setText(textoDocumentoBase(filtroDocumento_));
}

void RelatorioComissao::ppRelatorioBeforePrint()
{
    iniciaRelatorio(*ppRelatorio, kLogoAnalitico, kDocumentoBaseAnalitico);
}

void RelatorioComissao::ppRelarorioSinteticoBeforePrint()
{
    iniciaRelatorio(*ppRelarorioSintetico, kLogoSintetico, kDocumentoBaseSintetico);
}

void RelatorioComissao::ppDetailBand2BeforePrint()
{
    v_total_gratificacao += Q_Gratificacao->fieldByName(QStringLiteral("GRATIFICACAO")).asFloat();
}

void RelatorioComissao::ppGroupFooterBand1BeforePrint()
{
    ppRelatorio->item(kTotalGratificacaoMotorista)
        .setText(fmt::displayNumber(QStringLiteral("#,##0.00"), v_total_gratificacao));
}

void RelatorioComissao::ppGroupFooterBand1AfterPrint() { v_total_gratificacao = 0; }

void RelatorioComissao::QryRelatorioFaturamentoAfterScroll(db::Query& relatorio)
{
    vinculaViagem(*Q_Gratificacao, relatorio);
    Q_Gratificacao->open();
}

} // namespace comissao
