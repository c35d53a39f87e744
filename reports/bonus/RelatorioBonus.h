#pragma once

#include "reports/bonus/ConsultasBonus.h"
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

namespace bonus {

// The own print command's message when the statement finds nothing.
inline const QString kSemDados = QStringLiteral("Para o período informado não há dados para a Impressão do Relatório!");

// The four header labels of a layout, as printed.
struct Cabecalho {
    QString empresa;
    QString periodo;
    QString apuracao;
    QString motorista;
};

// What the window's filters show, from which the header labels are made.
struct TextosFiltros {
    QString empresa;            // the company as the combo shows it
    QString dataInicial;        // the two date fields' texts
    QString dataFinal;
    double apuracao = 0;        // the assessment's value and the field's text
    QString textoApuracao;
    double motorista = 0;       // the driver's value, the field's text and its description
    QString textoMotorista;
    QString descricaoMotorista;
};

// The header labels as the commission report fills them: the driver is always the field's
// text, " - " and its description (so "0 - <Todos>" for none).
Cabecalho cabecalhoDaComissao(const TextosFiltros& t);
// The header labels as the bonus window's own print command fills them: "0 - <Todos>" for
// no driver.
Cabecalho cabecalhoProprio(const TextosFiltros& t);

// What the bonus window prints, apart from the window: the two statements with their
// pipelines, both layouts and their events (logo, the synthetic line's repeated driver and
// bonus, the driver total shown only for a driver with several lines). Statements run on
// the named database.
class RelatorioBonus {
public:
    explicit RelatorioBonus(const QString& database);
    ~RelatorioBonus();
    RelatorioBonus(const RelatorioBonus&) = delete;
    RelatorioBonus& operator=(const RelatorioBonus&) = delete;

    std::unique_ptr<db::Query> qryRelatorio;
    std::unique_ptr<db::Query> qryRelatorioSintetico;

    std::unique_ptr<report::QueryPipeline> pplRelatorio;
    std::unique_ptr<report::QueryPipeline> pplRelatorioSintetico;

    std::unique_ptr<report::Report> ppRelatorio;
    // Named "ppRelarorioSintetico" (sic) as in the ERP.
    std::unique_ptr<report::Report> ppRelatorioSintetico;

    // The statement and the layout of a mode: synthetic for any mode but 0.
    db::Query& consulta(int modo) const;
    report::Report& relatorio(int modo) const;

    // Binds the filters to the mode's statement and opens it; false when it returned no
    // row.
    bool abreConsulta(int modo, const FiltrosBonus& filtros);
    // Writes the four header labels of the mode's layout.
    void preencheCabecalho(int modo, const Cabecalho& cabecalho);
    // Group 0 of the mode's layout as the commission report sets it: one per page, or kept
    // together on a page where possible.
    void ajustaGrupo(int modo, bool motoristaPorPagina);
    // Closes both statements.
    void fecha();

    // Report events.
    void ppRelatorioBeforePrint();
    void ppRelatorioSinteticoBeforePrint();
    void ppDetailBand3BeforePrint();
};

// What the synthetic line shows of the current row, from its driver and assessment and the
// neighbour rows' (a missing neighbour reads as 0).
struct VizinhosSintetico {
    double motorista = 0, anteriorMotorista = 0, proximoMotorista = 0;
    double apuracao = 0, anteriorApuracao = 0, proximaApuracao = 0;
};
struct VisibilidadeSintetico {
    bool totalMotorista; // the driver-total footer
    bool gratificacao;   // the bonus value
    bool motorista;      // the driver's code and name
};
VisibilidadeSintetico visibilidadeSintetico(const VizinhosSintetico& v);

} // namespace bonus
