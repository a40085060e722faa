#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/engine.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace tiz::db {
class Connection;
class Recordset;
}

namespace tiz::core {

// The documents whose applications or totals a transaction changes, by the
// kind of document the applications' Payment column gives ('Invoice',
// 'Order', 'Receive', 'POrder'). A document stores its balance due (Total
// less its counted applications); this is the one place that stores it, so
// every transaction that changes applications or a total names here each
// document it touched, now or before, and sends balanceUpdates().
class AppliedDocuments
{
public:
    // The documents the application rows name as their values stand now.
    static AppliedDocuments of(const db::Recordset &applications);
    // The document `key` of the kind whose applications say `kind`.
    void add(const QString &kind, std::int64_t key);
    void add(const AppliedDocuments &other);
    bool isEmpty() const { return m_keys.empty(); }
    bool contains(const QString &kind, std::int64_t key) const;
    bool operator==(const AppliedDocuments &other) const = default;

    // Takes the named documents' rows before the transaction changes any of
    // their applications, in the order balanceUpdates() locks them (on the
    // server; the file's write transaction holds the whole database), and
    // reads which are still there: `missing` gets those another clerk has
    // deleted. Every road locks documents before applications, so two
    // clerks never hold one each. False when a read failed (the
    // connection's errors tell why).
    bool lockRows(db::Connection &connection, AppliedDocuments &missing) const;
    // The named keys of each kind, in the order their rows are locked.
    std::vector<std::pair<QString, QList<Value>>> inLockOrder() const;

    // The statements that store every named document's balance due from
    // the applications as they then are: the caller sends them inside its
    // transaction, after its writes of applications and totals, with its
    // other last writes, so they cost no round trip of their own. On the
    // server the documents' rows are locked first, by a statement of their
    // own, documents before their orders: the balance is summed by the next
    // statement, which sees every application committed by a transaction
    // that held those rows, however long this one waited for them.
    std::vector<db::BatchStep> balanceUpdates(db::Engine engine) const;

private:
    std::map<QString, std::set<std::int64_t>> m_keys; // by the Payment word in lower case
};

}  // namespace tiz::core
