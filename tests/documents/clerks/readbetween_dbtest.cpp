// Two clerks on one company: this clerk opens a stored invoice or payment,
// and the other clerk deletes it, or changes it and saves, right after the
// window has read its header and before it reads its lines. The window
// never shows the header with lines that are not its own: a deleted one is
// told gone, a changed one is shown as it is stored now.

#include "documents/clerks/statementruns.h"
#include "documents/clerks/twoclerksfixture.h"

#include "documents/frame/lines/saleslines.h"
#include "documents/payments/payment.h"
#include "support/balancewatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <functional>
#include <vector>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::lists::DocumentDeleter;

namespace {

class ReadBetweenDbTest : public tiz::test::TwoClerksFixture
{
protected:
    // `load` run with the other clerk's steps `meanwhile` right after the
    // window read the header `headerRead` begins, one at each read, and a
    // read of lines that `linesRead` names after the last: whether it
    // loaded. On a server the answers the window holds are let go with each
    // step, as a pause of the machine there lets them go: a read again
    // sends the lines' read after the step (the first read sends it after
    // the header's anyway, which names the lines).
    bool loadWith(const QString &headerRead, const QString &linesRead, const std::vector<std::function<void()>> &meanwhile,
                  const std::function<bool()> &load)
    {
        using tiz::test::StatementRuns;
        StatementRuns runs(StatementRuns::between(StatementRuns::startingWith(headerRead), meanwhile,
                                                  [this] { db().readAhead({}); }, StatementRuns::holding(linesRead)));
        const bool loaded = load();
        EXPECT_EQ(runs.left(), 0u) << "the window read the header fewer times, or no lines after it";
        return loaded;
    }

    // Invoice `stored` opened as its list opens it, with loadWith()'s
    // `meanwhile`; the window, loaded or not.
    std::unique_ptr<DocumentEditor> openWith(std::int64_t stored, const std::vector<std::function<void()>> &meanwhile,
                                             bool *loaded)
    {
        auto editor = std::make_unique<DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbInvKey = QString::number(stored);
        editor->pbNew = false;
        *loaded = loadWith(QStringLiteral("select * from Invoice where InvKey = "),
                           QStringLiteral(" FROM (InvoiceDetail LEFT JOIN Warehouse "), meanwhile,
                           [&editor] { return editor->Form_Load(); });
        return editor;
    }

    // A customer payment applying 30 to invoice I-1 (100), stored: its key.
    std::int64_t storedPayment()
    {
        invoice = addDocument(QStringLiteral("Invoice"), QStringLiteral("I-1"), carla, 100);
        auto storing = open(QStringLiteral("Payment"), -1, std::int32_t(carla));
        picks.push_back(std::int32_t(invoice));
        storing->cmdProduct_Click();
        EXPECT_TRUE(storing->rsD.setValueAt(0, storing->rsD.fieldIndex(QStringLiteral("PaidAmount")), 30.0));
        storing->RecalcPaymentTotal();
        EXPECT_TRUE(storing->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("PaymentDetail WHERE InvKey = ? AND PaidAmount = 30"), { key(invoice) }), 1);
        return storing->pbPaymentKey.toLongLong();
    }

    // Payment `stored` opened as its list opens it, with loadWith()'s
    // `meanwhile`; the window, loaded or not.
    std::unique_ptr<tiz::documents::Payment> openPaymentWith(std::int64_t stored,
                                                             const std::vector<std::function<void()>> &meanwhile,
                                                             bool *loaded)
    {
        auto editor = std::make_unique<tiz::documents::Payment>(db());
        editor->pbRegim = QStringLiteral("Payment");
        editor->pbPaymentKey = QString::number(stored);
        editor->pbNew = false;
        *loaded = loadWith(QStringLiteral("select * from Payment where PaymentKey = "),
                           QStringLiteral(" FROM PaymentDetail WHERE PaymentNomer = "), meanwhile,
                           [&editor] { return editor->Form_Load(); });
        return editor;
    }

    std::int64_t invoice = 0;

    std::int64_t rowsOf(const QString &table, const QString &number)
    {
        return count(QStringLiteral("%1 WHERE InvNomer = ?").arg(table), { number });
    }
};

// Deleted from its list between the two reads: the window says the invoice
// is no longer there and offers no Save, rather than show it without lines.
TEST_F(ReadBetweenDbTest, AnInvoiceDeletedBetweenItsHeadersAndItsLinesReadIsToldGone)
{
    const std::int64_t stored = storedInvoice();
    bool loaded = true;
    auto e = openWith(stored,
                      { [&] {
                          const DocumentDeleter::Result result
                              = DocumentDeleter::remove(*otherClerk, QStringLiteral("Invoice"), stored);
                          EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted) << result.message.toStdString();
                      } },
                      &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The document is no longer in the database."));
    e->SetChanged(true);
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(count(QStringLiteral("Invoice")), 0);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);
}

// The other clerk takes the Bolt line out and saves between the two reads:
// the window shows the invoice as it is stored now, the Nut line and its
// total, and the clerk's next change saves over it without a conflict.
TEST_F(ReadBetweenDbTest, AnInvoiceChangedBetweenItsHeadersAndItsLinesReadIsShownAsStoredNow)
{
    const std::int64_t stored = storedInvoice();
    const QString number = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { key(stored) }).toText();
    bool loaded = false;
    auto e = openWith(stored,
                      { [&] {
                          otherClerkSaves(stored, [](DocumentEditor &other) {
                              ASSERT_EQ(other.rsD.recordCount(), 2);
                              ASSERT_TRUE(other.rsD.setCurrentRow(0));
                              other.lines()->cmdDelete_Click();
                          });
                          EXPECT_EQ(rowsOf(QStringLiteral("InvoiceDetail"), number), 1);
                      } },
                      &loaded);
    ASSERT_TRUE(loaded) << responder.lastPrompt().toStdString();
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_EQ(Module1::FieldText(e->rsD.valueAt(0, e->rsD.fieldIndex(QStringLiteral("ProductCode")))).toText(),
              QStringLiteral("Nut"));
    EXPECT_DOUBLE_EQ(e->txtFields[13]->text().toDouble(), 21);
    EXPECT_DOUBLE_EQ(e->header(QStringLiteral("Total")).toDouble(), 21);

    ASSERT_TRUE(e->rsD.setValueAt(0, e->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("Typed")));
    e->SetChanged(true);
    const int before = int(responder.messages().size());
    e->cmdUpdate_Click();
    EXPECT_EQ(int(responder.messages().size()), before) << responder.lastPrompt().toStdString();
    EXPECT_EQ(e->pbInvKey.toLongLong(), stored);
    EXPECT_EQ(rowsOf(QStringLiteral("InvoiceDetail"), number), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ?"), { number }).toText(),
              QStringLiteral("Typed"));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), { key(stored) }).toDouble(),
                     21);
}

// The other clerk saves the invoice again after each of the window's reads
// of its header: the window reads it three times, then says it could not
// be read as one and offers no Save.
TEST_F(ReadBetweenDbTest, AnInvoiceChangedAtEveryReadIsToldAndNotShownAsRead)
{
    const std::int64_t stored = storedInvoice();
    const std::vector<std::function<void()>> saves = otherClerkSavesAtEveryRead(stored);
    bool loaded = true;
    auto e = openWith(stored, saves, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The document is being changed by another user: it could not be "
                                                     "read as one. Open it again in a moment."));
    e->SetChanged(true);
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), { key(stored) }).toText(),
              QStringLiteral("third"));
}

// A customer payment applying 30 to an invoice, deleted from its list
// between the reads of its header and of its rows: the window says the
// payment is no longer there, and its Save stores nothing.
TEST_F(ReadBetweenDbTest, APaymentDeletedBetweenItsHeadersAndItsRowsReadIsToldGone)
{
    const std::int64_t stored = storedPayment();
    bool loaded = true;
    auto e = openPaymentWith(stored,
                             { [&] {
                                 const DocumentDeleter::Result result
                                     = DocumentDeleter::remove(*otherClerk, QStringLiteral("Payment"), stored);
                                 EXPECT_EQ(result.outcome, DocumentDeleter::Outcome::Deleted)
                                     << result.message.toStdString();
                             } },
                             &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The payment is no longer in the database."));
    e->SetChanged(true);
    EXPECT_FALSE(e->cmdUpdate_Click());
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);
    EXPECT_EQ(count(QStringLiteral("PaymentDetail")), 0);
}

// The other clerk types a memo on the payment and saves it between the
// reads of its header and of its rows: the window shows the payment as it
// is stored now, memo and row, and the clerk's next change saves over it
// without a conflict.
TEST_F(ReadBetweenDbTest, APaymentChangedBetweenItsHeadersAndItsRowsReadIsShownAsStoredNow)
{
    const std::int64_t stored = storedPayment();
    bool loaded = false;
    auto e = openPaymentWith(stored,
                             { [&] {
                                 auto other = open(QStringLiteral("Payment"), stored, -1, -1, otherClerk.get());
                                 type(other->txtFields[4], QStringLiteral("their memo"));
                                 EXPECT_TRUE(other->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
                             } },
                             &loaded);
    ASSERT_TRUE(loaded) << responder.lastPrompt().toStdString();
    EXPECT_EQ(e->txtFields[4]->text(), QStringLiteral("their memo"));
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_DOUBLE_EQ(cell(*e, 0, "PaidAmount").toDouble(), 30);

    type(e->txtFields[5], QStringLiteral("REF-7"));
    EXPECT_TRUE(e->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentKey = ? AND Comments = 'their memo' AND CreditCard = 'REF-7'"),
                    { key(stored) }),
              1);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), { key(invoice) }).toDouble(),
                     70);
}

}  // namespace
