/*
 * Keeps a libpq cancel object and a tripped flag under one mutex, so that arm() cannot free the
 * object while trip() on another thread is using it.
 */
#include "platform/db/CancelSwitch.h"

#include "platform/db/StatementWait.h"

#include <libpq-fe.h>

namespace db {

CancelSwitch::~CancelSwitch()
{
    if (cancel_) PQfreeCancel(cancel_);
}

void CancelSwitch::arm(PGconn* conn)
{
    const std::lock_guard lock(mutex_);
    if (tripped_) throw Cancelled();
    // Taken afresh each time: the connection may have been made again since.
    if (cancel_) PQfreeCancel(cancel_);
    cancel_ = conn ? PQgetCancel(conn) : nullptr;
}

void CancelSwitch::trip()
{
    const std::lock_guard lock(mutex_);
    // Set even when nothing is armed, so that the worker's next arm() throws.
    tripped_ = true;
    if (!cancel_) return;
    char error[256];
    PQcancel(cancel_, error, sizeof error);
}

bool CancelSwitch::tripped() const
{
    const std::lock_guard lock(mutex_);
    return tripped_;
}

void CancelSwitch::reset()
{
    const std::lock_guard lock(mutex_);
    tripped_ = false;
}

} // namespace db
