#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// The account statement of customers ("Customer") or vendors ("Vendor") for
// a period: opening and current balance, the documents of the period with
// what was paid on them, and the payments of the period; one table per
// listed party.
class StatementHtml
{
public:
    StatementHtml(db::Connection &connection, QString settingsPath);

    // The period is two "mm/dd/yy" texts (four-digit years too). The page;
    // the empty text for another kind or without a company row; nullopt when
    // the period is not a pair of dates or a query failed (see errorText()).
    std::optional<QString> render(const QString &kind, const QString &dateFrom, const QString &dateTo,
                                  const QList<std::int32_t> &keys);
    QString errorText() const { return m_errorText; }

private:
    db::Connection &m_connection;
    QString m_settingsPath;
    QString m_errorText;
};

}  // namespace tiz::reports
