#pragma once

#include <QApplication>
#include <QDialog>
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

// The report's progress window ("Consultando o banco de dados...", "Cancelar"), when one
// shows.
inline QDialog* progressWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("F_Progresso") && window->isVisible())
            return qobject_cast<QDialog*>(window);
    return nullptr;
}

} // namespace testsupport
