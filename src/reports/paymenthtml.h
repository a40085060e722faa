#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// The page of customer ("Payment") or vendor ("PaymentVen") payments with
// their applications to documents, one table per listed payment.
class PaymentHtml
{
public:
    PaymentHtml(db::Connection &connection, QString settingsPath);

    // The page; the empty text for another kind or when a listed payment
    // does not exist; nullopt when a query failed (see errorText()).
    std::optional<QString> render(const QString &kind, const QList<std::int32_t> &keys);
    QString errorText() const { return m_errorText; }

private:
    db::Connection &m_connection;
    QString m_settingsPath;
    QString m_errorText;
};

}  // namespace tiz::reports
