#pragma once

#include "reports/common/ModoRelatorio.h"

// The enabling rules of the commission report's filter area.
namespace comissao {

// Items of the window's choices.
inline constexpr int kDocumentoViagem = 1;    // rdgFiltroCTE: 0 "Cte", 1 "Viagem"
inline constexpr int kFiltroDataRetorno = 3;  // rdgFiltroData: 0 "Emissão" ... 3 "Retorno"

// The two states of the filter area, switched by "Imprimir Bônus". With the bonus
// report the commission report runs over the trips by their return date, for all
// clients, trips, CT-e and vehicles (only the driver filter stays), and the
// assessment filter comes into use.
struct EstadoBonus {
    bool documentos = true;  // client, trip, CT-e and vehicle fields with their buttons
    bool apuracao = false;   // the assessment field and its button
    bool escolhas = true;    // the document-basis and date-filter choices
    int filtroDocumento = -1; // item forced on the document basis; -1 leaves it as it is
    int filtroData = -1;      // item forced on the date filter; -1 leaves it as it is
};
EstadoBonus estadoBonus(bool imprimirBonus);

// "Imprimir um Motorista por Página" is available in the analytic mode only.
inline bool motoristaPorPaginaDisponivel(int tipoRelatorio) { return tipoRelatorio != Sintetico; }

} // namespace comissao
