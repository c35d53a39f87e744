#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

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

// Presses "Cancelar" as soon as the progress window shows, once per start(): remembers
// what the window said and when it was pressed; `beforePress` runs just before (to look at
// the server, say).
class ProgressCanceller {
public:
    explicit ProgressCanceller(std::function<void()> beforePress = {}) : beforePress_(std::move(beforePress))
    {
        watch_.setInterval(10);
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            QDialog* progress = progressWindow();
            if (!progress) return;
            watch_.stop();
            text = progress->findChild<QLabel*>(QStringLiteral("L_Progresso"))->text();
            if (beforePress_) beforePress_();
            sincePress.start();
            progress->findChild<QPushButton*>(QStringLiteral("B_Cancelar"))->click();
        });
    }
    void start()
    {
        text.clear();
        watch_.start();
    }
    void stop() { watch_.stop(); }

    QString text;
    QElapsedTimer sincePress;

private:
    std::function<void()> beforePress_;
    QTimer watch_;
};

} // namespace testsupport
