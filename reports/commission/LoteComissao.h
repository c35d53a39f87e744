#pragma once

#include "reports/commission/EscolhasComissao.h"

namespace comissao {

struct PedidoLote;

// The choices a batch request stands for, made the way a user fills the window but
// without one: the session's company when none is given, then each code above 0 checked
// against the database in the window's order (customer, trip, CT-e, assessment, driver,
// vehicle). A rejected code is warned about (ui::warning) and kept, as on screen, so the
// report finds nothing for it. With the bonus report the document basis and the date
// filter are the ones "Imprimir Bônus" forces; one driver per page only where the mode
// allows it.
EscolhasComissao escolhasDoLote(const PedidoLote& pedido);

// How a batch run ended: written, nothing to print (the message was shown), or a period
// the print command refuses (its message was shown).
enum class FimLote { Gravado, SemDados, PeriodoRecusado };

// The batch output: the commission report of the request's choices written to its PDF
// file (the bonus report's pages after it with --bonus, numbered on their own), and the
// statement's rows to its spreadsheet. No window is made. `paginas` receives the pages
// written to the PDF file.
FimLote geraLote(const PedidoLote& pedido, int& paginas);

} // namespace comissao
