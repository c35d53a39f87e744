#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// Shows a window and makes it the active one, so that focus changes are real ones.
// Use with ASSERT_NO_FATAL_FAILURE.
inline void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window did not become active";
}

} // namespace testsupport
