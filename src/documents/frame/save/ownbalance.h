#pragma once

#include "core/balances/applieddocuments.h"
#include "platform/db/batchstep.h"
#include "platform/db/engine.h"
#include "platform/db/value.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

struct DocumentKind;

// The stored balance due of a document that its own save writes. The
// balance follows the document's applications, which other clerks' payments
// change while it is open: it is stored by the balance keeper, after the
// document's total, not by the header row, so a payment made meanwhile is
// never another clerk's edit that refuses the save. Kinds without payments
// keep the balance in the header row.
class OwnBalance
{
public:
    explicit OwnBalance(const DocumentKind &kind);

    // The kind's documents have applications.
    bool kept() const { return !m_applicationKind.isEmpty(); }
    // Before the header row is written: a stored document's row leaves its
    // balance out of the write and out of the check that nobody changed the
    // row. False, with the reason on the connection, when it cannot.
    bool leaveOutOfRow(db::Recordset &header, bool newDocument) const;
    // The last writes of the save: the balance the editor computed (what a
    // document the balance view leaves out keeps, a sales receipt's 0 or a
    // cancelled invoice's), then the keeper's balances of the document and of
    // the documents whose applications the save moved.
    std::vector<db::BatchStep> writes(db::Engine engine, std::int64_t key, const tiz::Value &computed,
                                      core::AppliedDocuments touched) const;

private:
    QString m_table;
    QString m_keyColumn;
    QString m_applicationKind;
};

}  // namespace tiz::documents
