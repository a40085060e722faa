#include "mail/smtp/eventwait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace tiz::mail {

bool EventWait::until(const std::function<bool()> &done, const std::function<bool()> &expired)
{
    // The tick guarantees that the conditions are looked at again even when
    // no other event arrives (a silent server).
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (expired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

}  // namespace tiz::mail
