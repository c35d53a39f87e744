/*
 * Builds the page footer that the layouts share from the positions each layout passes in, and puts
 * the company logo into a report's image item. The item's tag is the memory between calls: it
 * records that the logo was already asked for, whatever came of it.
 */
#include "reports/common/LayoutComum.h"

#include "data/RotinasBanco.h"
#include "platform/report/Report.h"

namespace relatorios {

using namespace report;

void definePaginaRodape(Band& band, const RodapePagina& r)
{
    // Each value hangs at a fixed distance from its caption's left edge, so a layout moves the
    // pair with one number: with usuario at 10.0 the user name starts at 21.1 and ends at 64.0.
    band.define(r.altura, {
        //  content                                          format             font      align        left            top            width
        {Rule(),                                             {},                {},       Align::Left, 0.0,            0.0,           r.larguraRegra},
        {Label(QStringLiteral("Usuário:")),                  {},                Arial(8), Align::Left, r.usuario,      r.topoUsuario, 10.6},
        {Field(QStringLiteral("USUARIO")),                   {},                Arial(8), Align::Left, r.usuario + 11.1, r.topoUsuario, 42.9},
        {Label(QStringLiteral("Emissão:")),                  {},                Arial(8), Align::Left, r.emissao,      r.topoEmissao, 11.4},
        {System(SystemValue::PrintDateTime),                 "dd/mm/yyyy h:nn", Arial(8), Align::Left, r.emissao + 12.2, r.topoEmissao, 22.0},
        {System(SystemValue::PageSetDesc),                   {},                Arial(8), Align::Left, r.pagina,       r.topoEmissao, 16.7},
    });
}

void carregaLogotipo(Report& r, const QString& imagem)
{
    Item& logo = r.item(imagem);
    if (!logo.visible || logo.tag != 0) return;
    // Marked before the lookup, so that one that throws or returns nothing still counts as done
    // and the next call returns at the test above.
    logo.tag = 1;
    try {
        if (std::optional<QImage> bitmap = rotinas::RetornaLogotipoEmpresa()) logo.image = std::move(*bitmap);
    } catch (...) {
        // Printed without the logo.
    }
}

} // namespace relatorios
