/*
 * Each instance pushes one override cursor and pops one when destroyed, so nested instances must
 * end in reverse order.
 */
#include "platform/ui/WaitCursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

WaitCursor::WaitCursor(CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape == CursorShape::SqlWait ? Qt::BusyCursor : Qt::WaitCursor));
}

WaitCursor::~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }

} // namespace ui
