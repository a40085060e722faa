#include "documents/payments/paymentsave.h"

#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/values/fieldvalues.h"
#include "core/values/numericconversion.h"
#include "core/windows/messages.h"
#include "documents/frame/save/documentnumbers.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentreads.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

namespace tiz::documents {

namespace paymentsave_detail {

    void focusBox(QWidget *box)
    {
        if (box && box->isVisible() && box->isEnabled())
            box->setFocus(Qt::OtherFocusReason);
    }

    NumberedTable numberedTableOf(const PaymentSide &side)
    {
        return { side.headerTable, "PaymentKey", "PaymentNomer", side.lastNumColumn };
    }

    // The hourglass while the save works; the normal pointer for messages.
    class SavePointer
    {
    public:
        SavePointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~SavePointer() { QApplication::restoreOverrideCursor(); }
    };

}  // namespace paymentsave_detail

PaymentSave::PaymentSave(Payment &editor) : m_editor(editor) {}

bool PaymentSave::run()
{
    Payment &e = m_editor;
    // A payment that did not load whole is never written over the stored one.
    if (!e.kind() || !e.rs.isOpen() || !e.rsD.isOpen() || e.m_loadFailed)
        return false;
    // A save whose answer never came is looked for first: it is not stored twice.
    if (m_pending.isPending()) {
        bool stored = false;
        if (!settlePending(false, stored))
            return stored;
    }
    if (!numberPresent() || !partyPresent() || !numberFree())
        return false;
    if (!e.commitHeaderBoxes())
        return false;
    std::int64_t newKey = 0;
    bool refused = false;
    bool unanswered = false;
    {
        paymentsave_detail::SavePointer pointer;
        stamp();
        const tiz::Value stampedEdit = e.header(QStringLiteral("DateEdit"));
        e.pbPaymentNomer = Module1::FieldText(e.header(QStringLiteral("PaymentNomer"))).toText();
        if (store(newKey, refused)) {
            takeStored(newKey);
            return true;
        }
        unanswered = m_pending.keepIfUnanswered(e.connection(), QString::fromLatin1(e.side()->headerTable),
                                                QStringLiteral("PaymentKey"), newKey, e.pbPaymentNomer, e.pbNew,
                                                stampedEdit);
    }
    if (unanswered) {
        bool stored = false;
        settlePending(true, stored);
        return stored;
    }
    if (refused)
        refuseNumber();
    else
        reportFailure();
    return false;
}

// The payment is stored: the editor shows it as stored.
void PaymentSave::takeStored(std::int64_t key)
{
    Payment &e = m_editor;
    e.pbPaymentKey = QString::number(key);
    e.pbNew = false;
    e.mbLineAdded = false;
    e.SetChanged(false);
    e.mbTrackChanges = false;
    e.pbNeedSave = true;
    e.reloadAfterSave();
}

// Looks whether the save whose commit got no answer stored the payment.
// True when the save pressed now may go on: it was not stored. `stored`: it
// was, and the editor now shows it so. Otherwise the clerk is told (not
// stored, when `rightAfterSave`; not known yet) and the payment stays open,
// still to be saved.
bool PaymentSave::settlePending(bool rightAfterSave, bool &stored)
{
    const PendingSave::Step step = m_pending.settle(
        m_editor.connection(), rightAfterSave, [this](std::int64_t key, const QString &) { takeStored(key); },
        [this] { m_editor.SetChanged(true); });
    stored = step == PendingSave::Step::Stored;
    return step == PendingSave::Step::GoOn;
}

bool PaymentSave::numberPresent()
{
    if (!m_editor.txtFields[1]->text().trimmed().isEmpty())
        return true;
    ui::msgBox(QStringLiteral("You must enter a Payment Nomer"));
    paymentsave_detail::focusBox(m_editor.txtFields[1]);
    return false;
}

bool PaymentSave::partyPresent()
{
    if (!m_editor.txtCustomNomer->text().trimmed().isEmpty())
        return true;
    ui::msgBox(QString::fromUtf8(m_editor.side()->partyMissing));
    paymentsave_detail::focusBox(m_editor.txtFields[1]);
    return false;
}

// Before anything is written: a number already taken is refused at once.
// The check that counts runs again under the write lock.
bool PaymentSave::numberFree()
{
    Payment &e = m_editor;
    DocumentNumbers numbers(e.connection(), paymentsave_detail::numberedTableOf(*e.side()));
    const std::int64_t ownKey = e.pbNew ? 0 : modFunctions::ToLong(tiz::Value(e.pbPaymentKey)).value_or(0);
    const std::optional<bool> taken = numbers.takenByOther(e.txtFields[1]->text().trimmed(), ownKey);
    if (taken && !*taken)
        return true;
    if (taken)
        refuseNumber();
    else
        reportFailure();
    return false;
}

void PaymentSave::refuseNumber()
{
    ui::msgBox(QStringLiteral("Sorry, but that Payment  Number already exists.") + QLatin1Char('\r')
                   + QStringLiteral(" Try to use a different Number."),
               ui::vbOKOnly, QStringLiteral("Payment Number"));
    paymentsave_detail::focusBox(m_editor.txtFields[1]);
}

void PaymentSave::reportFailure()
{
    const QString description = m_editor.connection().errors().value(0).description;
    ui::msgBox(description.isEmpty() ? QStringLiteral("The payment could not be saved.") : description);
    // The payment is still to be saved.
    m_editor.SetChanged(true);
}

// The payment's number and status go into every application row; the
// chosen template, the user and the time into the payment.
void PaymentSave::stamp()
{
    Payment &e = m_editor;
    const tiz::Value number = e.header(QStringLiteral("PaymentNomer"));
    const tiz::Value status = Module1::FieldNum(e.header(QStringLiteral("Status")));
    const int numberColumn = e.rsD.fieldIndex(QStringLiteral("PaymentNomer"));
    const int statusColumn = e.rsD.fieldIndex(QStringLiteral("Status"));
    for (int row = 0; row < e.rsD.recordCount(); ++row) {
        e.rsD.setValueAt(row, numberColumn, number);
        e.rsD.setValueAt(row, statusColumn, status);
    }
    if (e.cmbTemplate->currentIndex() > 0)
        e.setHeader(QStringLiteral("TemplateKey"), e.cmbTemplate->currentData().toInt());
    e.setHeader(QStringLiteral("UserKey"), tiz::Value(Module1::gUserKey));
    e.setHeader(QStringLiteral("DateEdit"), tiz::Value(ui::clock().now()));
}

// One transaction: the payment row and its application rows first; the
// last number used is locked only then, so other clerks' saves wait on it
// for a few round trips. `refused`: the number was taken meanwhile.
bool PaymentSave::store(std::int64_t &newKey, bool &refused)
{
    Payment &e = m_editor;
    db::Connection &connection = e.connection();
    connection.clearErrors();
    const QString number = Module1::FieldText(e.header(QStringLiteral("PaymentNomer"))).toText();
    try {
        db::Transaction transaction(connection);
        if (!transaction.isActive() || !e.rs.update())
            return false;
        newKey = Module1::FieldNum(e.header(QStringLiteral("PaymentKey"))).toInteger();
        if (!e.rsD.updateBatch())
            return false;
        // A new payment's number is recorded at once: the write is the lock.
        const DocumentNumbers::Claim claim = DocumentNumbers(connection, paymentsave_detail::numberedTableOf(*e.side()))
                                                 .claim(number, newKey, e.pbNew);
        if (claim != DocumentNumbers::Claim::Free) {
            refused = claim == DocumentNumbers::Claim::Taken;
            return false;
        }
        // The read-back after the save comes with the commit.
        const auto party
            = std::int32_t(Module1::NumOrZero(Module1::FieldNum(e.header(QStringLiteral("Customer")))));
        connection.readAfterNextWrite(PaymentReads(e.pbRegim, *e.side()).stored(newKey, number, party));
        return transaction.commit();
    } catch (const std::exception &error) {
        if (connection.errors().isEmpty())
            connection.setError(0, QString::fromUtf8(error.what()));
        return false;
    }
}

}  // namespace tiz::documents
