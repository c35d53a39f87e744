/*
 * Turns the bonus switch into the filter area's state: which fields are enabled and which choices
 * are forced.
 */
#include "reports/commission/EstadoFiltros.h"

namespace comissao {

EstadoBonus estadoBonus(bool imprimirBonus)
{
    EstadoBonus e;
    e.documentos = !imprimirBonus;
    e.apuracao = imprimirBonus;
    e.escolhas = !imprimirBonus;
    if (imprimirBonus) {
        e.filtroDocumento = kDocumentoViagem;
        e.filtroData = kFiltroDataRetorno;
    }
    return e;
}

} // namespace comissao
