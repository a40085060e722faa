#pragma once

#include "documents/pos/receipt/posreceipt.h"
#include "core/balances/namedrows.h"
#include "core/numbering/numbering.h"
#include "documents/pos/amounts/postotals.h"
#include "platform/db/batchstep.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

struct PosOptions;

// What a receipt's header stores besides its totals.
struct PosReceiptHeader
{
    QDateTime when;
    std::int32_t customer = 0;
    std::int32_t warehouse = 1;
    QString group;
    std::int32_t templateKey = 0;
    bool commentsStored = false; // the totals' comments go with included tax
    // The customer's sales-tax code and tax item the sale is taxed by (0: none).
    std::int64_t taxCode = 0;
    std::int64_t taxItem = 0;

    static PosReceiptHeader from(const PosOptions &options, const QDateTime &when);
};

// The stored receipt.
struct PosSavedReceipt
{
    std::int64_t key = 0;
    QString number;
};

// Stores a receipt as a sales invoice: the number is looked for first,
// outside any transaction, so other clerks' saves never wait on the search
// however many receipts took numbers since the last invoice; then one
// transaction writes the header, its lines and the customer payment of the
// tender applied to it (so the sale owes nothing) and, in the same round
// trip, takes the lock on the last numbers used (recording the payment's),
// has the balance keeper store the invoice's balance and checks the number
// under the lock (so two stations never store one number); its commit is
// the only other round trip the lock is held for. A number another station stored
// meanwhile is replaced, under the lock, by the next free one in what the
// batch wrote (the lines go once, in the one transaction). All or nothing;
// the connection's errors() tell why it failed.
class PosReceiptSave
{
public:
    // `trail`: the station's last number search, which this save's follows
    // and then replaces (none: every search starts afresh).
    explicit PosReceiptSave(db::Connection &connection, Module1::ReceiptNumberTrail *trail = nullptr)
        : m_connection(connection), m_trail(trail)
    {
    }

    // The reads a save takes before it writes, for the caller to read ahead
    // with its own (none on a file).
    static std::vector<db::BatchStep> readsAhead(db::Connection &connection);

    std::optional<PosSavedReceipt> save(const PosReceiptHeader &header, const PosTotals &totals,
                                        const std::vector<PosLine> &lines);
    // After a failed save: the key and number its header was written under
    // (key 0 when it got no header), for finding out whether a save whose
    // commit got no answer stored it.
    const PosSavedReceipt &attempted() const { return m_attempted; }
    // The round trips the last number's lock was held for by the last save.
    long long lockRoundTrips() const { return m_lockRoundTrips; }

private:
    enum class Claim { Stored, Taken, Failed };
    // What the save reads in its transaction before it writes the rows.
    struct AheadOfRows
    {
        std::int64_t invoiceKey = 0;
        QString paymentNumber; // the payment of the tender's
    };

    std::optional<QString> freeNumber();
    Claim store(const QString &number, const PosReceiptHeader &header, const PosTotals &totals,
                const std::vector<PosLine> &lines);
    std::optional<AheadOfRows> aheadOfRows();
    bool renumber(const QString &taken, const AheadOfRows &ahead, const std::vector<std::int64_t> &lineKeys);
    std::optional<bool> numberHeldHere(const QString &number);
    static db::BatchStep headerWrite(const QString &number, std::int64_t key, const PosReceiptHeader &header,
                                     const PosTotals &totals);
    static void addPaymentWrites(std::vector<db::BatchStep> &steps, const AheadOfRows &ahead, const QString &number,
                                 const PosReceiptHeader &header, const PosTotals &totals);
    static void addLineWrites(std::vector<db::BatchStep> &steps, const QString &number, std::int32_t warehouse,
                              const std::vector<PosLine> &lines);
    static core::NamedRows namedRows(const PosReceiptHeader &header, const std::vector<PosLine> &lines);
    bool namedAllThere(const core::NamedRows &named, const PosReceiptHeader &header,
                       const std::vector<PosLine> &lines);

    db::Connection &m_connection;
    Module1::ReceiptNumberTrail *m_trail;
    PosSavedReceipt m_attempted;
    long long m_lockRoundTrips = 0;
    // A payment number another clerk stored while this save held none, and
    // every one found so in this save.
    QString m_paymentNumberTaken;
    QStringList m_paymentNumbersTaken;
};

}  // namespace tiz::documents
