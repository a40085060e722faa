#pragma once

namespace Module1 {

// The hourglass pointer for the lifetime of the object (nothing without a
// window system).
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown = false;
};

} // namespace Module1
