// The options of a batch run of the commission report (comissao-host --pdf ...).
#include "reports/commission/PedidoLote.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using comissao::PedidoLote;

// Splits a command line written as one string into the argument list the parser takes. Each space
// separates two arguments, so a value tested through this helper cannot contain one; runs of
// spaces yield no empty arguments.
std::optional<PedidoLote> le(const QString& linha, QString& erro)
{
    return comissao::lePedidoLote(linha.split(QLatin1Char(' '), Qt::SkipEmptyParts), erro);
}

TEST(PedidoLote, ReadsEveryOptionIntoTheWindowsFilters)
{
    QString erro;
    const auto p = le(QStringLiteral("--pdf /tmp/r.pdf --from 01/03/2024 --to 31/03/2024 --company 0 --customer 7 "
                                     "--trip 10 --cte 101 --driver 5 --vehicle 501 --basis trip --date service "
                                     "--driver-per-page"),
                      erro);
    // ASSERT rather than EXPECT, because the lines below dereference the optional and must not run
    // when parsing failed. The parser's message is printed as the reason.
    ASSERT_TRUE(p) << erro.toStdString();
    EXPECT_EQ(p->arquivoPdf, QStringLiteral("/tmp/r.pdf"));
    EXPECT_EQ(p->inicio, QDate(2024, 3, 1));
    EXPECT_EQ(p->fim, QDate(2024, 3, 31));
    // An explicit 0 must arrive as a set value. It differs from leaving --company out, which
    // leaves the optional empty, as the minimal request below checks.
    EXPECT_EQ(p->empresa, 0);
    EXPECT_EQ(p->cliente, 7);
    EXPECT_EQ(p->viagem, 10);
    EXPECT_EQ(p->cte, 101);
    EXPECT_EQ(p->motorista, 5);
    EXPECT_EQ(p->veiculo, 501);
    // The words become the numbers of the filters: --basis trip gives 1 where cte is 0, and --date
    // service gives 2 where emission is 0.
    EXPECT_EQ(p->documentoBase, 1);
    EXPECT_EQ(p->filtroData, 2);
    EXPECT_EQ(p->modo, 0);
    EXPECT_TRUE(p->motoristaPorPagina);
    EXPECT_FALSE(p->imprimirBonus);

    // Defaults: the session's company, every code 0, CT-e basis, emission date, analytic.
    const auto minimo = le(QStringLiteral("--from 05/03/2024 --to 05/03/2024 --pdf r.pdf"), erro);
    ASSERT_TRUE(minimo) << erro.toStdString();
    EXPECT_FALSE(minimo->empresa.has_value());
    EXPECT_EQ(minimo->cliente + minimo->viagem + minimo->cte + minimo->motorista + minimo->veiculo + minimo->apuracao, 0);
    EXPECT_EQ(minimo->documentoBase, 0);
    EXPECT_EQ(minimo->filtroData, 0);
    // The limit is in seconds, so a run that names none gets 1800, which is half an hour.
    EXPECT_EQ(minimo->tempoLimite, 1800);
    const auto limitado = le(QStringLiteral("--from 05/03/2024 --to 05/03/2024 --timeout 604800 --xlsx r.xlsx"), erro);
    ASSERT_TRUE(limitado) << erro.toStdString();
    // 604800 seconds, seven days, is the highest value accepted; the next test has 604801 refused.
    EXPECT_EQ(limitado->tempoLimite, 604800);

    // The bonus report forces the trip basis and the return date, as the window does.
    const auto bonus = le(QStringLiteral("--pdf r.pdf --from 01/03/2024 --to 31/03/2024 --bonus --assessment 3 "
                                         "--synthetic --driver 5"),
                          erro);
    ASSERT_TRUE(bonus) << erro.toStdString();
    EXPECT_TRUE(bonus->imprimirBonus);
    EXPECT_EQ(bonus->apuracao, 3);
    EXPECT_EQ(bonus->modo, 1);
    // Neither --basis nor --date was on the line, so 1 and 3 here come from --bonus alone. Naming
    // a conflicting basis or date is refused instead of overridden, as the next test shows.
    EXPECT_EQ(bonus->documentoBase, 1);
    EXPECT_EQ(bonus->filtroData, 3);
}

TEST(PedidoLote, RefusesWhatIsMalformedOrWhatTheWindowDoesNotAllow)
{
    // A complete, valid request with a trailing space, so that a case can append options to it.
    // Whatever is refused then comes from the appended part.
    const QString base = QStringLiteral("--pdf r.pdf --from 01/03/2024 --to 31/03/2024 ");
    const struct {
        QString linha;
        const char* erro;
    } casos[] = {
        {QStringLiteral("--from 01/03/2024 --to 31/03/2024"), "--pdf or --xlsx is required"},
        {QStringLiteral("--xlsx r.xlsx --from 01/03/2024"), "--to is required"},
        {base + QStringLiteral("--xlsx"), "--xlsx needs a value"},
        {QStringLiteral("--pdf r.pdf --to 31/03/2024"), "--from is required"},
        {QStringLiteral("--pdf r.pdf --from 01/03/2024"), "--to is required"},
        {base + QStringLiteral("--to 30/03/2024"), "--to given twice"},
        {QStringLiteral("--pdf r.pdf --from 2024-03-01 --to 31/03/2024"), "--from 2024-03-01 is no date dd/mm/yyyy"},
        {QStringLiteral("--pdf r.pdf --from 31/02/2024 --to 31/03/2024"), "--from 31/02/2024 is no date dd/mm/yyyy"},
        {base + QStringLiteral("--driver 5x"), "--driver 5x is no whole number"},
        {base + QStringLiteral("--company"), "--company needs a value"},
        {base + QStringLiteral("--basis ctee"), "--basis is cte or trip, not ctee"},
        {base + QStringLiteral("--date arrival"), "--date is emission, departure, service or return, not arrival"},
        {base + QStringLiteral("--landscape"), "unknown option --landscape"},
        {base + QStringLiteral("--assessment 3"), "--assessment needs --bonus"},
        {base + QStringLiteral("--bonus --customer 7"), "--bonus reports every customer: leave the option out"},
        {base + QStringLiteral("--bonus --basis cte"), "--bonus uses --basis trip"},
        {base + QStringLiteral("--bonus --date emission"), "--bonus uses --date return"},
        {base + QStringLiteral("--synthetic --driver-per-page"), "--driver-per-page is for the analytic report only"},
        {base + QStringLiteral("--timeout soon"), "--timeout is a number of seconds from 1 to 604800, not soon"},
        {base + QStringLiteral("--timeout 0"), "--timeout is a number of seconds from 1 to 604800, not 0"},
        {base + QStringLiteral("--timeout 604801"), "--timeout is a number of seconds from 1 to 604800, not 604801"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha.toStdString());
        // Declared inside the loop so that each case starts with an empty message and cannot pass
        // on the text left by the one before.
        QString erro;
        EXPECT_FALSE(le(c.linha, erro));
        // The whole text is compared, so rewording a message in the parser means changing the
        // table too.
        EXPECT_EQ(erro, QString::fromUtf8(c.erro));
    }
}

// --pdf and --xlsx naming one file, however spelled, are refused; two files are not.
TEST(PedidoLote, OneFileForBothOutputsIsRefused)
{
    // Declared before the guard that restores the current folder. Destruction runs in reverse, so
    // the process leaves this folder before it is deleted.
    QTemporaryDir pasta;
    const QString d = pasta.path();
    ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/sub"), d + QStringLiteral("/atalho")));
    {
        // The inner block closes the file at once. It stays empty: only its existence matters,
        // since a hard link needs a file to point to.
        QFile f(d + QStringLiteral("/existe.pdf"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(d + QStringLiteral("/existe.pdf"), d + QStringLiteral("/ligado.pdf")));
    // QFile::link makes symbolic links on Unix, hence the POSIX call for a hard link. Resolving
    // paths cannot show that the two names are one file, so this case needs a comparison of the
    // files themselves.
    ASSERT_EQ(::link(QFile::encodeName(d + QStringLiteral("/existe.pdf")).constData(),
                     QFile::encodeName(d + QStringLiteral("/rigido.pdf")).constData()), 0);
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(d));
    // The current folder belongs to the whole process, so it is put back even when a failed ASSERT
    // leaves the test early.
    const auto volta = qScopeGuard([antes] { QDir::setCurrent(antes); });

    // Only existe.pdf and its links exist on disk; names such as r.pdf and sub/r are never created
    // here, so the parser must also match files that are not there yet. Names differing only in
    // case count as two files.
    const struct {
        const char* pdf;
        const char* xlsx;
        bool recusado;
    } casos[] = {
        {"r.pdf", "r.pdf", true},
        {"r.pdf", "./r.pdf", true},
        {"sub/r.pdf", "sub/../sub/r.pdf", true},
        {"sub/r", "atalho/r", true},                // through a linked folder
        {"existe.pdf", "ligado.pdf", true},         // a link to the file
        {"existe.pdf", "rigido.pdf", true},         // a second name of the same file
        {"r.pdf", "@/r.pdf", true},                 // relative and absolute
        {"{month}/r", "2024-03/r", true},           // the month's folder once named
        {"r.pdf", "r.xlsx", false},
        {"r.pdf", "R.pdf", false},
        {"sub/r.pdf", "r.pdf", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pdf) + " / " + c.xlsx);
        QString xlsx = QString::fromUtf8(c.xlsx);
        // The temporary folder is known only at run time, so @ stands for it in the table: @/r.pdf
        // becomes its absolute path followed by /r.pdf.
        xlsx.replace(QLatin1Char('@'), d);
        QString erro;
        // The arguments are passed as a list instead of through le, so a temporary path containing
        // a space would stay one value.
        const auto p = comissao::lePedidoLote({QStringLiteral("--pdf"), QString::fromUtf8(c.pdf), QStringLiteral("--xlsx"),
                                              xlsx, QStringLiteral("--from"), QStringLiteral("01/03/2024"),
                                              QStringLiteral("--to"), QStringLiteral("31/03/2024")},
                                             erro);
        EXPECT_EQ(!p, c.recusado) << erro.toStdString();
        if (c.recusado) {
            EXPECT_TRUE(erro.startsWith(QStringLiteral("--pdf and --xlsx name the same file"))) << erro.toStdString();
        }
    }
}

// A scheduled run names last month without date arithmetic, and puts its files in a folder
// of the period's month.
TEST(PedidoLote, PreviousMonthAndTheMonthsFolder)
{
    // The days are chosen for the edges: January goes back to December of the year before, and 31
    // March must give a February ending on the 29th in 2024, though February has no 31st.
    const struct {
        QDate hoje;
        QDate inicio;
        QDate fim;
    } meses[] = {
        {QDate(2025, 4, 1), QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {QDate(2025, 1, 31), QDate(2024, 12, 1), QDate(2024, 12, 31)},
        {QDate(2024, 3, 31), QDate(2024, 2, 1), QDate(2024, 2, 29)},
        {QDate(2023, 3, 1), QDate(2023, 2, 1), QDate(2023, 2, 28)},
    };
    // The same word means the first day of the month after --from and the last day after --to.
    const QStringList linha = QStringLiteral("--pdf /srv/{month}/r.pdf --from previous-month --to previous-month")
                                  .split(QLatin1Char(' '));
    for (const auto& m : meses) {
        SCOPED_TRACE(m.hoje.toString(Qt::ISODate).toStdString());
        QString erro;
        // Passing today's date keeps the result independent of the clock.
        const auto p = comissao::lePedidoLote(linha, erro, m.hoje);
        ASSERT_TRUE(p) << erro.toStdString();
        EXPECT_EQ(p->inicio, m.inicio);
        EXPECT_EQ(p->fim, m.fim);
        // For 31 January 2025 the path is /srv/2024-12/r.pdf: the month of the period, not of the
        // run.
        EXPECT_EQ(p->arquivoPdf, QStringLiteral("/srv/%1/r.pdf").arg(m.inicio.toString(QStringLiteral("yyyy-MM"))));
    }

    // The month is --from's; the folders named with it are listed outermost first, once.
    const struct {
        QString linha;
        QString pdf;
        QString xlsx;
        QStringList pastas;
    } arquivos[] = {
        {QStringLiteral("--pdf /srv/{month}/a/r.pdf --xlsx /srv/{month}/r.xlsx --from 15/03/2024 --to 14/04/2024"),
         QStringLiteral("/srv/2024-03/a/r.pdf"), QStringLiteral("/srv/2024-03/r.xlsx"),
         {QStringLiteral("/srv/2024-03"), QStringLiteral("/srv/2024-03/a")}},
        {QStringLiteral("--xlsx {month}/r.xlsx --from previous-month --to 10/04/2025"), {},
         QStringLiteral("2025-03/r.xlsx"), {QStringLiteral("2025-03")}},
        {QStringLiteral("--pdf /srv/r-{month}.pdf --from 01/03/2024 --to 31/03/2024"), QStringLiteral("/srv/r-2024-03.pdf"),
         {}, {}},
    };
    for (const auto& a : arquivos) {
        SCOPED_TRACE(a.linha.toStdString());
        QString erro;
        const auto p = comissao::lePedidoLote(a.linha.split(QLatin1Char(' ')), erro, QDate(2025, 4, 20));
        ASSERT_TRUE(p) << erro.toStdString();
        // An output left out is {} in the table, a null QString, which compares equal to an empty
        // one.
        EXPECT_EQ(p->arquivoPdf, a.pdf);
        EXPECT_EQ(p->arquivoXlsx, a.xlsx);
        EXPECT_EQ(p->pastasDoMes, a.pastas);
    }

    QString erro;
    // The keyword is matched by case, so this spelling is read as a date and fails as one.
    EXPECT_FALSE(le(QStringLiteral("--pdf r.pdf --from Previous-Month --to previous-month"), erro));
    EXPECT_EQ(erro, QStringLiteral("--from Previous-Month is no date dd/mm/yyyy"));
}

} // namespace
