#include "exchange/webconnector/guards/loginthrottle.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcWebConnectorLogin, "izeziv.webconnector.login")

namespace qb::webconnector {

namespace loginthrottle_detail {

    // One key per client: an IPv4 client reached over an IPv6 listener
    // counts as its IPv4 address.
    QString keyOf(const QHostAddress &address)
    {
        bool isV4 = false;
        const quint32 v4 = address.toIPv4Address(&isV4);
        return isV4 ? QHostAddress(v4).toString() : address.toString();
    }

} // namespace loginthrottle_detail

LoginThrottle::LoginThrottle(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
}

void LoginThrottle::setDelays(int firstMs, int mostMs)
{
    m_firstMs = qMax(0, firstMs);
    m_mostMs = qMax(m_firstMs, mostMs);
}

int LoginThrottle::delayAfter(int failures) const
{
    if (failures <= 0)
        return 0;
    qint64 delay = m_firstMs;
    for (int i = 1; i < failures && delay < m_mostMs; ++i)
        delay *= 2;
    return int(qMin<qint64>(delay, m_mostMs));
}

void LoginThrottle::submit(ReplyChannel reply, std::function<bool(ReplyChannel &)> check)
{
    forgetQuietAddresses();
    const QString key = loginthrottle_detail::keyOf(reply.peerAddress());
    Address &entry = m_addresses[key];
    // A login whose client has gone needs no answer; dropping it keeps the
    // queue no longer than the connections open.
    entry.queue.removeIf([](const Pending &pending) { return !pending.reply.isOpen(); });
    entry.queue.append({ reply, std::move(check) });
    runQueue(key);
}

void LoginThrottle::runQueue(const QString &key)
{
    auto it = m_addresses.find(key);
    while (it != m_addresses.end() && !it->scheduled && !it->queue.isEmpty()) {
        if (it->notBeforeMs > m_clock.elapsed()) {
            schedule(key, *it);
            return;
        }
        Pending pending = it->queue.takeFirst();
        if (!pending.reply.isOpen())
            continue;
        const bool good = pending.check(pending.reply);
        it = m_addresses.find(key); // the check may have run other events
        if (it == m_addresses.end())
            return;
        if (good) {
            it->failures = 0;
            it->notBeforeMs = 0;
        } else {
            recordFailure(key, *it);
        }
    }
    if (it != m_addresses.end() && it->queue.isEmpty() && it->failures == 0 && !it->scheduled)
        m_addresses.erase(it);
}

void LoginThrottle::schedule(const QString &key, Address &entry)
{
    entry.scheduled = true;
    const qint64 wait = qMax<qint64>(0, entry.notBeforeMs - m_clock.elapsed());
    QTimer::singleShot(int(wait), this, [this, key] {
        const auto it = m_addresses.find(key);
        if (it == m_addresses.end())
            return;
        it->scheduled = false;
        runQueue(key);
    });
}

void LoginThrottle::recordFailure(const QString &key, Address &entry)
{
    if (entry.failures > 0 && m_clock.elapsed() - entry.lastFailureMs > kForgetAfterMs)
        entry.failures = 0;
    ++entry.failures;
    const int delay = delayAfter(entry.failures);
    qCWarning(lcWebConnectorLogin).noquote()
        << QStringLiteral("The QuickBooks Web Connector service refused a login from %1 "
                          "(%2 failed in a row); the next login from there is answered after %3 s.")
               .arg(key)
               .arg(entry.failures)
               .arg(QString::number(delay / 1000.0, 'g', 3));
    // The delay runs from the log line on, never from before it: whoever
    // reads the log can count on the stated delay from the line's time.
    const qint64 now = m_clock.elapsed();
    entry.lastFailureMs = now;
    entry.notBeforeMs = now + delay;
}

void LoginThrottle::forgetQuietAddresses()
{
    const qint64 now = m_clock.elapsed();
    m_addresses.removeIf([now](const QHash<QString, Address>::iterator it) {
        return it->queue.isEmpty() && !it->scheduled && now - it->lastFailureMs > kForgetAfterMs;
    });
}

} // namespace qb::webconnector
