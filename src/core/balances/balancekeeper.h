#pragma once

#include "core/balances/applieddocuments.h"

#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::core {

// Stores the balances due of documents whose totals or applications a
// writer outside the document editors changed (an import, a copy, the
// sample company): the writer names each document it wrote, then calls
// store() in its own transaction after its last write of totals and
// applications. The statements are the keeper's (AppliedDocuments), so a
// document its balance view leaves out keeps what it stores.
class BalanceKeeper
{
public:
    // The document `key` whose applications name it by `kind` ('Invoice',
    // 'Order', 'POrder', 'Receive').
    void add(const QString &kind, std::int64_t key);
    // Every document of every kind that keeps a balance, as a copy of a
    // whole database names them; false, with the reason on the connection,
    // when they cannot be read.
    bool addEveryDocument(db::Connection &connection);
    // Every document whose balance view leaves it out but whose balance the
    // keeper stores (sales receipts; invoices returned, waiting or cancelled).
    bool addLeftOutDocuments(db::Connection &connection);

    // Locks the named documents' rows and stores their balances; false, with
    // the reason on the connection, when a statement fails. The documents go
    // in groups small enough for either engine's limit of bound values.
    bool store(db::Connection &connection) const;
    // The same a group at a time, telling `piece` how many groups of how
    // many are stored; its false stops there (false, the caller's
    // transaction then left undone).
    bool storeInPieces(db::Connection &connection,
                       const std::function<bool(qint64 done, qint64 total)> &piece) const;

private:
    // Adds the keys each (Payment word, query) pair reads.
    bool addDocuments(db::Connection &connection, const QList<QPair<QString, QString>> &keyQueries);

    std::vector<AppliedDocuments> m_named; // each of at most kGroupSize documents
    int m_lastGroupSize = 0;
};

}  // namespace tiz::core
