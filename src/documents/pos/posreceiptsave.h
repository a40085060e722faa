#pragma once

#include "documents/pos/posreceipt.h"
#include "documents/pos/postotals.h"

#include <QDateTime>
#include <QString>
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

    static PosReceiptHeader from(const PosOptions &options, const QDateTime &when);
};

// The stored receipt.
struct PosSavedReceipt
{
    std::int64_t key = 0;
    QString number;
};

// Stores a receipt as a sales invoice in one transaction: the number is
// drawn and checked under the write lock (so two stations never store one
// number), then the header and its lines are written; all or nothing. The
// connection's errors() tell why it failed.
class PosReceiptSave
{
public:
    explicit PosReceiptSave(db::Connection &connection) : m_connection(connection) {}

    std::optional<PosSavedReceipt> save(const PosReceiptHeader &header, const PosTotals &totals,
                                        const std::vector<PosLine> &lines);
    // After a failed save: the key and number its header was written under
    // (key 0 when it got no header), for finding out whether a save whose
    // commit got no answer stored it.
    const PosSavedReceipt &attempted() const { return m_attempted; }

private:
    std::optional<QString> freeNumber();
    std::optional<std::int64_t> writeHeader(const QString &number, const PosReceiptHeader &header,
                                            const PosTotals &totals);
    bool writeLines(const QString &number, std::int32_t warehouse, const std::vector<PosLine> &lines);

    db::Connection &m_connection;
    PosSavedReceipt m_attempted;
};

}  // namespace tiz::documents
