/*
 * Polls a condition while running this thread's events, so that network replies and timers get to
 * run while a test waits.
 */
#include "servicewaits.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace tiz::test {

bool spinUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Each pass runs a short local event loop of about 2 ms. The final done() is checked again, so
    // a condition met during the last pass still counts.
    while (!done() && timer.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

} // namespace tiz::test
