/*
 * Drives a shown numeric field with real focus changes, clicks and key presses, then reads back
 * its text, its signals and the pixels it paints. Gaining the focus rewrites the text as a plain
 * number and selects it, typed keys edit that text, and losing the focus runs the range check and
 * switches the painting to the grouped form. The tests start with the focus on the plain edit, so
 * that entering a numeric field is a real focus change.
 */
#include "forms/C_NumEdit.h"
#include "tests/support/Widgets.h"

#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Two numeric fields and a plain edit in an active window.
class NumEditWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        // Tab follows the order of creation, so it leads from a to b.
        a = new TNumEdit(&window);
        b = new TNumEdit(&window);
        other = new QLineEdit(&window);
        for (QWidget* w : {static_cast<QWidget*>(a), static_cast<QWidget*>(b), static_cast<QWidget*>(other)})
            layout->addWidget(w);
        window.resize(300, 120);
        // A widget has the focus only in an active window. The macro ends the setup on a fatal
        // failure inside the helper, which would otherwise just return from the helper.
        ASSERT_NO_FATAL_FAILURE(testsupport::showActive(window));
        other->setFocus(Qt::OtherFocusReason);
    }

    // Left and right edge of the dark pixels the field paints (its text).
    static std::pair<int, int> inkColumns(QWidget* w)
    {
        const QImage img = w->grab().toImage();
        // These starting values lose to any dark pixel, and right stays -1 when there is none.
        int left = img.width(), right = -1;
        const int margin = 3; // leave the frame out
        for (int y = margin; y < img.height() - margin; ++y)
            for (int x = margin; x < img.width() - margin; ++x)
                if (qGray(img.pixel(x, y)) < 110) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return {left, right};
    }

    // As their parent, the window deletes the three fields, so the pointers below need no delete
    // of their own.
    QWidget window;
    TNumEdit* a = nullptr;
    TNumEdit* b = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEditWidget, EnteringShowsAndSelectsThePlainText)
{
    a->setDecimals(0);
    a->setValue(12345);
    EXPECT_EQ(a->formattedText(), QStringLiteral("12.345"));
    int entered = 0;
    QObject::connect(a, &TNumEdit::OnEnter, [&] { ++entered; });

    a->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->text(), QStringLiteral("12345"));
    EXPECT_EQ(a->selectedText(), QStringLiteral("12345"));
    EXPECT_EQ(entered, 1);

    // Entering rewrites the text in the field's own format: '1.234,5' with two decimals.
    b->setText(QStringLiteral("1.234,5"));
    b->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(b->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(b->selectedText(), QStringLiteral("1234,50"));
}

// The selection made on entering has to survive the press and release of the very click that
// brings the focus. The second click finds the field focused and acts as in a plain line edit.
TEST_F(NumEditWidget, TheFirstClickSelectsAllAndTheNextPlacesTheCaret)
{
    a->setValue(678.9);
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, a->height() / 2));
    ASSERT_TRUE(a->hasFocus());
    EXPECT_EQ(a->selectedText(), QStringLiteral("678,90"));
    QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(5, a->height() / 2));
    EXPECT_FALSE(a->hasSelectedText());
}

TEST_F(NumEditWidget, LeavingShowsTheGroupedTextAlignedAsSet)
{
    a->setValue(1234567.5);
    a->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(a->text(), QStringLiteral("1234567,50"));
    other->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(a->hasFocus());
    EXPECT_EQ(a->text(), QStringLiteral("1234567,50")); // the text keeps the plain number
    EXPECT_EQ(a->formattedText(), QStringLiteral("1.234.567,50"));

    const int grouped = a->fontMetrics().horizontalAdvance(QStringLiteral("1.234.567,50"));
    const int plain = a->fontMetrics().horizontalAdvance(QStringLiteral("1234567,50"));
    // The two widths must differ by more than the tolerance of 4 pixels used below, or the checks
    // could not tell grouped text from plain.
    ASSERT_GT(grouped - plain, 4);

    // Right (the default): the painted text ends at the right margin and is as wide as
    // the grouped text, not the plain one.
    auto [left, right] = inkColumns(a);
    ASSERT_GE(right, 0) << "nothing painted";
    EXPECT_GT(right, a->width() - 12);
    EXPECT_NEAR(right - left + 1, grouped, 4);

    a->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    std::tie(left, right) = inkColumns(a);
    EXPECT_LT(left, 12);
    EXPECT_NEAR(right - left + 1, grouped, 4);

    a->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    std::tie(left, right) = inkColumns(a);
    EXPECT_NEAR((left + right) / 2, a->width() / 2, 4);

    a->setShowSeparator(false);
    std::tie(left, right) = inkColumns(a);
    EXPECT_NEAR(right - left + 1, plain, 4);
}

TEST_F(NumEditWidget, RangeFailureKeepsTheFocusAndFiresNoExit)
{
    a->setDecimals(0);
    a->setMinValue(0);
    a->setMaxValue(100);
    int exitsA = 0, exitsB = 0, outOfRange = 0;
    QObject::connect(a, &TNumEdit::OnExit, [&] { ++exitsA; });
    QObject::connect(b, &TNumEdit::OnExit, [&] { ++exitsB; });
    QObject::connect(a, &TNumEdit::OnOutOfRange, [&](TNumEdit* sender) {
        EXPECT_EQ(sender, a);
        ++outOfRange;
    });

    a->setFocus(Qt::TabFocusReason);
    // Entering has selected the old text, so these digits replace it.
    QTest::keyClicks(a, QStringLiteral("150"));
    QTest::keyClick(a, Qt::Key_Tab); // towards b
    EXPECT_TRUE(a->hasFocus());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exitsA, 0);
    EXPECT_EQ(exitsB, 0); // b never really got the focus
    // The refused number is selected again, so the 99 typed next replaces it instead of being
    // added to it.
    EXPECT_EQ(a->selectedText(), QStringLiteral("150"));

    QTest::keyClicks(a, QStringLiteral("99"));
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
    EXPECT_EQ(exitsA, 1);
    EXPECT_EQ(outOfRange, 1);
}

TEST_F(NumEditWidget, TypedKeysGoThroughTheSteps)
{
    a->setValue(12.34);
    a->setFocus(Qt::TabFocusReason);
    a->setCursorPosition(4); // between 3 and 4
    // The fraction is full, so the 4 behind the caret gives way to the 5. The caret then stands at
    // the end, which is why the next digit is refused.
    QTest::keyClick(a, Qt::Key_5);
    EXPECT_EQ(a->text(), QStringLiteral("12,35"));
    QTest::keyClick(a, Qt::Key_6); // caret at the end of a full fraction
    EXPECT_EQ(a->text(), QStringLiteral("12,35"));
    a->setCursorPosition(1);
    QTest::keyClick(a, Qt::Key_Minus);
    EXPECT_EQ(a->text(), QStringLiteral("-12,35"));
    EXPECT_EQ(a->cursorPosition(), 2);
    // The key steps reject Ctrl+A as a character, yet the field still selects its whole text.
    QTest::keyClick(a, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(a->selectedText(), QStringLiteral("-12,35"));
    // Moving the cursor clears the selection; with everything selected, the separator would
    // replace the whole number.
    a->setCursorPosition(1);
    QTest::keyClick(a, Qt::Key_Period); // the point is the separator: jumps behind the comma
    EXPECT_EQ(a->text(), QStringLiteral("-12,35"));
    EXPECT_EQ(a->cursorPosition(), 4);
    QTest::keyClick(a, Qt::Key_Backspace); // deletes only what is before the caret
    EXPECT_EQ(a->text(), QStringLiteral("-1235"));

    b->setDecimals(0);
    b->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(b, QStringLiteral("7,5x"));
    EXPECT_EQ(b->text(), QStringLiteral("75"));
    // Ctrl+A, then a digit: the digit replaces the code (99999 becomes 9, not 909999).
    b->setValue(99999);
    // Clears any selection first, so that the digit replaces everything only if Ctrl+A did select
    // it.
    b->setCursorPosition(1);
    QTest::keyClick(b, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(b, Qt::Key_9);
    EXPECT_EQ(b->text(), QStringLiteral("9"));
}

TEST_F(NumEditWidget, WritingValueOrDecimalsRewritesTheText)
{
    a->setDecimals(0);
    a->setValue(2.5);
    EXPECT_EQ(a->text(), QStringLiteral("3"));
    a->setValue(-2.5);
    EXPECT_EQ(a->text(), QStringLiteral("-3"));
    a->setDecimals(2);
    a->setValue(12.5);
    EXPECT_EQ(a->text(), QStringLiteral("12,50"));
    a->setFocus(Qt::TabFocusReason);
    a->setDecimals(0);
    EXPECT_EQ(a->text(), QStringLiteral("13"));
    EXPECT_EQ(a->selectedText(), QStringLiteral("13")); // focused: selected again
    // The value follows the rewritten text: 12,50 was rounded half away from zero to 13, and the
    // value reads 13 instead of the 12.5 set before.
    EXPECT_EQ(a->Value(), 13);
}

} // namespace
