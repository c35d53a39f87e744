/*
 * Runs a background thread that sleeps on a condition variable until the limit passes, then
 * cancels through a handle taken from the connection. The destructor sets done_ under the mutex,
 * wakes the thread and joins it before freeing that handle.
 */
#include "platform/db/Watchdog.h"

#include <libpq-fe.h>

namespace db {

Watchdog::Watchdog(PGconn* connection, std::chrono::seconds limit)
    : cancel_(connection ? PQgetCancel(connection) : nullptr), limit_(limit)
{
    if (cancel_ && limit_.count() > 0) thread_ = std::thread([this] { run(); });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (cancel_) PQfreeCancel(cancel_);
}

bool Watchdog::fired() const
{
    std::lock_guard lock(mutex_);
    return fired_;
}

void Watchdog::run()
{
    std::unique_lock lock(mutex_);
    auto deadline = std::chrono::steady_clock::now() + limit_;
    while (!done_) {
        // The predicate absorbs spurious wake-ups, so false here means the deadline really passed.
        if (wake_.wait_until(lock, deadline, [this] { return done_; })) break;
        fired_ = true;
        char error[256];
        PQcancel(cancel_, error, sizeof error);
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    }
}

} // namespace db
