#include "reports/commission/RelatorioComissao.h"

#include "data/RotinasBanco.h"
#include "platform/db/CancelSwitch.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/format/DisplayFormat.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "reports/commission/LayoutsComissao.h"
#include "reports/common/ConsultaRelatorio.h"
#include "reports/common/LayoutComum.h"

#include <functional>

namespace comissao {

namespace {

// The trip's bonus lines as the trip's sub-report reads them: brought to the trip of the
// analytic line when the sub-report starts, so that moving over the lines (and back and
// forth over a trip's last line for its footer) does no work.
class PipelineGratificacao : public report::MemoryPipeline {
public:
    explicit PipelineGratificacao(std::function<void()> atualiza)
        : MemoryPipeline({}), atualiza_(std::move(atualiza))
    {
    }
    void first() override
    {
        atualiza_();
        MemoryPipeline::first();
    }

private:
    std::function<void()> atualiza_;
};

// A pipeline that reads another, asked for at every read: the overall bonus total comes
// from whichever connection ran it, once the statement has finished.
class PipelineAdiada : public report::Pipeline {
public:
    explicit PipelineAdiada(std::function<report::Pipeline&()> fonte) : fonte_(std::move(fonte)) {}
    void first() override { fonte_().first(); }
    void next() override { fonte_().next(); }
    void prior() override { fonte_().prior(); }
    bool eof() const override { return fonte_().eof(); }
    bool isEmpty() const override { return fonte_().isEmpty(); }
    int fieldIndex(const QString& name) const override { return fonte_().fieldIndex(name); }
    using Pipeline::number;
    using Pipeline::text;
    using Pipeline::value;
    QVariant value(int field) const override { return fonte_().value(field); }
    QString text(int field) const override { return fonte_().text(field); }
    double number(int field) const override { return fonte_().number(field); }

private:
    std::function<report::Pipeline&()> fonte_;
};

} // namespace

RelatorioComissao::RelatorioComissao(const QString& database)
    : QryRelatorioFaturamento(std::make_unique<db::Query>(database)),
      qryRelatorioSintetico(std::make_unique<db::Query>(database)),
      Q_Gratificacao(std::make_unique<db::Query>(database)),
      Qry_TotalGratificacao(std::make_unique<db::Query>(database)),
      pplRelatorio(std::make_unique<report::QueryPipeline>(*QryRelatorioFaturamento)),
      pplRelatorioSintetico(std::make_unique<report::QueryPipeline>(*qryRelatorioSintetico)),
      ppDBGratificacao(std::make_unique<PipelineGratificacao>([this] { abreGratificacao(); })),
      ppDBTotalGratificacao(std::make_unique<PipelineAdiada>([this]() -> report::Pipeline& { return totalGratificacao(); })),
      ppRelatorio(std::make_unique<report::Report>()),
      ppRelatorioSintetico(std::make_unique<report::Report>()),
      gratificacoes_(*Q_Gratificacao),
      pplTotalPrincipal_(std::make_unique<report::QueryPipeline>(*Qry_TotalGratificacao)),
      totalLido_(pplTotalPrincipal_.get())
{
    QryRelatorioFaturamento->setSql(textoRelatorioFaturamento());
    qryRelatorioSintetico->setSql(textoRelatorioSintetico());
    Q_Gratificacao->setSql(textoGratificacaoViagens());
    Qry_TotalGratificacao->setSql(textoTotalGratificacao());
    for (db::Query* q : {QryRelatorioFaturamento.get(), qryRelatorioSintetico.get(), Qry_TotalGratificacao.get()})
        relatorio::semJit(*q);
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

RelatorioComissao::~RelatorioComissao() { esperaTotal(); }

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
    if (modo == Analitico) adiantaTotal(filtros);
    try {
        q.open();
    } catch (...) {
        descartaTotalAdiantado();
        throw;
    }
    if (q.isEmpty()) {
        descartaTotalAdiantado();
        return false;
    }
    return true;
}

void RelatorioComissao::adiantaTotal(const FiltrosComissao& filtros)
{
    totalAdiantado_.reset();
    esperaTotal();
    vinculaFiltros(*Qry_TotalGratificacao, filtros);
    if (iniciaTotalParalelo(filtros)) totalAdiantado_ = filtros;
}

void RelatorioComissao::descartaTotalAdiantado()
{
    if (!totalAdiantado_) return;
    totalAdiantado_.reset();
    esperaTotal();
}

void RelatorioComissao::preparaAnalitico(const FiltrosComissao& filtros, bool motoristaPorPagina)
{
    ppRelatorio->group(0).newPage = motoristaPorPagina;
    const bool adiantado = totalAdiantado_ && *totalAdiantado_ == filtros && totalPendente_.valid();
    totalAdiantado_.reset();
    if (adiantado) return;
    esperaTotal();
    vinculaFiltros(*Qry_TotalGratificacao, filtros);
    totalLido_ = pplTotalPrincipal_.get();
    if (iniciaTotalParalelo(filtros)) return;
    Qry_TotalGratificacao->open();
}

bool RelatorioComissao::iniciaTotalParalelo(const FiltrosComissao& filtros)
{
    db::Database& principal = Qry_TotalGratificacao->database();
    if (semConexaoTotal_ || principal.inTransaction()) return false;
    if (!conexaoTotal_) {
        static int serie = 0;
        conexaoTotal_ = principal.sibling(principal.name() + QStringLiteral("_TotalGratificacao%1").arg(++serie));
        if (!conexaoTotal_) {
            semConexaoTotal_ = true;
            return false;
        }
        totalParalelo_ = std::make_unique<db::Query>(*conexaoTotal_);
        totalParalelo_->setSql(textoTotalGratificacao());
        pplTotalParalelo_ = std::make_unique<report::QueryPipeline>(*totalParalelo_);
    }
    vinculaFiltros(*totalParalelo_, filtros);
    totalLido_ = pplTotalParalelo_.get();
    // Only this thread touches the second connection and its query until the summary
    // asks for the total (connecting, the session set-up and the statement).
    db::Query* total = totalParalelo_.get();
    db::CancelSwitch* parada = &paraTotal_;
    parada->reset();
    totalPendente_ = std::async(std::launch::async, [total, parada] {
        parada->arm(total->database().connection());
        total->open();
    });
    return true;
}

void RelatorioComissao::esperaTotal()
{
    if (!totalPendente_.valid()) return;
    // Nobody reads this total any more: the statement is stopped on the server rather
    // than waited for (a cancel request that came before the statement began is sent
    // again until the worker ends).
    while (totalPendente_.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        paraTotal_.trip();
        totalPendente_.wait_for(std::chrono::milliseconds(100));
    }
    try {
        totalPendente_.get();
    } catch (...) {
        // A run that never read its total: nothing to report.
    }
}

report::Pipeline& RelatorioComissao::totalGratificacao()
{
    if (totalPendente_.valid()) {
        try {
            totalPendente_.get();
        } catch (...) {
            // The second connection failed (it could not connect, say): the total runs
            // on the report's connection, which reports a failure of the statement itself.
            semConexaoTotal_ = true;
            totalParalelo_->close();
            totalLido_ = pplTotalPrincipal_.get();
            Qry_TotalGratificacao->open();
        }
    }
    return *totalLido_;
}

void RelatorioComissao::fecha()
{
    // The total on the second connection ends first (a report that ended before its
    // summary, cancelled or failed, stops it on the server), then every statement of the
    // report is closed.
    esperaTotal();
    if (totalParalelo_) totalParalelo_->close();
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
    v_total_gratificacao += ppDBGratificacao->number(QStringLiteral("GRATIFICACAO"));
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
    gratificacoes_.esquece();
    gratificacaoEmDia_ = false;
}

void RelatorioComissao::QryRelatorioFaturamentoAfterScroll(db::Query&) { gratificacaoEmDia_ = false; }

void RelatorioComissao::abreGratificacao()
{
    if (gratificacaoEmDia_) return;
    gratificacaoEmDia_ = true;
    const db::Field* viagem = QryRelatorioFaturamento->findField(QStringLiteral("ID_CTE_VIAGEM"));
    const double atual = viagem && !viagem->isNull() ? viagem->asFloat() : 0.0;
    if (!gratificacoes_.carregada() || !gratificacoes_.conhece(atual)) {
        gratificacoes_.carrega(*QryRelatorioFaturamento);
        ppDBGratificacao->setFields(gratificacoes_.campos());
    }
    ppDBGratificacao->setRows(gratificacoes_.linhas(atual));
}

} // namespace comissao
