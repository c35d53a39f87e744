#include "platform/ui/DateEdit.h"
#include "tests/support/Widgets.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(DateEdit, EmptyIsToldApartFromEveryDateAndBadTextIsUndone)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* date = new ui::DateEdit(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(date);
    layout->addWidget(other);
    ASSERT_NO_FATAL_FAILURE(testsupport::showActive(window));

    EXPECT_TRUE(date->isEmpty());
    EXPECT_FALSE(date->date().isValid());

    date->setFocus();
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("31122025"));
    EXPECT_EQ(date->text(), QStringLiteral("31/12/2025"));
    EXPECT_EQ(date->date(), QDate(2025, 12, 31));
    other->setFocus();
    EXPECT_FALSE(date->isEmpty());

    // Half a date, or an impossible one, is undone when the field is left.
    for (const QString& typed : {QStringLiteral("0103"), QStringLiteral("31022026")}) {
        date->setFocus();
        date->selectAll();
        QTest::keyClick(date, Qt::Key_Delete);
        date->setCursorPosition(0);
        QTest::keyClicks(date, typed);
        other->setFocus();
        EXPECT_EQ(date->date(), QDate(2025, 12, 31)) << typed.toStdString();
    }

    // Cleared, it is empty again.
    date->setFocus();
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    other->setFocus();
    EXPECT_TRUE(date->isEmpty());

    date->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(date->text(), QStringLiteral("05/03/2026"));
    date->setDate(QDate());
    EXPECT_TRUE(date->isEmpty());
}

} // namespace
