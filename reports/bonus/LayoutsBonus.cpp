/*
 * Fills two empty report objects with the layouts of the bonus report: a landscape one with a line
 * per document and a portrait one with summed lines. Each function sets the page, ties the report
 * to its row source, then defines the bands from the page header down to the page footer, with the
 * groups added from the outermost inwards. No rows are read here; fields and sums only carry
 * column names, which the row source must supply. Items and bands that other code has to reach get
 * a name constant. Titles, lines and totals share column positions by number only, so a moved
 * column must be changed in each band.
 */
#include "reports/bonus/LayoutsBonus.h"

#include "platform/report/Report.h"
#include "reports/common/LayoutComum.h"

namespace bonus {

using namespace report;
using relatorios::kData;
using relatorios::kDinheiro;
using relatorios::kPrata;

namespace {

// The shaded driver line's fill: the light grey of raised controls.
const QColor kCinzaClaro(227, 227, 227);
// "At the bottom of its box": the box of a rule so placed.
const double kCaixaRegra = 0.8;

} // namespace

// Builds the detailed layout. In the item tables the height is not a column: it is set on the
// content with tall(), and at() picks the side of that box on which a rule is drawn, so a tall
// rule at Edge::Left is a vertical line. An empty format prints the value without one of the
// shared date or money formats.
void defineRelatorioAnalitico(Report& r, Pipeline& linhas)
{
    // The report keeps the address of the row source, not a copy, so linhas must live as long as
    // the report is used. The widths follow from the page: A4 is 297 mm on its long side, and 297
    // - 2 x 6.35 leaves 284.3, about the 284.4 of the full-width rule below. In the page header
    // the captions end together at 18.7 (6.9 + 11.8, 8.4 + 10.3) and their values start at 19.9.
    // The closing rule's box ends at 33.3 + 0.8 = 34.1, exactly the height of the band.
    r.name = QStringLiteral("ppRelatorio");
    r.page = PageSetup::a4Landscape(6.35);
    r.pipeline = &linhas;

    r.pageHeader.define(34.1, {
        //  content                                                       format  font              align          left    top    width
        {Image(kLogoAnalitico).tall(16.4),                                {},     {},               Align::Left,    0.8,   1.3,   40.7},
        {Label(QStringLiteral("Relatório de Faturamento Bruto para Gratificação (Analítico)")),
                                                                          {},     Arial(11, Bold),  Align::Right, 171.2,  11.9,  111.7},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  18.0,  284.4},
        {Label(QStringLiteral("Empresa:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  19.6,   11.8},
        {Label(QStringLiteral("Desc_Empresa")).named(kEmpresaAnalitico),  {},     Arial(7, Italic), Align::Left,   19.9,  19.6,  152.4},
        {Label(QStringLiteral("Período:")),                               {},     Arial(7, Italic), Align::Right,   8.4,  22.9,   10.3},
        {Label(QStringLiteral("Desc_periodo")).named(kPeriodoAnalitico),  {},     Arial(7, Italic), Align::Left,   19.9,  22.9,  152.4},
        {Label(QStringLiteral("Apuração:")),                              {},     Arial(7, Italic), Align::Right,   6.8,  26.1,   11.9},
        {Label(QStringLiteral("Desc_Apuracao")).named(kApuracaoAnalitico), {},    Arial(7, Italic), Align::Left,   19.9,  26.1,  152.4},
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Italic), Align::Right,   6.8,  29.5,   11.9},
        {Label(QStringLiteral("Desc_Motorista")).named(kMotoristaAnalitico), {},  Arial(7, Italic), Align::Left,   19.9,  29.5,  152.4},
        {Label(QStringLiteral("TRA071")).colored(kPrata),                 {},     Arial(8, Bold),   Align::Left,  273.8,  29.9,   10.6},
        {Rule().tall(kCaixaRegra).at(Edge::Bottom),                       {},     {},               Align::Left,    0.0,  33.3,  285.1},
    });

    // This is the outermost group, and each change of QUEBRA starts a new page. The groups are
    // added from the outside in, so the order of the addGroup calls is part of the layout. Each
    // returned reference is used only until the next addGroup call; keeping to that means the code
    // does not depend on earlier groups staying at the same address when another one is added.
    Group& quebra = r.addGroup(kGrupoQuebra, QStringLiteral("QUEBRA"));
    quebra.newPage = true;
    // A driver's lines that run on to another page have the assessment, the column titles
    // and the driver's line (marked as continued) above them again.
    quebra.reprintHeader = true;
    // The band has two lines: the assessment with its period above the rule at 4.5, and the column
    // titles below it. The upper right corner is framed for the two money columns by a left rule
    // at 237.1, a top rule from 237.2 to 284.6 and a right rule whose box also ends at 283.2 + 1.4
    // = 284.6. Moving one of these rules alone opens the frame. The titles belong here rather than
    // in the page header because they are repeated together with the assessment.
    quebra.header.define(7.9, {
        {Label(QStringLiteral("Apuração:")),                              {},     Arial(7, Bold),   Align::Left,    0.5,   0.4,   11.7},
        {Field(QStringLiteral("ID_APURACAO_GRATIFICACAO")),               {},     Arial(7),         Align::Left,   12.7,   0.4,    8.1},
        {Label(QStringLiteral("-   Período:")),                           {},     Arial(7, Bold),   Align::Right,  20.8,   0.4,   11.8},
        {Field(QStringLiteral("DATA_INICIAL")),                           kData,  Arial(7),         Align::Left,   33.4,   0.4,   12.4},
        {Label(QStringLiteral("à")),                                      {},     Arial(7, Bold),   Align::Center, 45.7,   0.4,    3.2},
        {Field(QStringLiteral("DATA_FINAL")),                             kData,  Arial(7),         Align::Left,   48.5,   0.4,   12.4},
        {Rule().tall(7.4).at(Edge::Left),                                 {},     {},               Align::Left,  237.1,   0.5,    6.3},
        {Rule(),                                                          {},     {},               Align::Left,  237.2,   0.5,   47.4},
        {Label(QStringLiteral("Premiação no Faturamento")),               {},     Arial(7, Bold),   Align::Center, 238.9,  1.7,   44.7},
        {Rule().tall(7.3).at(Edge::Right),                                {},     {},               Align::Left,  283.2,   0.5,    1.4},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   4.5,  284.6},
        {Label(QStringLiteral("Prestação")),                              {},     Arial(7, Bold),   Align::Left,    0.5,   4.8,   12.4},
        {Label(QStringLiteral("Emissão")),                                {},     Arial(7, Bold),   Align::Left,   13.5,   4.8,   12.4},
        {Label(QStringLiteral("Data Saída")),                             {},     Arial(7, Bold),   Align::Left,   26.2,   4.8,   12.4},
        {Label(QStringLiteral("Chegada")),                                {},     Arial(7, Bold),   Align::Left,   39.4,   4.8,   12.4},
        {Label(QStringLiteral("Viagem")),                                 {},     Arial(7, Bold),   Align::Right,  52.4,   4.8,    9.8},
        {Label(QStringLiteral("Documento")),                              {},     Arial(7, Bold),   Align::Left,   63.8,   4.8,   14.6},
        {Label(QStringLiteral("Veículo")),                                {},     Arial(7, Bold),   Align::Left,   79.9,   4.8,   11.9},
        {Label(QStringLiteral("Origem")),                                 {},     Arial(7, Bold),   Align::Left,   94.2,   4.8,   13.8},
        {Label(QStringLiteral("Expedidor")),                              {},     Arial(7, Bold),   Align::Left,  122.2,   4.8,   13.8},
        {Label(QStringLiteral("Destino")),                                {},     Arial(7, Bold),   Align::Left,  156.1,   4.8,   12.4},
        {Label(QStringLiteral("Recebedor")),                              {},     Arial(7, Bold),   Align::Left,  182.8,   4.8,   13.8},
        {Label(QStringLiteral("Produto")),                                {},     Arial(7, Bold),   Align::Left,  212.2,   4.8,   13.8},
        {Label(QStringLiteral("Faturamento Bruto")),                      {},     Arial(7, Bold),   Align::Right, 237.0,   4.8,   24.3},
        {Label(QStringLiteral("Valor Gratificação")),                     {},     Arial(7, Bold),   Align::Right, 263.4,   4.8,   20.4},
        {Rule().tall(kCaixaRegra).at(Edge::Bottom),                       {},     {},               Align::Left,    0.0,   7.7,  284.6},
    }, /*grows*/ true);
    // The footer has no items; its height of 2.4 is just blank space after the last driver of the
    // group.
    quebra.footer.define(2.4, {});

    // One block per driver inside the outer group. The grey shape is listed before the texts that
    // lie on it and must stay first, so that it does not cover them; it reaches from 0.2 to 4.8 in
    // a band of 5.0. The continuation mark occupies 250.0 to 280.0, clear of the goal category,
    // which ends at 204.0 + 41.3 = 245.3. In the footer the driver's billing is a plain field,
    // since the rows already carry it as a total, while the bonus is summed over the rows of this
    // group. The group name given to Sum must be the one passed to addGroup.
    Group& nome = r.addGroup(kGrupoNomeMotorista, QStringLiteral("NOME_MOTORISTA"));
    nome.reprintHeader = true;
    nome.header.define(5.0, {
        {Shape(kCinzaClaro).tall(4.6),                                    {},     {},               Align::Left,    0.0,   0.2,  284.3},
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Bold),   Align::Left,    0.5,   0.8,   12.7},
        {Field(QStringLiteral("NOME_MOTORISTA")),                         {},     Arial(7, Bold),   Align::Left,   15.9,   0.8,   72.5},
        {Label(QStringLiteral("CNH:")),                                   {},     Arial(7, Bold),   Align::Left,   93.7,   1.0,    5.6},
        {Field(QStringLiteral("CNH")),                                    {},     Arial(7, Bold),   Align::Left,  100.3,   1.0,   25.9},
        {Label(QStringLiteral("Data Validade:")),                         {},     Arial(7, Bold),   Align::Left,  137.8,   1.0,   16.4},
        {Field(QStringLiteral("DATA_VALIDADE_CNH")),                      kData,  Arial(7, Bold),   Align::Left,  154.5,   1.0,   18.5},
        {Label(QStringLiteral("Categoria Meta:")),                        {},     Arial(7, Bold),   Align::Left,  185.0,   1.0,   18.8},
        {Field(QStringLiteral("DESC_CATEGORIA_META")),                    {},     Arial(7, Bold),   Align::Left,  204.0,   1.0,   41.3},
        {Label(relatorios::kContinuacao).onlyOnContinuation(),            {},     Arial(7, Bold),   Align::Left,  250.0,   0.8,   30.0},
    }, /*grows*/ true);
    // The rules stand above and below the totals' line, clear of its texts.
    nome.footer.define(3.4, {
        {Rule(),                                                          {},     {},               Align::Left,    0.3,   0.3,  284.7},
        {Label(QStringLiteral("Total Motorista")),                        {},     Arial(6, Bold),   Align::Left,    0.5,   0.5,   15.1},
        {Field(QStringLiteral("FATURAMENTO_MOTORISTA")),                  kDinheiro, Arial(6),      Align::Right, 245.8,   0.5,   15.6},
        {Sum(QStringLiteral("VLR_GRATIFICACAO"), kGrupoNomeMotorista),    kDinheiro, Arial(6),      Align::Right, 267.1,   0.5,   16.7},
        {Rule(),                                                          {},     {},               Align::Left,    0.3,   3.2,  284.7},
    });

    // The innermost group prints nothing: both bands have height 0 and no items. A driver's
    // heading and totals come from the group around it, so an item meant to appear once per driver
    // code would go here, and one per driver name there.
    Group& codigo = r.addGroup(kGrupoMotorista, QStringLiteral("CODIGO_MOTORISTA"));
    codigo.header.define(0, {});
    codigo.footer.define(0, {}, /*grows*/ true);

    // One line per row. The left edges repeat those of the column titles to within 0.1, and each
    // box ends before the next begins: the origin ends at 94.2 + 25.9 = 120.1 and the sender
    // starts at 122.3. The freight value ends at 245.8 + 15.6 = 261.4, under a title that ends at
    // 261.3. The bonus column stays empty on these lines; its amounts appear only in the driver's
    // footer and in the summary. A text of 6 points is about 2.1 mm high, which leaves little room
    // to spare in a band of 2.6.
    r.detail.define(2.6, {
        {Field(QStringLiteral("DATA_PRESTACAO_SERVICO")),                 kData,  Arial(6),         Align::Left,    0.5,   0.3,   12.4},
        {Field(QStringLiteral("DATA_EMISSAO")),                           kData,  Arial(6),         Align::Left,   13.5,   0.3,   12.4},
        {Field(QStringLiteral("EMISSAO_VIAGEM")),                         kData,  Arial(6),         Align::Left,   26.2,   0.3,   12.4},
        {Field(QStringLiteral("CHEGADA_VIAGEM")),                         kData,  Arial(6),         Align::Left,   39.4,   0.3,   12.4},
        {Field(QStringLiteral("ID_CTE_VIAGEM")),                          {},     Arial(6),         Align::Right,  52.4,   0.3,    9.8},
        {Field(QStringLiteral("NUMERO_DOCUMENTO")),                       {},     Arial(6),         Align::Right,  63.8,   0.3,   13.2},
        {Field(QStringLiteral("NUMERO_PLACA")),                           {},     Arial(6),         Align::Left,   79.9,   0.3,   12.4},
        {Field(QStringLiteral("ORIGEM")),                                 {},     Arial(6),         Align::Left,   94.2,   0.3,   25.9},
        {Field(QStringLiteral("EXPEDIDOR")),                              {},     Arial(6),         Align::Left,  122.3,   0.3,   32.5},
        {Field(QStringLiteral("DESTINO")),                                {},     Arial(6),         Align::Left,  156.1,   0.3,   25.4},
        {Field(QStringLiteral("RECEBEDOR")),                              {},     Arial(6),         Align::Left,  182.9,   0.3,   28.1},
        {Field(QStringLiteral("PRODUTO")),                                {},     Arial(6),         Align::Left,  212.2,   0.3,   25.4},
        {Field(QStringLiteral("VALOR_FRETE")),                            kDinheiro, Arial(6),      Align::Right, 245.8,   0.3,   15.6},
    });

    // Without a group name a Sum runs over the whole report instead of starting again with each
    // driver. The freight total adds up the detail rows themselves, not the driver totals printed
    // above it. Its box starts further left than the one on the lines, to hold larger amounts, but
    // keeps nearly the same right edge: 244.8 + 16.7 = 261.5 against 261.4. The first 4.2 of the
    // band are blank and set the total apart from the last driver.
    r.summary.define(8.7, {
        {Rule(),                                                          {},     {},               Align::Left,    0.3,   4.2,  284.7},
        {Label(QStringLiteral("TOTAL")),                                  {},     Arial(7, Bold),   Align::Left,    0.5,   5.0,    7.4},
        {Sum(QStringLiteral("VALOR_FRETE")),                              kDinheiro, Arial(7, Bold), Align::Right, 244.8,  5.0,   16.7},
        {Sum(QStringLiteral("VLR_GRATIFICACAO")),                         kDinheiro, Arial(7, Bold), Align::Right, 267.1,  5.0,   16.7},
        {Rule(),                                                          {},     {},               Align::Left,    0.3,   8.5,  284.7},
    });

    // The page footer is built by the function shared with other layouts; only the measures are
    // given here. The second one, 284.4, equals the full-width rule of the page header and has to
    // follow it if the page setup changes.
    relatorios::definePaginaRodape(r.pageFooter, {4.5, 284.4, 85.5, 187.6, 265.9});
}

// Builds the summed layout from rows that already hold a trip count and a freight total, so its
// lines are not added up from single documents. Unlike the detailed layout it gives names to bands
// and to some detail fields as well, and code that looks them up relies on those constants.
// Nothing here asks for a new page per assessment or for repeated group headers.
void defineRelatorioSintetico(Report& r, Pipeline& linhas)
{
    // As in the detailed layout, only the address of linhas is stored, so the row source must
    // outlive the report's use of it. Upright A4 is 210 mm wide, and 210 - 2 x 6.35 leaves 197.3,
    // close to the 197.6 of the full-width rules; positions from the landscape layout therefore
    // cannot be reused here.
    r.name = QStringLiteral("ppRelarorioSintetico");
    r.page = PageSetup::a4Portrait(6.35);
    r.pipeline = &linhas;

    // The header band itself is named, besides the four labels that describe the filters. Those
    // labels begin with fixed texts such as Desc_Empresa, and their names are the handle for
    // setting the real description. Each is 118.5 wide from 20.1, so it ends at 138.6, well before
    // the form code at 186.8.
    r.pageHeader.name = kCabecalhoPaginaSintetico;
    r.pageHeader.define(34.1, {
        //  content                                                       format  font              align          left    top    width
        {Image(kLogoSintetico).tall(16.9),                                {},     {},               Align::Left,    0.8,   1.1,   40.7},
        {Label(QStringLiteral("Relatório de Faturamento Bruto para Gratificação (Sintético)")),
                                                                          {},     Arial(11, Bold),  Align::Right,  83.9,  13.0,  112.4},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,  18.3,  197.6},
        {Label(QStringLiteral("Empresa:")),                               {},     Arial(7, Italic), Align::Right,   6.9,  20.4,   11.8},
        {Label(QStringLiteral("Desc_Empresa")).named(kEmpresaSintetico),  {},     Arial(7, Italic), Align::Left,   20.1,  20.4,  118.5},
        {Label(QStringLiteral("Período:")),                               {},     Arial(7, Italic), Align::Right,   8.5,  23.7,   10.3},
        {Label(QStringLiteral("Desc_Periodo")).named(kPeriodoSintetico),  {},     Arial(7, Italic), Align::Left,   20.1,  23.7,  118.5},
        {Label(QStringLiteral("Apuração:")),                              {},     Arial(7, Italic), Align::Right,   6.9,  27.1,   11.9},
        {Label(QStringLiteral("Desc_Apuracao")).named(kApuracaoSintetico), {},    Arial(7, Italic), Align::Left,   20.1,  27.1,  118.5},
        {Label(QStringLiteral("Motorista:")),                             {},     Arial(7, Italic), Align::Right,   6.9,  30.3,   11.9},
        {Label(QStringLiteral("Desc_Motorista")).named(kMotoristaSintetico), {},  Arial(7, Italic), Align::Left,   20.1,  30.3,  118.5},
        {Label(QStringLiteral("TRA071")).colored(kPrata),                 {},     Arial(8, Bold),   Align::Left,  186.8,  30.3,   10.6},
        {Rule().tall(kCaixaRegra).at(Edge::Bottom),                       {},     {},               Align::Left,    0.1,  33.6,  197.6},
    }, /*grows*/ true);

    // The outer group is the assessment, so drivers are totalled separately within each one. Its
    // header joins the period and the column titles, divided by the rule at 5.8. The frame over
    // the money columns starts at 150.5 and closes near 197.2: the top rule ends at 150.5 + 46.7 =
    // 197.2 and the right rule at 196.7 + 0.6 = 197.3. The trip title is centred while its numbers
    // are right-aligned, so only their right limits match, 148.2 against 148.1.
    Group& apuracao = r.addGroup(kGrupoApuracao, QStringLiteral("ID_APURACAO_GRATIFICACAO"));
    apuracao.header.name = kCabecalhoApuracao;
    apuracao.header.define(10.1, {
        {Label(QStringLiteral("Apuração:")),                              {},     Arial(7, Bold),   Align::Left,    0.8,   2.1,   11.7},
        {Field(QStringLiteral("ID_APURACAO_GRATIFICACAO")),               {},     Arial(7),         Align::Left,   13.1,   2.1,    7.5},
        {Label(QStringLiteral("-   Período:")),                           {},     Arial(7, Bold),   Align::Right,  20.2,   2.1,   10.4},
        {Field(QStringLiteral("DATA_INICIAL")),                           kData,  Arial(7),         Align::Left,   31.4,   2.1,   13.0},
        {Label(QStringLiteral("à")),                                      {},     Arial(7, Bold),   Align::Center, 44.7,   2.1,    3.2},
        {Field(QStringLiteral("DATA_FINAL")),                             kData,  Arial(7),         Align::Left,   47.9,   2.1,   13.8},
        {Rule().tall(7.5).at(Edge::Left),                                 {},     {},               Align::Left,  150.5,   2.3,    2.4},
        {Rule(),                                                          {},     {},               Align::Left,  150.5,   2.1,   46.7},
        {Label(QStringLiteral("Premiação no Faturamento")),               {},     Arial(7, Bold),   Align::Center, 157.2,  2.5,   32.3},
        {Rule().tall(7.8).at(Edge::Right),                                {},     {},               Align::Left,  196.7,   2.3,    0.6},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   5.8,  197.2},
        {Label(QStringLiteral("Motorista")),                              {},     Arial(7, Bold),   Align::Left,    0.8,   6.1,   11.1},
        {Label(QStringLiteral("Placa")),                                  {},     Arial(7, Bold),   Align::Center, 69.3,   6.2,    6.3},
        {Label(QStringLiteral("Categoria Meta")),                         {},     Arial(7, Bold),   Align::Center, 84.9,   6.2,   17.7},
        {Label(QStringLiteral("Número de Viagens")),                      {},     Arial(7, Bold),   Align::Center, 125.4,  6.2,   22.8},
        {Label(QStringLiteral("Faturamento Bruto")),                      {},     Arial(7, Bold),   Align::Right, 150.8,   6.2,   22.8},
        {Label(QStringLiteral("Valor Gratificação")),                     {},     Arial(7, Bold),   Align::Right, 175.4,   6.2,   21.4},
        {Rule().tall(kCaixaRegra).at(Edge::Bottom),                       {},     {},               Align::Left,    0.0,   8.5,  197.2},
    }, /*grows*/ true);
    // No total is printed per assessment: the footer is empty and has height 0. After the last
    // driver's total comes the next assessment's header or the summary.
    apuracao.footer.define(0, {}, /*grows*/ true);

    // The header is empty because each detail line names its driver itself; the group exists for
    // its footer. All three sums carry the group's name and so start again with each driver: a
    // driver with two plates of 3 and 5 trips gets 8 here. The boxes of the sums are the same as
    // on the detail lines (132.2, 156.4 and 182.6), which keeps the totals exactly under their
    // columns. The rule starts at 101.1, where the total's caption begins, and leaves the columns
    // to its left open.
    Group& nome = r.addGroup(kGrupoNomeMotoristaSintetico, QStringLiteral("NOME_MOTORISTA"));
    nome.header.define(0, {});
    nome.footer.name = kRodapeMotoristaSintetico;
    nome.footer.define(5.3, {
        {Rule(),                                                          {},     {},               Align::Left,  101.1,   0.0,   95.2},
        {Label(QStringLiteral("Total Motorista")),                        {},     Arial(7, Bold),   Align::Center, 101.1,  0.5,   17.7},
        {Field(QStringLiteral("CODIGO_MOTORISTA")),                       {},     Arial(7, Bold),   Align::Left,  119.3,   0.5,   12.2},
        {Sum(QStringLiteral("QTD_VIAGEM"), kGrupoNomeMotoristaSintetico), {},     Arial(7, Bold),   Align::Right, 132.2,   0.5,   15.9},
        {Sum(QStringLiteral("TOTAL_FRETE"), kGrupoNomeMotoristaSintetico), kDinheiro, Arial(7, Bold), Align::Right, 156.4, 0.5,   16.9},
        {Sum(QStringLiteral("VLR_GRATIFICACAO"), kGrupoNomeMotoristaSintetico), kDinheiro, Arial(7, Bold), Align::Right, 182.6, 0.5, 14.0},
    });

    // The line and three of its fields (driver code, driver name and bonus) are named so that code
    // outside this function can find and adjust them. The line prints MOTORISTA, whereas the group
    // breaks on NOME_MOTORISTA, so the rows must supply both columns. The bonus is printed on the
    // line here, unlike in the detailed layout.
    r.detail.name = kLinhaSintetico;
    r.detail.define(3.2, {
        {Field(QStringLiteral("CODIGO_MOTORISTA")).named(kCodigoMotorista), {},   Arial(7),         Align::Right,   0.8,   0.0,   10.1},
        {Field(QStringLiteral("MOTORISTA")).named(kNomeMotorista),        {},     Arial(7),         Align::Left,   11.5,   0.0,   56.8},
        {Field(QStringLiteral("NUMERO_PLACA")),                           {},     Arial(7),         Align::Left,   69.0,   0.0,   13.7},
        {Field(QStringLiteral("DESC_CATEGORIA_META")),                    {},     Arial(7),         Align::Left,   84.6,   0.0,   40.5},
        {Field(QStringLiteral("QTD_VIAGEM")),                             {},     Arial(7, Bold),   Align::Right, 132.2,   0.0,   15.9},
        {Field(QStringLiteral("TOTAL_FRETE")),                            kDinheiro, Arial(7, Bold), Align::Right, 156.4,  0.0,   16.9},
        {Field(QStringLiteral("VLR_GRATIFICACAO")).named(kValorGratificacao), kDinheiro, Arial(7, Bold), Align::Right, 182.6, 0.0, 14.0},
    });

    // These sums have no group name and cover all assessments and drivers. The billing total reads
    // FATURAMENTO_BRUTO, while the lines and driver totals read TOTAL_FRETE, so the rows need both
    // columns. The boxes differ from those above but end at the same right edges: 159.0 + 14.3 =
    // 173.3 and 179.4 + 17.2 = 196.6.
    r.summary.define(7.9, {
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   2.5,  197.6},
        {Label(QStringLiteral("TOTAL")),                                  {},     Arial(7, Bold),   Align::Left,    0.8,   3.2,    7.4},
        {Sum(QStringLiteral("QTD_VIAGEM")),                               {},     Arial(7, Bold),   Align::Right, 130.3,   3.3,   17.7},
        {Sum(QStringLiteral("FATURAMENTO_BRUTO")),                        kDinheiro, Arial(7, Bold), Align::Right, 159.0,  3.3,   14.3},
        {Sum(QStringLiteral("VLR_GRATIFICACAO")),                         kDinheiro, Arial(7, Bold), Align::Right, 179.4,  3.3,   17.2},
        {Rule(),                                                          {},     {},               Align::Left,    0.0,   6.6,  197.6},
    });

    // The same shared footer as in the detailed layout, with measures for the upright page; 197.6
    // is again the width of the full-width rules.
    relatorios::definePaginaRodape(r.pageFooter, {4.2, 197.6, 49.2, 133.9, 179.7});
}

} // namespace bonus
