#pragma once

#include "reports/commission/ConsultasComissao.h"
#include "reports/common/ModoRelatorio.h"

#include <QString>

#include <memory>

namespace db {
class Query;
}

namespace report {
class QueryPipeline;
class Report;
} // namespace report

namespace comissao {

// The print command's message when the statement finds nothing.
inline const QString kSemDados = QStringLiteral("Não há dados para a Impressão do Relatório! ");

// What the commission window prints, apart from the window: the four statements with
// their pipelines, both layouts, and the report events (logo, document-basis label, the
// driver's bonus total). The window holds one for its whole life; so does the batch
// output. Statements run on the named database.
class RelatorioComissao {
public:
    explicit RelatorioComissao(const QString& database);
    ~RelatorioComissao();
    RelatorioComissao(const RelatorioComissao&) = delete;
    RelatorioComissao& operator=(const RelatorioComissao&) = delete;

    std::unique_ptr<db::Query> QryRelatorioFaturamento;
    std::unique_ptr<db::Query> qryRelatorioSintetico;
    std::unique_ptr<db::Query> Q_Gratificacao;
    std::unique_ptr<db::Query> Qry_TotalGratificacao;

    std::unique_ptr<report::QueryPipeline> pplRelatorio;
    std::unique_ptr<report::QueryPipeline> pplRelatorioSintetico;
    std::unique_ptr<report::QueryPipeline> ppDBGratificacao;
    std::unique_ptr<report::QueryPipeline> ppDBTotalGratificacao;

    std::unique_ptr<report::Report> ppRelatorio;
    // Named "ppRelarorioSintetico" (sic) as in the ERP.
    std::unique_ptr<report::Report> ppRelatorioSintetico;

    // The sum of the bonus values printed under the trips of the current driver.
    double v_total_gratificacao = 0;

    // The statement and the layout of a mode (Analitico or Sintetico).
    db::Query& consulta(int modo) const;
    report::Report& relatorio(int modo) const;

    // Binds the filters to the mode's statement and opens it; false when it returned no
    // row. The report start reads the document basis from these filters.
    bool abreConsulta(int modo, const FiltrosComissao& filtros);
    // Analytic only: every driver name on a page of its own or not, and the overall
    // bonus total opened with the same filters.
    void preparaAnalitico(const FiltrosComissao& filtros, bool motoristaPorPagina);

    // Closes the four statements.
    void fecha();

    // Report events.
    void ppRelatorioBeforePrint();
    void ppRelatorioSinteticoBeforePrint();
    void ppDetailBand2BeforePrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupFooterBand1AfterPrint();
    // The trip's bonus (Q_Gratificacao) follows the current line of the analytic
    // statement: a new result or a move leaves it to be brought up to date when it is read.
    void QryRelatorioFaturamentoAfterOpen(db::Query& relatorio);
    void QryRelatorioFaturamentoAfterScroll(db::Query& relatorio);
    // Brings Q_Gratificacao to the trip of the analytic statement's current line (a
    // null trip gives trip 0), re-opening it only for another trip.
    void abreGratificacao();

private:
    void iniciaRelatorio(report::Report& r, const QString& logo, const QString& documentoBase);

    int filtroDocumento_ = 0;
    bool gratificacaoEmDia_ = false;
};

} // namespace comissao
