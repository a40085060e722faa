#include "documents/payments/paymentsave.h"

#include "core/connection/companysettings.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "core/numbering/numbering.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/save/numbers/counterraise.h"
#include "documents/frame/save/numbers/documentnumbers.h"
#include "documents/frame/save/saverefusals.h"
#include "documents/frame/save/savesteps.h"
#include "documents/payments/deletedpayment.h"
#include "documents/payments/payment.h"
#include "documents/payments/paymentreads.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QStringList>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

namespace tiz::documents {

namespace paymentsave_detail {

    NumberedTable numberedTableOf(const PaymentSide &side)
    {
        return { side.headerTable, "PaymentKey", "PaymentNomer", side.lastNumColumn };
    }

    // How the refusal of an application names its document's kind.
    QString documentNoun(const QString &word)
    {
        static const std::pair<const char *, const char *> nouns[] = {
            { "Invoice", "Invoice" }, { "Order", "Order" }, { "Receive", "Receiving List" }, { "POrder", "Purchase Order" },
        };
        for (const auto &[kind, noun] : nouns)
            if (word.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0)
                return QLatin1String(noun);
        return word;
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
    const PendingSave::Step before = settlePending(false);
    if (before != PendingSave::Step::GoOn)
        return before == PendingSave::Step::Stored;
    if (!refusals().numberPresent() || !partyPresent() || !numberFree())
        return false;
    if (!e.commitHeaderBoxes())
        return false;
    SaveSteps::Attempt attempt;
    const int decimals = Module1::gAmountDecimals;
    {
        paymentsave_detail::SavePointer pointer;
        stamp();
        const tiz::Value stampedEdit = e.header(QStringLiteral("DateEdit"));
        e.pbPaymentNomer = Module1::FieldText(e.header(QStringLiteral("PaymentNomer"))).toText();
        if (store(attempt.key, attempt.refused)) {
            // The number drawn is told before the read-back, which may find
            // the payment deleted already: what happened is told in its order.
            tellDrawn();
            takeStored(attempt.key);
            return true;
        }
        attempt.unanswered
            = m_pending.keepIfUnanswered(e.connection(), QString::fromLatin1(e.side()->headerTable),
                                         QStringLiteral("PaymentKey"), attempt.key, e.pbPaymentNomer, e.pbNew,
                                         stampedEdit);
    }
    if (attempt.unanswered)
        return settlePending(true) == PendingSave::Step::Stored;
    // Taken by a save that ended while this one's writes were under way
    // (found under the lock, after the header's look): the next is drawn and
    // the save made again, as the clerk pressed it.
    if (attempt.refused && drawAgain(e.pbPaymentNomer))
        return run();
    m_draws.clear();
    // The company's amount decimals changed under the save: the amounts
    // are taken at them, for the user to look over.
    if (Module1::gAmountDecimals != decimals)
        e.retakeAmounts(decimals);
    // Another clerk deleted the payment: what was typed stays, to be stored
    // as a new payment.
    if (DeletedPayment deleted(e); !attempt.refused && deleted.isGone()) {
        ui::msgBox(DeletedPayment::message());
        deleted.keepAsNew();
        return false;
    }
    return refusals().stop(attempt.refused);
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
    // Deleted by another clerk before it was read back, what was typed
    // stays, as a new payment.
    DeletedPayment typed(e);
    e.m_readingBack = true;
    e.reloadAfterSave();
    e.m_readingBack = false;
    if (typed.goneAtReadBack()) {
        ui::msgBox(DeletedPayment::goneAfterSaveMessage());
        typed.keepAsNew();
    }
}

// Looks whether the save whose commit got no answer stored the payment (see
// PendingSave): a stored one is shown stored; otherwise it stays open, still
// to be saved.
PendingSave::Step PaymentSave::settlePending(bool rightAfterSave)
{
    return m_pending.settle(
        m_editor.connection(), rightAfterSave, [this](std::int64_t key, const QString &) { takeStored(key); },
        [this] { m_editor.SetChanged(true); });
}

bool PaymentSave::partyPresent()
{
    if (!m_editor.txtCustomNomer->text().trimmed().isEmpty())
        return true;
    ui::msgBox(QString::fromUtf8(m_editor.side()->partyMissing));
    SaveSteps::focus(m_editor.txtFields[1]);
    return false;
}

// Before anything is written: a number already taken is refused at once.
// The check that counts runs again under the write lock.
bool PaymentSave::numberFree()
{
    Payment &e = m_editor;
    DocumentNumbers numbers(e.connection(), paymentsave_detail::numberedTableOf(*e.side()));
    const std::int64_t ownKey = e.pbNew ? 0 : modFunctions::ToLong(tiz::Value(e.pbPaymentKey)).value_or(0);
    QString number = e.txtFields[1]->text().trimmed();
    std::optional<bool> taken = numbers.takenByOther(number, ownKey);
    // A proposed number another clerk took since: the next one is drawn.
    while (taken && *taken && drawAgain(number)) {
        number = e.m_proposedNumber.trimmed();
        taken = numbers.takenByOther(number, ownKey);
    }
    if (!taken || *taken)
        m_draws.clear();
    return refusals().numberFree(taken);
}

// The number is the one the program proposed, untouched by the clerk, and
// another clerk took it: the lowest free number past it and past the last
// number used is drawn and shown, and the clerk is told once the payment is
// stored. Draw after draw rises, each past a number found stored, so the
// draws end. False when the number was typed or no other could be drawn.
bool PaymentSave::drawAgain(const QString &taken)
{
    Payment &e = m_editor;
    if (!e.pbNew)
        return false;
    const std::optional<QString> drawn = m_draws.drawPast(taken, e.m_proposedNumber, [&e](const QString &past) {
        return Module1::NextPaymentNumberPast(e.connection(), e.side()->vendor, past);
    });
    if (!drawn)
        return false;
    const QString next = *drawn;
    e.setHeader(QStringLiteral("PaymentNomer"), next);
    e.txtFields[1]->setText(next);
    e.m_proposedNumber = next;
    e.pbPaymentNomer = next;
    return true;
}

// A proposed number was taken and another drawn: the clerk is told the
// number stored.
void PaymentSave::tellDrawn()
{
    const QString drawn = m_draws.storedMessage(QStringLiteral("payment"), m_editor.pbPaymentNomer);
    if (!drawn.isEmpty())
        ui::msgBox(drawn, ui::vbOKOnly | ui::vbInformation);
}

SaveRefusals PaymentSave::refusals() const
{
    return SaveRefusals(m_editor.connection(), m_editor.txtFields[1],
                        { QStringLiteral("You must enter a Payment Nomer"),
                          QStringLiteral("Sorry, but that Payment Number already exists."),
                          QStringLiteral("Payment Number"), QStringLiteral("The payment could not be saved."),
                          SaveRefusals::conflictText(QStringLiteral("payment")) },
                        [this] { m_editor.SetChanged(true); });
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

// The key header column `column` holds when a new payment names it or a
// stored one names it anew; 0 otherwise (the stored row names it already:
// its delete is refused).
std::int64_t PaymentSave::namedAnew(const char *column) const
{
    const Payment &e = m_editor;
    const int field = e.rs.fieldIndex(QLatin1String(column));
    if (field < 0)
        return 0;
    const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(e.rs.valueAt(e.rs.currentRow(), field))));
    if (!e.pbNew && key == std::int64_t(Module1::NumOrZero(Module1::FieldNum(e.rs.originalValue(field)))))
        return 0;
    return key;
}

// The party a new payment names, or a stored one names anew.
std::optional<core::NamedParty> PaymentSave::namedParty() const
{
    const Payment &e = m_editor;
    if (e.rs.fieldIndex(QStringLiteral("Customer")) < 0)
        return std::nullopt;
    return core::NamedParty { QString::fromLatin1(e.side()->partyTable), QString::fromLatin1(e.side()->partyKey),
                              namedAnew("Customer") };
}

// The payment method a new payment names, or a stored one names anew.
std::vector<core::NamedRecords> PaymentSave::namedRecords() const
{
    core::NamedRecords methods { QStringLiteral("PaymentMethod"), QStringLiteral("PKey"), {} };
    methods.keys.insert(namedAnew("PaymentMethod"));
    return { std::move(methods) };
}

// The documents the payment applies to, or applied to, its customer or
// vendor and its payment method are taken by one statement, sent ahead of
// the application rows in their batch (another clerk's delete of one of
// them waits for this save, or this save for the delete); one that is gone
// refuses the save, naming it.
bool PaymentSave::documentsPresent(const core::NamedRows &named)
{
    Payment &e = m_editor;
    db::Connection &connection = e.connection();
    const std::optional<core::NamedRows::Missing> found = named.lock(connection);
    if (!found || !core::NamedRows::amountDecimalsStand(connection, *found))
        return false;
    if (found->party) {
        QString party = QString::fromLatin1(e.side()->partyTable).toLower() + QLatin1Char(' ')
                        + e.txtCustomNomer->text().trimmed();
        if (!e.txtCompanyName->text().trimmed().isEmpty())
            party += QStringLiteral(" (") + e.txtCompanyName->text().trimmed() + QLatin1Char(')');
        connection.setError(0, QStringLiteral("The payment could not be saved: %1 has been deleted by another user "
                                              "meanwhile. Choose another, then save again.")
                                   .arg(party));
        return false;
    }
    if (!found->records.empty()) {
        connection.setError(0, QStringLiteral("The payment could not be saved: payment method %1 has been deleted by "
                                              "another user meanwhile. Choose another, then save again.")
                                   .arg(e.cmbPaymentMethod->currentText().trimmed()));
        return false;
    }
    const core::AppliedDocuments &missing = found->documents;
    if (missing.isEmpty())
        return true;
    QStringList gone;
    const int word = e.rsD.fieldIndex(QStringLiteral("Payment"));
    const int key = e.rsD.fieldIndex(QStringLiteral("InvKey"));
    const int number = e.rsD.fieldIndex(QStringLiteral("InvNomer"));
    for (int row = 0; row < e.rsD.recordCount(); ++row) {
        const QString kind = e.rsD.valueRefAt(row, word).toText();
        const tiz::Value &document = e.rsD.valueRefAt(row, key);
        if (!document.isEmptyOrNull() && missing.contains(kind, document.toInteger()))
            gone << paymentsave_detail::documentNoun(kind) + QLatin1Char(' ')
                        + Module1::FieldText(e.rsD.valueRefAt(row, number)).toText().trimmed();
    }
    // A document that only the payment as stored named is gone: the row that
    // named it is no longer in the payment.
    if (gone.isEmpty())
        return true;
    gone.removeDuplicates();
    connection.setError(0, QStringLiteral("The payment could not be saved: %1 has been deleted by another user "
                                          "meanwhile. Remove its row or apply the payment to another document, "
                                          "then save again.")
                               .arg(gone.join(QStringLiteral(", "))));
    return false;
}

// The payment's row. A new payment's number is looked at again as the row
// is written, before its application rows name it: another clerk may have
// stored a payment under it since the check before the save. A number the
// window proposed is then replaced by the next free one in the payment's
// row, and the application rows go once, under the number they keep.
bool PaymentSave::writeHeader(QString &number, bool &refused)
{
    Payment &e = m_editor;
    if (!e.pbNew)
        return e.rs.update();
    const QString checked = number;
    const DocumentNumbers::Claim claim
        = DocumentNumbers(e.connection(), paymentsave_detail::numberedTableOf(*e.side()))
              .writeNewHeader(e.rs, QStringLiteral("PaymentKey"), number, [this](const QString &taken) {
                  return drawAgain(taken) ? std::optional<QString>(m_editor.m_proposedNumber) : std::nullopt;
              });
    refused = claim == DocumentNumbers::Claim::Taken;
    if (claim != DocumentNumbers::Claim::Free)
        return false;
    if (number == checked)
        return true;
    const int numberColumn = e.rsD.fieldIndex(QStringLiteral("PaymentNomer"));
    for (int row = 0; row < e.rsD.recordCount(); ++row)
        if (!e.rsD.setValueAt(row, numberColumn, tiz::Value(number)))
            return false;
    return true;
}

// One transaction: the payment row, its application rows and the balances
// of the documents they apply to first, the number's check last; on a
// server a new payment's number is recorded as the last one used after the
// commit. `refused`: the number was taken meanwhile.
bool PaymentSave::store(std::int64_t &newKey, bool &refused)
{
    Payment &e = m_editor;
    db::Connection &connection = e.connection();
    // Drawn anew when another clerk took it meanwhile.
    QString number = Module1::FieldText(e.header(QStringLiteral("PaymentNomer"))).toText();
    return SaveSteps::guarded(connection, [&] {
        // What the payment names anew is read from its row before the row is
        // written: written, it reads as stored and nothing the clerk changed
        // would show as changed.
        std::optional<core::NamedParty> namedNow = namedParty();
        std::vector<core::NamedRecords> recordsNow = namedRecords();
        db::Transaction transaction(connection);
        if (!transaction.isActive() || !writeHeader(number, refused))
            return false;
        newKey = Module1::FieldNum(e.header(QStringLiteral("PaymentKey"))).toInteger();
        core::AppliedDocuments named = e.m_appliedAsRead;
        named.add(core::AppliedDocuments::of(e.rsD));
        core::NamedRows locked(named, std::move(namedNow), std::move(recordsNow));
        locked.amountsTakenAt(Module1::gAmountDecimals);
        // A stored payment's number is held ahead of what it names, as a
        // new one's is with its row.
        DocumentNumbers numbers(connection, paymentsave_detail::numberedTableOf(*e.side()));
        std::vector<db::BatchStep> ahead = e.pbNew ? std::vector<db::BatchStep>() : numbers.newNumberHold(number);
        if (connection.engine() == db::Engine::Postgres && !locked.isEmpty())
            ahead.push_back(locked.lockStep(connection.engine()));
        if (!e.rsD.updateBatch(std::move(ahead)) || !documentsPresent(locked))
            return false;
        // The number's check, under its holds (on a file a new payment's
        // number is recorded with it). The documents' stored balances follow
        // their applications in the same transaction, sent in the check's
        // round trip ahead of it: the lists and the documents' own figures
        // agree.
        const DocumentNumbers::Claim claim
            = numbers.claim(number, newKey, e.pbNew, named.balanceUpdates(connection.engine()));
        if (claim != DocumentNumbers::Claim::Free) {
            refused = claim == DocumentNumbers::Claim::Taken;
            return false;
        }
        // The read-back after the save comes with the commit.
        const auto party
            = std::int32_t(Module1::NumOrZero(Module1::FieldNum(e.header(QStringLiteral("Customer")))));
        const auto templateKey
            = std::int64_t(Module1::NumOrZero(Module1::FieldNum(e.header(QStringLiteral("TemplateKey")))));
        // A new payment's number is recorded as the last one used once it is
        // stored, in the same round trip.
        CounterRaise raise = e.pbNew ? CounterRaise::afterCommitOf(
                                           connection, paymentsave_detail::numberedTableOf(*e.side()), number)
                                     : CounterRaise();
        std::vector<db::BatchStep> afterCommit
            = PaymentReads(e.pbRegim, *e.side()).stored(newKey, number, party, templateKey);
        for (db::BatchStep &step : raise.withCommit())
            afterCommit.push_back(std::move(step));
        connection.readAfterNextWrite(std::move(afterCommit));
        if (!transaction.commit())
            return false;
        raise.afterCommit();
        return true;
    });
}

}  // namespace tiz::documents
