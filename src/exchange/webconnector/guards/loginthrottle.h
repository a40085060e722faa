#pragma once

#include "exchange/webconnector/replychannel.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <functional>

namespace qb::webconnector {

// Slows down the guessing of passwords: after a failed login, the next
// login from the same address is looked at only once a delay has passed,
// doubled with every further failure up to a most; a good login clears it.
// Logins from one address are looked at one after the other, in the order
// they came; one whose connection has closed meanwhile is dropped unread.
// Nothing blocks: a held login waits on a timer while the service goes on.
// Each failure is written to the program's log.
class LoginThrottle : public QObject
{
    Q_OBJECT

public:
    explicit LoginThrottle(QObject *parent = nullptr);

    void setDelays(int firstMs, int mostMs);

    // Looks at a login now or once its address's delay has passed:
    // `check` answers on the reply and returns whether the login was good.
    void submit(ReplyChannel reply, std::function<bool(ReplyChannel &)> check);

    // The delay after `failures` failures in a row, in milliseconds.
    int delayAfter(int failures) const;

    // Failures are forgotten after this long without one.
    static constexpr qint64 kForgetAfterMs = 15 * 60 * 1000;

private:
    struct Pending
    {
        ReplyChannel reply;
        std::function<bool(ReplyChannel &)> check;
    };
    struct Address
    {
        int failures = 0;
        qint64 notBeforeMs = 0; // on m_clock
        qint64 lastFailureMs = 0;
        QList<Pending> queue;
        bool scheduled = false;
    };

    void runQueue(const QString &key);
    void schedule(const QString &key, Address &entry);
    void recordFailure(const QString &key, Address &entry);
    void forgetQuietAddresses();

    QElapsedTimer m_clock;
    QHash<QString, Address> m_addresses;
    int m_firstMs = 1000;
    int m_mostMs = 60 * 1000;
};

} // namespace qb::webconnector
