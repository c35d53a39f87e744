/*
 * Builds the analytic and synthetic commission reports in code: a builder takes a report and its
 * data pipelines and fills in page, bands, groups and totals. The bands only name the fields; the
 * values come from the pipelines when the report runs. Placement is by hand in millimetres, so a
 * column exists only as matching left and width values repeated in heading, detail, footers and
 * summary. The analytic layout nests the trip's bonus sub-report under its trip, while the
 * synthetic one is a flat list with grand totals.
 */
#include "reports/commission/LayoutsComissao.h"

#include "platform/report/Report.h"
#include "reports/common/LayoutComum.h"

#include <memory>

namespace comissao {

using namespace report;

namespace {

using relatorios::kDinheiro;
using relatorios::kPrata;
// Three decimals with digit grouping; the section after the semicolon formats negative values, so
// the minus sign has to be written there. 1234.5 gives 1,234.500 and -1234.5 gives -1,234.500,
// with the separators of the format settings.
const char* const kPeso = "#,0.000;-#,0.000";
// The 0 before the decimal point keeps a leading zero on values below one.
const char* const kPercentual = "#0.00 %";
using relatorios::kData;

// The check-box glyph beside the document-basis label: an empty square, not bound to
// data. `left` and `top` are those of its 5 mm slot.
void caixaMarcacao(Band& band, double left, double top)
{
    // The box is 2.6 mm square and is made of four rules over the same square, one drawn at each
    // edge. The same value serves as the rules' height and width; changing only one would leave
    // the sides unjoined.
    const double lado = 2.6;
    // Centres the box across the slot: (5 - 2.6) / 2 = 1.2. With the analytic header's left of
    // 240.0 the box runs from 241.2 to 243.8 and ends before the label at 245.0.
    const double x = left + 1.2;
    const double y = top + 1.1;
    for (Edge borda : {Edge::Top, Edge::Bottom, Edge::Left, Edge::Right})
        band.add({Rule().tall(lado).at(borda).pen(0.5), {}, {}, Align::Left, x, y, lado});
}

// The trip's bonus line under each trip: consumption, average bonus, net billing and
// bonus value, with their titles.
std::shared_ptr<Report> subGratificacao(Pipeline& gratificacao)
{
    // Shared ownership lets the sub-report outlive this function: the pointer returned goes into
    // the SubReport element of the trip footer.
    auto sub = std::make_shared<Report>();
    sub->name = kSubGratificacao;
    sub->page = PageSetup::a4Landscape();
    // Only the address is kept, so the pipeline must outlive the report. The sub-report does no
    // filtering of its own: the pipeline has to offer the current trip's bonus lines by the time
    // the trip's footer is printed.
    sub->pipeline = &gratificacao;

    // The titles belong to the title band, so they come once per trip, above its bonus lines, and
    // not once per line.
    sub->title.define(3.4, {
        //  content                                        format  font            align          left   top   width
        {Label(QStringLiteral("Consumo")),                 {},     Arial(6, Bold), Align::Right,   5.0,  0.3,  9.8},
        {Label(QStringLiteral("Gratificação Média")),      {},     Arial(6, Bold), Align::Right,  26.2,  0.3, 18.0},
        {Label(QStringLiteral("Faturamento Líquido")),     {},     Arial(6, Bold), Align::Right,  57.1,  0.3, 20.9},
        {Label(QStringLiteral("Valor Gratificação")),      {},     Arial(6, Bold), Align::Right,  89.7,  0.3, 17.2},
        {Rule(),                                           {},     {},             Align::Left,    0.3,  3.2, 106.6},
    });

    sub->detail.name = kLinhaGratificacao;
    // Titles and values are right-aligned and share their right edges, not their left ones:
    // consumption ends at 5.0 + 9.8 = 14.8 above and at 0.0 + 14.8 here. The bonus value ends at
    // 81.5 + 25.4 = 106.9, close to the 106.6 where the driver's and the report's bonus totals
    // end, so the amounts read as one column down the page.
    sub->detail.define(2.6, {
        {Field(QStringLiteral("PERCENTUAL_CONSUMO")),            kPercentual, Arial(6), Align::Right,  0.0, 0.3, 14.8},
        {Field(QStringLiteral("PERCENTUAL_GRATIFICACAO_MEDIA")), kPercentual, Arial(6), Align::Right, 17.5, 0.3, 26.7},
        {Field(QStringLiteral("FATURAMENTO_LIQUIDO")),           kDinheiro,   Arial(6), Align::Right, 47.9, 0.3, 30.2},
        {Field(QStringLiteral("GRATIFICACAO")),                  kDinheiro,   Arial(6), Align::Right, 81.5, 0.3, 25.4},
    });
    return sub;
}

} // namespace

// Gives the wording for the document-basis label. The layouts create that label with a fixed text,
// "Filtrado por Data CTe", and give it a name through which it can be changed.
QString textoDocumentoBase(int filtroDocumento)
{
    // Only 0 means the CT-e; any other value, a negative one included, gives the trip's text.
    return filtroDocumento == 0 ? QStringLiteral("Documento Base igual CTE") : QStringLiteral("Documento Base igual Viagem");
}

// Three levels of grouping sit over the lines: driver name, driver code, trip. The name group
// carries the heading and the code group the totals, so two drivers who share a name still get
// separate totals. A group ends when its field changes from one line to the next, so the lines
// must arrive ordered by name, code and trip; otherwise a driver or a trip would be split into
// several blocks.
void defineRelatorioAnalitico(Report& r, Pipeline& linhas, Pipeline& gratificacao, Pipeline& totalGratificacao)
{
    r.name = QStringLiteral("ppRelatorio");
    // A4 landscape is 297 mm wide; 6.35 mm off each side leaves 284.3, the width given to the
    // sub-report in the trip footer. A wider margin would call for narrower columns in all the
    // bands.
    r.page = PageSetup::a4Landscape(6.35);
    // The main pipeline drives the detail band, the group breaks and the sums. Fields that name no
    // other pipeline are read from it, the header's descriptions of the filters included.
    r.pipeline = &linhas;
    // Registered by name beside the main pipeline; the sub-report is given this same object
    // directly, so both refer to one set of bonus lines.
    r.addPipeline(kPipelineGratificacao, &gratificacao);
    // Needed by the summary, whose bonus field names this pipeline. It holds the overall total as
    // a single row, so it must not drive any repeating band.
    r.addPipeline(kPipelineTotalGratificacao, &totalGratificacao);

    // The filter descriptions are fields of the main result, repeated on its lines, and not texts
    // passed in by the caller. The column headings at 45.0 fix the columns for the bands below.
    // The closing rule lies on the band's lower edge: 47.9 + 0.3 = 48.2, so a new band height
    // means moving that rule too.
    r.pageHeader.define(48.2, {
        //  content                                                       format  font              align          left    top    width
        {Image(kLogoAnalitico).tall(16.4),                                {},     {},               Align::Left,    0.8,   1.3,   40.7},
        {Label(QStringLiteral("Relatório de Faturamento Liquido para Comissão (Analítico)")),
                                                                          {},     Arial(11, Bold),  Align::Right, 172.0,  11.9,  110.9},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  18.0,  284.0},
        {Label(QStringLiteral("Empresa:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  19.3,   11.8},
        {Field(QStringLiteral("DESC_EMPRESA")),                           {},     Arial(7, Italic), Align::Left,   19.8,  19.3,  152.4},
        {Label(QStringLiteral("Filtrado por Data CTe")).named(kDocumentoBaseAnalitico),
                                                                          {},     Arial(7, Italic), Align::Left,  245.0,  19.3,   36.8},
        {Label(QStringLiteral("Período:")),                               {},     Arial(7, Italic), Align::Right,   8.5,  22.8,   10.3},
        {Field(QStringLiteral("DESC_PERIODO")),                           {},     Arial(7, Italic), Align::Left,   19.8,  22.8,  152.4},
        {Label(QStringLiteral("Cliente:")),                               {},     Arial(7, Italic), Align::Right,   9.5,  26.2,    9.3},
        {Field(QStringLiteral("DESC_CLIENTE")),                           {},     Arial(7, Italic), Align::Left,   19.8,  26.2,  152.4},
        {Label(QStringLiteral("Viagem:")),                                {},     Arial(7, Italic), Align::Right,   6.9,  29.6,   11.9},
        {Field(QStringLiteral("DESC_CTE_VIAGEM")),                        {},     Arial(7, Italic), Align::Left,   19.8,  29.6,  152.4},
        {Label(QStringLiteral("CTe:")),                                   {},     Arial(7, Italic), Align::Right,   6.9,  33.1,   11.9},
        {Field(QStringLiteral("DESC_CTE")),                               {},     Arial(7, Italic), Align::Left,   19.8,  33.1,  152.4},
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Italic), Align::Right,   6.9,  36.5,   11.9},
        {Field(QStringLiteral("DESC_MOTORISTA")),                         {},     Arial(7, Italic), Align::Left,   19.8,  36.5,  152.4},
        {Label(QStringLiteral("Veículo:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  40.0,   11.9},
        {Field(QStringLiteral("DESC_VEICULO")),                           {},     Arial(7, Italic), Align::Left,   19.8,  40.0,  152.4},
        {Label(QStringLiteral("TRA072")).colored(kPrata),                 {},     Arial(8, Bold),   Align::Left,  273.4,  41.3,   10.6},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  44.5,  283.9},
        {Label(QStringLiteral("Prestação")),                              {},     Arial(7, Bold),   Align::Left,    0.5,  45.0,   12.4},
        {Label(QStringLiteral("Emissão")),                                {},     Arial(7, Bold),   Align::Left,   13.5,  45.0,   11.9},
        {Label(QStringLiteral("Data Saída")),                             {},     Arial(7, Bold),   Align::Left,   25.9,  45.0,   12.4},
        {Label(QStringLiteral("Chegada")),                                {},     Arial(7, Bold),   Align::Left,   38.9,  45.0,   12.4},
        {Label(QStringLiteral("Viagem")),                                 {},     Arial(7, Bold),   Align::Right,  51.1,  45.0,    9.8},
        {Label(QStringLiteral("Documento")),                              {},     Arial(7, Bold),   Align::Left,   61.4,  45.0,   14.6},
        {Label(QStringLiteral("Veículo")),                                {},     Arial(7, Bold),   Align::Left,   75.4,  45.0,   11.9},
        {Label(QStringLiteral("Origem")),                                 {},     Arial(7, Bold),   Align::Left,   87.6,  45.0,   13.8},
        {Label(QStringLiteral("Expedidor")),                              {},     Arial(7, Bold),   Align::Left,  108.7,  45.0,   13.8},
        {Label(QStringLiteral("Destino")),                                {},     Arial(7, Bold),   Align::Left,  138.4,  45.0,   12.4},
        {Label(QStringLiteral("Recebedor")),                              {},     Arial(7, Bold),   Align::Left,  161.4,  45.0,   13.8},
        {Label(QStringLiteral("Produto")),                                {},     Arial(7, Bold),   Align::Left,  186.8,  45.0,   13.8},
        {Label(QStringLiteral("Peso Bruto")),                             {},     Arial(7, Bold),   Align::Right, 207.2,  45.0,   13.8},
        {Label(QStringLiteral("Peso Liq.")),                              {},     Arial(7, Bold),   Align::Right, 222.5,  45.0,   13.8},
        {Label(QStringLiteral("Receita Bruta")),                          {},     Arial(7, Bold),   Align::Left,  237.1,  45.0,   15.9},
        {Label(QStringLiteral("Dedução")),                                {},     Arial(7, Bold),   Align::Left,  255.1,  45.0,   10.3},
        {Label(QStringLiteral("%")),                                      {},     Arial(7, Bold),   Align::Right, 265.1,  45.0,    6.6},
        {Label(QStringLiteral("Comissão")),                               {},     Arial(7, Bold),   Align::Left,  272.5,  45.0,   12.2},
        {Rule().tall(0.3).at(Edge::Bottom),                               {},     {},               Align::Left,    0.0,  47.9,  283.9},
    });
    // The slot starts 5 mm left of the document-basis label (245.0 - 240.0) and 1 mm above it,
    // which with the 1.1 mm inset puts the box at 19.4, level with the text at 19.3.
    caixaMarcacao(r.pageHeader, 240.0, 18.3);

    // Groups are added from the outermost inwards, so this one encloses the driver-code and trip
    // groups; changing the order of the addGroup calls changes the nesting. A group is set up
    // completely through its reference before the next one is added, so nothing here relies on an
    // earlier reference staying valid.
    Group& nome = r.addGroup(kGrupoNomeMotorista, QStringLiteral("NOME_MOTORISTA"));
    // A driver whose lines run on to another page is named again at its top.
    nome.reprintHeader = true;
    // The licence fields are read from the main pipeline's line at the time of printing, which
    // works because the group's lines belong to the named driver. The band may grow, its height of
    // 10.1 being the minimum.
    nome.header.define(10.1, {
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Bold),   Align::Left,    0.3,   3.4,   12.7},
        {Field(QStringLiteral("NOME_MOTORISTA")).named(kNomeMotorista),   {},     Arial(7, Bold),   Align::Left,   15.9,   3.4,   72.5},
        {Label(QStringLiteral("CNH:")),                                   {},     Arial(7),         Align::Left,   93.7,   3.7,    5.6},
        {Field(QStringLiteral("CNH")),                                    {},     Arial(7),         Align::Left,  100.3,   3.7,   25.9},
        {Label(QStringLiteral("Data Validade:")),                         {},     Arial(7),         Align::Left,  137.8,   3.7,   16.4},
        {Field(QStringLiteral("DATA_VALIDADE_CNH")),                      kData,  Arial(7),         Align::Left,  154.5,   3.7,   18.5},
        {Label(relatorios::kContinuacao).onlyOnContinuation(),            {},     Arial(7, Bold),   Align::Left,  176.0,   3.4,   25.0},
    }, /*grows*/ true);

    // Has no header of its own, since the name group above already prints the driver. It exists
    // for the footer and as the scope at which the driver's sums start again from zero.
    Group& motorista = r.addGroup(kGrupoMotorista, QStringLiteral("CODIGO_MOTORISTA"));
    motorista.keepFooterWithLastDetail = true; // the driver's totals never open a page
    motorista.footer.name = kRodapeMotorista;
    // Sums carrying the group's name cover one driver. Adding up the lines is right for commission
    // and deduction because a CT-e with several lines has them on its first line only: a deduction
    // of 50 on a CT-e with three lines counts as 50, not 150. The percentage is a plain field, as
    // rates cannot be added. The bonus cannot be a Sum, its lines being in another pipeline; a
    // named label, 22.1 wide like the summary's bonus value, holds its place.
    motorista.footer.define(3.2, {
        {Rule(),                                                          {},     {},               Align::Left,   84.4,   0.0,   22.3},
        {Label(QStringLiteral("Gratificação:")).named(kTotalGratificacaoMotorista),
                                                                          {},     Arial(6, Bold),   Align::Right,  84.5,   0.5,   22.1},
        {Sum(QStringLiteral("PESO_BRUTO"), kGrupoMotorista),              kPeso,  Arial(6),         Align::Right, 205.8,   0.8,   15.1},
        {Rule(),                                                          {},     {},               Align::Left,  206.4,   0.0,   14.6},
        {Sum(QStringLiteral("PESO_LIQUIDO"), kGrupoMotorista),            kPeso,  Arial(6),         Align::Right, 222.5,   0.8,   13.8},
        {Rule(),                                                          {},     {},               Align::Left,  223.3,   0.0,   13.0},
        {Rule(),                                                          {},     {},               Align::Left,  240.3,   0.0,   12.4},
        {Sum(QStringLiteral("VALOR_FRETE"), kGrupoMotorista),             kDinheiro, Arial(6),      Align::Right, 241.0,   0.8,   11.9},
        {Sum(QStringLiteral("VALOR_DEDUCAO_MOTORISTA"), kGrupoMotorista), kDinheiro, Arial(6),      Align::Right, 255.1,   0.8,   10.3},
        {Rule(),                                                          {},     {},               Align::Left,  255.1,   0.0,   10.3},
        {Field(QStringLiteral("PERCENTUAL_COMISSAO_MOTORISTA")),          kDinheiro, Arial(6),      Align::Right, 265.1,   0.8,    6.6},
        {Rule(),                                                          {},     {},               Align::Left,  266.2,   0.0,    5.6},
        {Sum(QStringLiteral("VALOR_COMISSAO_MOTORISTA"), kGrupoMotorista), kDinheiro, Arial(6),     Align::Right, 272.3,   0.8,   11.6},
        {Rule(),                                                          {},     {},               Align::Left,  272.5,   0.0,   11.3},
    }, /*grows*/ true);

    // The innermost group, with no header either: the trip number is already a column of the
    // detail. Its break is what brings out the bonus block after the trip's last line.
    Group& viagem = r.addGroup(kGrupoViagem, QStringLiteral("ID_CTE_VIAGEM"));
    viagem.keepFooterWithLastDetail = true; // the bonus block stays under its trip
    viagem.footer.define(2.9, {
        {SubReport(kSubGratificacao, subGratificacao(gratificacao)),      {},     {},               Align::Left,    0.0,   0.0,  284.3},
    }, /*grows*/ true);
    // Room between a bonus block and what follows (the next trip, the driver's total rule).
    viagem.footer.gapAfterContent = 0.8;

    // Numeric columns line up by their right edge, left plus width, which must agree across the
    // bands. Gross weight ends at 209.0 + 11.9 = 220.9 here, at 205.8 + 15.1 in the driver's
    // footer and at 198.7 + 22.2 in the summary; the wider cells below leave room for larger
    // totals by starting further left. To move a column, change heading, detail, driver footer and
    // summary together. The percentage here is the line's own field, not the one shown in the
    // driver's footer.
    r.detail.define(2.6, {
        {Field(QStringLiteral("DATA_PRESTACAO_SERVICO")),                 kData,  Arial(6),         Align::Left,    0.5,   0.3,   12.4},
        {Field(QStringLiteral("DATA_EMISSAO")),                           kData,  Arial(6),         Align::Left,   13.5,   0.3,   11.9},
        {Field(QStringLiteral("EMISSAO_VIAGEM")),                         kData,  Arial(6),         Align::Left,   25.9,   0.3,   12.2},
        {Field(QStringLiteral("CHEGADA_VIAGEM")),                         kData,  Arial(6),         Align::Left,   38.9,   0.3,   12.4},
        {Field(QStringLiteral("ID_CTE_VIAGEM")),                          {},     Arial(6),         Align::Right,  51.1,   0.3,    9.8},
        {Field(QStringLiteral("NUMERO_DOCUMENTO")),                       {},     Arial(6),         Align::Right,  61.4,   0.3,   13.0},
        {Field(QStringLiteral("NUMERO_PLACA")),                           {},     Arial(6),         Align::Left,   75.4,   0.3,   11.9},
        {Field(QStringLiteral("ORIGEM")),                                 {},     Arial(6),         Align::Left,   87.6,   0.3,   20.6},
        {Field(QStringLiteral("EXPEDIDOR")),                              {},     Arial(6),         Align::Left,  108.7,   0.3,   29.1},
        {Field(QStringLiteral("DESTINO")),                                {},     Arial(6),         Align::Left,  138.4,   0.3,   22.0},
        {Field(QStringLiteral("RECEBEDOR")),                              {},     Arial(6),         Align::Left,  161.4,   0.3,   24.6},
        {Field(QStringLiteral("PRODUTO")),                                {},     Arial(6),         Align::Left,  186.8,   0.3,   20.6},
        {Field(QStringLiteral("PESO_BRUTO")),                             kPeso,  Arial(6),         Align::Right, 209.0,   0.3,   11.9},
        {Field(QStringLiteral("PESO_LIQUIDO")),                           kPeso,  Arial(6),         Align::Right, 225.2,   0.3,   11.1},
        {Field(QStringLiteral("VALOR_FRETE")),                            kDinheiro, Arial(6),      Align::Right, 240.3,   0.3,   12.4},
        {Field(QStringLiteral("VALOR_DEDUCAO_MOTORISTA")),                kDinheiro, Arial(6),      Align::Right, 255.1,   0.3,   10.3},
        {Field(QStringLiteral("COMISSAO_MOTORISTA")),                     kDinheiro, Arial(6),      Align::Right, 265.1,   0.3,    6.6},
        {Field(QStringLiteral("VALOR_COMISSAO_MOTORISTA")),               kDinheiro, Arial(6),      Align::Right, 272.5,   0.3,   11.6},
    });

    // Sums without a group name run over the whole report and do not restart at a driver. The
    // bonus total is not added up from the sub-reports: it comes ready from its own pipeline,
    // chosen with of(), and is null when no trip qualifies. Without of() the field would be looked
    // for in the main pipeline.
    r.summary.define(9.3, {
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   4.2,  283.9},
        {Label(QStringLiteral("TOTAL")),                                  {},     Arial(7, Bold),   Align::Right,   2.4,   5.0,    7.4},
        {Label(QStringLiteral("Gratificação:")),                          {},     Arial(8, Bold),   Align::Right,  67.5,   4.8,   16.7},
        {Field(QStringLiteral("VALOR_GRATIFICACAO")).of(kPipelineTotalGratificacao),
                                                                          kDinheiro, Arial(6, Bold), Align::Right, 84.5,   5.0,   22.1},
        {Sum(QStringLiteral("PESO_BRUTO")),                               kDinheiro, Arial(6, Bold), Align::Right, 198.7,  5.0,   22.2},
        {Sum(QStringLiteral("PESO_LIQUIDO")),                             kDinheiro, Arial(6, Bold), Align::Right, 221.2,  5.0,   15.1},
        {Sum(QStringLiteral("VALOR_FRETE")),                              kDinheiro, Arial(6, Bold), Align::Right, 237.1,  5.0,   15.9},
        {Sum(QStringLiteral("VALOR_DEDUCAO_MOTORISTA")),                  kDinheiro, Arial(6, Bold), Align::Right, 254.0,  5.0,   11.6},
        {Sum(QStringLiteral("VALOR_COMISSAO_MOTORISTA")),                 kDinheiro, Arial(6, Bold), Align::Right, 272.3,  5.0,   11.6},
        {Rule(),                                                          {},     {},               Align::Left,    0.2,   8.5,  283.8},
    });

    // The footer's content comes from the shared helper; only the measures are given here. The
    // synthetic layout passes two values more, which are left at the helper's defaults here.
    relatorios::definePaginaRodape(r.pageFooter, {4.5, 283.9, 85.5, 187.6, 265.9});
}

// Needs only the main pipeline: a row already holds the finished totals of one driver in one
// company, bonus figures included, so there are no sub-reports and no driver footers. The result
// must be ordered by driver name for the grouping below to bring a driver's companies together.
void defineRelatorioSintetico(Report& r, Pipeline& linhas)
{
    r.name = QStringLiteral("ppRelarorioSintetico");
    // In portrait the same margin leaves 210 - 12.7 = 197.3 mm. The last column ends at 182.9 +
    // 14.0 = 196.9, so there is no room for another column without narrowing the present ones.
    r.page = PageSetup::a4Portrait(6.35);
    r.pipeline = &linhas;

    // Follows the analytic header's arrangement with its own positions, so a change to one header
    // does not reach the other. Here too the closing rule ends on the band's edge, 48.7 + 1.0 =
    // 49.7. The label for the document basis has a name of its own, different from the analytic
    // one.
    r.pageHeader.define(49.7, {
        //  content                                                       format  font              align          left    top    width
        {Image(kLogoSintetico).tall(16.9),                                {},     {},               Align::Left,    0.8,   1.1,   40.7},
        {Label(QStringLiteral("Relatório de Faturamento Liquido para Comissão (Sintético)")),
                                                                          {},     Arial(11, Bold),  Align::Right,  85.2,  13.0,  111.7},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  18.3,  196.8},
        {Label(QStringLiteral("Empresa:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  20.4,   11.8},
        {Field(QStringLiteral("DESC_EMPRESA")),                           {},     Arial(7, Italic), Align::Left,   19.8,  20.4,  119.6},
        {Label(QStringLiteral("Filtrado por Data CTe")).named(kDocumentoBaseSintetico),
                                                                          {},     Arial(7, Italic), Align::Left,  160.9,  20.4,   36.8},
        {Label(QStringLiteral("Período:")),                               {},     Arial(7, Italic), Align::Right,   8.5,  23.8,   10.3},
        {Field(QStringLiteral("DESC_PERIODO")),                           {},     Arial(7, Italic), Align::Left,   19.8,  23.8,  119.6},
        {Label(QStringLiteral("Cliente:")),                               {},     Arial(7, Italic), Align::Right,   9.5,  27.3,    9.3},
        {Field(QStringLiteral("DESC_CLIENTE")),                           {},     Arial(7, Italic), Align::Left,   19.8,  27.3,  119.6},
        {Label(QStringLiteral("Viagem:")),                                {},     Arial(7, Italic), Align::Right,   6.9,  30.7,   11.9},
        {Field(QStringLiteral("DESC_CTE_VIAGEM")),                        {},     Arial(7, Italic), Align::Left,   19.8,  30.7,  119.6},
        {Label(QStringLiteral("CTe:")),                                   {},     Arial(7, Italic), Align::Right,   6.9,  34.1,   11.9},
        {Field(QStringLiteral("DESC_CTE")),                               {},     Arial(7, Italic), Align::Left,   19.8,  34.1,  119.6},
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Italic), Align::Right,   6.9,  37.6,   11.9},
        {Field(QStringLiteral("DESC_MOTORISTA")),                         {},     Arial(7, Italic), Align::Left,   19.8,  37.6,  119.6},
        {Label(QStringLiteral("Veículo:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  41.0,   11.9},
        {Field(QStringLiteral("DESC_VEICULO")),                           {},     Arial(7, Italic), Align::Left,   19.8,  41.0,  119.6},
        {Label(QStringLiteral("TRA072")).colored(kPrata),                 {},     Arial(8, Bold),   Align::Left,  186.4,  42.6,   10.6},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  45.8,  196.8},
        {Label(QStringLiteral("Motorista")),                              {},     Arial(7, Bold),   Align::Center,  0.8,  46.3,   11.4},
        {Label(QStringLiteral("Número de Viagens")),                      {},     Arial(7, Bold),   Align::Right,  55.3,  46.3,   23.3},
        {Label(QStringLiteral("Receita Bruta")),                          {},     Arial(7, Bold),   Align::Right,  79.4,  46.3,   16.1},
        {Label(QStringLiteral("Deduções")),                               {},     Arial(7, Bold),   Align::Right, 101.6,  46.3,   11.6},
        {Label(QStringLiteral("Base Cálculo")),                           {},     Arial(7, Bold),   Align::Right, 114.0,  46.3,   15.9},
        {Label(QStringLiteral("Total Comissão")),                         {},     Arial(7, Bold),   Align::Right, 130.4,  46.3,   18.5},
        {Label(QStringLiteral("Faturamento Líquido")),                    {},     Arial(7, Bold),   Align::Right, 149.2,  46.3,   25.4},
        {Label(QStringLiteral("Gratificação Média")),                     {},     Arial(7, Bold),   Align::Right, 175.2,  46.3,   21.8},
        {Rule().tall(1.0).at(Edge::Bottom),                               {},     {},               Align::Left,    0.0,  48.7,  196.9},
    }, /*grows*/ true);
    // Puts the box from 156.5 to 159.1, just before the label at 160.9.
    caixaMarcacao(r.pageHeader, 155.3, 19.3);

    // This group prints nothing, having neither header nor footer contents; it serves only to
    // control page breaks.
    Group& grupo = r.addGroup(kGrupoSintetico, QStringLiteral("NOME_MOTORISTA"));
    // A driver with rows in several companies stays on one page: with three of them, 3 x 3.2 = 9.6
    // mm must be free, or the three rows move on together.
    grupo.keepTogether = true;

    // As in the analytic layout, figures meet at their right edges: freight ends at 81.5 + 14.0 =
    // 95.5, the heading at 79.4 + 16.1 and the total at 78.6 + 16.9. The names are the summary
    // statement's column aliases and must change along with it.
    r.detail.define(3.2, {
        {Field(QStringLiteral("NOME_MOTORISTA")),                         {},     Arial(7),         Align::Left,    0.8,   0.3,   58.9},
        {Field(QStringLiteral("QTD_VIAGEM")),                             {},     Arial(7),         Align::Right,  62.7,   0.3,   15.9},
        {Field(QStringLiteral("TOTAL_FRETE")),                            kDinheiro, Arial(7),      Align::Right,  81.5,   0.3,   14.0},
        {Field(QStringLiteral("TOTAL_DEDUCAO_MOTORISTA")),                kDinheiro, Arial(7),      Align::Right,  99.2,   0.3,   14.0},
        {Field(QStringLiteral("BASE_COMISSAO_MOTORISTA")),                kDinheiro, Arial(7),      Align::Right, 115.8,   0.3,   14.0},
        {Field(QStringLiteral("TOTAL_COMISSAO")),                         kDinheiro, Arial(7),      Align::Right, 134.9,   0.3,   14.0},
        {Field(QStringLiteral("FATURAMENTO_LIQUIDO")),                    kDinheiro, Arial(7),      Align::Right, 160.6,   0.3,   14.0},
        {Field(QStringLiteral("GRATIFICACAO_MEDIA")),                     kDinheiro, Arial(7),      Align::Right, 182.9,   0.3,   14.0},
    });

    // With no group named, the sums cover all the rows printed. The cells are wider than those of
    // the detail and keep the same right edges, so that longer totals still fit under their
    // columns.
    r.summary.define(11.1, {
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   3.7,  196.8},
        {Label(QStringLiteral("Total")),                                  {},     Arial(7, Bold),   Align::Right,   2.1,   4.5,    5.8},
        {Sum(QStringLiteral("QTD_VIAGEM")),                               {},     Arial(7, Bold),   Align::Right,  60.9,   4.5,   17.7},
        {Sum(QStringLiteral("TOTAL_FRETE")),                              kDinheiro, Arial(7, Bold), Align::Right,  78.6,  4.5,   16.9},
        {Sum(QStringLiteral("TOTAL_DEDUCAO_MOTORISTA")),                  kDinheiro, Arial(7, Bold), Align::Right,  96.3,  4.5,   16.9},
        {Sum(QStringLiteral("BASE_COMISSAO_MOTORISTA")),                  kDinheiro, Arial(7, Bold), Align::Right, 112.9,  4.5,   16.9},
        {Sum(QStringLiteral("TOTAL_COMISSAO")),                           kDinheiro, Arial(7, Bold), Align::Right, 131.7,  4.5,   17.2},
        {Sum(QStringLiteral("FATURAMENTO_LIQUIDO")),                      kDinheiro, Arial(7, Bold), Align::Right, 157.7,  4.5,   16.9},
        {Sum(QStringLiteral("GRATIFICACAO_MEDIA")),                       kDinheiro, Arial(7, Bold), Align::Right, 180.0,  4.5,   16.9},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   7.9,  196.8},
    });

    // Uses the same helper as the analytic layout, with measures for the narrower page.
    relatorios::definePaginaRodape(r.pageFooter, {6.3, 197.6, 49.2, 133.9, 179.7, 0.8, 0.5});
}

} // namespace comissao
