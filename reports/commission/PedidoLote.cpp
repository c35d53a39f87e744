/*
 * Turns a batch command line into a PedidoLote, or into a single message saying why it was
 * refused. One pass over the arguments fills the request and records the options seen. The checks
 * that involve several options run after that pass, so options may come in any order. The month
 * marker in the file names is replaced last, once the start date is known. Nothing is created on
 * disk or looked up in the database here: geraLote makes the collected folders, and escolhasDoLote
 * checks the codes.
 */
#include "reports/commission/PedidoLote.h"

#include "errors/Mascara.h"
#include "platform/io/AtomicFile.h"

#include <QSet>

namespace comissao {

namespace {

// The position in the list is the value stored in documentoBase, so the order matters: "trip" must
// stay at 1, the number --bonus compares with and forces.
const QStringList kBases = {QStringLiteral("cte"), QStringLiteral("trip")};
// Position is the value here too, stored in filtroData; "return" must stay at 3 for --bonus.
const QStringList kDatas = {QStringLiteral("emission"), QStringLiteral("departure"), QStringLiteral("service"),
                            QStringLiteral("return")};

std::optional<qint64> inteiro(const QString& texto)
{
    // The flag is needed because a failed conversion yields 0, which is also a valid code. Empty
    // text, "12.5" and numbers beyond 64 bits all end as nullopt.
    bool ok = false;
    const qint64 v = texto.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return v;
}

// Typed text as echoed in a message: cut to a sensible length.
QString eco(const QString& texto) { return erros::cortaEco(texto); }

// A date of --from (the first day of previous-month) or --to (its last day).
QDate dataDoPeriodo(const QString& valor, bool inicio, const QDate& hoje)
{
    // Text that does not fit the format gives an invalid QDate, which the caller turns into a
    // message.
    if (valor != kMesAnterior) return QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
    // addMonths shortens the day where needed and crosses years: 31/03/2023 becomes 28/02/2023,
    // and a day in January falls in December of the previous year. Only the month and year are
    // used, giving 01/02/2023 or 28/02/2023.
    const QDate mes = hoje.addMonths(-1);
    return QDate(mes.year(), mes.month(), inicio ? 1 : mes.daysInMonth());
}

// A file name with {month} replaced by `mes`; the folders its path names with {month}, from
// the outermost down to the file's, are added to `pastas`.
QString nomeDoMes(const QString& arquivo, const QString& mes, QStringList& pastas)
{
    const QStringList partes = arquivo.split(QLatin1Char('/'));
    bool abaixo = false;
    // Stops before the last part, which is the file name and not a folder.
    for (qsizetype i = 0; i + 1 < partes.size(); ++i) {
        // Stays true once a folder carries the marker, so the folders inside it are listed too.
        // For out/{month}/pdf/a.pdf and 2024-05 the list gets out/2024-05 and out/2024-05/pdf, but
        // not out.
        abaixo = abaixo || partes[i].contains(kMarcaMes);
        if (abaixo) pastas << QStringList(partes.mid(0, i + 1)).join(QLatin1Char('/')).replace(kMarcaMes, mes);
    }
    return QString(arquivo).replace(kMarcaMes, mes);
}

} // namespace

// The first problem found ends the reading with its text in `erro`; on success `erro` is left
// untouched. `hoje` matters only for previous-month.
std::optional<PedidoLote> lePedidoLote(const QStringList& argumentos, QString& erro, const QDate& hoje)
{
    PedidoLote p;
    QSet<QString> vistos;
    auto falha = [&](const QString& texto) {
        erro = texto;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& opcao = argumentos[i];
        if (vistos.contains(opcao)) return falha(QStringLiteral("%1 given twice").arg(eco(opcao)));
        // Also consulted after the loop, to tell an option that was given from a field still at
        // its default.
        vistos.insert(opcao);

        if (opcao == QLatin1String("--synthetic")) { p.modo = Sintetico; continue; }
        if (opcao == QLatin1String("--driver-per-page")) { p.motoristaPorPagina = true; continue; }
        if (opcao == QLatin1String("--bonus")) { p.imprimirBonus = true; continue; }

        // An option added here also needs its own branch below: whatever no branch picks out is
        // read as a whole number and stored as the assessment.
        static const QStringList comValor = {
            QStringLiteral("--pdf"),      QStringLiteral("--xlsx"), QStringLiteral("--from"),   QStringLiteral("--to"),
            QStringLiteral("--company"),  QStringLiteral("--customer"), QStringLiteral("--trip"),
            QStringLiteral("--cte"),      QStringLiteral("--driver"), QStringLiteral("--vehicle"),
            QStringLiteral("--assessment"), QStringLiteral("--basis"), QStringLiteral("--date"),
            QStringLiteral("--timeout")};
        if (!comValor.contains(opcao)) return falha(QStringLiteral("unknown option %1").arg(eco(opcao)));
        if (i + 1 >= argumentos.size()) return falha(QStringLiteral("%1 needs a value").arg(eco(opcao)));
        // The next argument is taken whatever it looks like, so --pdf --bonus names a file
        // "--bonus". The increment keeps it from being read as an option.
        const QString valor = argumentos[++i];

        if (opcao == QLatin1String("--pdf")) {
            // An empty name must not get through, because an empty arquivoPdf means that no PDF
            // was asked for.
            if (valor.isEmpty()) return falha(QStringLiteral("--pdf needs a file name"));
            p.arquivoPdf = valor;
        } else if (opcao == QLatin1String("--xlsx")) {
            if (valor.isEmpty()) return falha(QStringLiteral("--xlsx needs a file name"));
            p.arquivoXlsx = valor;
        } else if (opcao == QLatin1String("--from") || opcao == QLatin1String("--to")) {
            const QDate d = dataDoPeriodo(valor, opcao == QLatin1String("--from"), hoje);
            if (!d.isValid()) return falha(QStringLiteral("%1 %2 is no date dd/mm/yyyy").arg(eco(opcao), eco(valor)));
            (opcao == QLatin1String("--from") ? p.inicio : p.fim) = d;
        } else if (opcao == QLatin1String("--basis")) {
            p.documentoBase = static_cast<int>(kBases.indexOf(valor));
            if (p.documentoBase < 0) return falha(QStringLiteral("--basis is cte or trip, not %1").arg(eco(valor)));
        } else if (opcao == QLatin1String("--date")) {
            p.filtroData = static_cast<int>(kDatas.indexOf(valor));
            if (p.filtroData < 0)
                return falha(QStringLiteral("--date is emission, departure, service or return, not %1").arg(eco(valor)));
        } else if (opcao == QLatin1String("--timeout")) {
            const std::optional<qint64> segundos = inteiro(valor);
            // The range is checked on the 64-bit number, so the cast to int below cannot cut it.
            if (!segundos || *segundos < 1 || *segundos > kTempoLimiteMaximo)
                return falha(QStringLiteral("--timeout is a number of seconds from 1 to %1, not %2")
                                 .arg(kTempoLimiteMaximo)
                                 .arg(eco(valor)));
            p.tempoLimite = static_cast<int>(*segundos);
        } else {
            const std::optional<qint64> codigo = inteiro(valor);
            if (!codigo) return falha(QStringLiteral("%1 %2 is no whole number").arg(eco(opcao), eco(valor)));
            if (opcao == QLatin1String("--company")) p.empresa = *codigo;
            else if (opcao == QLatin1String("--customer")) p.cliente = *codigo;
            else if (opcao == QLatin1String("--trip")) p.viagem = *codigo;
            else if (opcao == QLatin1String("--cte")) p.cte = *codigo;
            else if (opcao == QLatin1String("--driver")) p.motorista = *codigo;
            else if (opcao == QLatin1String("--vehicle")) p.veiculo = *codigo;
            else p.apuracao = *codigo;
        }
    }
    if (p.arquivoPdf.isEmpty() && p.arquivoXlsx.isEmpty()) return falha(QStringLiteral("--pdf or --xlsx is required"));
    // Only presence is checked; geraLote judges the period itself with problemaPeriodo.
    for (const char* exigida : {"--from", "--to"})
        if (!vistos.contains(QLatin1String(exigida))) return falha(QStringLiteral("%1 is required").arg(QLatin1String(exigida)));

    // What the window's enabling rules forbid.
    if (p.apuracao != 0 && !p.imprimirBonus) return falha(QStringLiteral("--assessment needs --bonus"));
    if (p.imprimirBonus) {
        // Presence counts, not the value: even --customer 0 is refused. Adding 2 skips the dashes,
        // so the message says "customer".
        for (const char* livre : {"--customer", "--trip", "--cte", "--vehicle"})
            if (vistos.contains(QLatin1String(livre)))
                return falha(QStringLiteral("--bonus reports every %1: leave the option out")
                                 .arg(QLatin1String(livre + 2)));
        // --basis trip may be spelled out beside --bonus; the default of an omitted option is no
        // conflict, and is overwritten below.
        if (vistos.contains(QStringLiteral("--basis")) && p.documentoBase != 1)
            return falha(QStringLiteral("--bonus uses --basis trip"));
        if (vistos.contains(QStringLiteral("--date")) && p.filtroData != 3)
            return falha(QStringLiteral("--bonus uses --date return"));
        p.documentoBase = 1;
        p.filtroData = 3;
    }
    if (p.modo == Sintetico && p.motoristaPorPagina) return falha(QStringLiteral("--driver-per-page is for the analytic report only"));

    // The start date decides the month: 20/05/2024 to 10/06/2024 gives 2024-05. Replacing before
    // the same-file check lets it compare the final names.
    const QString mes = p.inicio.toString(QStringLiteral("yyyy-MM"));
    // An empty name stays empty and adds no folder, so an output not asked for remains so.
    p.arquivoPdf = nomeDoMes(p.arquivoPdf, mes, p.pastasDoMes);
    p.arquivoXlsx = nomeDoMes(p.arquivoXlsx, mes, p.pastasDoMes);
    // Both files may share folders. The first occurrence is kept, so an outer folder still
    // precedes those inside it when geraLote makes them in this order.
    p.pastasDoMes.removeDuplicates();
    // One file cannot hold both: the second would replace the first.
    if (io::sameFile(p.arquivoPdf, p.arquivoXlsx))
        return falha(QStringLiteral("--pdf and --xlsx name the same file (%1): give each its own").arg(eco(p.arquivoXlsx)));
    return p;
}

QString ajudaPedidoLote()
{
    // The defaults and the forced --bonus values are typed out in this text, so a change to them
    // must be repeated here by hand.
    return QStringLiteral(
        "  --pdf FILE             write the commission report to the PDF file FILE\n"
        "  --xlsx FILE            write the report's rows to the spreadsheet FILE\n"
        "                         (instead of --pdf, or with it)\n"
        "  --from DATE  --to DATE\n"
        "                         the period, dd/mm/yyyy; previous-month stands for the\n"
        "                         first (--from) or last (--to) day of last month\n"
        "  --company N            company code, 0 for all (default: the session's)\n"
        "  --customer N  --trip N  --cte N  --driver N  --vehicle N\n"
        "                         codes of the filters, 0 for all (the default)\n"
        "  --assessment N         bonus assessment (with --bonus)\n"
        "  --basis cte|trip       document basis (default cte)\n"
        "  --date emission|departure|service|return\n"
        "                         the date the period applies to (default emission)\n"
        "  --synthetic            one line per driver instead of one per CT-e\n"
        "  --driver-per-page      every driver on a new page (analytic only)\n"
        "  --bonus                also the drivers' bonus report (trip basis, return\n"
        "                         date), after the commission report in the same file\n"
        "  --timeout SECONDS      cancel the run after this time, exit status 1\n"
        "                         (default 1800)\n"
        "In FILE, {month} stands for the period's month (yyyy-mm of --from); the folders\n"
        "named with it are made when the report has something to write.\n");
}

} // namespace comissao
