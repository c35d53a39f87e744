#include "reports/commission/RelatorioComissao.h"

#include "data/RotinasBanco.h"
#include "platform/db/Query.h"
#include "platform/format/DisplayFormat.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "reports/commission/LayoutsComissao.h"
#include "reports/common/LayoutComum.h"

#include <functional>

namespace comissao {

namespace {

// Q_Gratificacao as the trip's sub-report reads it: brought to the trip of the analytic
// line when the sub-report starts, so that moving over the lines (and back and forth
// over a trip's last line for its footer) runs no statement.
class PipelineGratificacao : public report::QueryPipeline {
public:
    PipelineGratificacao(db::Query& gratificacao, std::function<void()> atualiza)
        : QueryPipeline(gratificacao), atualiza_(std::move(atualiza))
    {
    }
    void first() override
    {
        atualiza_();
        QueryPipeline::first();
    }

private:
    std::function<void()> atualiza_;
};

} // namespace

RelatorioComissao::RelatorioComissao(const QString& database)
    : QryRelatorioFaturamento(std::make_unique<db::Query>(database)),
      qryRelatorioSintetico(std::make_unique<db::Query>(database)),
      Q_Gratificacao(std::make_unique<db::Query>(database)),
      Qry_TotalGratificacao(std::make_unique<db::Query>(database)),
      pplRelatorio(std::make_unique<report::QueryPipeline>(*QryRelatorioFaturamento)),
      pplRelatorioSintetico(std::make_unique<report::QueryPipeline>(*qryRelatorioSintetico)),
      ppDBGratificacao(std::make_unique<PipelineGratificacao>(*Q_Gratificacao, [this] { abreGratificacao(); })),
      ppDBTotalGratificacao(std::make_unique<report::QueryPipeline>(*Qry_TotalGratificacao)),
      ppRelatorio(std::make_unique<report::Report>()),
      ppRelatorioSintetico(std::make_unique<report::Report>())
{
    QryRelatorioFaturamento->setSql(textoRelatorioFaturamento());
    qryRelatorioSintetico->setSql(textoRelatorioSintetico());
    Q_Gratificacao->setSql(textoGratificacao());
    Qry_TotalGratificacao->setSql(textoTotalGratificacao());
    QryRelatorioFaturamento->setAfterOpen([this](db::Query& q) { QryRelatorioFaturamentoAfterOpen(q); });
    QryRelatorioFaturamento->setAfterScroll([this](db::Query& q) { QryRelatorioFaturamentoAfterScroll(q); });

    defineRelatorioAnalitico(*ppRelatorio, *pplRelatorio, *ppDBGratificacao, *ppDBTotalGratificacao);
    ppRelatorio->beforePrint = [this] { ppRelatorioBeforePrint(); };
    ppRelatorio->findBand(kLinhaGratificacao)->beforePrint = [this] { ppDetailBand2BeforePrint(); };
    report::Band* rodape = ppRelatorio->findBand(kRodapeMotorista);
    rodape->beforePrint = [this] { ppGroupFooterBand1BeforePrint(); };
    rodape->afterPrint = [this] { ppGroupFooterBand1AfterPrint(); };

    defineRelatorioSintetico(*ppRelatorioSintetico, *pplRelatorioSintetico);
    ppRelatorioSintetico->beforePrint = [this] { ppRelatorioSinteticoBeforePrint(); };
}

RelatorioComissao::~RelatorioComissao() = default;

db::Query& RelatorioComissao::consulta(int modo) const
{
    return modo == Sintetico ? *qryRelatorioSintetico : *QryRelatorioFaturamento;
}

report::Report& RelatorioComissao::relatorio(int modo) const
{
    return modo == Sintetico ? *ppRelatorioSintetico : *ppRelatorio;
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

void RelatorioComissao::fecha()
{
    for (db::Query* q : {QryRelatorioFaturamento.get(), qryRelatorioSintetico.get(), Q_Gratificacao.get(),
                         Qry_TotalGratificacao.get()})
        q->close();
}

void RelatorioComissao::iniciaRelatorio(report::Report& r, const QString& logo, const QString& documentoBase)
{
    // The logo of the session's company, fetched once while this report lives.
    relatorios::carregaLogotipo(r, logo);
    r.item(documentoBase).setText(textoDocumentoBase(filtroDocumento_));
}

void RelatorioComissao::ppRelatorioBeforePrint()
{
    iniciaRelatorio(*ppRelatorio, kLogoAnalitico, kDocumentoBaseAnalitico);
}

void RelatorioComissao::ppRelatorioSinteticoBeforePrint()
{
    iniciaRelatorio(*ppRelatorioSintetico, kLogoSintetico, kDocumentoBaseSintetico);
}

void RelatorioComissao::ppDetailBand2BeforePrint()
{
    v_total_gratificacao += Q_Gratificacao->fieldByName(QStringLiteral("GRATIFICACAO")).asFloat();
}

void RelatorioComissao::ppGroupFooterBand1BeforePrint()
{
    ppRelatorio->item(kTotalGratificacaoMotorista)
        .setText(display::displayNumber(QStringLiteral("#,##0.00"), v_total_gratificacao));
}

void RelatorioComissao::ppGroupFooterBand1AfterPrint() { v_total_gratificacao = 0; }

void RelatorioComissao::QryRelatorioFaturamentoAfterOpen(db::Query&)
{
    // A new result: its trips' bonus is read afresh.
    Q_Gratificacao->close();
    gratificacaoEmDia_ = false;
}

void RelatorioComissao::QryRelatorioFaturamentoAfterScroll(db::Query&) { gratificacaoEmDia_ = false; }

void RelatorioComissao::abreGratificacao()
{
    if (gratificacaoEmDia_) return;
    gratificacaoEmDia_ = true;
    const db::Field* viagem = QryRelatorioFaturamento->findField(QStringLiteral("ID_CTE_VIAGEM"));
    const double atual = viagem && !viagem->isNull() ? viagem->asFloat() : 0.0;
    // The lines of one trip follow each other: the bonus already open for it stays.
    if (Q_Gratificacao->isActive() && Q_Gratificacao->param(QStringLiteral("ID_CTE_VIAGEM")).asFloat() == atual) return;
    vinculaViagem(*Q_Gratificacao, *QryRelatorioFaturamento);
    Q_Gratificacao->open();
}

} // namespace comissao
