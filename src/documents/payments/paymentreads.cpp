/*
 * Builds the queries a payment's load runs as batch steps, from the kind and its PaymentSide, so
 * the load's read-ahead, the fillers and the read-back after a save all use the same text and
 * values. The list queries of a kind's last load are remembered under a name drawn from the
 * lower-cased kind, and lists() appends them the next time. stored() puts the steps in the order a
 * stored payment's load runs them.
 */
#include "documents/payments/paymentreads.h"

#include "core/connection/rememberedreads.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/templatecombo.h"
#include "core/values/rowrecheck.h"
#include "documents/frame/screen/storedscreentemplate.h"
#include "documents/payments/paymentkind.h"

namespace tiz::documents {

namespace {

    // The name the kind's list queries are remembered under.
    QString listsName(const QString &kind)
    {
        // The kind is lower-cased in the constructor, so modes differing only in case share
        // remembered lists.
        return QStringLiteral("payment lists: ") + kind;
    }

}  // namespace

db::BatchStep PaymentReads::header(std::int64_t key) const
{
    return { QStringLiteral("select * from %1 where PaymentKey = ?").arg(QLatin1String(m_side.headerTable)),
             { tiz::Value(key) } };
}

db::BatchStep PaymentReads::applications(const QString &number) const
{
    // PaidAmount is read a second time as OldPaid, and the rows come in PayDetKey order.
    return { QStringLiteral("SELECT PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, Date, BalanceDue, "
                            "PaidAmount, Notes, PaidAmount AS OldPaid, Status FROM %1 WHERE PaymentNomer = ? "
                            "ORDER BY PayDetKey")
                 .arg(QLatin1String(m_side.detailTable)),
             { tiz::Value(number) } };
}

core::RowRecheck PaymentReads::headerAgain() const
{
    return core::RowRecheck(QLatin1String(m_side.headerTable), QStringLiteral("PaymentKey"));
}

// As the name lookups of the party ask it.
std::vector<db::BatchStep> PaymentReads::party(std::int32_t key) const
{
    // No party means no query, so a party of 0 adds nothing to a batch.
    if (key <= 0)
        return {};
    const QLatin1String table(m_side.vendor ? "Vendor" : "Customer");
    const QLatin1String keyColumn(m_side.vendor ? "VendorKey" : "CustomerKey");
    return { { QStringLiteral("SELECT FullName FROM %1 WHERE %2 = ?").arg(table, keyColumn), { tiz::Value(key) } } };
}

// As Payment::ApplyScreenTemplate() reads it.
std::vector<db::BatchStep> PaymentReads::screenTemplate(std::int64_t templateKey)
{
    if (templateKey <= 0)
        return {};
    return { storedScreenTemplateRead(templateKey) };
}

// As Payment::fillCombos() fills them.
std::vector<db::BatchStep> PaymentReads::lists() const
{
    // The fillers' fixed queries come first, then whatever the kind's previous load remembered.
    std::vector<db::BatchStep> reads { Module1::StatusComboRead(), Module1::TemplateComboRead(m_regim),
                                       Module1::GroupComboRead(QLatin1String(m_side.headerTable)),
                                       Module1::PaymentMethodComboRead() };
    core::RememberedReads::append(reads, core::RememberedReads::of(listsName(m_kind)));
    return reads;
}

void PaymentReads::rememberLists(std::vector<db::BatchStep> reads) const
{
    core::RememberedReads::remember(listsName(m_kind), std::move(reads));
}

db::BatchStep PaymentReads::kindScreenTemplates() const
{
    return { QStringLiteral("SELECT PKey, TemplateScreen FROM Template WHERE Inactive = 0 AND FormName = ?"),
             { tiz::Value(m_regim) } };
}

std::vector<db::BatchStep> PaymentReads::stored(std::int64_t key, const QString &number, std::int32_t partyKey,
                                                std::int64_t templateKey) const
{
    std::vector<db::BatchStep> reads = lists();
    // Header, party, rows, the header again and the template follow the order of readAheadPayment
    // and readAheadRows, so the read-back after a commit matches what the reload asks.
    reads.push_back(header(key));
    for (db::BatchStep &read : party(partyKey))
        reads.push_back(std::move(read));
    reads.push_back(applications(number));
    reads.push_back(headerAgain().read(key));
    for (db::BatchStep &read : screenTemplate(templateKey))
        reads.push_back(std::move(read));
    return reads;
}

}  // namespace tiz::documents
