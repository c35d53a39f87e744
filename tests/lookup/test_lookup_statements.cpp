/*
 * Pins the exact text of the SQL that the lookups build, without a database. One group of tests
 * follows a statement held as a list of lines: wrappedStatement makes it with two marker lines,
 * replaceCriterion keeps one WHERE line after the first marker, and orderByColumn keeps one ORDER
 * BY line after the second. Another follows toggledOrderStatement, which works on the joined text
 * and finds its clauses by searching for the words. The rest cover how a typed value becomes a
 * quoted literal or a bare search pattern. Blanks and line ends count in the comparisons.
 */
#include "forms/StatementMarkers.h"
#include "lookup/LookupStatements.h"
#include "tests/support/QtPrinters.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using forms::kOrderByMarker;
using forms::kWhereMarker;
using lookup::LetterCase;

// The column titles hold blanks and accents, so they work as identifiers only in double quotes.
// The whole statement, line breaks included, stays one element of the list.
const QString kCliente = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\",\n"
    "       E.FANTASIA \"Nome Fantasia\"\n  FROM KORVA_VEN.ENTIDADE E\n ORDER BY E.NOME");

TEST(LookupStatements, WorkedExampleOfTheCustomerLookup)
{
    QStringList lines = lookup::wrappedStatement(kCliente);
    // The caller's statement becomes a subquery, so the criterion and the order can name its
    // columns by their titles, and an ORDER BY of its own does not get in the way.
    const QStringList opened{QStringLiteral("SELECT * FROM ("), kCliente, QStringLiteral(")"), kWhereMarker,
                             kOrderByMarker};
    EXPECT_EQ(lines, opened);

    lookup::replaceCriterion(lines, lookup::criterionLine(QStringLiteral("Razão Social"), QStringLiteral("Contendo"),
                                                          QStringLiteral(" transportes "), LetterCase::Maiusculas));
    // The typed " transportes " loses its outer blanks and is upper-cased, and the column gets
    // Upper() to match. The blank at the end belongs to the line.
    const QString contendo = QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%TRANSPORTES%' ");
    EXPECT_EQ(lines, (QStringList{opened[0], kCliente, opened[2], kWhereMarker, contendo, kOrderByMarker}));

    // A second search takes the place of the first and is not joined to it with AND. Identico
    // leaves both the column and the value as they are.
    lookup::replaceCriterion(lines, lookup::criterionLine(QStringLiteral("Razão Social"), QStringLiteral("="),
                                                          QStringLiteral("12"), LetterCase::Identico));
    const QString igual = QStringLiteral("WHERE \"Razão Social\" = '12' ");
    EXPECT_EQ(lines, (QStringList{opened[0], kCliente, opened[2], kWhereMarker, igual, kOrderByMarker}));

    // The new line goes after the order marker, and the criterion above it is untouched.
    forms::orderByColumn(lines, QStringLiteral("Código"));
    EXPECT_EQ(lines, (QStringList{opened[0], kCliente, opened[2], kWhereMarker, igual, kOrderByMarker,
                                  QStringLiteral("ORDER BY \"Código\"")}));
}

TEST(LookupStatements, InitialOrderColumnIsTrimmedAndQuoted)
{
    const QStringList lines = lookup::wrappedStatement(QStringLiteral("select 1 x from dual"), QStringLiteral("\t Nome  "));
    // The five lines of a plain wrapped statement and the order line. ASSERT, because last() needs
    // a line to return.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.last(), QStringLiteral("ORDER BY \"Nome\""));
    // A double quote inside the name is doubled, so A"B becomes "A""B" and cannot end the
    // identifier early.
    EXPECT_EQ(lookup::wrappedStatement(QStringLiteral("s"), QStringLiteral("A\"B")).last(),
              QStringLiteral("ORDER BY \"A\"\"B\""));
}

TEST(LookupStatements, PredicadoMakesOneLiteralOfTheValue)
{
    struct Case {
        const char* op;
        const char* value;
        const char* expected;
    };
    // The value is trimmed first, then each single quote in it is doubled, then the percent signs
    // and the outer quotes are put around it. Two quotes as the value thus give four inside the
    // literal, and with the opening one five stand before the percent sign. Numbers are quoted
    // like text, and an empty value gives '%%', which matches any text that is not null.
    const Case cases[] = {
        {"Contendo", "abc", "LIKE '%abc%' "},
        {"Iniciado", "abc", "LIKE 'abc%' "},
        {"Finalizado", "abc", "LIKE '%abc' "},
        {"=", "12", "= '12' "},
        {"<", "12", "< '12' "},
        {"<=", "12", "<= '12' "},
        {">", "12", "> '12' "},
        {">=", "12", ">= '12' "},
        {"<>", "12", "<> '12' "},
        {"Contendo", "", "LIKE '%%' "},
        {"Contendo", " \t Pau D'Arco \r\n", "LIKE '%Pau D''Arco%' "},
        {"=", "x' OR '1'='1", "= 'x'' OR ''1''=''1' "},
        {"Iniciado", "''", "LIKE '''''%' "},
        // Only the exact item texts are the named comparisons.
        {"contendo", "a", "contendo 'a' "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup::Predicado(QString::fromUtf8(c.op), QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.op << " " << c.value;
}

TEST(LookupStatements, LetterCaseModes)
{
    const QString column = QStringLiteral("Razão Social");
    // The function on the column and the case of the value have to change together: Upper() beside
    // a lower-case value would find no row. Accented letters change case as well, so "ação ç"
    // becomes "AÇÃO Ç".
    EXPECT_EQ(lookup::criterionLine(column, QStringLiteral("Contendo"), QStringLiteral("ação ç"), LetterCase::Maiusculas),
              QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%AÇÃO Ç%' "));
    EXPECT_EQ(lookup::criterionLine(column, QStringLiteral("Iniciado"), QStringLiteral("AÇÃO Xy"), LetterCase::Minusculas),
              QStringLiteral("WHERE Lower(\"Razão Social\") LIKE 'ação xy%' "));
    EXPECT_EQ(lookup::criterionLine(column, QStringLiteral("Finalizado"), QStringLiteral("Ação"), LetterCase::Identico),
              QStringLiteral("WHERE \"Razão Social\" LIKE '%Ação' "));
    // A double quote in a column name stays inside the identifier.
    EXPECT_EQ(lookup::criterionLine(QStringLiteral("a\"b"), QStringLiteral("="), QStringLiteral("1"), LetterCase::Identico),
              QStringLiteral("WHERE \"a\"\"b\" = '1' "));
}

TEST(LookupStatements, OneCriterionLineWhateverTheOrderOfSearchesAndSorts)
{
    // These three lines must come through each search and sort unchanged, which is why the
    // comparisons below start with them.
    const QStringList head{QStringLiteral("SELECT * FROM ("), QStringLiteral("select a, b from t"), QStringLiteral(")")};
    const QString c1 = QStringLiteral("WHERE \"a\" = '1' ");
    const QString c2 = QStringLiteral("WHERE \"b\" = '2' ");
    const QString byA = QStringLiteral("ORDER BY \"a\"");
    const QString byB = QStringLiteral("ORDER BY \"b\"");

    // search, sort, search, sort
    QStringList lines = lookup::wrappedStatement(head[1]);
    lookup::replaceCriterion(lines, c1);
    forms::orderByColumn(lines, QStringLiteral("a"));
    EXPECT_EQ(lines, (head + QStringList{kWhereMarker, c1, kOrderByMarker, byA}));
    // The search after a sort leaves the order line standing, so the user's order survives a new
    // criterion.
    lookup::replaceCriterion(lines, c2);
    EXPECT_EQ(lines, (head + QStringList{kWhereMarker, c2, kOrderByMarker, byA}));
    forms::orderByColumn(lines, QStringLiteral("b"));
    forms::orderByColumn(lines, QStringLiteral("b")); // the same title again: still ascending, one line
    EXPECT_EQ(lines, (head + QStringList{kWhereMarker, c2, kOrderByMarker, byB}));

    // sort first (the initial order too), then searches
    lines = lookup::wrappedStatement(head[1], QStringLiteral("a"));
    // Here the order line exists before any criterion does; the criterion still has to land
    // between the two markers.
    lookup::replaceCriterion(lines, c1);
    lookup::replaceCriterion(lines, c2);
    EXPECT_EQ(lines, (head + QStringList{kWhereMarker, c2, kOrderByMarker, byA}));

    // A typed value that holds an anchor's text does not multiply the criterion lines.
    const QString tricky = lookup::criterionLine(QStringLiteral("a"), QStringLiteral("="),
                                                 kWhereMarker + QStringLiteral(" ") + kOrderByMarker,
                                                 LetterCase::Identico);
    // Once this line is in the list, both marker texts occur twice. The next search must still
    // replace it whole, and the sort must still put its line at the end.
    lookup::replaceCriterion(lines, tricky);
    lookup::replaceCriterion(lines, c1);
    lookup::replaceCriterion(lines, c2);
    forms::orderByColumn(lines, QStringLiteral("b"));
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1);
    EXPECT_EQ(lines.last(), byB);
    // The last three lines are the criterion, the order marker and the order line, so size() - 3
    // is the criterion.
    EXPECT_EQ(lines.at(lines.size() - 3), c2);
}

TEST(LookupStatements, ToggledOrderSplitsAtTheFirstWhereAndOrderBy)
{
    struct Case {
        const char* what;
        QStringList lines;
        QString field;
        QString expected;
    };
    // The comment after the direction is what a later call recognises. A plain order by "a"
    // without it counts as not yet sorted and gets ASC, not DESC.
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    const QString desc = QStringLiteral(" DESC /* ORDER DESC */");
    // The text before the first "where" or "order by" is kept as it stands, the criterion between
    // them is trimmed, and the old order is dropped. Where the expected text has two blanks before
    // "where", one is the statement's own and one comes with the new clause. In 'somewhere' the
    // word is found inside the literal, and the character after it, the closing quote, goes with
    // it.
    const Case cases[] = {
        {"neither", {QStringLiteral("select a, b"), QStringLiteral("from t")}, QStringLiteral("b"),
         QStringLiteral("select a, b\r\nfrom t\r\n order by \"b\"") + asc},
        {"criterion only: kept, trimmed",
         {QStringLiteral("select a from t"), QStringLiteral("WHERE  a LIKE :WordSearch ")}, QStringLiteral("a"),
         QStringLiteral("select a from t\r\n where a LIKE :WordSearch order by \"a\"") + asc},
        {"order only: replaced", {QStringLiteral("select a from t"), QStringLiteral("Order By a desc")},
         QStringLiteral("a"), QStringLiteral("select a from t\r\n order by \"a\"") + asc},
        {"both", {QStringLiteral("select a from t where a > 1"), QStringLiteral("order by b")}, QStringLiteral("a"),
         QStringLiteral("select a from t  where a > 1 order by \"a\"") + asc},
        {"the same column again: descending",
         {QStringLiteral("select a from t where a > 1 order by \"a\"") + asc}, QStringLiteral("a"),
         QStringLiteral("select a from t  where a > 1 order by \"a\"") + desc},
        {"and then ascending", {QStringLiteral("select a from t where a > 1 order by \"a\"") + desc},
         QStringLiteral("a"), QStringLiteral("select a from t  where a > 1 order by \"a\"") + asc},
        {"another column: ascending", {QStringLiteral("select a from t order by \"a\"") + asc}, QStringLiteral("b"),
         QStringLiteral("select a from t  order by \"b\"") + asc},
        {"an order by exactly this column still gets its clause", {QStringLiteral("select a from t order by \"a\"")},
         QStringLiteral("a"), QStringLiteral("select a from t  order by \"a\"") + asc},
        {"the first where may stand inside a literal",
         {QStringLiteral("select 'somewhere' x from t")}, QStringLiteral("x"),
         QStringLiteral("select 'some where x from t order by \"x\"") + asc},
        {"quotes in the column name are doubled", {QStringLiteral("select 1 \"a\"\"b\" from t")},
         QStringLiteral("a\"b"), QStringLiteral("select 1 \"a\"\"b\" from t\r\n order by \"a\"\"b\"") + asc},
    };
    // joinedWithLineBreaks ends the last line with \r\n too, which is why that break stands before
    // "order by" in the first case.
    for (const Case& c : cases)
        EXPECT_EQ(lookup::toggledOrderStatement(lookup::joinedWithLineBreaks(c.lines), c.field), c.expected) << c.what;
}

TEST(LookupStatements, SearchPatternOfTheSimpleLookup)
{
    using lookup::MatchMode;
    // Unlike Predicado, the pattern has no quotes around it, because it is sent as a parameter's
    // value. Trimming and upper-casing are the same in the three modes; only the place of the
    // percent signs differs.
    EXPECT_EQ(lookup::searchPattern(QStringLiteral(" transportes "), MatchMode::IniciadoPor), QStringLiteral("TRANSPORTES%"));
    EXPECT_EQ(lookup::searchPattern(QStringLiteral(" transportes "), MatchMode::Conteudo), QStringLiteral("%TRANSPORTES%"));
    EXPECT_EQ(lookup::searchPattern(QStringLiteral("ação"), MatchMode::FinalizadoPor), QStringLiteral("%AÇÃO"));
    // An empty text still gives a pattern that matches any text that is not null, so an empty
    // search lists rows and does not come back empty.
    EXPECT_EQ(lookup::searchPattern(QString(), MatchMode::Conteudo), QStringLiteral("%%"));
    EXPECT_EQ(lookup::searchPattern(QString(), MatchMode::IniciadoPor), QStringLiteral("%"));
}

} // namespace
