#include "platform/ui/DateEdit.h"
#include "platform/ui/Messages.h"
#include "tests/support/Widgets.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// What the user types into a date field and what leaving it with Tab gives: a date, an
// empty field, or a refusal (a warning, the text as typed, the focus kept).
TEST(DateEdit, TypedTextAndWhatLeavingTheFieldGives)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new ui::DateEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(date);
    layout->addWidget(other);
    ASSERT_NO_FATAL_FAILURE(testsupport::showActive(window));
    ui::MessageRecorder messages;

    enum class Outcome { Date, Empty, Refused };
    const struct {
        const char* typed;
        QDate before;   // the date the field held; none: empty, entered with a click in its middle
        const char* text; // what the field shows after Tab
        Outcome outcome;
        QDate date;
    } cases[] = {
        {"01032024", {}, "01/03/2024", Outcome::Date, QDate(2024, 3, 1)},
        {"29022024", {}, "29/02/2024", Outcome::Date, QDate(2024, 2, 29)},
        {"", {}, "__/__/____", Outcome::Empty, {}},
        {"0103", {}, "01/03/____", Outcome::Refused, {}},
        {"31022024", {}, "31/02/2024", Outcome::Refused, {}},
        {"29022023", {}, "29/02/2023", Outcome::Refused, {}},
        {"00000000", {}, "00/00/0000", Outcome::Refused, {}},
        {"31022024", QDate(2026, 3, 5), "31/02/2024", Outcome::Refused, {}},
        {"1503202", QDate(2026, 3, 5), "15/03/202_", Outcome::Refused, {}},
        {"15032025", QDate(2026, 3, 5), "15/03/2025", Outcome::Date, QDate(2025, 3, 15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        date->setDate(c.before);
        other->setFocus();
        messages.clear();
        if (c.before.isValid()) {
            date->setFocus();
            date->selectAll();
        } else {
            QTest::mouseClick(date, Qt::LeftButton, {}, date->rect().center());
            EXPECT_EQ(date->cursorPosition(), 0) << "the click put the cursor where it fell";
        }
        QTest::keyClicks(date, QString::fromUtf8(c.typed));
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_EQ(date->displayText(), QString::fromUtf8(c.text));
        EXPECT_EQ(date->date(), c.date);
        EXPECT_EQ(date->isEmpty(), c.outcome != Outcome::Date);
        EXPECT_EQ(date->refused(), c.outcome == Outcome::Refused);
        EXPECT_EQ(date->hasFocus(), c.outcome == Outcome::Refused);
        if (c.outcome == Outcome::Refused) {
            ASSERT_EQ(messages.messages().size(), 1U);
            EXPECT_EQ(messages.messages()[0].kind, ui::MessageKind::Warning);
            EXPECT_EQ(messages.messages()[0].text, ui::DateEdit::invalidDateMessage(QString::fromUtf8(c.text)));
        } else {
            EXPECT_TRUE(messages.messages().empty());
        }
    }

    // A refused date mended is taken; emptied, the field is empty again.
    date->setDate(QDate(2026, 3, 5));
    date->setFocus();
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("3102"));
    QTest::keyClick(date, Qt::Key_Tab);
    ASSERT_TRUE(date->refused());
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("28022026"));
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_EQ(date->date(), QDate(2026, 2, 28));
    EXPECT_FALSE(date->refused());
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    other->setFocus();
    EXPECT_TRUE(date->isEmpty());
    EXPECT_FALSE(date->refused());
}

} // namespace
