#include "documents/payments/deletedpayment.h"

#include "core/values/numericconversion.h"
#include "documents/frame/save/typedrecord.h"
#include "documents/payments/payment.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"

#include <QLineEdit>

namespace tiz::documents {

QString DeletedPayment::message()
{
    return TypedRecord::keptMessage(QStringLiteral("payment"));
}

bool DeletedPayment::isGone() const
{
    const Payment &e = m_editor;
    const auto key = modFunctions::ToLong(tiz::Value(e.pbPaymentKey)).value_or(0);
    return !e.pbNew && e.side()
           && TypedRecord::isGone(m_editor.connection(), QLatin1String(e.side()->headerTable),
                                  QStringLiteral("PaymentKey"), key);
}

bool DeletedPayment::keepAsNew()
{
    Payment &e = m_editor;
    // OldPaid is what the stored applications had applied; a new payment
    // has applied nothing yet. Payments carry no QuickBooks ids.
    const TypedRecord typed(e.rs, e.rsD, { QStringLiteral("PaymentKey") },
                            { QStringLiteral("PayDetKey"), QStringLiteral("OldPaid") });
    const QString party = e.txtCustomNomer->text();
    const QString company = e.txtCompanyName->text();

    // Nothing recalculates while the rows are replaced.
    e.mbCalcAllowed = false;
    e.mbTrackChanges = false;
    e.m_binder->setRecordset(nullptr);
    e.m_rows->setRecordset(nullptr);
    e.rs.close();
    e.rsD.close();
    e.pbNew = true;
    e.pbPaymentKey = QStringLiteral("-1");
    // The viewer's document is applied to a payment it opens new, not to
    // this one, which holds its applications already.
    e.pbInvKey = -1;
    if (!e.Form_Load())
        return false;
    e.mbTrackChanges = false;
    typed.putBack([&e](const QString &column, const tiz::Value &value) { return e.setHeader(column, value); }, e.rsD);
    e.showChoices();
    e.txtCustomNomer->setText(party);
    e.txtCompanyName->setText(company);
    e.lockParty(namesDocuments());
    e.mbCalcAllowed = true;
    e.RecalcPaymentTotal();
    e.mbTrackChanges = true;
    e.SetChanged(true);
    return true;
}

// Whether an application names a document: the customer or vendor is then
// kept, as when the clerk applied it.
bool DeletedPayment::namesDocuments() const
{
    const Payment &e = m_editor;
    const int key = e.rsD.fieldIndex(QStringLiteral("InvKey"));
    for (int row = 0; key >= 0 && row < e.rsD.recordCount(); ++row)
        if (!e.rsD.valueRefAt(row, key).isEmptyOrNull())
            return true;
    return false;
}

}  // namespace tiz::documents
