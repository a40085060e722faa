#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace tiz::reports {

// The print-list page of sales orders, invoices, purchase orders and item
// receipts: one table per listed document, laid out by the captions,
// switches and fonts of the kind's print section.
class DocumentHtml
{
public:
    DocumentHtml(db::Connection &connection, QString settingsPath);

    // The page; the empty text for another kind or when a listed document
    // does not exist; nullopt when a query failed (see errorText()).
    std::optional<QString> render(const QString &kind, const QList<std::int32_t> &keys);
    QString errorText() const { return m_errorText; }

private:
    db::Connection &m_connection;
    QString m_settingsPath;
    QString m_errorText;
};

}  // namespace tiz::reports
