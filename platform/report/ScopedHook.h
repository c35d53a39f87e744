#pragma once

#include <utility>

namespace report {

// Installs a program-wide hook for its own lifetime through its setter (which returns the
// hook it replaces), then puts the previous one back: the page hook, the output hook.
template <typename Hook, Hook (*Install)(Hook)>
class ScopedHook {
public:
    explicit ScopedHook(Hook hook) : previous_(Install(std::move(hook))) {}
    ~ScopedHook() { Install(std::move(previous_)); }
    ScopedHook(const ScopedHook&) = delete;
    ScopedHook& operator=(const ScopedHook&) = delete;

private:
    Hook previous_;
};

} // namespace report
