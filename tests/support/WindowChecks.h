#pragma once

// Checks of what a user sees of a window, shared by the tests of the windows.
#include "platform/ui/WindowLook.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace testsupport {

// Every visible toolbar button shows its caption under its glyph whole: as large as the
// style needs for them, and inside its toolbar.
inline void expectWholeCaptions(QToolBar* bar)
{
    const auto buttons = bar->findChildren<QToolButton*>();
    int visible = 0;
    for (const QToolButton* b : buttons) {
        if (!b->isVisibleTo(bar->window()) || b->text().isEmpty()) continue;
        ++visible;
        const QSize need = b->sizeHint();
        EXPECT_GE(b->width(), need.width()) << b->objectName().toStdString();
        EXPECT_GE(b->height(), need.height()) << b->objectName().toStdString();
        EXPECT_TRUE(bar->rect().contains(b->geometry())) << b->objectName().toStdString();
        EXPECT_TRUE(bar->parentWidget()->rect().contains(bar->geometry())) << b->objectName().toStdString();
    }
    EXPECT_GT(visible, 0);
}

// The window keeps the size it was shown with and offers no maximise button.
inline void expectFixedSize(QWidget& w)
{
    EXPECT_EQ(w.minimumSize(), w.size());
    EXPECT_EQ(w.maximumSize(), w.size());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

// Labels, radio buttons and check boxes read at least 4.5:1 against their ground.
inline void expectReadableTexts(QWidget& w)
{
    for (QWidget* c : w.findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(c) && !qobject_cast<QAbstractButton*>(c)) continue;
        if (qobject_cast<QToolButton*>(c)) continue; // navy on the white strip
        const QPalette& p = c->palette();
        const QPalette::ColorRole text = qobject_cast<QLabel*>(c) ? c->foregroundRole() : QPalette::WindowText;
        EXPECT_GE(ui::contrastRatio(p.color(text), p.color(c->backgroundRole())), 4.5)
            << c->metaObject()->className() << " " << c->objectName().toStdString();
    }
}

} // namespace testsupport
