#include "forms/FormKeys.h"

#include "platform/ui/DbGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace forms {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), window_(window), handler_(std::move(handler))
{
    qApp->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType()) return false;
    // Only the key as it reaches the focused control (not again while it travels up
    // to the parents), and only for this window's controls.
    QWidget* target = static_cast<QWidget*>(watched);
    QWidget* focused = QApplication::focusWidget();
    if (focused ? target != focused : target != window_) return false;
    if (target != window_ && !window_->isAncestorOf(target)) return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    QChar key = ui::keyChar(*keyEvent);
    if (key.isNull()) return false;
    const QPointer<QWidget> focusedControl = focused;
    ui::guard([&] { handler_(focusedControl, key); });
    return key.isNull();
}

EnterAction enterActionFor(const QWidget* focused)
{
    if (qobject_cast<const ui::DbGrid*>(focused)) return EnterAction::NextGridColumn;
    if (qobject_cast<const QPlainTextEdit*>(focused) || qobject_cast<const QTextEdit*>(focused))
        return EnterAction::ToControl;
    return EnterAction::NextControl;
}

void applyEnterRule(QWidget* window, QWidget* focused, QChar& key)
{
    if (key != QChar(13)) return;
    switch (enterActionFor(focused)) {
    case EnterAction::NextControl: {
        key = QChar();
        // Exactly what Tab does from the focused control (or from the window itself
        // when nothing has the focus).
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(focused ? focused : window, &tab);
        break;
    }
    case EnterAction::NextGridColumn: {
        auto* grid = static_cast<ui::DbGrid*>(focused);
        const int columns = grid->model()->columnCount();
        if (columns > 0) grid->setSelectedIndex(grid->selectedIndex() + 1 < columns ? grid->selectedIndex() + 1 : 0);
        break;
    }
    case EnterAction::ToControl: break;
    }
}

void takeFocusAway(QWidget* window)
{
    if (QWidget* f = window->focusWidget()) f->clearFocus();
}

} // namespace forms
