#pragma once

#include "platform/db/CancelSwitch.h"
#include "reports/commission/ConsultasComissao.h"
#include "reports/commission/GratificacaoViagens.h"
#include "reports/common/ModoRelatorio.h"

#include <QString>

#include <optional>

#include <future>
#include <memory>

namespace db {
class Database;
class Query;
} // namespace db

namespace report {
class MemoryPipeline;
class Pipeline;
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
    // The bonus lines of all the result's trips, read at once (textoGratificacaoViagens).
    std::unique_ptr<db::Query> Q_Gratificacao;
    std::unique_ptr<db::Query> Qry_TotalGratificacao;

    std::unique_ptr<report::QueryPipeline> pplRelatorio;
    std::unique_ptr<report::QueryPipeline> pplRelatorioSintetico;
    // The current trip's bonus lines, served from memory.
    std::unique_ptr<report::MemoryPipeline> ppDBGratificacao;
    // The overall bonus total, from whichever connection ran it (see preparaAnalitico).
    std::unique_ptr<report::Pipeline> ppDBTotalGratificacao;

    std::unique_ptr<report::Report> ppRelatorio;
    // Named "ppRelarorioSintetico" (sic) as in the ERP.
    std::unique_ptr<report::Report> ppRelatorioSintetico;

    // The sum of the bonus values printed under the trips of the current driver.
    double v_total_gratificacao = 0;

    // The statement and the layout of a mode (Analitico or Sintetico).
    db::Query& consulta(int modo) const;
    report::Report& relatorio(int modo) const;

    // Binds the filters to the mode's statement and opens it; false when it returned no
    // row. The report start reads the document basis from these filters. For the analytic
    // report the overall bonus total, which does not depend on the lines, starts at once on
    // the second connection and runs beside the lines' statement (preparaAnalitico with
    // the same filters keeps it); it is stopped when the statement fails, is cancelled or
    // returns no row.
    bool abreConsulta(int modo, const FiltrosComissao& filtros);
    // Analytic only: every driver name on a page of its own or not, and the overall
    // bonus total opened with the same filters (kept when abreConsulta started it). The
    // total runs on a second connection of the library's own while the lines' statement
    // runs and the lines are laid out, and the summary waits for it; with
    // no installation settings for one, or while the report's connection is inside a
    // transaction (whose changes another session would not see), it runs here and now on
    // the report's connection (Qry_TotalGratificacao), as it also does when the second
    // connection fails.
    void preparaAnalitico(const FiltrosComissao& filtros, bool motoristaPorPagina);
    // Whether the last preparaAnalitico sent the total to the second connection.
    bool totalEmParalelo() const { return totalParalelo_ && totalLido_ == pplTotalParalelo_.get(); }

    // Closes the four statements.
    void fecha();

    // Report events.
    void ppRelatorioBeforePrint();
    void ppRelatorioSinteticoBeforePrint();
    void ppDetailBand2BeforePrint();
    void ppGroupFooterBand1BeforePrint();
    void ppGroupFooterBand1AfterPrint();
    // The trip's bonus (ppDBGratificacao) follows the current line of the analytic
    // statement: a new result or a move leaves it to be brought up to date when it is read.
    void QryRelatorioFaturamentoAfterOpen(db::Query& relatorio);
    void QryRelatorioFaturamentoAfterScroll(db::Query& relatorio);
    // Brings ppDBGratificacao to the trip of the analytic statement's current line (a
    // null trip gives trip 0); the first time after an open, the bonus lines of all the
    // result's trips are read with one statement.
    void abreGratificacao();

private:
    void iniciaRelatorio(report::Report& r, const QString& logo, const QString& documentoBase);

    int filtroDocumento_ = 0;
    bool gratificacaoEmDia_ = false;
    GratificacaoViagens gratificacoes_;

    bool iniciaTotalParalelo(const FiltrosComissao& filtros);
    // Starts the total on the second connection ahead of the lines' statement, when it can
    // run there; descartaTotalAdiantado stops one that nobody will read.
    void adiantaTotal(const FiltrosComissao& filtros);
    void descartaTotalAdiantado();
    // Ends a total still running on the second connection that nobody will read: a
    // cancel request stops its statement on the server, then the worker is waited for.
    void esperaTotal();
    // The total's rows once they are there.
    report::Pipeline& totalGratificacao();

    std::unique_ptr<report::QueryPipeline> pplTotalPrincipal_;
    std::unique_ptr<db::Database> conexaoTotal_;
    std::unique_ptr<db::Query> totalParalelo_;
    std::unique_ptr<report::QueryPipeline> pplTotalParalelo_;
    report::QueryPipeline* totalLido_ = nullptr;
    bool semConexaoTotal_ = false;
    std::optional<FiltrosComissao> totalAdiantado_; // the filters of a total started early
    db::CancelSwitch paraTotal_;
    // Declared last: destroyed first, it waits for the statement it runs.
    std::future<void> totalPendente_;
};

} // namespace comissao
