/*
 * Gives a function its own 8 MiB stack and switches between that stack and the caller's with
 * swapcontext. The first resume() maps the stack and points a context at entry(), which rebuilds
 * the object pointer and calls run(); later calls go on from the last yield(). An exception from
 * the body is held in error_ and thrown again on the caller's stack. The flags decide which calls
 * do nothing and whether destruction is allowed.
 */
#include "platform/report/Fiber.h"

#include "platform/report/Report.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define FIBER_ASAN 1
#endif

namespace report {

namespace {

// Address space only: pages are taken as the stack grows into them. The text
// translator and the font shaping in the report events go deep, hence room to spare.
constexpr size_t kStackBytes = 8u << 20;

} // namespace

struct Fiber::Context {
    ucontext_t caller{};
    ucontext_t self{};
    void* stack = MAP_FAILED;
    size_t guard = 0;
#ifdef FIBER_ASAN
    void* callerFake = nullptr;
    void* fiberFake = nullptr;
    const void* callerBottom = nullptr;
    size_t callerSize = 0;
#endif
    ~Context()
    {
        if (stack != MAP_FAILED) munmap(stack, kStackBytes);
    }
};

Fiber::Fiber(std::function<void()> body) : body_(std::move(body)), context_(std::make_unique<Context>()) {}

Fiber::~Fiber()
{
    // A suspended body still holds objects on its stack: they would never be destroyed.
    if (started_ && !finished_) std::abort();
}

void Fiber::entry(unsigned low, unsigned high)
{
    // makecontext passes int arguments, so resume() splits the address: 0x7f1234567890 arrives as
    // high 0x7f12 and low 0x34567890.
    auto* self = reinterpret_cast<Fiber*>((static_cast<std::uintptr_t>(high) << 32) | low);
#ifdef FIBER_ASAN
    __sanitizer_finish_switch_fiber(nullptr, &self->context_->callerBottom, &self->context_->callerSize);
#endif
    self->run();
}

void Fiber::run()
{
    // No exception may unwind past the first frame of this stack, so it is kept for resume() to
    // throw.
    try {
        body_();
    } catch (...) {
        error_ = std::current_exception();
    }
    finished_ = true;
#ifdef FIBER_ASAN
    // The null save slot tells AddressSanitizer that this stack is left for good.
    __sanitizer_start_switch_fiber(nullptr, context_->callerBottom, context_->callerSize);
#endif
    // Control does not come back here: resume() returns at once when finished_ is set.
    swapcontext(&context_->self, &context_->caller);
}

void Fiber::resume()
{
    if (finished_ || running_) return;
    Context& c = *context_;
    if (!started_) {
        c.stack = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK,
                       -1, 0);
        if (c.stack == MAP_FAILED) throw ReportError(QStringLiteral("Sem memória para montar o relatório."));
        // The lowest page stays unmapped: running off the stack stops the program at once.
        c.guard = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        mprotect(c.stack, c.guard, PROT_NONE);
        getcontext(&c.self);
        c.self.uc_stack.ss_sp = c.stack;
        c.self.uc_stack.ss_size = kStackBytes;
        c.self.uc_link = nullptr;
        const auto address = reinterpret_cast<std::uintptr_t>(this);
        makecontext(&c.self, reinterpret_cast<void (*)()>(&Fiber::entry), 2, static_cast<unsigned>(address & 0xffffffffu),
                    static_cast<unsigned>(address >> 32));
        // Set only after mmap succeeded: after a failed start the fiber can still be resumed or
        // destroyed.
        started_ = true;
    }
    running_ = true;
#ifdef FIBER_ASAN
    __sanitizer_start_switch_fiber(&c.callerFake, c.stack, kStackBytes);
#endif
    swapcontext(&c.caller, &c.self);
#ifdef FIBER_ASAN
    __sanitizer_finish_switch_fiber(c.callerFake, nullptr, nullptr);
#endif
    running_ = false;
    // exchange empties error_ first, so the exception is thrown only once.
    if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
}

void Fiber::yield()
{
    if (!running_) return;
    Context& c = *context_;
#ifdef FIBER_ASAN
    __sanitizer_start_switch_fiber(&c.fiberFake, c.callerBottom, c.callerSize);
#endif
    swapcontext(&c.self, &c.caller);
#ifdef FIBER_ASAN
    __sanitizer_finish_switch_fiber(c.fiberFake, &c.callerBottom, &c.callerSize);
#endif
}

} // namespace report
