// Two clerks on one company: this clerk's save stores an invoice or a
// payment, and the other clerk deletes it from its list before the window
// has read it back. The window says so and keeps what was typed, every
// line of it, as a new document; the next Save stores it whole.

#include "documents/clerks/statementruns.h"
#include "documents/clerks/twoclerksfixture.h"
#include "documents/clerks/unwritablesettings.h"

#include "documents/frame/lines/saleslines.h"
#include "documents/frame/save/deleteddocument.h"
#include "documents/payments/deletedpayment.h"
#include "documents/payments/payment.h"
#include "support/balancewatch.h"

#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::lists::DocumentDeleter;

namespace {

class ReadBackGoneDbTest : public tiz::test::TwoClerksFixture
{
protected:
    // The other clerk's Delete in the document list of `regim`.
    void deleteDocument(const char *regim, std::int64_t document)
    {
        const DocumentDeleter::Result result = DocumentDeleter::remove(*otherClerk, QLatin1String(regim), document);
        EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted)
            << result.message.toStdString() << tiz::test::errorsOf(*otherClerk).toStdString();
    }
};

// The invoice (its lines and total as typed) is deleted while the window
// says its print choice could not be kept: the clerk is told the invoice
// was deleted after it was stored, the window still holds both lines and
// the total, and the next Save stores them, not an empty invoice.
TEST_F(ReadBackGoneDbTest, AnInvoiceDeletedBeforeItsReadBackStaysAsTypedAndIsStoredWhole)
{
    auto e = newInvoice();
    choose(e->cmbPaymentTerms, QStringLiteral("Net 9 days"));
    const QString number = e->txtFields[1]->text().trimmed();
    const QString total = e->txtFields[13]->text();
    ASSERT_FALSE(total.isEmpty());
    std::int64_t stored = 0;
    {
        tiz::test::UnwritableSettings settings(responder, db(), [&] {
            stored = scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), { number }).toInteger();
            deleteDocument("Invoice", stored);
        });
        e->cmdUpdate_Click();
    }
    ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.startsWith(QStringLiteral("This document was stored, then deleted by another user")))
        << told.toStdString();
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(e->txtFields[1]->text().trimmed(), number);
    EXPECT_EQ(e->txtFields[13]->text(), total);
    EXPECT_EQ(e->cmbWarehouse->currentText(), QStringLiteral("Hall"));
    EXPECT_EQ(e->cmbPaymentTerms->currentText(), QStringLiteral("Net 9 days"));
    ASSERT_GE(e->rsD.recordCount(), 2);
    EXPECT_EQ(Module1::FieldText(e->rsD.valueAt(1, e->rsD.fieldIndex(QStringLiteral("ProductCode")))).toText(),
              QStringLiteral("Nut"));
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);

    e->cmdUpdate_Click();
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_NE(e->pbInvKey.toLongLong(), stored);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toDouble(), 31);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ? AND Customer = ? AND Warehouse = ? AND TermPkey = ?"),
                    { number, key(carla), key(hall), key(net9) }),
              1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 2);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = ? AND ProductKey = ?"),
                            { number, key(nut) })
                         .toDouble(),
                     3);
}

// The invoice's proposed number was taken meanwhile, so the save drew the
// next; then the invoice is deleted before its read-back. The clerk hears
// what happened in its order: the number it was stored under first, then
// that it was deleted since and is kept as typed.
TEST_F(ReadBackGoneDbTest, ADrawnNumberIsToldBeforeTheDeleteThatFollowedIt)
{
    auto e = newInvoice();
    const QString proposed = e->txtFields[1]->text().trimmed();
    {
        // The other clerk's invoice under the proposed number.
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(otherClerk->execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, "
                                                       "Status) VALUES (?, 0, ?, 10, 0)"),
                                        { proposed, key(carla) }));
    }
    const int before = int(responder.messages().size());
    {
        tiz::test::UnwritableSettings settings(responder, db(), [&] {
            deleteDocument("Invoice", scalar(QStringLiteral("SELECT MAX(InvKey) FROM Invoice")).toInteger());
        });
        e->cmdUpdate_Click();
    }
    QStringList told;
    for (qsizetype i = before; i < responder.messages().size(); ++i)
        told << responder.messages().at(i).prompt;
    const QString drawn = e->txtFields[1]->text().trimmed();
    ASSERT_NE(drawn, proposed);
    const qsizetype drawnAt = told.indexOf(QStringLiteral("Number %1 was taken by another user meanwhile: this "
                                                          "invoice was stored as number %2.")
                                               .arg(proposed, drawn));
    qsizetype goneAt = -1;
    for (qsizetype i = 0; i < told.size(); ++i)
        if (told.at(i).startsWith(QStringLiteral("This document was stored, then deleted by another user")))
            goneAt = i;
    ASSERT_GE(drawnAt, 0) << told.join('\n').toStdString();
    ASSERT_GE(goneAt, 0) << told.join('\n').toStdString();
    EXPECT_LT(drawnAt, goneAt) << told.join('\n').toStdString();
    EXPECT_TRUE(e->pbNew);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { drawn }), 0);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { proposed }), 1);
}

// The invoice is stored with both lines; before the window reads it back,
// the other clerk opens it, deletes its Bolt line and saves. The window
// shows the invoice as it is stored now, the Nut line alone with its total,
// and says that one of the two lines saved is no longer there; the invoice
// stays the stored one (nothing kept as new, nothing written again).
TEST_F(ReadBackGoneDbTest, AnInvoiceThatLostALineBeforeItsReadBackIsShownAsStoredAndTheClerkIsTold)
{
    auto e = newInvoice();
    const QString number = e->txtFields[1]->text().trimmed();
    std::int64_t stored = 0;
    {
        tiz::test::UnwritableSettings settings(responder, db(), [&] {
            stored = scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = ?"), { number }).toInteger();
            auto other = std::make_unique<tiz::documents::DocumentEditor>(*otherClerk);
            other->pbRegim = QStringLiteral("Invoice");
            other->pbInvKey = QString::number(stored);
            other->pbNew = false;
            ASSERT_TRUE(other->Form_Load()) << responder.lastPrompt().toStdString();
            ASSERT_EQ(other->rsD.recordCount(), 2);
            ASSERT_TRUE(other->rsD.setCurrentRow(0));
            other->lines()->cmdDelete_Click();
            other->cmdUpdate_Click();
            EXPECT_EQ(other->rsD.recordCount(), 1) << responder.lastPrompt().toStdString();
        });
        e->cmdUpdate_Click();
    }
    ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("This document was stored, then changed by another user before it was shown again: 1 of "
                             "the 2 lines saved are no longer there. It is shown as it is stored now."));
    EXPECT_FALSE(e->pbNew);
    EXPECT_EQ(e->pbInvKey.toLongLong(), stored);
    EXPECT_EQ(e->txtFields[1]->text().trimmed(), number);
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_EQ(Module1::FieldText(e->rsD.valueAt(0, e->rsD.fieldIndex(QStringLiteral("ProductCode")))).toText(),
              QStringLiteral("Nut"));
    EXPECT_DOUBLE_EQ(e->txtFields[13]->text().toDouble(), 21);
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), { Value(static_cast<long long>(stored)) })
                         .toDouble(),
                     21);
}

// The invoice is stored with both lines; as the window reads it back, the
// other clerk deletes it right after the window has read its header and
// before it reads its lines (on a server the answers read with the commit
// are let go then, as a pause of the machine there lets them go, so the
// lines are read again). The window takes the header it found without
// lines for no stored invoice: it says the invoice was deleted, keeps both
// lines as typed, and the next Save stores them.
TEST_F(ReadBackGoneDbTest, AnInvoiceDeletedBetweenItsHeadersAndItsLinesReadBackStaysAsTyped)
{
    auto e = newInvoice();
    const QString number = e->txtFields[1]->text().trimmed();
    const QString total = e->txtFields[13]->text();
    std::int64_t stored = 0;
    const auto headerRead = [](const QString &sql, const QList<Value> &) {
        return sql.startsWith(QLatin1String("select * from Invoice where InvKey = "), Qt::CaseInsensitive);
    };
    const auto linesRead = [](const QString &sql, const QList<Value> &) {
        return sql.contains(QLatin1String(" FROM (InvoiceDetail LEFT JOIN Warehouse "), Qt::CaseInsensitive);
    };
    {
        tiz::test::StatementRuns runs({ { headerRead,
                                          [&] {
                                              stored = scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE "
                                                                             "InvNomer = ?"),
                                                              { number })
                                                           .toInteger();
                                              deleteDocument("Invoice", stored);
                                              db().readAhead({});
                                          } },
                                        { linesRead, [] {} } });
        e->cmdUpdate_Click();
        EXPECT_EQ(runs.left(), 0u) << "the read-back read no header, or no lines after it";
    }
    ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
    EXPECT_EQ(responder.lastPrompt(), tiz::documents::DeletedDocument::goneAfterSaveMessage());
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(e->txtFields[1]->text().trimmed(), number);
    EXPECT_EQ(e->txtFields[13]->text(), total);
    ASSERT_EQ(e->rsD.recordCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(Module1::FieldText(e->rsD.valueAt(row, e->rsD.fieldIndex(QStringLiteral("ProductCode")))).toText(),
                  row == 0 ? QStringLiteral("Bolt") : QStringLiteral("Nut"));
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);

    e->cmdUpdate_Click();
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    EXPECT_NE(e->pbInvKey.toLongLong(), stored);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toDouble(), 31);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { number }), 2);
}

// The same for a payment: its amount and memo stay, and the next Save
// stores them.
TEST_F(ReadBackGoneDbTest, APaymentDeletedBeforeItsReadBackStaysAsTypedAndIsStored)
{
    auto e = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    type(e->txtFields[8], QStringLiteral("45"));
    const QString number = e->txtFields[1]->text().trimmed();
    std::int64_t stored = 0;
    {
        tiz::test::UnwritableSettings settings(responder, db(), [&] {
            stored = scalar(QStringLiteral("SELECT PaymentKey FROM Payment WHERE PaymentNomer = ?"), { number })
                         .toInteger();
            deleteDocument("Payment", stored);
        });
        e->cmdUpdate_Click();
    }
    ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.startsWith(QStringLiteral("This payment was stored, then deleted by another user")))
        << told.toStdString();
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_DOUBLE_EQ(e->txtFields[8]->text().toDouble(), 45);
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);

    EXPECT_TRUE(e->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentNomer = ? AND Customer = ? AND Deposit = 45"),
                    { number, key(carla) }),
              1);
}

// A payment applying 30 to an invoice, deleted right after the read-back
// read its header and before it read its rows: the clerk is told, the row
// stays as typed, and the next Save stores it.
TEST_F(ReadBackGoneDbTest, APaymentDeletedBetweenItsHeadersAndItsRowsReadBackStaysAsTyped)
{
    const std::int64_t invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I-1"), carla, 100);
    auto e = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
    picks.push_back(std::int32_t(invoice));
    e->cmdProduct_Click();
    ASSERT_TRUE(e->rsD.setValueAt(0, e->rsD.fieldIndex(QStringLiteral("PaidAmount")), 30.0));
    e->RecalcPaymentTotal();
    const QString number = e->txtFields[1]->text().trimmed();
    std::int64_t stored = 0;
    const auto headerRead = [](const QString &sql, const QList<Value> &) {
        return sql.startsWith(QLatin1String("select * from Payment where PaymentKey = "), Qt::CaseInsensitive);
    };
    const auto rowsRead = [](const QString &sql, const QList<Value> &) {
        return sql.contains(QLatin1String(" FROM PaymentDetail WHERE PaymentNomer = "), Qt::CaseInsensitive);
    };
    {
        tiz::test::StatementRuns runs({ { headerRead,
                                          [&] {
                                              stored = scalar(QStringLiteral("SELECT PaymentKey FROM Payment WHERE "
                                                                             "PaymentNomer = ?"),
                                                              { number })
                                                           .toInteger();
                                              deleteDocument("Payment", stored);
                                              db().readAhead({});
                                          } },
                                        { rowsRead, [] {} } });
        e->cmdUpdate_Click();
        EXPECT_EQ(runs.left(), 0u) << "the read-back read no header, or no rows after it";
    }
    ASSERT_GT(stored, 0) << "the save stored nothing before its read-back";
    EXPECT_EQ(responder.lastPrompt(), tiz::documents::DeletedPayment::goneAfterSaveMessage());
    EXPECT_TRUE(e->pbNew);
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_EQ(cell(*e, 0, "InvKey").toInteger(), invoice);
    EXPECT_DOUBLE_EQ(cell(*e, 0, "PaidAmount").toDouble(), 30);
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);

    EXPECT_TRUE(e->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(e->pbNew);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE PaymentNomer = ? AND InvKey = ? AND PaidAmount = 30"),
                    { number, key(invoice) }),
              1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), { key(invoice) }).toDouble(),
                     70);
}

}  // namespace
