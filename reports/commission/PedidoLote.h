#pragma once

#include "reports/common/ModoRelatorio.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace comissao {

// Seconds a batch run may take unless --timeout says otherwise, and the most it accepts.
inline constexpr int kTempoLimitePadrao = 1800;
inline constexpr int kTempoLimiteMaximo = 7 * 24 * 3600;

// A scheduled run of the commission report written to a PDF file without showing the
// window: what the window's filters are to hold. Codes left out are 0 (no restriction).
struct PedidoLote {
    QString arquivoPdf;              // --pdf FILE
    QString arquivoXlsx;             // --xlsx FILE: the statement's rows as a spreadsheet
    QDate inicio;                    // --from dd/mm/yyyy
    QDate fim;                       // --to dd/mm/yyyy
    std::optional<qint64> empresa;   // --company N; absent: the session's company, as the window opens
    qint64 cliente = 0;              // --customer N
    qint64 viagem = 0;               // --trip N
    qint64 cte = 0;                  // --cte N
    qint64 motorista = 0;            // --driver N
    qint64 veiculo = 0;              // --vehicle N
    qint64 apuracao = 0;             // --assessment N (only with --bonus)
    int documentoBase = 0;           // --basis cte|trip: item of "Documento Base"
    int filtroData = 0;              // --date emission|departure|service|return: item of "Filtro Data"
    ModoRelatorio modo = Analitico;  // --synthetic: Sintetico
    bool motoristaPorPagina = false; // --driver-per-page (analytic only)
    bool imprimirBonus = false;      // --bonus
    int tempoLimite = kTempoLimitePadrao; // --timeout SECONDS: the run is cancelled after them
    // Folders that {month} names in the files' paths, outermost first: made, where they are
    // missing, before the files are written.
    QStringList pastasDoMes;
};

// What stands for the period's month (yyyy-mm, of --from) in the file names, and the date
// of --from and --to that is the first or last day of the month before today's.
inline const QString kMarcaMes = QStringLiteral("{month}");
inline const QString kMesAnterior = QStringLiteral("previous-month");

// Reads the report's options. On a mistake (an unknown or repeated option, a missing
// value, a date that is no dd/mm/yyyy date, a code that is no whole number, a --timeout
// outside 1..kTempoLimiteMaximo seconds, a missing --pdf or --xlsx (either or both),
// --pdf and --xlsx naming one file however spelled, --from or --to, or a combination the
// window does not allow) returns nothing and sets `erro`. `hoje` is the day previous-month
// counts from.
std::optional<PedidoLote> lePedidoLote(const QStringList& argumentos, QString& erro,
                                       const QDate& hoje = QDate::currentDate());

// The options lePedidoLote reads, as the launcher's help lists them (lines of at most 80
// characters, each ending in a line break).
QString ajudaPedidoLote();

} // namespace comissao
