#pragma once

#include <exception>

namespace ui {

// Ends the user action in progress without any message: the handler wrapper discards
// it. Raised through silentAbort().
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void silentAbort() { throw Abort(); }

} // namespace ui
