/*
 * Checks against the database that an invoice whose lines are stored without amounts gets them
 * computed as it opens, is saved at the total its box shows, and owes nothing once a payment of
 * that shown text is posted. The fixture opens an existing invoice through the editor's load and
 * reads single Invoice columns back, and the test then reopens and saves again to show nothing
 * drifts.
 */
#include "documents/payments/paymentfixture.h"

#include "documents/frame/documenteditor.h"

#include <QLineEdit>
#include <QPushButton>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class PaidAtShownTotalTest : public tiz::test::PaymentFixture
{
protected:
    // Sets the regime, key and not-new flag before Form_Load, which reads them; a failed load
    // fails the test with the last prompt but still returns the editor.
    std::unique_ptr<DocumentEditor> openInvoice(std::int64_t key)
    {
        auto editor = std::make_unique<DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbInvKey = QString::number(key);
        editor->pbNew = false;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }
    // The column name goes into the SQL text, so only literal names are passed, while the key is
    // bound.
    Value invoiceValue(const char *column, std::int64_t key)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(column)),
                      { Value(static_cast<long long>(key)) });
    }
};

// Six lines of 3 x 3.333 at 8.375 %: each line 10.00, the tax 5.03 and the
// total 65.03, as shown, stored and owed. Paid at that total through a
// payment, the invoice owes exactly nothing, is no longer among the
// customer's unpaid ones and opens again unchanged.
TEST_F(PaidAtShownTotalTest, AnInvoicePaidAtItsShownTotalOwesExactlyNothing)
{
    const std::int64_t carla = addParty(QStringLiteral("Customer"), QStringLiteral("C1"), QStringLiteral("Carla"));
    const std::int64_t bolt = insert(QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, NonStock) "
                                                    "VALUES ('Bolt', 'Bolt', 2, 1)"),
                                     {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    // Total and BalanceDue are stored as 0, so every figure checked below comes from the editor.
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Warehouse, Date, TaxRate, CalcTax, "
                       "Total, BalanceDue) VALUES (7, 'I7', 0, ?, 1, ?, 8.375, 1, 0, 0)"),
        { Value(static_cast<long long>(carla)), Value(documentDate) });
    // Lines stored without their amounts, never computed: the editor
    // computes them as it opens.
    for (int line = 0; line < 6; ++line)
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, ProductKey, Taxable, Quantity, "
                           "UnitPrice, Extention, ItemType, Warehouse) VALUES (7, 'I7', 'Bolt', ?, 'Y', 3, 3.333, NULL, 2, 1)"),
            { Value(static_cast<long long>(bolt)) });
    QString shown;
    {
        auto invoice = openInvoice(7);
        // Worked: 3 x 3.333 = 9.999 per line, shown as 10.00; six lines make 60, and 60 x 8.375 %
        // = 5.025, which rounds to 5.03, for a total of 65.03.
        shown = invoice->txtFields[17]->text();
        EXPECT_EQ(invoice->txtFields[16]->text(), QStringLiteral("5.03"));
        // A freshly loaded document does not count as changed, so it is marked changed to make the
        // save write; the editor is destroyed when the block ends.
        invoice->SetChanged(true);
        invoice->cmdUpdate_Click();
    }
    EXPECT_EQ(shown, QStringLiteral("65.03"));
    EXPECT_EQ(invoiceValue("Total", 7).toDouble(), 65.03);
    EXPECT_EQ(invoiceValue("BalanceDue", 7).toDouble(), 65.03);

    // The payment of what the invoice shows.
    auto payment = open(QStringLiteral("Payment"), -1, std::int32_t(carla), 7);
    // The payment takes the box's text as a number, so a stored total that differed from the shown
    // one would leave a remainder.
    payment->rsD.setValueAt(0, payment->rsD.fieldIndex(QStringLiteral("PaidAmount")), Value(shown.toDouble()));
    ASSERT_TRUE(payment->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvKey = 7")).toDouble(), 65.03);
    EXPECT_EQ(invoiceValue("BalanceDue", 7).toDouble(), 0.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = 7")).toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("InvPay WHERE CustomerKey = ? AND BalanceDue > 0"),
                    { Value(static_cast<long long>(carla)) }),
              0);

    // Opened again and saved: the same total, nothing owed.
    {
        // Reopening and saving again recomputes everything, so the zero balance and 65.03 total
        // must survive that pass.
        auto invoice = openInvoice(7);
        EXPECT_EQ(invoice->txtFields[17]->text(), QStringLiteral("65.03"));
        EXPECT_EQ(invoice->txtFields[18]->text(), QStringLiteral("0.00"));
        invoice->SetChanged(true);
        invoice->cmdUpdate_Click();
    }
    EXPECT_EQ(invoiceValue("Total", 7).toDouble(), 65.03);
    EXPECT_EQ(invoiceValue("Tax", 7).toDouble(), 5.03);
    EXPECT_EQ(invoiceValue("BalanceDue", 7).toDouble(), 0.0);
    // Each stored amount matches the text of 10.0, not 9.999.
    EXPECT_EQ(column(QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvKey = 7")),
              QStringList(6, Value(10.0).toText()));
}

}  // namespace
