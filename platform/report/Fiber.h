#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace report {

// A piece of work on a stack of its own, run in steps on the calling thread: resume()
// runs it until it calls yield() or ends, then returns to the caller. Nothing runs
// concurrently: the work and its caller take turns on one thread (a window's thread),
// so the work may use everything that thread may use.
class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    // A fiber must have ended (or never started) before it goes away: end a suspended
    // one by making it unwind (see IncrementalLayout::stop).
    ~Fiber();
    Fiber(const Fiber&) = delete;
    Fiber& operator=(const Fiber&) = delete;

    // Runs the body until it yields or ends; an exception the body lets out is thrown
    // here, and the fiber has then ended. Nothing happens once it has ended, nor when
    // called from inside the body.
    void resume();
    // Inside the body: back to the caller of resume().
    void yield();
    bool running() const { return running_; }
    bool finished() const { return finished_; }

private:
    struct Context;
    static void entry(unsigned low, unsigned high);
    void run();

    std::function<void()> body_;
    std::unique_ptr<Context> context_;
    std::exception_ptr error_;
    bool started_ = false;
    bool running_ = false;
    bool finished_ = false;
};

} // namespace report
