/*
 * Tests the lookup window TF_PesquisaGlobal5, and the lookup functions that build its statement,
 * against a PostgreSQL server. A test usually hands a statement and its steps to the fixture's
 * open, which calls Open and runs the steps while the window is up. The QVariant that comes back
 * holds the confirmed row's value, or is invalid after a cancel. A search or a title click changes
 * the WHERE or ORDER BY line around the caller's statement and opens the query again. A search
 * with exactly one hit confirms that row and closes the window, so steps that go on after a search
 * need no hit or several.
 */
#include "forms/StatementMarkers.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"
#include "tests/lookup/LookupFixture.h"
#include "tests/support/WindowChecks.h"

#include <QAction>
#include <QComboBox>
#include <QAbstractItemView>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

#include <map>

namespace {

using forms::kOrderByMarker;
using forms::kWhereMarker;

// The customer lookup of the commission report.
const QString kClientes = QStringLiteral(
    "SELECT E.CODIGO_ENTIDADE \"Código\", E.NOME \"Razão Social\", E.CPF_CNPJ \"CNPJ\",\n"
    "       E.FANTASIA \"Nome Fantasia\"\n  FROM KORVA_VEN.ENTIDADE E\n ORDER BY E.NOME");
// Has no ORDER BY, so a test that depends on the row order adds one, passes an order field or
// clicks a title first.
const QString kPesquisa = QStringLiteral("SELECT p.codigo \"Código\", p.nome \"Nome\", p.cidade \"Cidade\"\n"
                                         "  FROM public.pesquisa p");

QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
}

// Each test gets a window of its own. Within a test, several calls of open share it, which is how
// the tests see what carries over from one lookup to the next.
class PesquisaGlobal5 : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        window = std::make_unique<TF_PesquisaGlobal5>();
    }
    void TearDown() override
    {
        // The window is destroyed before the base fixture takes down what it set up.
        window.reset();
        LookupFixture::TearDown();
    }

    // Positions count from 1: result field 1 returns the first column, default field 2 preselects
    // the second, and operator 3 comes up as Contendo. With an empty orderField the list opens in
    // the order of the caller's statement.
    QVariant open(const QString& sql, std::function<void()> steps, int resultField = 1, int defaultField = 2,
                  int defaultOperator = 3, pgStyle style = pgWordSearch, const QString& orderField = {})
    {
        return whileShown(*window, std::move(steps), [&] {
            return window->Open(sql, resultField, defaultField, defaultOperator, style, orderField);
        });
    }

    int rows() const { return window->DBGrid1->model()->rowCount(); }
    QStringList column(int c) const { return gridColumn(window->DBGrid1, c); }
    // Replaces whatever the field holds, then presses Return in it. If the search finds exactly
    // one row, the window is already closed when this returns.
    void search(const QString& text)
    {
        window->Word_Search->setText(text);
        QTest::keyClick(window->Word_Search, Qt::Key_Return);
    }
    // The argument is pasted after "from", so it names a table and may go on with a where clause.
    // Quotes in it have to be doubled by the caller.
    int count(const std::string& where) { return std::stoi(scalar("select count(*) from " + where)); }

    std::unique_ptr<TF_PesquisaGlobal5> window;
};

TEST_F(PesquisaGlobal5, WorkedExampleOfTheCustomerLookupOnTheServer)
{
    const int total = count("korva_ven.entidade");
    const int transportes = count("korva_ven.entidade where upper(nome) like '%TRANSPORTES%'");
    // A single hit would close the window, and the remaining steps would then act on a finished
    // lookup.
    ASSERT_GE(transportes, 2);
    const QStringList opened = lookup::wrappedStatement(kClientes);

    const QVariant result = open(kClientes, [&] {
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_EQ(window->Query().sql(), opened);
        EXPECT_EQ(items(window->ComboBox1), (QStringList{QStringLiteral("Código"), QStringLiteral("Razão Social"),
                                                         QStringLiteral("CNPJ"), QStringLiteral("Nome Fantasia")}));
        EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Razão Social"));
        EXPECT_EQ(window->ComboBox2->currentText(), QStringLiteral("Contendo"));
        EXPECT_EQ(rows(), total);
        EXPECT_TRUE(window->searchPanel->isVisible());
        EXPECT_TRUE(window->Word_Search->hasFocus());
        EXPECT_FALSE(window->B_Localiza->isEnabled());

        // Typed in lower case with a blank on each side, yet the criterion below reads
        // '%TRANSPORTES%': the text is trimmed and put in upper case, to match the Upper() around
        // the column.
        QTest::keyClicks(window->Word_Search, QStringLiteral(" transportes "));
        EXPECT_TRUE(window->B_Localiza->isEnabled());
        QTest::mouseClick(window->B_Localiza, Qt::LeftButton);
        const QString contendo = QStringLiteral("WHERE Upper(\"Razão Social\") LIKE '%TRANSPORTES%' ");
        EXPECT_EQ(window->Query().sql(),
                  (QStringList{opened[0], kClientes, opened[2], kWhereMarker, contendo, kOrderByMarker}));
        EXPECT_EQ(rows(), transportes);
        EXPECT_EQ(window->Query().recNo(), 0);
        // Grid columns count from 0, unlike the positions given to Open: column 1 is Razão Social.
        for (const QString& name : column(1)) EXPECT_TRUE(name.toUpper().contains(QStringLiteral("TRANSPORTES")));

        // Identico compares the text as typed, so the line expected below has no Upper() around
        // the column, and the = operator puts no % signs around the text.
        window->RadioIdentico->setChecked(true);
        window->ComboBox2->setCurrentText(QStringLiteral("="));
        search(QStringLiteral("12"));
        const QString igual = QStringLiteral("WHERE \"Razão Social\" = '12' ");
        EXPECT_EQ(window->Query().sql(),
                  (QStringList{opened[0], kClientes, opened[2], kWhereMarker, igual, kOrderByMarker}));
        // No hit leaves the window open, just as several do, so the steps can go on.
        EXPECT_EQ(rows(), 0);

        // The sort adds its line after the order marker and keeps the criterion: six lines become
        // seven, and the query is open again afterwards.
        clickTitle(window->DBGrid1, 0);
        EXPECT_EQ(window->Query().sql(), (QStringList{opened[0], kClientes, opened[2], kWhereMarker, igual,
                                                      kOrderByMarker, QStringLiteral("ORDER BY \"Código\"")}));
        EXPECT_TRUE(window->Query().isActive());
        QTest::mouseClick(window->B_OK, Qt::LeftButton); // OK on an empty result
    });
    // Without a current row there is no value to return, so OK ends like a cancel here.
    EXPECT_FALSE(result.isValid());
    EXPECT_FALSE(window->Query().isActive());
    EXPECT_TRUE(errors.empty());
}

TEST_F(PesquisaGlobal5, OneHitClosesWithItsValueTwoOrMoreStayOnTheFirstRow)
{
    // The quote is doubled because this text is SQL. The search below types a single one, and the
    // same number of rows shows that it is taken as part of the name.
    const int pauDArco = count("korva_ven.entidade where upper(nome) like '%PAU D''ARCO%'");
    ASSERT_GE(pauDArco, 2);
    // The name has to be unique, both for codigo to be well defined and for the second search to
    // meet the one row that closes the window.
    ASSERT_EQ(count("korva_ven.entidade where nome = 'Cerealista Pau D''Arco Ltda'"), 1);
    const double codigo =
        std::stod(scalar("select codigo_entidade from korva_ven.entidade where nome = 'Cerealista Pau D''Arco Ltda'"));

    const QVariant result = open(kClientes, [&] {
        search(QStringLiteral("pau d'arco"));
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(rows(), pauDArco);
        EXPECT_EQ(window->Query().recNo(), 0);
        for (const QString& name : column(1)) EXPECT_TRUE(name.contains(QStringLiteral("Pau D'Arco"))) << name.toStdString();
        EXPECT_TRUE(window->Word_Search->hasFocus());

        search(QStringLiteral("cerealista pau d'arco"));
        EXPECT_FALSE(window->isVisible());
    });
    // The value comes back as a number, not as the text the grid shows.
    EXPECT_EQ(result.typeId(), QMetaType::Double);
    EXPECT_EQ(result.toDouble(), codigo);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PesquisaGlobal5, EmptyContendoMatchesEveryNonNullRowAndTheWalkStopsAtTheSecondRow)
{
    const int named = count("public.pesquisa where nome is not null");
    // With more than ten rows, a walk through the whole result would go past the limit of 5
    // scrolls checked below.
    ASSERT_GT(named, 10);
    OpenCounter counter(window->Query());
    open(kPesquisa, [&] {
        // Drops what the opening of the lookup counted, so that only the F3 search is measured.
        counter.scrolled = 0;
        QTest::keyClick(window->DBGrid1, Qt::Key_F3); // B_Localiza is disabled, F3 still searches
        EXPECT_EQ(rows(), named);
        EXPECT_EQ(window->Query().recNo(), 0);
        // Opening, first, two steps, back to the first: the result is not walked.
        EXPECT_LE(counter.scrolled, 5);
        window->B_CancelaClick(window->B_Cancela);
    });
}

// Every code point the server's Upper() or Lower() changes, and every one the typed
// text's mappings change, map alike.
TEST_F(PesquisaGlobal5, TypedTextTakesTheServersLetterCase)
{
    // Maps a code point to its upper and lower case on the server. Only letters that change are
    // stored: a (97) gives {65, 97}, while the digit 1 is absent and is expected to map to itself.
    std::map<char32_t, std::pair<char32_t, char32_t>> server;
    // chr() accepts neither 0 nor the surrogates, 55296 to 57343, so the series begins at 1 and
    // the condition leaves that range out. The loop below skips the same range as 0xD800 to
    // 0xDFFF.
    PGresult* r = PQexec(session_->conn(),
                         "select cp, ascii(upper(chr(cp))), ascii(lower(chr(cp))) from generate_series(1, 1114111) cp"
                         " where (cp < 55296 or cp > 57343) and (upper(chr(cp)) <> chr(cp) or lower(chr(cp)) <> chr(cp))");
    ASSERT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i)
        server[char32_t(std::stoul(PQgetvalue(r, i, 0)))] = {char32_t(std::stoul(PQgetvalue(r, i, 1))),
                                                             char32_t(std::stoul(PQgetvalue(r, i, 2)))};
    PQclear(r);
    // A locale that maps ASCII alone would give 52 entries, 26 letters in two cases, and the
    // comparison would say nothing about accented text.
    ASSERT_GT(server.size(), 2000u) << "the server maps letters beyond ASCII";
    int differences = 0;
    // Visits the code points missing from the map too, so that a letter changed only by
    // serverUpper or serverLower is caught. Ten differences end the loop and keep the report
    // short.
    for (char32_t c = 1; c <= 0x10FFFF && differences < 10; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const auto it = server.find(c);
        const std::pair<char32_t, char32_t> expected = it == server.end() ? std::pair{c, c} : it->second;
        // A code point above U+FFFF takes two QChars. fromUcs4 supplies one or both as needed, and
        // toString copies them before the temporary is gone.
        const auto text = [](char32_t letter) { return QStringView(QChar::fromUcs4(letter)).toString(); };
        const QString letter = text(c);
        const QString upper = lookup::serverUpper(letter);
        const QString lower = lookup::serverLower(letter);
        if (upper == text(expected.first) && lower == text(expected.second)) continue;
        ++differences;
        ADD_FAILURE() << std::hex << "U+" << unsigned(c) << ": server " << unsigned(expected.first) << "/"
                      << unsigned(expected.second) << ", typed text " << upper.toStdString() << "/"
                      << lower.toStdString();
    }
}

// Accented names are found in each letter-case mode as the server compares them.
TEST_F(PesquisaGlobal5, AccentedNamesInTheThreeModes)
{
    using lookup::LetterCase;
    // Row 3 holds AÇÃO in capitals, so ação finds it when both sides are brought to one case but
    // not under Identico. Row 11 is the opposite: it holds Conceição, which CONCEIÇÃO misses only
    // under Identico.
    const struct {
        const char* typed;
        LetterCase mode;
        QStringList codes; // rows of public.pesquisa found by "Contendo" on Nome
    } cases[] = {
        {"ação", LetterCase::Maiusculas, {"3"}},
        {"ação", LetterCase::Minusculas, {"3"}},
        {"ação", LetterCase::Identico, {}},
        {"AÇÃO", LetterCase::Maiusculas, {"3"}},
        {"AÇÃO", LetterCase::Minusculas, {"3"}},
        {"AÇÃO", LetterCase::Identico, {"3"}},
        {"Três", LetterCase::Maiusculas, {"10"}},
        {"Três", LetterCase::Minusculas, {"10"}},
        {"Três", LetterCase::Identico, {"10"}},
        {"TRÊS", LetterCase::Identico, {}},
        {"conceição", LetterCase::Maiusculas, {"11"}},
        {"CONCEIÇÃO", LetterCase::Maiusculas, {"11"}},
        {"CONCEIÇÃO", LetterCase::Minusculas, {"11"}},
        {"CONCEIÇÃO", LetterCase::Identico, {}},
        {"Conceição", LetterCase::Identico, {"11"}},
    };
    // Runs the built statement without the window, so the result depends on the criterion line and
    // the server alone.
    db::Query q(QStringLiteral("Data_Base"));
    for (const auto& c : cases) {
        // Built anew for each case, so no criterion remains from the one before. The ORDER BY
        // fixes the order in which the codes are collected.
        QStringList lines = lookup::wrappedStatement(kPesquisa + QStringLiteral("\n ORDER BY p.codigo"));
        lookup::replaceCriterion(lines, lookup::criterionLine(QStringLiteral("Nome"), lookup::kContendo,
                                                              QString::fromUtf8(c.typed), c.mode));
        q.close();
        q.setSql(lines);
        q.open();
        QStringList codes;
        for (q.first(); !q.eof(); q.next()) codes << q.field(0).asString();
        EXPECT_EQ(codes, c.codes) << c.typed << " in mode " << int(c.mode);
    }

    // Through the window: "Três" with the default mode is the one row, chosen at once.
    const QVariant result = open(kPesquisa, [&] {
        EXPECT_TRUE(window->RadioMaiuscula->isChecked());
        // Typed in lower case, it still matches Três under the default mode. The single hit closes
        // the lookup, so no confirming key follows.
        search(QStringLiteral("três"));
    });
    EXPECT_EQ(result.toInt(), 10);
}

TEST_F(PesquisaGlobal5, RowidIsNeitherShownNorOfferedButCountsInPositions)
{
    // Two columns bear the name, in different letter case: position 1 is the quoted "ROWID",
    // position 3 the unquoted rowid. Both hold codigo.
    const QString sql =
        QStringLiteral("SELECT p.codigo \"ROWID\", p.nome \"Nome\", p.codigo rowid, p.cidade \"Cidade\"\n"
                       "  FROM public.pesquisa p WHERE p.codigo BETWEEN 1 AND 6 ORDER BY p.codigo");
    QVariant result = open(
        sql,
        [&] {
            EXPECT_EQ(items(window->ComboBox1),
                      (QStringList{QStringLiteral("ROWID"), QStringLiteral("Nome"), QStringLiteral("Cidade")}));
            EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Nome"));
            // Only the last one leaves the chooser; the grid hides both.
            EXPECT_TRUE(window->DBGrid1->isColumnHidden(0));
            EXPECT_FALSE(window->DBGrid1->isColumnHidden(1));
            EXPECT_TRUE(window->DBGrid1->isColumnHidden(2));
            EXPECT_FALSE(window->DBGrid1->isColumnHidden(3));
            window->RadioIdentico->setChecked(true);
            window->ComboBox2->setCurrentText(QStringLiteral("Iniciado"));
            window->Word_Search->setText(QStringLiteral("T"));
            QTest::keyClick(window->DBGrid1, Qt::Key_F3);
            EXPECT_TRUE(window->DBGrid1->isColumnHidden(2)) << "hidden after every open";
            // Rows count from 0, so this is the second hit, whose codigo is 2. The value is read
            // from position 3, a column that is hidden and gone from the chooser: positions refer
            // to the statement, not to what is offered.
            window->Query().moveTo(1);
            QTest::keyClick(window->DBGrid1, Qt::Key_Return);
        },
        3, 2);
    EXPECT_EQ(result.toInt(), 2);

    // The preselected column is the ROWID itself: no selection is left.
    open(
        sql, [&] {
            EXPECT_EQ(window->ComboBox1->currentIndex(), -1);
            QTest::keyClick(window->DBGrid1, Qt::Key_Escape);
        },
        1, 3);
}

TEST_F(PesquisaGlobal5, SingleRunWithAnInitialOrder)
{
    // The server sorts here as well, so the expected first row follows the same collation as the
    // list.
    const int first = std::stoi(scalar("select codigo from public.pesquisa order by nome limit 1"));
    const QVariant result = open(
        kPesquisa,
        [&] {
            // The order field is given as " Nome " and arrives trimmed and in quotes.
            EXPECT_EQ(window->Query().sql().last(), QStringLiteral("ORDER BY \"Nome\""));
            EXPECT_FALSE(window->searchPanel->isVisible());
            EXPECT_FALSE(window->B_Localiza->isVisible());
            EXPECT_FALSE(window->Pesquisar1->isEnabled());
            EXPECT_EQ(window->Tag, 0);
            EXPECT_TRUE(window->DBGrid1->hasFocus());
            QTest::keyClick(window->DBGrid1, Qt::Key_F3);
            // Five lines for the wrapped statement plus the ORDER BY line. Had F3 searched, a
            // WHERE line would have made it seven.
            EXPECT_EQ(window->Query().sql().size(), 6);
            QTest::keyClick(window->DBGrid1, Qt::Key_Enter);
        },
        1, 2, 3, pgSingle, QStringLiteral(" Nome "));
    EXPECT_EQ(result.toInt(), first);
}

TEST_F(PesquisaGlobal5, CommandsAndKeys)
{
    // Tells how often the query was opened. The difference across one key press shows whether the
    // search ran once.
    OpenCounter counter(window->Query());
    // Enter in the search field searches once and keeps the focus there; Esc cancels.
    QVariant result = open(kPesquisa, [&] {
        const int before = counter.opened;
        search(QStringLiteral("toledo"));
        EXPECT_EQ(counter.opened, before + 1);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->Word_Search->hasFocus());
        QTest::keyClick(window->Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(result.isValid());

    // The search field's menu item: two or more rows keep the focus where it was, no row
    // sends it to the grid.
    open(kPesquisa, [&] {
        window->Word_Search->setText(QStringLiteral("a"));
        window->Localizar1->trigger();
        EXPECT_GE(rows(), 2);
        EXPECT_TRUE(window->Word_Search->hasFocus());
        window->Word_Search->setText(QStringLiteral("nenhum nome assim"));
        window->Localizar1->trigger();
        EXPECT_EQ(rows(), 0);
        EXPECT_TRUE(window->DBGrid1->hasFocus());
        // OK on the empty list is enough to end this lookup.
        window->OK1->trigger();
    });

    // A double click confirms the clicked row.
    result = open(kPesquisa, [&] {
        // Sorted by Código, the row at index 3 is codigo 4; unsorted, the server would be free to
        // return the rows in another order.
        clickTitle(window->DBGrid1, 0);
        // visualRect answers in viewport coordinates, so the mouse events go to the viewport and
        // not to the grid itself.
        const QRect cell = window->DBGrid1->visualRect(window->DBGrid1->model()->index(3, 1));
        // A single click comes first, as it does when a user double-clicks.
        QTest::mouseClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window->DBGrid1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(result.toInt(), 4);

    // The close box cancels.
    result = open(kPesquisa, [&] { window->close(); });
    EXPECT_FALSE(result.isValid());
}

// What the search field shows is what filters the list: a text typed in one lookup does
// not come back in the next. The letter-case mode carries over.
TEST_F(PesquisaGlobal5, TheModeCarriesOverTheTypedTextDoesNot)
{
    open(kPesquisa, [&] {
        QTest::keyClicks(window->Word_Search, QStringLiteral("transportes"));
        QTest::keyClick(window->Word_Search, Qt::Key_Return);
        // Two hits keep the window open, which the change of mode below relies on.
        EXPECT_EQ(rows(), 2);
        window->RadioMinuscula->setChecked(true);
        window->B_CancelaClick(window->B_Cancela);
    });
    open(kClientes, [&] {
        // The same window and query served the first lookup, yet no WHERE line is left from it.
        EXPECT_EQ(window->Query().sql(), lookup::wrappedStatement(kClientes));
        EXPECT_EQ(window->Word_Search->text(), QString());
        EXPECT_EQ(rows(), count("korva_ven.entidade"));
        EXPECT_TRUE(window->RadioMinuscula->isChecked());
        EXPECT_FALSE(window->B_Localiza->isEnabled());
        window->B_CancelaClick(window->B_Cancela);
    });
}

// Down in the search field goes to the list, on its current row; Enter there confirms it.
TEST_F(PesquisaGlobal5, DownFromTheSearchFieldIntoTheList)
{
    const QVariant result = open(kPesquisa + QStringLiteral("\n ORDER BY p.codigo"), [&] {
        QTest::keyClicks(window->Word_Search, QStringLiteral("toledo"));
        window->ComboBox1->setCurrentText(QStringLiteral("Cidade"));
        QTest::keyClick(window->Word_Search, Qt::Key_Return);
        // Two hits keep the lookup open with codigo 2 as the current row. The search had to go to
        // Cidade, since the column preselected by open is Nome.
        ASSERT_EQ(column(0), (QStringList{QStringLiteral("2"), QStringLiteral("6")}));
        QTest::keyClick(window->Word_Search, Qt::Key_Down);
        EXPECT_TRUE(window->DBGrid1->hasFocus());
        EXPECT_EQ(window->Word_Search->text(), QStringLiteral("toledo"));
        // The Down in the search field moved the focus; this one moves the row, from codigo 2 to
        // codigo 6, which Return then confirms.
        QTest::keyClick(window->DBGrid1, Qt::Key_Down);
        QTest::keyClick(window->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(result.toInt(), 6);
}

TEST_F(PesquisaGlobal5, CallerStatementWithItsOwnOrderBy)
{
    // This order lies inside the wrapped statement. The sort clicked below is added outside it and
    // therefore decides: codes 1 to 6 ascending, whatever the names are.
    const QString sql = kPesquisa + QStringLiteral("\n WHERE p.codigo < 10\n ORDER BY p.nome DESC");
    open(sql, [&] {
        EXPECT_EQ(rows(), 6);
        clickTitle(window->DBGrid1, 0);
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                          QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}));
        // A search keeps the order.
        window->ComboBox1->setCurrentText(QStringLiteral("Cidade"));
        search(QStringLiteral("a"));
        // Rows 2 and 6 drop out because their city, Toledo, has no a. The others keep the order
        // chosen by the title click.
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("4"),
                                          QStringLiteral("5")}));
        window->B_CancelaClick(window->B_Cancela);
    });
}

// Unquoted column names come back in the server's letter case, and criterion and sort
// address them as reported.
TEST_F(PesquisaGlobal5, ColumnsAreAddressedAsTheServerNamesThem)
{
    // PostgreSQL folds unquoted names to lower case, so p.NOME arrives as nome. Since criterion
    // and sort put names in quotes, "NOME" as the caller wrote it would not be found.
    const QVariant result = open(QStringLiteral("SELECT p.Codigo, p.NOME FROM public.pesquisa p WHERE p.codigo < 10"),
                                 [&] {
                                     EXPECT_EQ(items(window->ComboBox1),
                                               (QStringList{QStringLiteral("codigo"), QStringLiteral("nome")}));
                                     clickTitle(window->DBGrid1, 1);
                                     EXPECT_EQ(column(0).first(), QStringLiteral("3"));
                                     search(QStringLiteral("beta"));
                                 });
    EXPECT_EQ(result.toInt(), 2);
    EXPECT_TRUE(errors.empty());
}

// The first Open is called directly and not through the fixture's open, because no window comes up
// in which steps could run. The second part shows that an error inside a running lookup is
// collected in errors instead and does not end it.
TEST_F(PesquisaGlobal5, DatabaseErrors)
{
    // A statement the server rejects ends Open before the window shows.
    EXPECT_THROW(window->Open(QStringLiteral("SELECT nada FROM public.tabela_que_nao_existe"), 1, 2, 3, pgWordSearch,
                              QString()),
                 db::DbError);
    EXPECT_FALSE(window->isVisible());

    // A criterion the server cannot run ends that search; the next search replaces it.
    open(kPesquisa, [&] {
        window->ComboBox1->setCurrentText(QStringLiteral("Código"));
        window->ComboBox2->setCurrentText(QStringLiteral("="));
        window->RadioIdentico->setChecked(true);
        // The server cannot turn 'abc' into a number to compare with Código, so opening fails: the
        // query stays closed while the window stays open.
        search(QStringLiteral("abc"));
        EXPECT_EQ(errors.size(), 1U);
        EXPECT_FALSE(window->Query().isActive());
        EXPECT_TRUE(window->isVisible());
        // '4' does convert and finds one row, so the lookup closes by itself and needs no cancel.
        search(QStringLiteral("4"));
    });
    // The query keeps its statement text after the lookup has ended. One WHERE line shows that the
    // failed criterion was replaced and not kept beside the new one.
    EXPECT_EQ(window->Query().sql().filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1);
    EXPECT_EQ(errors.size(), 1U);
}

} // namespace

namespace {

// What the user sees: whole captions, a window that keeps its size, readable radio
// buttons, and columns that fill the grid and keep their widths from search to search.
TEST_F(PesquisaGlobal5, CaptionsSizeTextsAndColumnsAsTheUserSeesThem)
{
    open(kPesquisa, [&] {
        testsupport::expectWholeCaptions(window->ToolBar1);
        testsupport::expectFixedSize(*window);
        testsupport::expectReadableTexts(*window);

        QHeaderView* h = window->DBGrid1->horizontalHeader();
        const auto widths = [&] {
            std::vector<int> w;
            for (int c = 0; c < h->count(); ++c) w.push_back(h->sectionSize(c));
            return w;
        };
        // The right edge of the last column: a start at 300 and a width of 200 give 500, which has
        // to equal the viewport's width. Without columns last would be -1, so the count is
        // asserted before the first call.
        const auto filled = [&] {
            const int last = h->count() - 1;
            return h->sectionViewportPosition(last) + h->sectionSize(last);
        };
        ASSERT_EQ(h->count(), 3);
        EXPECT_EQ(filled(), window->DBGrid1->viewport()->width());
        // The last column takes what the others leave (with or without a scroll bar).
        const auto fixed = [&] {
            std::vector<int> w = widths();
            w.pop_back();
            return w;
        };
        // The reference for both searches below, one with a text and one with an empty field:
        // neither may change the leading columns.
        const std::vector<int> before = fixed();
        search(QStringLiteral("toledo"));
        EXPECT_EQ(fixed(), before);
        EXPECT_EQ(filled(), window->DBGrid1->viewport()->width());
        window->Word_Search->clear();
        search(QString());
        EXPECT_EQ(fixed(), before);
        EXPECT_EQ(filled(), window->DBGrid1->viewport()->width());
        window->B_CancelaClick(window->B_Cancela);
    });
}

// Enter in an open column or comparison list chooses the item and nothing more: the
// lookup stays open and returns nothing the user did not pick.
TEST_F(PesquisaGlobal5, EnterInAnOpenListOnlyChoosesTheItem)
{
    const QVariant result = open(kPesquisa, [&] {
        // The check for before + 1 needs an item below the current one. In the column list that is
        // Cidade, after the preselected Nome.
        for (QComboBox* box : {window->ComboBox1, window->ComboBox2}) {
            box->setFocus();
            const int before = box->currentIndex();
            box->showPopup();
            // An open list is a window of its own, reached through its view. The keys are sent
            // only once it is on screen.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
            QTest::keyClick(box->view(), Qt::Key_Down);
            QTest::keyClick(box->view(), Qt::Key_Return);
            EXPECT_FALSE(box->view()->isVisible()) << box->objectName().toStdString();
            EXPECT_TRUE(window->isVisible()) << box->objectName().toStdString();
            EXPECT_EQ(box->currentIndex(), before + 1) << box->objectName().toStdString();
            // Esc closes the list and leaves the lookup open.
            box->showPopup();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
            QTest::keyClick(box->view(), Qt::Key_Escape);
            EXPECT_FALSE(box->view()->isVisible()) << box->objectName().toStdString();
            EXPECT_TRUE(window->isVisible()) << box->objectName().toStdString();
        }
        EXPECT_TRUE(window->isVisible());
        window->B_CancelaClick(window->B_Cancela);
    });
    // Return was pressed once in each list, and neither press confirmed a row of the grid.
    EXPECT_FALSE(result.isValid());
}

} // namespace
