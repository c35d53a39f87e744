/*
 * Types, tabs, presses F3 and clicks on a small form, and checks how a code field reacts when it
 * is left and when its search button is used. Each test takes the settings from the fixture,
 * changes what it needs and hands them to open(), which builds and shows the form. The settings'
 * callbacks write to the fixture's counters, so a test can tell whether a database check or a
 * lookup ran. Messages go to a recorder, which lets the tests count the warnings and read their
 * text.
 */
#include "forms/C_Form5.h"
#include "forms/C_NumEdit.h"
#include "forms/CodeField.h"
#include "platform/db/Query.h"
#include "platform/ui/Abort.h"
#include "platform/ui/Messages.h"
#include "tests/platform/ui/DbFixture.h"
#include "tests/support/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A window with the customer filter (code field, search button, description label)
// over public.amostra, and one more field to move the focus to.
class Filtro : public TF_Single_Form5 {
public:
    explicit Filtro(forms::CodeField::Settings settings)
    {
        auto* layout = new QHBoxLayout(clientArea());
        edtCliente = new TNumEdit(clientArea());
        edtCliente->setDecimals(0);
        btnCliente = new QToolButton(clientArea());
        lblCliente = new QLabel(clientArea());
        edtOutro = new TNumEdit(clientArea());
        for (QWidget* w : {static_cast<QWidget*>(edtCliente), static_cast<QWidget*>(btnCliente),
                           static_cast<QWidget*>(lblCliente), static_cast<QWidget*>(edtOutro)})
            layout->addWidget(w);
        // Built last, because it takes the three widgets it ties together; edtOutro stays outside
        // it and is there to receive the focus.
        cliente = new forms::CodeField(edtCliente, btnCliente, lblCliente, std::move(settings));
    }
    TNumEdit* edtCliente;
    QToolButton* btnCliente;
    QLabel* lblCliente;
    TNumEdit* edtOutro;
    forms::CodeField* cliente;
};

class CodeFieldTest : public DbFixture {
protected:
    // The callbacks capture this fixture, so a form built from these settings must not outlive it.
    // A test may change the returned object before passing it on.
    forms::CodeField::Settings settings()
    {
        forms::CodeField::Settings s;
        s.invalidMessage = QStringLiteral("Cliente inválido ou não cadastrado.");
        s.describe = [this](const TNumEdit& field) -> std::optional<QString> {
            ++asked;
            return amostraNome(static_cast<double>(field.Value()));
        };
        // lookupAnswer starts as a null QVariant, which stands for a cancelled search; a test sets
        // it beforehand to simulate a choice.
        s.lookup = [this] {
            ++lookups;
            focusDuringLookup = QApplication::focusWidget();
            return lookupAnswer;
        };
        return s;
    }

    // A failed ASSERT returns from this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void open(forms::CodeField::Settings s)
    {
        window = std::make_unique<Filtro>(std::move(s));
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(*window));
    }

    void TearDown() override
    {
        // The form goes first, while the fixture its callbacks rely on is still set up.
        window.reset();
        DbFixture::TearDown();
    }

    int asked = 0;
    int lookups = 0;
    QVariant lookupAnswer;
    QWidget* focusDuringLookup = nullptr;
    ui::MessageRecorder messages;
    std::unique_ptr<Filtro> window;
};

TEST_F(CodeFieldTest, LeavingTheFieldChecksTheCode)
{
    ASSERT_NO_FATAL_FAILURE(open(settings()));
    TNumEdit* field = window->edtCliente;
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("<Todos>"));

    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("Bruno"));
    EXPECT_TRUE(window->edtOutro->hasFocus());

    // An unknown code: warning, the label emptied (not "<Todos>": the field restricts to
    // that code), focus back, the code kept.
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("99"));
    QWidget* focusAtWarning = nullptr;
    messages.onMessage([&](const ui::Message&) { focusAtWarning = QApplication::focusWidget(); });
    QTest::keyClick(field, Qt::Key_Tab);
    ASSERT_EQ(messages.messages().size(), 1U);
    const ui::Message& m = messages.messages().front();
    EXPECT_EQ(m.kind, ui::MessageKind::Warning);
    EXPECT_EQ(m.text, QStringLiteral("Cliente inválido ou não cadastrado."));
    EXPECT_EQ(m.buttons, ui::MessageButtons(ui::MessageButton::Ok));
    EXPECT_EQ(window->lblCliente->text(), QString());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("99"));
    EXPECT_FALSE(window->edtOutro->hasFocus());

    // 0 means no restriction and asks the database nothing.
    const int before = asked;
    // The typed 0 has to replace the 99 kept above. Appended to it, the digit would make 990, a
    // code that has to be asked for, and the count would rise.
    QTest::keyClicks(field, QStringLiteral("0"));
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(asked, before);
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("<Todos>"));
    EXPECT_EQ(messages.messages().size(), 1U);
}

TEST_F(CodeFieldTest, F3WithAnyModifierOpensTheLookup)
{
    ASSERT_NO_FATAL_FAILURE(open(settings()));
    TNumEdit* field = window->edtCliente;
    window->edtOutro->setFocus();
    // The double 2.0 shows as "2" because the field has no decimals, and the check that follows
    // turns it into the label Dora.
    lookupAnswer = QVariant(2.0);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(focusDuringLookup, field);
    EXPECT_EQ(field->text(), QStringLiteral("2"));
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("Dora"));

    QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(lookups, 2);
    // Another function key leaves the count at 2, so the lookup is tied to F3 and not to any key
    // press.
    QTest::keyClick(field, Qt::Key_F4);
    EXPECT_EQ(lookups, 2);

    // The button's click does the same; a disabled button does nothing, F3 included.
    window->edtOutro->setFocus();
    // The focus was moved away first, so finding it on the field during the lookup shows that the
    // click puts it there before searching.
    QTest::mouseClick(window->btnCliente, Qt::LeftButton);
    EXPECT_EQ(lookups, 3);
    EXPECT_EQ(focusDuringLookup, field);
    window->btnCliente->setEnabled(false);
    QTest::keyClick(field, Qt::Key_F3);
    EXPECT_EQ(lookups, 3);
}

TEST_F(CodeFieldTest, CancelledLookupRunsTheCheckOnlyWhenTheFieldAsksForIt)
{
    auto s = settings();
    s.exitAfterLookup = forms::CodeField::ExitAfterLookup::WhenChosen;
    ASSERT_NO_FATAL_FAILURE(open(std::move(s)));
    // Setting the value from code asks nothing by itself: the count is still 0 after the cancelled
    // search, with 99 in the field.
    window->edtCliente->setValue(99);
    window->cliente->searchClick(); // cancelled: a null answer
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(messages.messages().empty());
    EXPECT_EQ(window->edtCliente->text(), QStringLiteral("99"));

    auto always = settings();
    // With exitAfterLookup left at its default, the same cancelled search does run the check: 3 is
    // asked once and becomes Bruno. This form is not shown, as searchClick() is called directly.
    window = std::make_unique<Filtro>(std::move(always));
    window->edtCliente->setValue(3);
    window->cliente->searchClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("Bruno"));
}

TEST_F(CodeFieldTest, ACheckBeforeTheLookupMayEndTheActionSilently)
{
    auto s = settings();
    s.gender = forms::Gender::Feminine;
    s.beforeLookup = [] { ui::silentAbort(); };
    ASSERT_NO_FATAL_FAILURE(open(std::move(s)));
    EXPECT_EQ(window->lblCliente->text(), QStringLiteral("<Todas>"));
    window->edtOutro->setFocus();
    // The abort ends the click before the lookup is called, the focus stays where it was, and no
    // message comes out.
    QTest::mouseClick(window->btnCliente, Qt::LeftButton);
    EXPECT_EQ(lookups, 0);
    EXPECT_TRUE(window->edtOutro->hasFocus());
    EXPECT_TRUE(messages.messages().empty());
}

} // namespace
