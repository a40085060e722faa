/*
 * Supplies the process-wide clock: the system clock below, unless setClock has installed a
 * replacement, which clock() then returns instead.
 */
#include "platform/ui/clock.h"

#include <QElapsedTimer>
#include <QThread>

namespace tiz::ui {

namespace {

class SystemClock : public Clock
{
public:
    SystemClock() { m_timer.start(); }
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    std::int64_t monotonicMs() const override { return m_timer.elapsed(); }
    void sleepMs(int milliseconds) override { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

private:
    QElapsedTimer m_timer;
};

Clock *g_installedClock = nullptr;

}  // namespace

Clock &clock()
{
    // Built on the first call to clock(), so its monotonic milliseconds count from that moment.
    static SystemClock system;
    return g_installedClock ? *g_installedClock : system;
}

void setClock(Clock *installed)
{
    g_installedClock = installed;
}

}  // namespace tiz::ui
