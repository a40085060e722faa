#include "documents/payments/deletedpayment.h"

#include "core/values/fieldvalues.h"

#include "core/values/decimals/numericconversion.h"
#include "documents/frame/save/holds/typedrecord.h"
#include "documents/payments/payment.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"

#include <QLineEdit>

namespace tiz::documents {

// OldPaid is what the stored applications had applied; a new payment has
// applied nothing yet. Payments carry no QuickBooks ids.
DeletedPayment::DeletedPayment(Payment &editor)
    : m_editor(editor),
      m_typed(editor.rs, editor.rsD, { QStringLiteral("PaymentKey") },
              { QStringLiteral("PayDetKey"), QStringLiteral("OldPaid") }),
      m_party(editor.txtCustomNomer->text()), m_company(editor.txtCompanyName->text())
{
}

QString DeletedPayment::message()
{
    return TypedRecord::keptMessage(QStringLiteral("payment"));
}

QString DeletedPayment::goneAfterSaveMessage()
{
    return QStringLiteral("This payment was stored, then deleted by another user before it was shown again. It "
                          "stays open as you typed it, as a new payment: press Save to store it again.");
}

bool DeletedPayment::goneAtReadBack() const
{
    return m_editor.m_documentGone;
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
    const TypedRecord &typed = m_typed;
    const QString &party = m_party;
    const QString &company = m_company;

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
    // The number kept is the program's now: should another clerk take it
    // before the next save, that save draws the next one.
    e.m_proposedNumber = Module1::FieldText(e.header(QStringLiteral("PaymentNomer"))).toText().trimmed();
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
