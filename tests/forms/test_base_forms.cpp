/*
 * Drives small windows derived from the base forms with simulated keys and mouse clicks, and
 * checks the focus, the rows, the SQL text and the closing result. BaseForms builds a Consulta on
 * a database session for each test; its events list records the order in which handlers ran. The
 * SingleForm and Language tests need no database and build their windows themselves. Several tests
 * touch process-wide state, such as the override cursor, the error handler and the language, and
 * check or restore it before they end.
 */
#include "forms/C_Consult_Form5.h"
#include "forms/C_NumEdit.h"
#include "forms/StatementMarkers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Language.h"
#include "platform/ui/Messages.h"
#include "tests/platform/ui/DbFixture.h"
#include "tests/support/Widgets.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A consultation window with an edit, a numeric field, a memo and a grid over
// public.amostra (codigo >= :minimo).
class Consulta : public TF_Consult_Form5 {
public:
    explicit Consulta(db::Database& database) : query(database)
    {
        auto* layout = new QVBoxLayout(clientArea());
        edit = new QLineEdit(clientArea());
        num = new TNumEdit(clientArea());
        memo = new QPlainTextEdit(clientArea());
        grid = new ui::DbGrid(clientArea());
        // The list in braces needs one element type, so the four different widget pointers are
        // cast to QWidget*.
        for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(num), static_cast<QWidget*>(memo),
                           static_cast<QWidget*>(grid)})
            layout->addWidget(w);
        // The statement is given as three separate lines, which the title tests count: ordering
        // adds three more, making six.
        query.setSql(QStringList{QStringLiteral("select codigo, nome, valor"), QStringLiteral("  from public.amostra"),
                                 QStringLiteral(" where codigo >= :minimo")});
        query.param(QStringLiteral("minimo")).setInteger(2);
        query.open();
        grid->setQuery(&query);
        LigaCliqueTitulo(grid);
        resize(500, 400);
    }

    // The base handler runs first, so "search" is recorded after everything it triggers, including
    // a field's exit event.
    void B_LocalizaClick(QObject* sender) override
    {
        TF_Consult_Form5::B_LocalizaClick(sender);
        events << QStringLiteral("search");
    }

    // Reads the texts from top to bottom in the grid's current order; a row without a value gives
    // an empty string.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r) out << grid->model()->index(r, c).data().toString();
        return out;
    }

    db::Query query;
    QLineEdit* edit;
    TNumEdit* num;
    QPlainTextEdit* memo;
    ui::DbGrid* grid;
    QStringList events;
};

class BaseForms : public DbFixture {
protected:
    void SetUp() override
    {
        DbFixture::SetUp();
        window = std::make_unique<Consulta>(session_->database());
        // A fatal failure inside showActive would only leave that function; this macro also ends
        // SetUp. The focus checks need an active window.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*window));
    }
    void TearDown() override
    {
        // The window holds a query on the session's database, so it goes before the base fixture
        // is torn down.
        window.reset();
        DbFixture::TearDown();
    }

    // Clicks the middle of the title, away from the edges where a header starts resizing. A
    // section at 100 that is 60 wide is clicked at x = 130.
    void clickTitle(int section)
    {
        QHeaderView* h = window->grid->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    }

    std::unique_ptr<Consulta> window;
};

TEST_F(BaseForms, EnterInAnEditMovesOnAndInsertsNothing)
{
    window->edit->setFocus();
    window->edit->setText(QStringLiteral("ab"));
    QTest::keyClick(window->edit, Qt::Key_Return);
    EXPECT_EQ(window->edit->text(), QStringLiteral("ab"));
    // Fatal, because the next key is meant for the numeric field.
    ASSERT_TRUE(window->num->hasFocus());

    window->num->setValue(12);
    QTest::keyClick(window->num, Qt::Key_Enter); // the keypad's Enter too
    EXPECT_EQ(window->num->text(), QStringLiteral("12,00"));
    EXPECT_TRUE(window->memo->hasFocus());
}

TEST_F(BaseForms, EnterInAGridMovesToTheNextColumnAndWraps)
{
    window->grid->setFocus();
    window->grid->setSelectedIndex(1);
    QTest::keyClick(window->grid, Qt::Key_Return);
    EXPECT_EQ(window->grid->selectedIndex(), 2);
    QTest::keyClick(window->grid, Qt::Key_Return); // from the last column to the first
    EXPECT_EQ(window->grid->selectedIndex(), 0);
    EXPECT_TRUE(window->grid->hasFocus());
}

TEST_F(BaseForms, EnterInAMemoMakesANewLine)
{
    window->memo->setFocus();
    window->memo->setPlainText(QStringLiteral("linha"));
    // setPlainText leaves the cursor at the start, where Enter would put the new line before
    // "linha".
    window->memo->moveCursor(QTextCursor::End);
    QTest::keyClick(window->memo, Qt::Key_Return);
    QTest::keyClicks(window->memo, QStringLiteral("outra"));
    EXPECT_EQ(window->memo->toPlainText(), QStringLiteral("linha\noutra"));
    EXPECT_TRUE(window->memo->hasFocus());
}

TEST_F(BaseForms, LocalizarRunsTheFocusedFieldsExitFirst)
{
    ui::connect(window->num, &TNumEdit::OnExit, window.get(), [this] { window->events << QStringLiteral("exit"); });
    window->num->setFocus();
    QTest::mouseClick(window->B_Localiza, Qt::LeftButton);
    EXPECT_EQ(window->events, (QStringList{QStringLiteral("exit"), QStringLiteral("search")}));
    // No widget has the focus after the search; it was taken from the field and not passed to the
    // button.
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(BaseForms, TitleClickOrdersTheRowsAndTheStatementNeverGrows)
{
    const QStringList original = window->query.sql();
    // -1 stands for no override cursor, and also remains if the query is never opened, so either
    // case fails the comparison with the wait cursor.
    int cursorWhileOpening = -1;
    window->query.setAfterOpen([&](db::Query&) {
        cursorWhileOpening = QGuiApplication::overrideCursor() ? QGuiApplication::overrideCursor()->shape() : -1;
    });

    clickTitle(2); // valor
    const QStringList ordered{forms::kWhereMarker, forms::kOrderByMarker, QStringLiteral("ORDER BY \"valor\"")};
    EXPECT_EQ(window->query.sql(), original + ordered);
    EXPECT_TRUE(window->query.isActive());
    // Ascending by valor: Dora has 10, Ana 20, and Bruno, who has none, comes last.
    EXPECT_EQ(window->column(1), (QStringList{QStringLiteral("Dora"), QStringLiteral("Ana"), QStringLiteral("Bruno")}));
    EXPECT_EQ(window->column(2), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QString()}));
    EXPECT_EQ(cursorWhileOpening, Qt::WaitCursor);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    clickTitle(0);
    clickTitle(1);
    // Three clicks still leave six lines, because a new order replaces the previous one instead of
    // being added after it.
    EXPECT_EQ(window->query.sql().size(), original.size() + 3);
    EXPECT_EQ(window->query.sql().last(), QStringLiteral("ORDER BY \"nome\""));
    // The parameter kept its value: still codigo >= 2.
    EXPECT_EQ(window->column(1), (QStringList{QStringLiteral("Ana"), QStringLiteral("Bruno"), QStringLiteral("Dora")}));
    EXPECT_EQ(window->column(0), (QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2")}));
}

// CliqueTitulo is called directly so that the exception reaches the test without passing through
// event handling. Column 7 lies beyond the three the query selects. The rejected ORDER BY stays in
// the statement, while the query is closed and the grid empty.
TEST_F(BaseForms, TitleClickErrorGoesOnAndTheCursorComesBack)
{
    // A column without a field name orders by an empty identifier, which the server rejects.
    EXPECT_THROW(window->CliqueTitulo(window->grid, 7), db::DbError);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(window->query.sql().last(), QStringLiteral("ORDER BY \"\""));
    EXPECT_FALSE(window->query.isActive());
    EXPECT_EQ(window->grid->model()->rowCount(), 0);
}

// A window whose B_Sair does something else, the first time with an error.
class OutraSaida : public TF_Single_Form5 {
public:
    // Does not call the base handler, so the window stays open even when no error is thrown.
    void B_SairClick(QObject* sender) override
    {
        ++clicks;
        EXPECT_EQ(sender, B_Sair);
        if (clicks == 1) throw std::runtime_error("falhou ao sair");
    }
    int clicks = 0;
};

TEST(SingleForm, EscClosesTheWindowWithTheCancelResult)
{
    TF_Single_Form5 window;
    auto* edit = new QLineEdit(window.clientArea());
    // exec() blocks in its own event loop, so the key press is queued beforehand and runs inside
    // that loop.
    QTimer::singleShot(0, &window, [&] {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
}

TEST(SingleForm, EscRunsTheDescendantsSairHandlerAndErrorsLeaveTheWindowWorking)
{
    std::vector<std::string> errors;
    // The handler is process-wide and this one refers to the local errors list, so the previous
    // one is kept and put back at the end.
    const ui::ErrorHandler previous =
        ui::setErrorHandler([&](const std::exception& e) { errors.push_back(e.what()); });
    OutraSaida window;
    auto* edit = new QLineEdit(window.clientArea());
    ASSERT_NO_FATAL_FAILURE(testsupport::showActive(window));
    edit->setFocus();

    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(window.clicks, 1);
    EXPECT_EQ(errors, std::vector<std::string>{"falhou ao sair"});
    EXPECT_TRUE(window.isVisible());

    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::mouseClick(window.B_Sair, Qt::LeftButton);
    // One failed Esc, a second Esc and a click on the button make three calls of the same handler;
    // only the first adds an error.
    EXPECT_EQ(window.clicks, 3);
    EXPECT_EQ(errors.size(), 1U);
    EXPECT_TRUE(window.isVisible());
    ui::setErrorHandler(previous);
}

// A window that shows a standard message title in the current language.
class Traduzida : public TF_Single_Form5 {
public:
    Traduzida()
    {
        titulo = new QLabel(clientArea());
        // The base constructor cannot reach this class's override, so the title is filled here,
        // once the label exists.
        retranslateUi();
    }
    QLabel* titulo = nullptr;

protected:
    void retranslateUi() override
    {
        TF_Single_Form5::retranslateUi();
        // The label is still null if a translation is asked for before the constructor has created
        // it.
        if (titulo) titulo->setText(ui::standardTitle(ui::MessageKind::Warning));
    }
};

TEST(Language, EveryOpenWindowRetranslates)
{
    Traduzida shown, hidden;
    shown.show();
    EXPECT_EQ(shown.titulo->text(), QStringLiteral("Aviso"));
    ui::setLanguage(2);
    EXPECT_EQ(shown.titulo->text(), QStringLiteral("Advertencia"));
    // This window was never shown, so a language change must reach windows that merely exist.
    EXPECT_EQ(hidden.titulo->text(), QStringLiteral("Advertencia"));
    ui::setLanguage(3);
    EXPECT_EQ(shown.titulo->text(), QStringLiteral("Warning"));
    EXPECT_EQ(ui::language(), 3);
    ui::setLanguage(7); // unknown: Portuguese
    EXPECT_EQ(ui::language(), 1);
    EXPECT_EQ(shown.titulo->text(), QStringLiteral("Aviso"));
    EXPECT_EQ(hidden.titulo->text(), QStringLiteral("Aviso"));
}

} // namespace
