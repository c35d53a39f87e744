#pragma once

#include <mutex>

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

namespace db {

// Stops, from any thread, the statements a worker thread runs on a connection of its
// own (the report's second connection): the worker arms the switch with its connection
// before it sends a statement; trip() then sends a cancel request for whatever runs on
// it (the connection stays open) and makes every later arm() throw Cancelled, until
// reset(). A cancel request that arrives between arm() and the statement finds nothing
// to stop: the one who trips repeats it while it waits for the worker.
class CancelSwitch {
public:
    CancelSwitch() = default;
    ~CancelSwitch();
    CancelSwitch(const CancelSwitch&) = delete;
    CancelSwitch& operator=(const CancelSwitch&) = delete;

    // The worker, before a statement on `conn`. Throws Cancelled once tripped.
    void arm(PGconn* conn);
    // Sends a cancel request to the armed connection (if any) and refuses later arms.
    void trip();
    bool tripped() const;
    // Ready for another run on the same connection (no worker may be running).
    void reset();

private:
    mutable std::mutex mutex_;
    PGcancel* cancel_ = nullptr;
    bool tripped_ = false;
};

} // namespace db
