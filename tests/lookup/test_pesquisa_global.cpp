/*
 * Drives the global lookup window as a user would, with keys, clicks and radio buttons, against a
 * real database. Open() blocks while the window is up, so a test passes its steps to open(), which
 * runs them from inside the modal loop and then returns the chosen value. The tests follow the
 * typed text into the WordSearch parameter, the title clicks into the statement's order, and the
 * accepted row into GetResults(). The last one calls OrdenarPorTitulo on a grid of its own,
 * without the window.
 */
#include "lookup/C_PesquisaGlobal.h"
#include "platform/db/DbError.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Messages.h"
#include "tests/lookup/LookupFixture.h"

#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The column is upper-cased here and the pattern by the window, so both sides must agree on
// accented letters.
const QString kPorNome = QStringLiteral("SELECT codigo \"Código\", nome \"Nome\"\n  FROM public.pesquisa\n"
                                        " WHERE Upper(nome) LIKE :WordSearch\n ORDER BY codigo");

class PesquisaGlobal : public LookupFixture {
protected:
    void SetUp() override
    {
        // The session has to exist before the window is made, and in TearDown the window goes
        // before the session is closed.
        LookupFixture::SetUp();
        window = std::make_unique<TF_PesquisaGlobal>();
    }
    void TearDown() override
    {
        window.reset();
        LookupFixture::TearDown();
    }

    QVariant open(std::function<void()> steps)
    {
        // whileShown queues the steps before it calls Open(), since nothing after that call runs
        // until the window closes.
        return whileShown(*window, std::move(steps), [&] { return window->Open(); });
    }
    QStringList column(int c) const { return gridColumn(window->DBGrid1, c); }

    std::unique_ptr<TF_PesquisaGlobal> window;
};

TEST_F(PesquisaGlobal, ThePatternTravelsAsAParameter)
{
    window->Query().setSql(kPorNome);
    const QStringList statement = window->Query().sql();
    window->WordSearch = true;
    // Counts from 1, as GetResults() does, so 2 is the name and the result below is a text and not
    // a code.
    window->ResultField = 2;
    // LIKE '%%' is not true for null, so rows without a name are left out of the expected count
    // too.
    const int named = std::stoi(scalar("select count(*) from public.pesquisa where nome is not null"));

    const QVariant result = open([&] {
        // Every show starts from an empty text, which lists every named row.
        EXPECT_EQ(window->Word_Search->text(), QString());
        EXPECT_TRUE(window->Word_Search->hasFocus());
        EXPECT_EQ(window->Query().param(QStringLiteral("WordSearch")).asString(), QStringLiteral("%%"));
        EXPECT_EQ(column(0).size(), named);

        // The typed blanks are trimmed, and RadioButton2 puts the percent sign at the end only: "
        // transp " becomes TRANSP%.
        QTest::keyClicks(window->Word_Search, QStringLiteral(" transp "));
        window->RadioButton2->setChecked(true);
        QTest::mouseClick(window->B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(window->Query().param(QStringLiteral("WordSearch")).asString(), QStringLiteral("TRANSP%"));
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        // The search changes the parameter's value and leaves the statement's text alone; the same
        // is checked again after the next search.
        EXPECT_EQ(window->Query().sql(), statement);

        window->RadioButton1->setChecked(true);
        window->Word_Search->setText(QStringLiteral("%' OR 1=1 --"));
        QTest::mouseClick(window->B_Pesquisa, Qt::LeftButton);
        // The quote and the SQL words are compared as plain text within the pattern, and no name
        // contains them.
        EXPECT_EQ(column(0), QStringList());
        EXPECT_EQ(window->Query().sql(), statement);

        // Enter on the search panel searches once, then the grid takes the focus.
        OpenCounter counter(window->Query());
        window->RadioButton3->setChecked(true);
        window->Word_Search->setText(QStringLiteral("agropecuária"));
        QTest::keyClick(window->Word_Search, Qt::Key_Return);
        EXPECT_EQ(counter.opened, 1);
        // The accented letter is upper-cased as the server's Upper() does: the row is found.
        EXPECT_EQ(window->Query().param(QStringLiteral("WordSearch")).asString(), QStringLiteral("%AGROPECUÁRIA"));
        EXPECT_EQ(column(0), QStringList{QStringLiteral("6")});
        window->Word_Search->setText(QStringLiteral("pecu"));
        window->RadioButton1->setChecked(true);
        // The search before moved the focus to the grid, so it has to come back before the next
        // key.
        window->Word_Search->setFocus();
        QTest::keyClick(window->Word_Search, Qt::Key_Enter);
        EXPECT_EQ(counter.opened, 2);
        EXPECT_EQ(column(0), QStringList{QStringLiteral("6")});
        EXPECT_TRUE(window->DBGrid1->hasFocus());
        // In the grid the same key accepts the current row and closes the window, where in the
        // search text it searches.
        QTest::keyClick(window->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(result, QVariant(QStringLiteral("Zebu Agropecuária")));
    // The accepted row's values are copied out before the query is closed, so they can still be
    // read here. A column number past the last gives an invalid value.
    EXPECT_EQ(window->GetResults(1).toInt(), 6);
    EXPECT_EQ(window->GetResults(2), result);
    EXPECT_FALSE(window->GetResults(3).isValid());
    EXPECT_FALSE(window->Query().isActive());

    // A cancelled run returns Null and leaves the accepted row's values; Esc cancels only
    // in the grid.
    const QVariant cancelled = open([&] {
        QTest::keyClick(window->Word_Search, Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        window->DBGrid1->setFocus();
        QTest::keyClick(window->DBGrid1, Qt::Key_F3);
        QTest::keyClick(window->DBGrid1, Qt::Key_Escape);
    });
    EXPECT_FALSE(cancelled.isValid());
    EXPECT_EQ(window->GetResults(1).toInt(), 6);
}

TEST_F(PesquisaGlobal, WithoutWordSearchTheCallersParametersStand)
{
    window->Query().setSql(QStringLiteral("SELECT codigo \"Código\", nome \"Nome\" FROM public.pesquisa\n"
                                          " WHERE codigo < :limite ORDER BY nome"));
    // Set before Open(), which must leave it alone when WordSearch is false. With 4 as the limit,
    // rows 1 to 3 remain.
    window->Query().param(QStringLiteral("limite")).setInteger(4);
    window->ResultField = 1;
    window->WordSearch = false;
    OpenCounter counter(window->Query());
    const QVariant result = open([&] {
        EXPECT_FALSE(window->searchPanel->isVisible());
        EXPECT_FALSE(window->Pesquisar1->isEnabled());
        const int before = counter.opened;
        window->DBGrid1->setFocus();
        QTest::keyClick(window->DBGrid1, Qt::Key_F3);
        // With the search switched off, F3 must not open the query again.
        EXPECT_EQ(counter.opened, before);

        // Three clicks on one title: ascending, descending, ascending; the statement's
        // own criterion and parameter stay.
        clickTitle(window->DBGrid1, 0);
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        clickTitle(window->DBGrid1, 0);
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
        clickTitle(window->DBGrid1, 0);
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        // The sort writes the statement back as one line, with its clauses in lower case: "ORDER
        // BY nome" is dropped and "WHERE codigo < :limite" returns as " where codigo < :limite
        // order by ".
        ASSERT_EQ(window->Query().sql().size(), 1);
        EXPECT_TRUE(window->Query().sql().first().contains(QStringLiteral(" where codigo < :limite order by ")));
        clickTitle(window->DBGrid1, 1);
        EXPECT_EQ(column(1).first(), QStringLiteral("AÇÃO COMERCIAL"));
        window->Query().moveTo(1);
        window->OK1->trigger();
    });
    EXPECT_EQ(result.toInt(), 1);
    EXPECT_TRUE(errors.empty());
}

TEST_F(PesquisaGlobal, MissingWordSearchParameterEndsOpenBeforeTheWindowShows)
{
    window->Query().setSql(QStringLiteral("SELECT codigo FROM public.pesquisa"));
    window->WordSearch = true;
    // Called directly and not through open(): the statement has no :WordSearch, so Open() throws
    // and the queued steps would never run.
    EXPECT_THROW(window->Open(), db::DbError);
    EXPECT_FALSE(window->isVisible());
}

// The sort works on any grid over a query; a statement that its split breaks shows the
// message and comes back as it was.
TEST_F(PesquisaGlobal, FailedSortShowsErroNoFiltroAndRestoresTheStatement)
{
    db::Query query(session_->database());
    // The first "where" of this text stands inside 'somewhere'. The split leaves the literal
    // without its closing quote, and the server refuses the result.
    const QStringList statement{QStringLiteral("SELECT codigo \"Código\", 'somewhere' \"Nota\""),
                                QStringLiteral("  FROM public.pesquisa WHERE codigo < 4")};
    query.setSql(statement);
    query.open();
    // Declared after the query, so it is destroyed first and never outlives the query it points
    // to.
    ui::DbGrid grid;
    grid.setQuery(&query);
    query.moveTo(2);

    ui::MessageRecorder messages;
    // guard() gives false because the action was cut short. The user has already seen the message,
    // so the error handler must get nothing, which the check on errors confirms.
    EXPECT_FALSE(ui::guard([&] { OrdenarPorTitulo(&grid, 0); })); // ends silently
    ASSERT_EQ(messages.messages().size(), 1U);
    EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Error);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("Erro no filtro!"));
    EXPECT_EQ(messages.messages()[0].buttons, ui::MessageButtons(ui::MessageButton::Ok));
    EXPECT_TRUE(errors.empty());
    // Having the old text back is not enough: the query must also be open again and show its rows
    // in their first order.
    EXPECT_EQ(query.sql(), statement);
    EXPECT_TRUE(query.isActive());
    EXPECT_EQ(gridColumn(&grid, 0), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
}

} // namespace
