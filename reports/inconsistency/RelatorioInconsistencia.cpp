/*
 * Supplies the statement, the grid columns, the texts and the printed layout for the list of
 * accounting inconsistencies. One query feeds both outputs: the grid shows the shortened message
 * and the printed list the whole one, so the field names in the columns and in the bands must
 * match what the statement returns. The layout leaves two named placeholders in its header, which
 * the window fills when a print starts.
 */
#include "reports/inconsistency/RelatorioInconsistencia.h"

#include "platform/format/DisplayFormat.h"
#include "platform/format/FormatSettings.h"
#include "platform/report/Report.h"

#include <QCoreApplication>

namespace inconsistencia {

namespace {

// The context is the window's class name, so these texts are looked up beside those that the
// window translates with its own tr().
QString tr(const char* text) { return QCoreApplication::translate("TF_ProcessarContabilizacaoInconsistencia", text); }

} // namespace

// i.* keeps the full DESCRICAO_ERRO for the print, next to the cut copy under the alias DESCRICAO
// for the grid. The statement has no filter of its own: it returns the rows that the table holds
// for this connection, and their order is the order of the grid and of the print.
QStringList sqlInconsistencia()
{
    return {
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from korva_fis.inconsistencia_contabilizacao i"),
        QStringLiteral("order by i.data,"),
        QStringLiteral("         i.especie"),
    };
}

// The order matters outside this function: the window writes the count into the footer of column
// 0, so another column put first would take the total with it.
std::vector<ui::GridColumn> colunasGrade()
{
    return {
        {QStringLiteral("CODIGO_EMPRESA"), tr("Empresa"), 76},
        {QStringLiteral("DATA"), tr("Data"), 74},
        {QStringLiteral("CHAVE"), tr("Chave"), 69},
        {QStringLiteral("ESPECIE"), tr("Espécie"), 126},
        {QStringLiteral("DOCUMENTO"), tr("Documento"), 146},
        {QStringLiteral("DESCRICAO"), tr("Descrição"), 0},
    };
}

// The caption is part of the number format, with no space after the colon: 5 gives "Total:5".
QString textoTotal(int linhas) { return display::displayNumber(QStringLiteral("Total:,0"), linhas); }

// The time of day is dropped and both ends are printed, so a period within one day shows the same
// date twice.
QString textoPeriodo(const QDateTime& inicio, const QDateTime& fim)
{
    return display::formatShortDate(inicio.date()) + QStringLiteral(" a ") + display::formatShortDate(fim.date());
}

void defineRelatorio(report::Report& r)
{
    using namespace report;
    r.name = QStringLiteral("Relatorio");
    r.page = PageSetup{210.1, 296.9, 6.35, 6.35, 6.35, 19.05};

    // The column titles belong to the page header, so they must follow the positions of the detail
    // band by hand. Left-aligned columns share the left edge (Data at 13.2 in both); right-aligned
    // ones meet at the right edge: the title "Chave" ends at 40.2 + 8.2 = 48.4 and its values at
    // 31.0 + 17.5 = 48.5. The two "-" texts are found by name at the start of a print, so a
    // renamed item would no longer be filled.
    r.pageHeader.define(38.1, {
        //  content                                             format  font              align         left    top    width
        {Label(QStringLiteral("Relação Inconsistências Contabilização")), {}, Arial(14, Bold), Align::Right, 99.7, 11.4, 97.1},
        {Rule(),                                                {},     {},               Align::Left,   0.3,  18.3, 202.1},
        {Label(QStringLiteral("Empresa:")),                     {},     Arial(9, Italic), Align::Left,   0.8,  20.6,  14.0},
        {Label(QStringLiteral("-")).named(kEmpresa),            {},     Arial(9, Italic), Align::Left,  15.6,  20.6, 113.2},
        {Label(QStringLiteral("Período:")),                     {},     Arial(9, Italic), Align::Left,   2.1,  25.4,  12.7},
        {Label(QStringLiteral("-")).named(kPeriodo),            {},     Arial(9, Italic), Align::Left,  15.6,  25.4,  67.7},
        {Rule(),                                                {},     {},               Align::Left,   0.0,  32.8, 202.1},
        {Label(QStringLiteral("Empresa")),                      {},     Arial(8),         Align::Left,   0.8,  33.3,  11.1},
        {Label(QStringLiteral("Data")),                         {},     Arial(8),         Align::Left,  13.2,  33.3,   5.8},
        {Label(QStringLiteral("Chave")),                        {},     Arial(8),         Align::Left,  40.2,  33.3,   8.2},
        {Label(QStringLiteral("Espécie")),                      {},     Arial(8),         Align::Left,  49.5,  33.3,  10.1},
        {Label(QStringLiteral("Documento")),                    {},     Arial(8),         Align::Left,  86.5,  33.3,  14.3},
        {Label(QStringLiteral("Descrição")),                    {},     Arial(8),         Align::Left, 108.0,  33.3,  13.0},
        {Rule(),                                                {},     {},               Align::Left,   0.0,  37.3, 202.1},
    });

    // 3.7 is the height of a row whose message fits on one line. The band has to grow, since a
    // message can be longer than the memo's width of 85.5 holds and the rest of it would be lost.
    r.detail.define(3.7, {
        {Field(QStringLiteral("CODIGO_EMPRESA")),               {},     Arial(8),         Align::Right,  0.5,   0.0,  11.1},
        {Field(QStringLiteral("DATA")),                         {},     Arial(8),         Align::Left,  13.2,   0.0,  16.9},
        {Field(QStringLiteral("CHAVE")),                        {},     Arial(8),         Align::Right, 31.0,   0.0,  17.5},
        {Field(QStringLiteral("ESPECIE")),                      {},     Arial(8),         Align::Left,  49.2,   0.0,  36.0},
        {Field(QStringLiteral("DOCUMENTO")),                    {},     Arial(8),         Align::Left,  86.5,   0.0,  20.6},
        // The whole message, not the grid's 250 characters, wrapped at word boundaries.
        {Memo(QStringLiteral("DESCRICAO_ERRO")),                {},     Arial(8),         Align::Left, 108.0,   0.0,  85.5},
    }, /*grows*/ true);

    // Unlike the footer that other layouts share, this one names no user and gives the page number
    // without the total of pages.
    r.pageFooter.define(5.0, {
        {Rule(),                                                {},     {},               Align::Left,   0.0,   0.0, 202.1},
        {Label(QStringLiteral("Emissão:")),                     {},     Arial(9),         Align::Left, 138.4,   0.5,  14.0},
        {System(SystemValue::PrintDateTime),                    {},     Arial(9),         Align::Left, 153.7,   0.5,  16.4},
        {Label(QStringLiteral("Pag.:")),                        {},     Arial(9),         Align::Left, 178.9,   0.5,   7.4},
        {System(SystemValue::PageNumber),                       {},     Arial(9),         Align::Right, 195.0,  0.5,   1.9},
    });
}

} // namespace inconsistencia
