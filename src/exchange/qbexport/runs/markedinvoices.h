#pragma once

#include <QHash>
#include <QString>
#include <cstdint>
#include <optional>

namespace tiz::db {
class Connection;
}

namespace qb {

// The invoices here whose add went unanswered (UnansweredAdds), by the
// number and customer the add carried: QuickBooks' invoice of that number
// and customer is the one the add made. Read once, at the first question,
// so that an import of many invoices asks the database once.
class MarkedInvoices
{
public:
    struct Marked
    {
        std::int32_t key = 0; // InvKey
        QString number; // InvNomer, as it stands here
    };

    explicit MarkedInvoices(tiz::db::Connection &connection);

    // The marked invoice QuickBooks' invoice of that number and customer
    // stands for, taken once; none when there is none. A failed read throws
    // ExportFailure.
    std::optional<Marked> take(const QString &number, const QString &customer);
    // The same, left to be taken.
    std::optional<Marked> find(const QString &number, const QString &customer);

private:
    static QString keyOf(const QString &number, const QString &customer);
    void read();

    tiz::db::Connection &m_connection;
    bool m_read = false;
    QHash<QString, Marked> m_marked;
};

} // namespace qb
