#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

typedef struct pg_conn PGconn;
typedef struct pg_cancel PGcancel;

namespace db {

// A time limit on whatever a connection runs while the watchdog lives: once the time is
// up it cancels the running statement, and again every second while the work goes on
// (a later statement of the same run). The connection must outlive the watchdog.
class Watchdog {
public:
    Watchdog(PGconn* connection, std::chrono::seconds limit);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // True once the time ran out (a statement may have been cancelled).
    bool fired() const;

private:
    void run();

    PGcancel* cancel_;
    std::chrono::seconds limit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool fired_ = false;
    std::thread thread_;
};

} // namespace db
