/*
 * Runs the bonus report apart from its window. The mode picks a statement and its layout, which
 * the constructor joins through a pipeline. A caller opens the statement with abreConsulta, fills
 * the header labels, prints the layout and closes the statement last, because the lines come from
 * its rows. While printing, the reports call back into this object: for the logo before the report
 * and, in the synthetic layout, before each line to show or hide repeated values.
 */
#include "reports/bonus/RelatorioBonus.h"

#include "platform/db/Query.h"
#include "platform/report/QueryPipeline.h"
#include "platform/report/Report.h"
#include "reports/bonus/LayoutsBonus.h"
#include "reports/common/LayoutComum.h"

namespace bonus {

namespace {

const QString kTodasApuracoes = QStringLiteral("0 - <Todas>");
const QString kTodosMotoristas = QStringLiteral("0 - <Todos>");

// The assessment label depends on the value, not on the text: with value 0 the fixed "0 - <Todas>"
// is printed whatever the field holds.
Cabecalho cabecalhoComum(const TextosFiltros& t)
{
    Cabecalho c;
    c.empresa = t.empresa;
    c.periodo = t.dataInicial + QStringLiteral(" à ") + t.dataFinal;
    c.apuracao = t.apuracao != 0 ? t.textoApuracao : kTodasApuracoes;
    return c;
}

} // namespace

Cabecalho cabecalhoDaComissao(const TextosFiltros& t)
{
    Cabecalho c = cabecalhoComum(t);
    c.motorista = t.textoMotorista + QStringLiteral(" - ") + t.descricaoMotorista;
    return c;
}

Cabecalho cabecalhoProprio(const TextosFiltros& t)
{
    Cabecalho c = cabecalhoComum(t);
    c.motorista = t.motorista != 0 ? t.textoMotorista + QStringLiteral(" - ") + t.descricaoMotorista : kTodosMotoristas;
    return c;
}

// Works from the codes alone, without the report. In one assessment with lines for drivers 10, 20,
// 20, 30, the first and last lines show name and bonus but no total. The first line of 20 shows
// the name without the bonus, as the next line is his too. His second line shows neither, but
// turns his total on.
VisibilidadeSintetico visibilidadeSintetico(const VizinhosSintetico& v)
{
    VisibilidadeSintetico r;
    // A footer prints after its group's last line: the driver's total shows for a driver
    // with at least two lines in the assessment.
    r.totalMotorista = v.anteriorMotorista == v.motorista && v.anteriorApuracao == v.apuracao;
    // The bonus shows where the driver stands alone, and on an assessment's first and
    // last line.
    r.gratificacao = (v.anteriorMotorista != v.motorista && v.proximoMotorista != v.motorista)
                     || v.anteriorApuracao != v.apuracao || v.proximaApuracao != v.apuracao;
    // The driver is named on his first line only.
    r.motorista = v.anteriorMotorista != v.motorista;
    return r;
}

// The initialisers follow the declaration order in the class: the pipelines dereference the
// queries, so the queries must stay declared before them.
RelatorioBonus::RelatorioBonus(const QString& database)
    : qryRelatorio(std::make_unique<db::Query>(database)),
      qryRelatorioSintetico(std::make_unique<db::Query>(database)),
      pplRelatorio(std::make_unique<report::QueryPipeline>(*qryRelatorio)),
      pplRelatorioSintetico(std::make_unique<report::QueryPipeline>(*qryRelatorioSintetico)),
      ppRelatorio(std::make_unique<report::Report>()),
      ppRelatorioSintetico(std::make_unique<report::Report>())
{
    qryRelatorio->setSql(textoRelatorio());
    qryRelatorioSintetico->setSql(textoRelatorioSintetico());

    defineRelatorioAnalitico(*ppRelatorio, *pplRelatorio);
    // The events capture this, so the object must stay where it was built; the deleted copy
    // operations keep that true.
    ppRelatorio->beforePrint = [this] { ppRelatorioBeforePrint(); };

    defineRelatorioSintetico(*ppRelatorioSintetico, *pplRelatorioSintetico);
    ppRelatorioSintetico->beforePrint = [this] { ppRelatorioSinteticoBeforePrint(); };
    // The assessment header keeps its designed height: the page header and the lines do
    // not resize it while the report runs.
    ppRelatorioSintetico->findBand(kLinhaSintetico)->beforePrint = [this] { ppDetailBand3BeforePrint(); };
}

// Defined here because the header only declares the owned types, and unique_ptr needs them
// complete to delete them.
RelatorioBonus::~RelatorioBonus() = default;

db::Query& RelatorioBonus::consulta(int modo) const
{
    return modo != Analitico ? *qryRelatorioSintetico : *qryRelatorio;
}

report::Report& RelatorioBonus::relatorio(int modo) const
{
    return modo != Analitico ? *ppRelatorioSintetico : *ppRelatorio;
}

// The statement stays open in both outcomes, so the caller must close it even after false.
bool RelatorioBonus::abreConsulta(int modo, const FiltrosBonus& filtros)
{
    db::Query& q = consulta(modo);
    vinculaFiltros(q, filtros);
    q.open();
    return !q.isEmpty();
}

void RelatorioBonus::preencheCabecalho(int modo, const Cabecalho& c)
{
    // This test must agree with the one in relatorio, since each label name belongs to one layout
    // only.
    const bool analitico = modo == Analitico;
    report::Report& r = relatorio(modo);
    r.item(analitico ? kEmpresaAnalitico : kEmpresaSintetico).setText(c.empresa);
    r.item(analitico ? kPeriodoAnalitico : kPeriodoSintetico).setText(c.periodo);
    r.item(analitico ? kApuracaoAnalitico : kApuracaoSintetico).setText(c.apuracao);
    r.item(analitico ? kMotoristaAnalitico : kMotoristaSintetico).setText(c.motorista);
}

// The two flags are always set as opposites, and they stay on the layout until the next call.
void RelatorioBonus::ajustaGrupo(int modo, bool motoristaPorPagina)
{
    report::Group& g = relatorio(modo).group(0);
    g.newPage = motoristaPorPagina;
    g.keepTogether = !motoristaPorPagina;
}

void RelatorioBonus::fecha()
{
    qryRelatorio->close();
    qryRelatorioSintetico->close();
}

void RelatorioBonus::ppRelatorioBeforePrint() { relatorios::carregaLogotipo(*ppRelatorio, kLogoAnalitico); }

void RelatorioBonus::ppRelatorioSinteticoBeforePrint()
{
    relatorios::carregaLogotipo(*ppRelatorioSintetico, kLogoSintetico);
}

// Reads the current row of the synthetic pipeline, whose statement supplies the previous and next
// codes as columns, so no row has to be fetched ahead. Every visibility is written on each line,
// true or false, because a value left from the line before would otherwise carry over.
void RelatorioBonus::ppDetailBand3BeforePrint()
{
    const report::QueryPipeline& p = *pplRelatorioSintetico;
    VizinhosSintetico v;
    v.motorista = p.number(QStringLiteral("CODIGO_MOTORISTA"));
    v.anteriorMotorista = p.number(QStringLiteral("ANTERIOR_CODIGO_MOTORISTA"));
    v.proximoMotorista = p.number(QStringLiteral("PROXIMO_CODIGO_MOTORISTA"));
    v.apuracao = p.number(QStringLiteral("ID_APURACAO_GRATIFICACAO"));
    v.anteriorApuracao = p.number(QStringLiteral("ANTERIOR_APURACAO"));
    v.proximaApuracao = p.number(QStringLiteral("PROXIMO_APURACAO"));
    const VisibilidadeSintetico vis = visibilidadeSintetico(v);

    report::Report& r = *ppRelatorioSintetico;
    r.findBand(kRodapeMotoristaSintetico)->visible = vis.totalMotorista;
    r.item(kValorGratificacao).setVisible(vis.gratificacao);
    r.item(kCodigoMotorista).setVisible(vis.motorista);
    r.item(kNomeMotorista).setVisible(vis.motorista);
}

} // namespace bonus
