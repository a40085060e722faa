/*
 * Keeps a document kind's balance due out of its header row and writes it at the end of the save
 * instead. `leaveOutOfRow` takes the stored balance as the row's own value, so the header write
 * neither changes it nor counts it as an edit. `writes()` then returns an UPDATE of the computed
 * balance, followed by the balance updates of the touched documents with this one added.
 */
#include "documents/frame/save/ownbalance.h"

#include "db/views/documentpaidquery.h"
#include "documents/frame/documentkind.h"
#include "platform/db/recordset.h"
#include "platform/db/rows/storedvalue.h"

namespace tiz::documents {

namespace {

    const QString kBalanceColumn = QStringLiteral("BalanceDue");

}  // namespace

OwnBalance::OwnBalance(const DocumentKind &kind)
    : m_table(QString::fromLatin1(kind.headerTable)), m_keyColumn(QString::fromLatin1(kind.keyColumn)),
      m_applicationKind(kind.paidView ? ModuleSQL::PaidApplicationKind(QString::fromLatin1(kind.paidView)) : QString())
{
}

bool OwnBalance::leaveOutOfRow(db::Recordset &header, bool newDocument) const
{
    // A new row is inserted whole; nobody else has written it yet.
    if (!kept() || newDocument || header.fieldIndex(kBalanceColumn) < 0 || header.isEOF())
        return true;
    // Taken as stored, the balance is no change of the row's.
    return db::takeStoredValue(header, kBalanceColumn, header.value(kBalanceColumn));
}

std::vector<db::BatchStep> OwnBalance::writes(db::Engine engine, std::int64_t key, const tiz::Value &computed,
                                              core::AppliedDocuments touched) const
{
    if (!kept() || key <= 0)
        return {};
    std::vector<db::BatchStep> steps { { QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                             .arg(m_table, kBalanceColumn, m_keyColumn),
                                         { computed.isEmpty() ? tiz::Value::null() : computed,
                                           tiz::Value(static_cast<long long>(key)) } } };
    touched.add(m_applicationKind, key);
    for (db::BatchStep &step : touched.balanceUpdates(engine))
        steps.push_back(std::move(step));
    return steps;
}

}  // namespace tiz::documents
