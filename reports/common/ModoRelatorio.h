#pragma once

// The report modes of "Modo" (rdgTipoRelatorio), the same two items in the commission and
// the bonus report windows, in the batch request and in the statements of both reports.
enum ModoRelatorio : int { Analitico = 0, Sintetico = 1 };
