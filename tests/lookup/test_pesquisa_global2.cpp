/*
 * Drives the lookup window TF_PesquisaGlobal2 through its widgets over the table public.pesquisa,
 * and checks what the grid shows and what Open hands back. Each test goes through the fixture's
 * open, which calls Open and runs the test's steps while the window is up. The steps end the
 * lookup, with Return in the grid or with a cancel, and only then can the returned QVariant be
 * checked. Expected totals are asked of the server with scalar, while expected codes are fixed in
 * the tests.
 */
#include "lookup/C_PesquisaGlobal2.h"
#include "platform/ui/DbGrid.h"
#include "tests/lookup/LookupFixture.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Open addresses columns by position, counted from 1: result field 1 is codigo, default field 2 is
// Nome. The ORDER BY makes row numbers predictable.
const QString kPesquisa = QStringLiteral("SELECT p.codigo rowid, p.nome \"Nome\", p.cidade \"Cidade\"\n"
                                         "  FROM public.pesquisa p\n ORDER BY p.codigo");

class PesquisaGlobal2 : public LookupFixture {
protected:
    void SetUp() override
    {
        LookupFixture::SetUp();
        window = std::make_unique<TF_PesquisaGlobal2>();
    }
    void TearDown() override
    {
        // Reverse of SetUp: the window goes while the base fixture is still set up.
        window.reset();
        LookupFixture::TearDown();
    }

    // The defaults come up as Nome and Contendo, as the first test checks. The result is the
    // codigo of the confirmed row, or an invalid QVariant after a cancel.
    QVariant open(std::function<void()> steps, int defaultField = 2, int defaultOperator = 1,
                  pgStyle style = pgWordSearch)
    {
        return whileShown(*window, std::move(steps),
                          [&] { return window->Open(kPesquisa, 1, defaultField, defaultOperator, style); });
    }
    int rows() const { return window->DBGrid1->model()->rowCount(); }
    QString cell(int r, int c) const { return window->DBGrid1->model()->index(r, c).data().toString(); }

    std::unique_ptr<TF_PesquisaGlobal2> window;
};

TEST_F(PesquisaGlobal2, ShowsEveryColumnAndNeverConfirmsByItself)
{
    window->Word_Search->setText(QStringLiteral("zebu")); // as left by an earlier run
    const QVariant result = open([&] {
        EXPECT_EQ(window->Word_Search->text(), QString()); // the list is not filtered: the field says so
        window->Word_Search->setText(QStringLiteral("zebu"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Pesquisa "));
        EXPECT_EQ(window->ComboBox1->itemText(0), QStringLiteral("rowid"));
        EXPECT_EQ(window->ComboBox1->currentText(), QStringLiteral("Nome"));
        EXPECT_EQ(window->ComboBox2->currentText(), QStringLiteral("Contendo"));
        // A column called rowid is an ordinary one in this window: offered in the list and visible
        // in the grid.
        EXPECT_FALSE(window->DBGrid1->isColumnHidden(0));
        EXPECT_TRUE(window->B_Pesquisa->isVisible());
        EXPECT_TRUE(window->Word_Search->hasFocus());
        EXPECT_EQ(window->Word_Search->selectedText(), QString());

        QTest::mouseClick(window->B_Pesquisa, Qt::LeftButton);
        EXPECT_EQ(rows(), 1);
        // A single hit does not close the window; the row still has to be confirmed.
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(cell(0, 0), QStringLiteral("6"));

        // The button is never disabled: an empty text searches too (every named row).
        window->Word_Search->clear();
        EXPECT_TRUE(window->B_Pesquisa->isEnabled());
        QTest::mouseClick(window->B_Pesquisa, Qt::LeftButton);
        // LIKE is not true for a null in SQL, so even an empty text leaves out the rows without a
        // nome.
        EXPECT_EQ(rows(), std::stoi(scalar("select count(*) from public.pesquisa where nome is not null")));

        // The search panel's item searches, then sends the focus to the grid.
        window->Word_Search->setText(QStringLiteral("beta"));
        window->Localizar1->trigger();
        EXPECT_EQ(rows(), 1);
        EXPECT_TRUE(window->DBGrid1->hasFocus());
        QTest::keyClick(window->DBGrid1, Qt::Key_Return);
    });
    EXPECT_EQ(result.toInt(), 2);
}

// Whatever is typed reaches the statement as one string literal: each of these names is
// found as plain text, by itself, and nothing else happens.
TEST_F(PesquisaGlobal2, TypedTextIsOnlyEverOneStringLiteral)
{
    // Counted again after the lookup: the same total shows that no typed text removed or added
    // rows.
    const int total = std::stoi(scalar("select count(*) from public.pesquisa"));
    struct Case {
        const char* typed;
        int codigo;
    };
    // If the quote in x' OR '1'='1 ended the literal, the condition would hold for every row and
    // the check for one row would fail. Read as plain text it equals only the name in row 20.
    const Case cases[] = {
        {"x' OR '1'='1", 20},
        {"'; DROP TABLE public.pesquisa; --", 21},
        {"a /* b */ c -- d", 22},
        {":EMPRESA", 23},
        {"C:\\temp\\'", 24},
        {"/* Clausula WHERE */", 25},
        {"/* Clausula ORDER BY */ x", 26},
        {"\"; SELECT 1; \"", 27},
    };
    open([&] {
        window->RadioIdentico->setChecked(true);
        window->ComboBox2->setCurrentText(QStringLiteral("="));
        for (const Case& c : cases) {
            window->Word_Search->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(window->Word_Search, Qt::Key_Return);
            ASSERT_EQ(rows(), 1) << c.typed;
            EXPECT_EQ(cell(0, 0).toInt(), c.codigo) << c.typed;
            // One WHERE line after each search means that the new criterion replaced the previous
            // one.
            EXPECT_EQ(window->Query().sql().filter(QRegularExpression(QStringLiteral("^WHERE "))).size(), 1)
                << c.typed;
        }
        // The same texts inside a LIKE pattern, in upper case.
        window->RadioMaiuscula->setChecked(true);
        window->ComboBox2->setCurrentText(QStringLiteral("Contendo"));
        for (const Case& c : cases) {
            window->Word_Search->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(window->Word_Search, Qt::Key_Return);
            for (int r = 0; r < rows(); ++r)
                EXPECT_TRUE(cell(r, 1).toUpper().contains(QString::fromUtf8(c.typed).toUpper())) << c.typed;
            // The loop above checks nothing on an empty grid, so at least one hit is required as
            // well.
            EXPECT_GE(rows(), 1) << c.typed;
        }
        window->B_CancelaClick(window->B_Cancela);
    });
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(std::stoi(scalar("select count(*) from public.pesquisa")), total);
}

TEST_F(PesquisaGlobal2, KeysAndTheSingleRun)
{
    OpenCounter counter(window->Query());
    QVariant result = open([&] {
        window->Word_Search->setText(QStringLiteral("transportes"));
        int before = counter.opened;
        QTest::keyClick(window->Word_Search, Qt::Key_Enter);
        // One key press must run the statement once, not twice.
        EXPECT_EQ(counter.opened, before + 1);
        EXPECT_TRUE(window->Word_Search->hasFocus());
        EXPECT_EQ(rows(), 2);
        before = counter.opened;
        QTest::keyClick(window->ComboBox1, Qt::Key_F3);
        EXPECT_EQ(counter.opened, before + 1);
        QTest::keyClick(window->Word_Search, Qt::Key_Escape);
    });
    EXPECT_FALSE(result.isValid());

    // A single run: no search panel, F3 does nothing, the focus is left alone.
    result = open(
        [&] {
            EXPECT_FALSE(window->searchPanel->isVisible());
            EXPECT_FALSE(window->Word_Search->hasFocus());
            const int before = counter.opened;
            window->DBGrid1->setFocus();
            QTest::keyClick(window->DBGrid1, Qt::Key_F3);
            EXPECT_EQ(counter.opened, before);
            // moveTo counts from 0: in codigo order, 2 is the third row, whose codigo 3 is
            // returned.
            window->Query().moveTo(2);
            QTest::keyClick(window->DBGrid1, Qt::Key_Return);
        },
        2, 1, pgSingle);
    EXPECT_EQ(result.toInt(), 3);
}

} // namespace
