/*
 * Moves an order's payment applications onto the invoice made from it, in three stages. `ask()`
 * reads the order's payments and records the user's answer. `moves()` turns an accepted answer
 * into one guarded UPDATE per payment for the save's batch. `takeMoves()` counts the statements
 * that hit a row and sets the noted balances again when some were skipped. `nothingLeftToMove()`,
 * `nothingLeftMessage()` and `moved()` read the state those calls leave, so `ask()` comes first in
 * each save.
 */
#include "documents/frame/save/prepaymentmove.h"

#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

namespace tiz::documents {

const PrepaymentSource &salesOrderPrepayments()
{
    // The seven fields fill `PrepaymentSource` in declaration order: order key column, order
    // number column, table, from kind, to kind, order noun and document noun.
    static const PrepaymentSource source { "OrdKey", "OrdNomer", "PaymentDetail", "Order", "Invoice", "Order",
                                           "Invoice" };
    return source;
}

QString PrepaymentMove::lastOrderNumber(const QString &orderNumbers)
{
    // A comma in the last position separates nothing.
    const int comma = orderNumbers.size() > 1 ? orderNumbers.lastIndexOf(QLatin1Char(','), orderNumbers.size() - 2)
                                              : -1;
    return comma < 0 ? orderNumbers : orderNumbers.mid(comma + 1);
}

db::BatchStep PrepaymentMove::paymentsRead(std::int64_t orderKey) const
{
    // The source names fixed tables and kinds, never outside text.
    return { QStringLiteral("SELECT PayDetKey, PaymentNomer, PaidAmount FROM %1"
                            " WHERE Payment = ? AND InvKey = ? ORDER BY PayDetKey")
                 .arg(QLatin1String(m_source->table)),
             { QString::fromLatin1(m_source->fromKind), tiz::Value(orderKey) } };
}

bool PrepaymentMove::ask(db::Connection &connection, std::int64_t orderKey, const QString &orderNumbers,
                         const QString &invoiceNumber, std::optional<bool> given)
{
    // Each call starts clean, so a failed or empty read never keeps the payments or the answer of
    // an earlier `ask()`.
    m_payments.clear();
    m_accepted = false;
    m_orderKey = orderKey;
    const db::BatchStep read = paymentsRead(orderKey);
    db::Statement rows = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(read.values))
        return false;
    QString question = QStringLiteral("You have Payment # ");
    while (rows.next()) {
        // Each payment keeps its key and paid amount, and its number is added to the question
        // followed by a semicolon.
        m_payments.push_back({ rows.value(0).toInteger(), Module1::NumOrZero(Module1::FieldNum(rows.value(2))) });
        question += Module1::FieldText(rows.value(1)).toText() + QLatin1Char(';');
    }
    // A failure partway through the rows is a failed read, even though some payments were already
    // collected.
    if (rows.failed())
        return false;
    if (m_payments.empty())
        return true;
    // An answer given already is taken without showing the dialog.
    if (given) {
        m_accepted = *given;
        return true;
    }
    question += QStringLiteral(" to %1 number ").arg(QLatin1String(m_source->orderNoun))
                + lastOrderNumber(orderNumbers) + QLatin1Char('\r')
                + QStringLiteral(" Want to transfer it on %1 number").arg(QLatin1String(m_source->documentNoun))
                + invoiceNumber + QStringLiteral(" ?");
    // The second button is the default, so only an explicit Yes accepts the move.
    m_accepted = ui::msgBox(question, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbQuestion,
                            QStringLiteral("Edit Payment  "))
                 == ui::vbYes;
    return true;
}

std::vector<db::BatchStep> PrepaymentMove::moves(std::int64_t invoiceKey, const QString &invoiceNumber,
                                                 const tiz::Value &date, double balance) const
{
    std::vector<db::BatchStep> steps;
    if (!m_accepted || m_payments.empty())
        return steps;
    // Only what is still on the order moves: another clerk's document may
    // have taken it since the question was asked.
    const QString sql = QStringLiteral("UPDATE %1 SET Payment = ?, InvKey = ?, InvNomer = ?, Date = ?,"
                                       " BalanceDue = ? WHERE PayDetKey = ? AND Payment = ? AND InvKey = ?")
                            .arg(QLatin1String(m_source->table));
    const QString toKind = QString::fromLatin1(m_source->toKind);
    const QString fromKind = QString::fromLatin1(m_source->fromKind);
    for (const Payment &payment : m_payments) {
        // The WHERE clause repeats the from kind and the order key, so a payment another clerk
        // moved meanwhile matches no row. Each payment notes the balance before it: from 500 with
        // payments of 200 and 100, the first notes 500 and the second 300.
        steps.push_back({ sql, { toKind, tiz::Value(invoiceKey), invoiceNumber, date, balance, tiz::Value(payment.key),
                                 fromKind, tiz::Value(m_orderKey) } });
        balance -= payment.paid;
    }
    return steps;
}

bool PrepaymentMove::takeMoves(db::Connection &connection, const std::vector<db::BatchStep> &sent, double balance)
{
    m_moved = 0;
    // The first sent steps are read as the payments' moves in order, so with fewer steps than
    // payments nothing is checked.
    if (!m_accepted || m_payments.empty() || sent.size() < m_payments.size())
        return true;
    const QString fix = QStringLiteral("UPDATE %1 SET BalanceDue = ? WHERE PayDetKey = ?").arg(QLatin1String(m_source->table));
    bool skipped = false;
    for (size_t i = 0; i < m_payments.size(); ++i) {
        // A statement that changed no row is a payment another clerk took first, and it does not
        // lower the balance for the ones after it.
        if (sent[i].rowsAffected <= 0) {
            skipped = true;
            continue;
        }
        ++m_moved;
        // Each moved payment notes the balance before it, of moved payments only.
        if (skipped && !connection.execute(fix, { balance, tiz::Value(m_payments[i].key) }))
            return false;
        balance -= m_payments[i].paid;
    }
    return true;
}

bool PrepaymentMove::nothingLeftToMove() const
{
    // The last `takeMoves()` counted no moved payment, though payments were found and the move was
    // accepted.
    return m_accepted && !m_payments.empty() && m_moved == 0;
}

QString PrepaymentMove::nothingLeftMessage(const QString &orderNumbers, const QString &invoiceNumber) const
{
    return QStringLiteral("The payments of %1 number %2 were transferred meanwhile by another user: nothing was "
                          "left to transfer on %3 number %4.")
        .arg(QLatin1String(m_source->orderNoun), lastOrderNumber(orderNumbers), QLatin1String(m_source->documentNoun),
             invoiceNumber.trimmed());
}

core::AppliedDocuments PrepaymentMove::moved(std::int64_t invoiceKey) const
{
    core::AppliedDocuments touched;
    // With no agreed move, no balance needs storing again, so the set stays empty.
    if (!m_accepted || m_payments.empty())
        return touched;
    // The order and the document the applications were on and are on now.
    touched.add(QString::fromLatin1(m_source->toKind), invoiceKey);
    touched.add(QString::fromLatin1(m_source->fromKind), m_orderKey);
    return touched;
}

}  // namespace tiz::documents
