#pragma once

namespace ui {

// The mouse cursor shown while the program works: the hourglass, or the one of a
// running database statement.
enum class CursorShape { Hourglass, SqlWait };

// Shows a waiting cursor for its lifetime; the previous cursor comes back when it ends,
// also when an error ends the work.
class WaitCursor {
public:
    explicit WaitCursor(CursorShape shape = CursorShape::Hourglass);
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace ui
