/*
 * Runs the register's receipt save against a real company database. Most tests follow the same
 * path: write the options, add products, open the screen, add lines, queue a payment answer, press
 * Print Receipt, then read the stored Invoice, InvoiceDetail and Payment rows and the print
 * requests. Several tests also open the stored sale in the invoice editor, to check it reads back
 * the same total. The fixture's SetUp leaves LastNum at 0000041 and an editor invoice already
 * holding 0000042, so a first receipt takes 0000043 while LastNum stays unchanged. Other tests
 * work on a second connection or a thread, as another clerk, to check numbering under locks and
 * refusals that leave nothing stored.
 */
#include "posfixture.h"

#include "documents/frame/documenteditor.h"
#include "documents/pos/frmenteritem.h"
#include "documents/pos/receipt/posreceiptsave.h"
#include "lists/engine/listmode.h"
#include "lists/records/recorddeleter.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "db/schemaversion.h"
#include "support/decimalsclerk/decimalsclerk.h"
#include "support/qstringprinter.h"
#include "support/refusingtrigger.h"
#include "support/testenv.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <chrono>
#include <thread>

namespace tiz::test {
namespace {

using documents::PosReceipt;

// Adds the numbering start, an editor loader, a payment answer that takes the asked total, and
// discount products to PosFixture.
class PosReceiptTest : public PosFixture
{
protected:
    void SetUp() override
    {
        PosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // With LastNum at 0000041, 0000042 is the number proposed next.
        run(QStringLiteral("UPDATE LastNum SET InvNomer = ?"), { QStringLiteral("0000041") });
        // An invoice of the editor holds the number the generator proposes.
        run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType) VALUES (?, 0)"), { QStringLiteral("0000042") });
    }

    // The stored receipt in the invoice editor, loaded as it opens.
    std::unique_ptr<documents::DocumentEditor> openInEditor(std::int64_t key)
    {
        // pbRegim, the key as text and pbNew false make Form_Load read an existing invoice instead
        // of starting a new one.
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QStringLiteral("Invoice");
        editor->pbInvKey = QString::number(key);
        editor->pbNew = false;
        EXPECT_TRUE(editor->Form_Load()) << responder.lastPrompt().toStdString();
        return editor;
    }

    // The payment window answers with the total it asks typed and Save;
    // `asked` is what it asked.
    void payWhatIsAsked(QString *asked)
    {
        // Unlike `pay`, this copies the window's own total into the payment and clicks Save
        // without checking it is enabled. The pointer is written when the dialog opens, so `asked`
        // must outlive the press that opens it.
        responder.answerModal([asked](QDialog &dialog) {
            auto *window = dynamic_cast<documents::frmTotalPOS *>(&dialog);
            if (!window)
                return int(QDialog::Rejected);
            *asked = window->txtTotal->text();
            // Paying exactly the asked total means a rounding difference between the window and
            // the sale would show up as a mismatch later in the test.
            window->txtPayment->setText(*asked);
            window->cmdSave->click();
            return window->result();
        });
    }

    // Counts only invoices with KeyCode 'Cash Sale', so invoices the tests insert under other
    // KeyCodes are left out.
    int receipts() { return count(QStringLiteral("Invoice WHERE KeyCode = ?"), { QStringLiteral("Cash Sale") }); }

    // A discount item: its price is the percent a line adds, or with the
    // fixed-amount method the amount.
    std::int64_t addDiscountItem(const QString &code, double price, const QString &method)
    {
        // ProdType 8 with NonStock 1, the given MethodSales, and `price` as the signed percent or
        // amount; callers pass negatives such as -10.
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, "
                                     "SalesPrice, TaxInv, KeyCode, ProdType, MethodSales, NonStock) "
                                     "VALUES (?, ?, ?, ?, ?, 1, 'Food', 8, ?, 1)"),
                      { code, code, code, code, price, method }, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }
};

TEST_F(PosReceiptTest, ASavedReceiptHoldsItsHeaderAndLinesAndLowersStock)
{
    // Discount 10 and Tax 8 apply to the whole sale, and Preview 0 prints without a window.
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Discount", QStringLiteral("10") },
              { "Tax", QStringLiteral("8") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t bread = addItem(QStringLiteral("100"), QStringLiteral("Bread"), 50);
    const std::int64_t milk = addItem(QStringLiteral("200"), QStringLiteral("Milk"), 10, false);
    const double before = onHand(bread);
    auto screen = open();
    screen->AddItem(2, std::int32_t(bread));
    // A quantity of -1 is a line taken back, which counts against the sale.
    screen->AddItem(-1, std::int32_t(milk));
    pay(QStringLiteral("200"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    db::Recordset header;
    ASSERT_TRUE(header.open(db(), QStringLiteral("SELECT InvKey, InvNomer, TxnType, Date, Customer, Warehouse, "
                                                 "KeyCode, Status, TemplateKey, SubTotal, DiscountProc, Discount, "
                                                 "TaxRate, Tax, Total, BalanceDue, Comments, UserKey, DateEdit "
                                                 "FROM Invoice WHERE KeyCode = 'Cash Sale'")));
    // After the save, pbInvKey holds the new invoice's key.
    EXPECT_EQ(header.value(QStringLiteral("InvKey")).toInteger(), screen->pbInvKey);
    // 0000043 because the editor's invoice already holds 0000042.
    EXPECT_EQ(header.value(QStringLiteral("InvNomer")).toText(), QStringLiteral("0000043"));
    EXPECT_EQ(header.value(QStringLiteral("TxnType")).toInteger(), 0) << "an invoice, paid at the till";
    EXPECT_EQ(header.value(QStringLiteral("Date")).toDateTime(), clock.now());
    EXPECT_EQ(header.value(QStringLiteral("Customer")).toInteger(), 0);
    EXPECT_EQ(header.value(QStringLiteral("Warehouse")).toInteger(), 1);
    EXPECT_EQ(header.value(QStringLiteral("Status")).toInteger(), 0);
    EXPECT_EQ(header.value(QStringLiteral("TemplateKey")).toInteger(), 5);
    // Bread 2 x 50 = 100 and milk -1 x 10 = -10 give 90. The 10 % discount is -9, tax 7.2 is 8 %
    // of 90, and 90 - 9 + 7.2 = 88.2.
    EXPECT_EQ(header.value(QStringLiteral("SubTotal")).toDouble(), 90.0);
    EXPECT_EQ(header.value(QStringLiteral("DiscountProc")).toDouble(), 10.0);
    EXPECT_EQ(header.value(QStringLiteral("Discount")).toDouble(), -9.0);
    EXPECT_EQ(header.value(QStringLiteral("TaxRate")).toDouble(), 8.0);
    EXPECT_EQ(header.value(QStringLiteral("Tax")).toDouble(), 7.2);
    EXPECT_EQ(header.value(QStringLiteral("Total")).toDouble(), 88.2);
    // Paid at the till: it owes nothing.
    EXPECT_EQ(header.value(QStringLiteral("BalanceDue")).toDouble(), 0.0);
    EXPECT_TRUE(header.value(QStringLiteral("Comments")).isEmptyOrNull());
    EXPECT_TRUE(header.value(QStringLiteral("UserKey")).isEmptyOrNull() || header.value(QStringLiteral("UserKey")).toInteger() == 0);
    EXPECT_TRUE(header.value(QStringLiteral("DateEdit")).isEmptyOrNull());
    // The receipt took its number without advancing LastNum.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), QStringLiteral("0000041"));
    db::Recordset lines;
    ASSERT_TRUE(lines.open(db(), QStringLiteral("SELECT InvNomer, ProductKey, ProductCode, Description, Taxable, "
                                                "Quantity, UnitPrice, Extention, Warehouse, ItemType, InvKey, Status "
                                                "FROM InvoiceDetail ORDER BY InvDetKey")));
    ASSERT_EQ(lines.recordCount(), 2);
    // Columns in the order of the SELECT. Taxable is "Y" or "N" from the product, and each line is
    // stored with ItemType 2, InvKey 0 and Status 0.
    const QList<QList<tiz::Value>> expected {
        { QStringLiteral("0000043"), bread, QStringLiteral("Bread"), QStringLiteral("Bread to sell"),
          QStringLiteral("Y"), 2.0, 50.0, 100.0, 1, 2, 0, 0 },
        { QStringLiteral("0000043"), milk, QStringLiteral("Milk"), QStringLiteral("Milk to sell"),
          QStringLiteral("N"), -1.0, 10.0, -10.0, 1, 2, 0, 0 },
    };
    // Both sides are compared through toText, and a failure names the row and column.
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < expected[row].size(); ++column)
            EXPECT_EQ(lines.valueAt(row, column).toText(), expected[row][column].toText())
                << row << ":" << lines.column(column).name.toStdString();
    // Only the bread's stock is checked: it drops by the 2 sold.
    EXPECT_EQ(onHand(bread), before - 2);
    // Printed at once, without a window; a new empty receipt follows.
    ASSERT_EQ(printed.size(), 1u);
    // Preview 0 gives a direct, fast print.
    EXPECT_TRUE(printed[0].print);
    EXPECT_TRUE(printed[0].fastPrint);
    EXPECT_EQ(printed[0].kind, QStringLiteral("SaleReceipt"));
    EXPECT_EQ(printed[0].templateKey, 5);
    ASSERT_EQ(printed[0].records.size(), 1);
    // The one record printed is the sale just stored.
    EXPECT_EQ(printed[0].records[0].key, screen->pbInvKey);
    EXPECT_TRUE(screen->receipt().isEmpty());
    // The next sale starts at nothing: no figure of the saved one stays.
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(screen->lblDiscount->text(), QStringLiteral("0.00"));
    EXPECT_EQ(screen->lblTax->text(), QStringLiteral("0.00"));
}

// A discount item at the register counts as the invoice editor counts it: a
// percent one takes its percent of the line above it, a fixed one its
// amount; each is stored with its kind, so the invoice editor reads the
// receipt back as it was sold.
TEST_F(PosReceiptTest, DiscountItemsCountAsInTheEditorAndKeepTheirKind)
{
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 20);
    const std::int64_t percent = addDiscountItem(QStringLiteral("Ten off"), -10, QStringLiteral("Manual"));
    const std::int64_t fixed = addDiscountItem(QStringLiteral("Five off"), -5, QStringLiteral("Fixed Amount"));
    auto screen = open();
    screen->AddItem(3, std::int32_t(lamp));
    screen->AddItem(1, std::int32_t(percent)); // 10 % of 60.00
    screen->AddItem(1, std::int32_t(fixed));
    // Lamp 3 x 20 = 60, ten percent of it is -6, and the fixed line is -5: 60 - 6 - 5 = 49.
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("49.00"));
    pay(QStringLiteral("49"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    const QString number = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale'")).toText();
    db::Recordset lines;
    ASSERT_TRUE(lines.open(db(), QStringLiteral("SELECT ItemType, Extention FROM InvoiceDetail WHERE InvNomer = '%1' "
                                                "ORDER BY InvDetKey")
                                     .arg(number)));
    // The percent line is stored as ItemType 8 and the fixed-amount line as 101, each with its
    // signed amount.
    const std::pair<int, double> expected[] = { { 2, 60 }, { 8, -6 }, { 101, -5 } };
    ASSERT_EQ(lines.recordCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(lines.valueAt(row, 0).toInteger(), expected[row].first) << row;
        EXPECT_EQ(lines.valueAt(row, 1).toDouble(), expected[row].second) << row;
    }
    // No tax option is set, so the stored total equals the lines' sum.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toDouble(), 49.0);

    auto editor = openInEditor(screen->pbInvKey);
    // The editor's field 17 shows the same 49.00 the register asked.
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("49.00"));
}

// A percent discount takes its percent of the line directly above it, as the
// editor does, whatever lines come before that one.
TEST_F(PosReceiptTest, APercentDiscountTakesOnlyTheLineDirectlyAbove)
{
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 20);
    const std::int64_t bolt = addItem(QStringLiteral("310"), QStringLiteral("Bolt"), 5);
    const std::int64_t percent = addDiscountItem(QStringLiteral("Ten off"), -10, QStringLiteral("Manual"));
    auto screen = open();
    screen->AddItem(3, std::int32_t(lamp));
    screen->AddItem(2, std::int32_t(bolt));
    // Lamp 60 plus bolt 2 x 5 = 10, and the percent line takes 10 % of 10 only: 60 + 10 - 1 = 69.
    screen->AddItem(1, std::int32_t(percent)); // 10 % of the bolts' 10.00
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("69.00"));
    pay(QStringLiteral("69"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    const QString number = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale'")).toText();
    // The percent line is stored at -1, not at -7 (10 % of 70).
    EXPECT_EQ(scalar(QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvNomer = ? AND ItemType = 8"), { number })
                  .toDouble(),
              -1.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number }).toDouble(), 69.0);

    // The editor's own pass over the stored lines gives the same.
    auto editor = openInEditor(screen->pbInvKey);
    // RecalcTotals works from the stored lines, so it checks the lines and not just the stored
    // header.
    editor->RecalcTotals();
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("69.00"));
}

// A line the cashier sets to quantity 0 is not sold: it counts nowhere.
// The screen's total is what the payment window asks, the till takes and the
// sale stores; a percent line under a line set to 0 takes its percent of the
// counted line above, as the editor reads the stored lines back.
TEST_F(PosReceiptTest, ALineSetToQuantityZeroCountsNowhere)
{
    // Lamp 3 x 20 = 60 and bolt 2 x 7.49 = 14.98, each followed by the ten-percent line in turn.
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 20);
    const std::int64_t bolt = addItem(QStringLiteral("310"), QStringLiteral("Bolt"), 7.49);
    const std::int64_t percent = addDiscountItem(QStringLiteral("Ten off"), -10, QStringLiteral("Manual"));
    struct Case
    {
        const char *name;
        int zeroRow; // lamp 3, bolt 2, ten off 1
        const char *total;
        std::vector<double> stored; // the stored lines' amounts, in order
    };
    // Percent line at 0: 60 + 14.98 = 74.98. Bolt at 0: the percent line takes 10 % of 60, 54.00.
    // Lamp at 0: it takes 10 % of 14.98, -1.498 rounded to -1.50, which gives 13.48.
    const Case cases[] = {
        { "the percent line", 2, "74.98", { 60, 14.98 } },
        { "the line above the percent line", 1, "54.00", { 60, -6 } },
        { "the first line", 0, "13.48", { 14.98, -1.5 } },
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.name);
        const int before = receipts();
        // Each case opens a fresh screen; the earlier one is destroyed at the end of its pass.
        auto screen = open();
        screen->AddItem(3, std::int32_t(lamp));
        screen->AddItem(2, std::int32_t(bolt));
        screen->AddItem(1, std::int32_t(percent));
        // The cashier edits the line and types 0.
        screen->receipt().rows().setCurrentRow(each.zeroRow);
        // Answers the line entry window by typing 0 and pressing OK; any other dialog is rejected.
        responder.answerModal([](QDialog &dialog) {
            auto *entry = dynamic_cast<documents::frmEnterItem *>(&dialog);
            if (!entry)
                return int(QDialog::Rejected);
            entry->txtQty->setText(QStringLiteral("0"));
            entry->cmdOK_Click();
            return entry->result();
        });
        // Opens the entry window on the current row, set just above.
        screen->editLine();
        ASSERT_EQ(screen->receipt().rows().valueAt(each.zeroRow, PosReceipt::Quantity).toDouble(), 0);
        EXPECT_EQ(screen->receipt().rows().valueAt(each.zeroRow, PosReceipt::Extention).toDouble(), 0)
            << "a line not sold shows no amount";
        EXPECT_EQ(screen->lblTotal->text(), QLatin1String(each.total));
        QString asked;
        payWhatIsAsked(&asked);
        screen->cmdReceipt_Click();
        ASSERT_EQ(receipts(), before + 1) << responder.lastPrompt().toStdString();
        // The payment window asked exactly what the screen's total showed.
        EXPECT_EQ(asked, QLatin1String(each.total));
        const QString number =
            scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { screen->pbInvKey }).toText();
        // The stored total is formatted at two places, so it compares as text with the case's
        // total.
        EXPECT_EQ(QString::number(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvNomer = ?"), { number })
                                      .toDouble(),
                                  'f', 2),
                  QLatin1String(each.total));
        db::Recordset lines;
        ASSERT_TRUE(lines.open(db(), QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvNomer = '%1' "
                                                    "ORDER BY InvDetKey")
                                         .arg(number)));
        // A line at 0 is not stored at all: each case stores two lines out of three.
        ASSERT_EQ(lines.recordCount(), int(each.stored.size()));
        for (int row = 0; row < lines.recordCount(); ++row)
            EXPECT_EQ(lines.valueAt(row, 0).toDouble(), each.stored[std::size_t(row)]) << row;
        // The editor, recomputing from the stored lines, reaches the same total as the till.
        auto editor = openInEditor(screen->pbInvKey);
        editor->RecalcTotals();
        EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(each.total));
    }
}

// The sale is stored with its customer's sales tax code and tax item, read
// when the register opened. Another clerk who takes the code or the item
// off the customer and then deletes it from its list before the sale is
// taken would leave the sale naming nothing: the save refuses it, naming
// what is gone, and stores nothing; the receipt stays on the screen.
TEST_F(PosReceiptTest, ASaleIsNotStoredWithASalesTaxCodeOrTaxItemDeletedMeanwhile)
{
    // A code and a tax item QuickBooks holds go with the sale of a customer
    // made here.
    const std::int64_t code = insert(QStringLiteral("INSERT INTO SalesTaxCode (TaxCode, Description, Taxable, ListID) "
                                                    "VALUES ('TX', 'Taxed', 1, 'T1')"),
                                     {}, QStringLiteral("SalesTaxCode"), QStringLiteral("PKey"));
    // The tax item: ProdType 10 at price 7, with a ListID like the code's.
    const std::int64_t taxItem
        = insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, ProdType, SalesPrice, ListID) "
                                "VALUES ('ST', 'State Tax', 'State Tax', 10, 7, 'I1')"),
                 {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    // The customer names both the code and the item, which the register reads when it opens.
    const std::int64_t customer
        = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, SalesTaxCode, ItemSalesTax) "
                                "VALUES ('C1', 'Corner Deli', ?, ?)"),
                 { code, taxItem }, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
    options({ { "Customer", QString::number(customer) }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 20);
    // A second connection plays the other clerk.
    std::unique_ptr<db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    struct Case
    {
        const char *what;
        std::int64_t named;
        const char *table, *keyColumn;
        const char *customerColumn;  // where the customer names it
        const char *invoiceColumn;   // where the sale stores it
        const char *list;            // the other clerk deletes it from
        const char *told;
    };
    // For each case: the key, its table and key column, the customer's column, the sale's column,
    // the list it is deleted from, and the words of the refusal.
    const Case cases[] = {
        { "sales tax code", code, "SalesTaxCode", "PKey", "SalesTaxCode", "TaxCodeCust", "CustomerTax",
          "the sale's sales tax code" },
        { "tax item", taxItem, "Product", "ProductKey", "ItemSalesTax", "TaxCode", "Product", "the sale's tax item" },
    };
    // Each case opens its own screen, so each reads the customer fresh.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counts the invoices whose column still names the key.
        const QString namedBy = QStringLiteral("Invoice WHERE %1 = ?").arg(QLatin1String(c.invoiceColumn));

        // Kept, it goes with the sale.
        auto screen = open();
        const int before = receipts();
        screen->AddItem(1, std::int32_t(lamp));
        pay(QStringLiteral("50"));  // the item taxes it at 7%
        screen->cmdReceipt_Click();
        ASSERT_EQ(receipts(), before + 1) << responder.lastPrompt().toStdString();
        // The first sale stores the key in the sale's column.
        EXPECT_EQ(scalar(QStringLiteral("SELECT %1 FROM Invoice WHERE InvKey = ?").arg(QLatin1String(c.invoiceColumn)),
                         { screen->pbInvKey })
                      .toInteger(),
                  c.named);
        // The sale alone names them (what an invoice names is kept): gone.
        run(QStringLiteral("UPDATE Invoice SET TaxCodeCust = 0, TaxCode = 0 WHERE InvKey = ?"), { screen->pbInvKey });

        // A new line on the same screen, which still holds the key it read at opening.
        screen->AddItem(2, std::int32_t(lamp));
        // The customer's reference is cleared and committed before the delete.
        ASSERT_TRUE(otherClerk->beginTransaction());
        ASSERT_TRUE(otherClerk->execute(QStringLiteral("UPDATE Customer SET %1 = 0 WHERE CustomerKey = ?")
                                            .arg(QLatin1String(c.customerColumn)),
                                        { tiz::Value(customer) }));
        ASSERT_TRUE(otherClerk->commitTransaction());
        // Deletes through the list's own deleter, found by its list mode name; it must report
        // Deleted.
        ASSERT_EQ(lists::RecordDeleter::remove(*otherClerk, *lists::findListMode(QLatin1String(c.list)), c.named)
                      .outcome,
                  lists::RecordDeleter::Outcome::Deleted)
            << errorsOf(*otherClerk).toStdString();
        // Counts taken before the refused save, to show it added no invoice and no payment.
        const int invoices = count(QStringLiteral("Invoice"));
        const int payments = count(QStringLiteral("Payment"));
        pay(QStringLiteral("50"));
        screen->cmdReceipt_Click();
        EXPECT_TRUE(responder.lastPrompt().contains(
            QStringLiteral("%1 has been deleted by another user meanwhile").arg(QLatin1String(c.told))))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("Invoice")), invoices);
        EXPECT_EQ(count(QStringLiteral("Payment")), payments);
        // No invoice names the deleted key, and the key's own row is gone.
        EXPECT_EQ(count(namedBy, { c.named }), 0);
        EXPECT_EQ(count(QStringLiteral("%1 WHERE %2 = ?").arg(QLatin1String(c.table), QLatin1String(c.keyColumn)),
                        { c.named }),
                  0);
        // The refused sale stays on the screen with its quantity-2 line.
        ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
        EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::Quantity).toDouble(), 2);
    }
}

// One sale, one total: the till takes, stores and the editor shows the same
// figure, each line amount rounded half away from zero on its decimal value.
TEST_F(PosReceiptTest, ASaleOfHalfCentsHasOneTotalAtTheTillInStoreAndInTheEditor)
{
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Tax", QStringLiteral("8.375") },
              { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 19.99);
    const std::int64_t tenOff = addDiscountItem(QStringLiteral("Ten Off"), -10, QStringLiteral("Manual"));
    const std::int64_t sticker = addItem(QStringLiteral("320"), QStringLiteral("Sticker"), 12.30);
    const std::int64_t fivePct = addDiscountItem(QStringLiteral("Five Pct"), -5, QStringLiteral("Manual"));
    const std::int64_t fiveOff = addDiscountItem(QStringLiteral("Five Off"), -5, QStringLiteral("Fixed Amount"));
    const std::int64_t clip = addItem(QStringLiteral("330"), QStringLiteral("Clip"), 0.145);
    auto screen = open();
    // Lamp 3 x 19.99 = 59.97, ten off -5.997 to -6.00, sticker 12.30, five percent of it -0.615 to
    // -0.62, five off -5.00, and clip 7 x 0.145 = 1.015 to 1.02.
    for (const auto &[quantity, item] : std::vector<std::pair<double, std::int64_t>> {
             { 3, lamp }, { 1, tenOff }, { 1, sticker }, { 1, fivePct }, { 1, fiveOff }, { 7, clip } })
        screen->AddItem(quantity, std::int32_t(item));
    QString taken;
    payWhatIsAsked(&taken);
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(taken, QStringLiteral("66.83"));
    const QString number = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale'")).toText();
    db::Recordset lines;
    ASSERT_TRUE(lines.open(db(), QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvNomer = '%1' "
                                                "ORDER BY InvDetKey")
                                     .arg(number)));
    // The lines as rounded, in the order they were added.
    const double expected[] = { 59.97, -6.00, 12.30, -0.62, -5.00, 1.02 };
    ASSERT_EQ(lines.recordCount(), 6);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(lines.valueAt(row, 0).toDouble(), expected[row]) << row;
    db::Recordset header;
    ASSERT_TRUE(header.open(db(), QStringLiteral("SELECT SubTotal, Tax, Total FROM Invoice WHERE InvNomer = '%1'")
                                      .arg(number)));
    // The lines sum to 61.67. Tax 8.375 % of it is 5.1648..., which rounds to 5.16, and 61.67 +
    // 5.16 = 66.83.
    EXPECT_EQ(header.value(QStringLiteral("SubTotal")).toDouble(), 61.67);
    EXPECT_EQ(header.value(QStringLiteral("Tax")).toDouble(), 5.16);
    EXPECT_EQ(header.value(QStringLiteral("Total")).toDouble(), 66.83);

    auto editor = openInEditor(screen->pbInvKey);
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("66.83"));
    // The editor's own recount gives the same subtotal in field 13 and the same total.
    editor->RecalcTotals();
    EXPECT_EQ(editor->txtFields[13]->text(), QStringLiteral("61.67"));
    EXPECT_EQ(editor->txtFields[17]->text(), QStringLiteral("66.83"));
}

// A quantity and a price keep five places at the register: the sale is
// computed from the quantity and price its line stores, so the invoice
// editor shows what the register took, paid, and the editor computes the
// same from the quantity the cashier typed.
TEST_F(PosReceiptTest, QuantitiesAndPricesKeepFivePlacesAndTheEditorShowsWhatTheRegisterTook)
{
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t paper = addItem(QStringLiteral("500"), QStringLiteral("Paper"), 10);
    const std::int64_t washer = addItem(QStringLiteral("510"), QStringLiteral("Washer"), 0);
    // As the item editor or QuickBooks' item leaves it.
    run(QStringLiteral("UPDATE Product SET SalesPrice = 0.14567 WHERE ProductKey = ?"), { washer });
    // Paper at 0.123456 is stored as 0.12346, and 0.12346 x 10 = 1.2346 gives 1.23. Washer 1000 x
    // 0.14567 = 145.67.
    const struct
    {
        double quantity;
        std::int64_t item;
        const char *asked;
        double storedQuantity, storedPrice, amount;
    } cases[] = { { 0.123456, paper, "1.23", 0.12346, 10, 1.23 }, { 1000, washer, "145.67", 1000, 0.14567, 145.67 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asked);
        auto screen = open();
        screen->AddItem(c.quantity, std::int32_t(c.item));
        QString asked;
        payWhatIsAsked(&asked);
        screen->cmdReceipt_Click();
        EXPECT_EQ(asked, QLatin1String(c.asked));
        // The sale's key as the one parameter the queries below bind.
        const QList<tiz::Value> sale { tiz::Value(static_cast<long long>(screen->pbInvKey)) };
        // Finds the sale's only line through the invoice's number.
        const QString line = QStringLiteral("SELECT %1 FROM InvoiceDetail WHERE InvNomer = "
                                            "(SELECT InvNomer FROM Invoice WHERE InvKey = ?)");
        EXPECT_EQ(scalar(line.arg(QStringLiteral("Quantity")), sale).toDouble(), c.storedQuantity);
        EXPECT_EQ(scalar(line.arg(QStringLiteral("UnitPrice")), sale).toDouble(), c.storedPrice);
        EXPECT_EQ(scalar(line.arg(QStringLiteral("Extention")), sale).toDouble(), c.amount);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), sale).toDouble(), c.amount);
        // Paid at the till, the invoice owes nothing.
        EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 0.0);
        auto editor = openInEditor(screen->pbInvKey);
        EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.asked));
        EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
        // The quantity the cashier typed, typed again in the editor.
        editor->rsD.setCurrentRow(0);
        ASSERT_TRUE(editor->rsD.setValue(QStringLiteral("Quantity"), tiz::Value(c.quantity)));
        editor->RecalcAfterLineEdit(0);
        EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.asked));
        EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
    }
}

// The register's sale of 140.00 taxed 8.375 % at every amount decimals:
// the box labelled Total shows what the window asks, the sale stores it and
// its payment books it, and the invoice owes nothing; the next sale's box
// starts at nothing.
TEST_F(PosReceiptTest, TheRegisterAsksStoresAndBooksOneTotalAtEveryAmountDecimals)
{
    // A named customer, so that the sale's payment has a customer to book against.
    const std::int64_t customer = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) "
                                                        "VALUES ('C1', 'Walk-in', 'Walk-in')"),
                                         {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
    options({ { "Customer", QString::number(customer) }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Tax", QStringLiteral("8.375") },
              { "Preview", QStringLiteral("0") } });
    const std::int64_t chair = addItem(QStringLiteral("400"), QStringLiteral("Chair"), 140);
    // Tax is 8.375 % of 140 = 11.725. At 0 places it is 12 and the total 152; at 2 places 11.73
    // and 151.73; at 3 places 11.725 and 151.725.
    const struct
    {
        int decimals;
        const char *asked;
        double tax, total;
        const char *nothing;
    } cases[] = { { 0, "152", 12, 152, "0" },
                  { 2, "151.73", 11.73, 151.73, "0.00" },
                  { 3, "151.725", 11.725, 151.725, "0.000" } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.decimals);
        // The second argument is the amount decimals each case tests.
        Module1::BuildNumberFormats(2, c.decimals, true);
        auto screen = open();
        screen->AddItem(1, std::int32_t(chair));
        EXPECT_EQ(screen->lblTotal->text(), QLatin1String(c.asked)) << "the box labelled Total";
        QString asked;
        payWhatIsAsked(&asked);
        screen->cmdReceipt_Click();
        EXPECT_EQ(asked, QLatin1String(c.asked));
        // After the save, the next sale's boxes show zero at the case's places.
        EXPECT_EQ(screen->lblTotal->text(), QLatin1String(c.nothing)) << "the next sale's box";
        EXPECT_EQ(screen->lblTax->text(), QLatin1String(c.nothing));
        const QList<tiz::Value> sale { tiz::Value(static_cast<long long>(screen->pbInvKey)) };
        EXPECT_EQ(scalar(QStringLiteral("SELECT Tax FROM Invoice WHERE InvKey = ?"), sale).toDouble(), c.tax);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), sale).toDouble(), c.total);
        EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 0.0);
        // The payment applied to the sale equals its stored total.
        EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvKey = ?"), sale).toDouble(),
                  c.total);
        auto editor = openInEditor(screen->pbInvKey);
        EXPECT_EQ(editor->txtFields[17]->text(), QLatin1String(c.asked));
        EXPECT_EQ(editor->header(QStringLiteral("BalanceDue")).toDouble(), 0.0);
    }
    // Sets two places back, because the number formats are global and outlive the test.
    Module1::BuildNumberFormats(2, 2, true);
    // No invoice in the InvPay view is left owing.
    EXPECT_EQ(count(QStringLiteral("InvPay WHERE BalanceDue <> 0")), 0);
}

TEST_F(PosReceiptTest, TwoReceiptsTakeConsecutiveFreeNumbersAndPreviewShowsTheWindow)
{
    // No options are written here, so the register runs on its defaults.
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    for (int i = 0; i < 2; ++i) {
        screen->AddItem(1, std::int32_t(item));
        pay(QStringLiteral("1"));
        screen->cmdReceipt_Click();
    }
    // The second receipt takes the number after the first: 0000043, then 0000044.
    EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale' ORDER BY InvKey")),
              (QStringList { QStringLiteral("0000043"), QStringLiteral("0000044") }));
    ASSERT_EQ(printed.size(), 2u);
    // Under the default options the second receipt is shown in a preview window rather than
    // printed directly.
    EXPECT_FALSE(printed[1].print);
    EXPECT_FALSE(printed[1].fastPrint);
}

// Options that name no template (a new company): the receipt is stored and
// printed with the first sales-receipt template, the one the options window
// proposes; the preview names the options' button for a template.
TEST_F(PosReceiptTest, WithoutAChosenTemplateTheFirstSalesReceiptTemplatePrints)
{
    // Options with no Template key.
    options({ { "Customer", QStringLiteral("0") }, { "Preview", QStringLiteral("0") } });
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    screen->AddItem(1, std::int32_t(item));
    pay(QStringLiteral("1"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    // The first active SaleReceipt template in name order, limited to one row through the
    // database's dialect.
    const std::int64_t first
        = scalar(db().dialect().limit(QStringLiteral("SELECT PKey FROM Template WHERE FormName = 'SaleReceipt'"
                                                     " AND Inactive = 0 ORDER BY TemplateName"),
                                      1))
              .toInteger();
    ASSERT_GT(first, 0);
    ASSERT_EQ(printed.size(), 1u);
    // Both the print and the stored invoice use that first template.
    EXPECT_EQ(printed[0].templateKey, first);
    EXPECT_EQ(printed[0].templateButton, QStringLiteral("Edit Template"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT TemplateKey FROM Invoice WHERE KeyCode = 'Cash Sale'")).toInteger(), first);
}

TEST_F(PosReceiptTest, AReceiptOfZeroLinesStoresNothing)
{
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    // A sale and a return of the same pen leave nothing to sell.
    screen->AddItem(1, std::int32_t(item));
    screen->AddItem(-1, std::int32_t(item));
    screen->cmdReceipt_Click();
    // The press stops at the empty-receipt message, before any payment window opens.
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Receipt is empty!"));
    EXPECT_EQ(receipts(), 0);
    EXPECT_TRUE(screen->receipt().isEmpty());
    EXPECT_EQ(responder.modalCount(), 0);
}

TEST_F(PosReceiptTest, CancelledPaymentKeepsTheReceiptAndUsesNoNumber)
{
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    screen->AddItem(3, std::int32_t(item));
    // An empty payment and Cancel.
    pay(QString(), false);
    screen->cmdReceipt_Click();
    EXPECT_EQ(receipts(), 0);
    // The cancelled press leaves the line and its quantity of 3 on the screen.
    ASSERT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_EQ(screen->receipt().rows().valueAt(0, PosReceipt::Quantity).toDouble(), 3);
    EXPECT_TRUE(printed.empty());
    pay(QStringLiteral("5"));
    screen->cmdReceipt_Click();
    // The cancelled press took no number, so the paid one still gets 0000043.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE KeyCode = 'Cash Sale'")).toText(),
              QStringLiteral("0000043"));
}

TEST_F(PosReceiptTest, AFailedLineWriteLeavesNothingAndTheReceiptOnScreen)
{
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    screen->AddItem(1, std::int32_t(item));
    // A trigger that refuses any InvoiceDetail insert with a positive quantity, so the header may
    // be written but its line cannot.
    RefusingTrigger refuse(db(), QStringLiteral("InvoiceDetail"), QStringLiteral("NEW.Quantity > 0"),
                           QStringLiteral("INSERT"));
    ASSERT_TRUE(refuse.isReady());
    pay(QStringLiteral("1"));
    screen->cmdReceipt_Click();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("insert refused"))) << responder.lastPrompt().toStdString();
    // Told as an editor's failed save tells it: the message itself, without
    // an error number before it or a line end after it.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("^\\d+ - ")).match(responder.lastPrompt()).hasMatch())
        << responder.lastPrompt().toStdString();
    EXPECT_FALSE(responder.lastPrompt().endsWith(QLatin1Char('\n'))) << responder.lastPrompt().toStdString();
    EXPECT_EQ(receipts(), 0);
    // No header and no line are left, so the refused line undid the whole save.
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);
    EXPECT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_TRUE(printed.empty());
    // With the trigger gone, the same receipt is stored once.
    refuse.remove();
    pay(QStringLiteral("1"));
    screen->cmdReceipt_Click();
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 1);
}

// Receipts take invoice numbers without recording them: after many of them
// the next save still finds the lowest free number (runs of candidates read
// together), and a number freed among them is taken first.
TEST_F(PosReceiptTest, ManyReceiptsSinceTheLastInvoiceAreSkippedAndAFreedNumberIsTakenFirst)
{
    // Fills 0000043 to 0000342 with 300 invoices of another KeyCode, none of them recorded in
    // LastNum.
    for (int n = 43; n <= 342; ++n)
        run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, KeyCode) VALUES (?, 0, 'Earlier')"),
            { QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')) });
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 1);
    auto screen = open();
    const auto sell = [&] {
        screen->AddItem(1, std::int32_t(item));
        pay(QStringLiteral("1"));
        screen->cmdReceipt_Click();
        return screen->pbInvNomer;
    };
    // The first free number after that run is 0000343.
    EXPECT_EQ(sell(), QStringLiteral("0000343"));
    run(QStringLiteral("DELETE FROM Invoice WHERE InvNomer = '0000200'"));
    // A number freed inside the run is taken before the one after the run.
    EXPECT_EQ(sell(), QStringLiteral("0000200"));
    EXPECT_EQ(sell(), QStringLiteral("0000344"));
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE KeyCode = 'Cash Sale'")), 3);
    // LastNum still stands at 0000041 after the three sales.
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), QStringLiteral("0000041"));
}

// Another clerk's save holds the document numbers past the lock-wait
// limit: the register says so, not that a payment it names is held (the
// step that waited records the payment number drawn); nothing is stored.
TEST_F(PosReceiptTest, ASaleBehindAnotherClerksNumbersIsToldTheNumbersAreHeld)
{
    // PostgreSQL only; the test's own skip message gives the reason.
    if (!onPostgres())
        GTEST_SKIP() << "the file's lock is the whole file's";
    // Saves the current limits so shorter ones can be used for this test and set back afterwards.
    const tiz::db::ConnectionLimits limits = tiz::db::ConnectionLimits::current();
    tiz::db::ConnectionLimits::set({ 400, 120 });
    std::unique_ptr<db::Connection> station = database.openAnother();
    std::unique_ptr<db::Connection> other = database.openAnother();
    ASSERT_TRUE(station && station->isOpen() && other && other->isOpen());
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 4);
    ASSERT_TRUE(other->beginTransaction());
    // A no-op update in an open transaction holds the LastNum row's lock on the other connection.
    ASSERT_TRUE(other->execute(QStringLiteral("UPDATE LastNum SET InvNomer = InvNomer")));
    documents::PosOptions options;
    options.Group = QStringLiteral("Cash Sale");
    // One taxable line of quantity 2 at 4.00, with no discount lines.
    const documents::PosTotals totals = documents::posTotals({ { 2, 4.0, QStringLiteral("Y") } }, {});
    // Saves straight through PosReceiptSave on the station's connection, without the screen.
    const std::optional<documents::PosSavedReceipt> saved = documents::PosReceiptSave(*station).save(
        documents::PosReceiptHeader::from(options, clock.now()), totals,
        { { std::int32_t(item), QStringLiteral("Pen"), QStringLiteral("Pen to sell"), QStringLiteral("Y"), 2, 4.0,
            2 } });
    // The message is read before the rollback frees the lock.
    const QString shown = station->errors().value(0).description;
    ASSERT_TRUE(other->rollbackTransaction());
    tiz::db::ConnectionLimits::set(limits);
    EXPECT_FALSE(saved.has_value());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Another clerk is saving a document and holds the document numbers")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("payment it names"))) << shown.toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE KeyCode = 'Cash Sale'")), 0);
    EXPECT_EQ(count(QStringLiteral("Payment")), 0);
}

// Another station stores the number this one found, while this one's save
// waits on the last number's lock: this save gives its rows the next free
// number (nothing of it is left under the number taken).
TEST_F(PosReceiptTest, ANumberAnotherStationStoredFirstIsGivenUpForTheNextFreeOne)
{
    // The station saves while the watcher observes its waits.
    std::unique_ptr<db::Connection> station = database.openAnother();
    std::unique_ptr<db::Connection> watcher = database.openAnother();
    ASSERT_TRUE(station && station->isOpen() && watcher && watcher->isOpen());
    // On PostgreSQL the station's backend id is kept so its lock wait can be seen.
    QList<tiz::Value> pid;
    if (onPostgres())
        pid << station->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    const std::int64_t item = addItem(QStringLiteral("1"), QStringLiteral("Pen"), 4);
    // The other station's save of 0000043 is under way and holds the lock.
    std::optional<db::Transaction> other(std::in_place, db());
    ASSERT_TRUE(other->isActive());
    if (onPostgres())
        run(QStringLiteral("SELECT PKey FROM LastNum FOR UPDATE"));
    // 0000043 is inserted but not committed, so the station cannot see it yet.
    run(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, KeyCode) VALUES ('0000043', 0, 'Other station')"));
    std::optional<documents::PosSavedReceipt> saved;
    // The save runs on a thread because it blocks until the lock is released.
    std::thread save([&] {
        documents::PosOptions options;
        options.Group = QStringLiteral("Cash Sale");
        const documents::PosTotals totals = documents::posTotals({ { 2, 4.0, QStringLiteral("Y") } }, {});
        saved = documents::PosReceiptSave(*station).save(
            documents::PosReceiptHeader::from(options, clock.now()), totals,
            { { std::int32_t(item), QStringLiteral("Pen"), QStringLiteral("Pen to sell"), QStringLiteral("Y"), 2, 4.0,
                2 } });
    });
    // Until this station's save waits on the lock (on the file, a while).
    if (onPostgres()) {
        // Polls up to 1000 times at 10 ms until the station's backend is waiting on a lock.
        for (int tries = 0; tries < 1000; ++tries) {
            if (watcher->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND"
                                               " wait_event_type = 'Lock'"),
                                pid)
                    .toInteger()
                == 1)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } else {
        // Without a lock view, a fixed pause of 300 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The commit releases the lock and makes 0000043 visible, so the waiting save must move on.
    EXPECT_TRUE(other->commit());
    other.reset();
    // `saved` is written by the thread, so it is read only after the join.
    save.join();
    ASSERT_TRUE(saved.has_value()) << station->errors().value(0).description.toStdString();
    // The save moved on to 0000044 and left the other station's row under 0000043.
    EXPECT_EQ(saved->number, QStringLiteral("0000044"));
    EXPECT_EQ(column(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvNomer = '0000043'")),
              QStringList { QStringLiteral("Other station") });
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvKey FROM Invoice WHERE InvNomer = '0000044'")).toInteger(), saved->key);
    EXPECT_EQ(scalar(QStringLiteral("SELECT KeyCode FROM Invoice WHERE InvNomer = '0000044'")).toText(),
              QStringLiteral("Cash Sale"));
    // None of this sale's lines remain under the number it gave up.
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = '0000043'")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = '0000044'")).toDouble(), 2.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ProductKey FROM InvoiceDetail WHERE InvNomer = '0000044'")).toInteger(),
              item);
}

// A sale paid in cash at the register is an invoice the customer paid when
// it was made: a payment of its total (not of the cash handed over) applied
// to it, so it owes nothing in its row, the balance views and the customer's
// balance; it is in the invoices' list and counts among the sales.
TEST_F(PosReceiptTest, ACashSaleIsAnInvoicePaidByThePaymentOfItsTotal)
{
    const std::int64_t customer = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) "
                                                        "VALUES ('C1', 'Walk-in', 'Walk-in')"),
        {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
    // The last payment number used, so the sale's payment should be 0000008.
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000007'"));
    options({ { "Customer", QString::number(customer) }, { "Warehouse", QStringLiteral("1") },
        { "Template", QStringLiteral("5") }, { "Discount", QStringLiteral("0") }, { "Tax", QStringLiteral("0") },
        { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 8.99);
    auto screen = open();
    screen->AddItem(1, std::int32_t(lamp));
    // 10 is handed over for a sale of 8.99.
    pay(QStringLiteral("10"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    const QList<tiz::Value> sale { tiz::Value(static_cast<long long>(screen->pbInvKey)) };
    EXPECT_EQ(scalar(QStringLiteral("SELECT TxnType FROM Invoice WHERE InvKey = ?"), sale).toInteger(), 0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 8.99);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 0.0);
    EXPECT_EQ(count(QStringLiteral("Invoice WHERE TxnType = 0 AND InvKey = ?"), sale), 1) << "in the invoices' list";
    // The balance view shows the sale paid in full and owing nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM InvPay WHERE InvKey = ?"), sale).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Paid FROM InvPay WHERE InvKey = ?"), sale).toDouble(), 8.99);
    EXPECT_EQ(count(QStringLiteral("InvPay WHERE BalanceDue > 0")), 0);
    // The customer may have no balance row at all, so a null counts as owing nothing.
    const tiz::Value owed = scalar(QStringLiteral("SELECT BalanceDue FROM CustomerBalance WHERE CustomerKey = ?"),
        { tiz::Value(static_cast<long long>(customer)) });
    EXPECT_TRUE(owed.isEmptyOrNull() || owed.toDouble() == 0.0) << owed.toText().toStdString();
    const tiz::Value number = scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), sale);
    // The sales report counts the sale among rows with TxnType below 2.
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT SUM(Extention) FROM SalesReport WHERE InvNomer = ? AND TxnType < 2"), { number })
            .toDouble(),
        8.99);

    // The payment the till took, numbered after the last payment number used.
    db::Recordset payment;
    ASSERT_TRUE(payment.open(db(), QStringLiteral("SELECT PaymentNomer, Date, DatePaid, Customer, KeyCode, Total, "
                                                  "Deposit, PaidAmount, Status FROM Payment")));
    ASSERT_EQ(payment.recordCount(), 1);
    EXPECT_EQ(payment.value(QStringLiteral("PaymentNomer")).toText(), QStringLiteral("0000008"));
    EXPECT_EQ(payment.value(QStringLiteral("Date")).toDateTime().date(), clock.now().date());
    EXPECT_EQ(payment.value(QStringLiteral("DatePaid")).toDateTime().date(), clock.now().date());
    EXPECT_EQ(payment.value(QStringLiteral("Customer")).toInteger(), customer);
    EXPECT_EQ(payment.value(QStringLiteral("KeyCode")).toText(), QStringLiteral("Cash Sale"));
    EXPECT_DOUBLE_EQ(payment.value(QStringLiteral("Total")).toDouble(), 8.99) << "not the 10 handed over";
    EXPECT_EQ(payment.value(QStringLiteral("Deposit")).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(payment.value(QStringLiteral("PaidAmount")).toDouble(), 8.99);
    EXPECT_EQ(payment.value(QStringLiteral("Status")).toInteger(), 0);
    // Unlike invoice numbers, the payment number is recorded in LastNum.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum")).toText(), QStringLiteral("0000008"));
    db::Recordset applied;
    ASSERT_TRUE(applied.open(db(), QStringLiteral("SELECT PaymentNomer, Payment, InvKey, InvNomer, Date, BalanceDue, "
                                                  "PaidAmount, Status FROM PaymentDetail")));
    ASSERT_EQ(applied.recordCount(), 1);
    EXPECT_EQ(applied.value(QStringLiteral("PaymentNomer")).toText(), QStringLiteral("0000008"));
    EXPECT_EQ(applied.value(QStringLiteral("Payment")).toText(), QStringLiteral("Invoice"));
    EXPECT_EQ(applied.value(QStringLiteral("InvKey")).toInteger(), screen->pbInvKey);
    EXPECT_EQ(applied.value(QStringLiteral("InvNomer")).toText(), number.toText());
    EXPECT_EQ(applied.value(QStringLiteral("Date")).toDateTime().date(), clock.now().date());
    // The applied row holds the invoice's balance before payment, 8.99, and pays all of it.
    EXPECT_DOUBLE_EQ(applied.value(QStringLiteral("BalanceDue")).toDouble(), 8.99);
    EXPECT_DOUBLE_EQ(applied.value(QStringLiteral("PaidAmount")).toDouble(), 8.99);
    EXPECT_EQ(applied.value(QStringLiteral("Status")).toInteger(), 0);
}

// A payment another clerk stored under the number the register drew is
// passed over: the register's payment takes the next one.
TEST_F(PosReceiptTest, ACashSalePassesOverAPaymentNumberAlreadyStored)
{
    run(QStringLiteral("UPDATE LastNum SET PaymentNomer = '0000007'"));
    // Another clerk's payment already holds 0000008.
    run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Total, PaidAmount) VALUES ('0000008', 1, 1)"));
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
        { "Template", QStringLiteral("5") }, { "Discount", QStringLiteral("0") }, { "Tax", QStringLiteral("0") },
        { "Preview", QStringLiteral("0") } });
    const std::int64_t lamp = addItem(QStringLiteral("300"), QStringLiteral("Lamp"), 4);
    auto screen = open();
    screen->AddItem(1, std::int32_t(lamp));
    pay(QStringLiteral("5"));
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Payment WHERE PaymentNomer = '0000008'")), 1);
    // The register's payment of 4.00 takes 0000009 and is applied to the sale.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM Payment WHERE PaymentNomer = '0000009'")).toDouble(), 4.0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvKey FROM PaymentDetail WHERE PaymentNomer = '0000009'")).toInteger(),
              screen->pbInvKey);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"),
                     { tiz::Value(static_cast<long long>(screen->pbInvKey)) }).toDouble(), 0.0);
}

// The register of a program opened at 3 amount decimals, before another
// workstation lowered them to 2: a sale of 3 x 0.145 asks 0.435, and
// storing it is refused, saying so; the sale stays on the screen at 2
// places (0.44), which the next press asks, stores and books.
TEST_F(PosReceiptTest, ASaleOfAProgramOpenedBeforeTheDecimalsChangedIsToldBeforeItIsStored)
{
    // A company row carrying the current schema version, for the decimals change below.
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 3)"),
        { tiz::schema::SchemaVersion::current().toText() });
    options({ { "Customer", QStringLiteral("0") }, { "Warehouse", QStringLiteral("1") },
              { "Template", QStringLiteral("5") }, { "Discount", QStringLiteral("0") }, { "Tax", QStringLiteral("0") },
              { "Preview", QStringLiteral("0") } });
    // The register opens at 3 amount decimals; the scope guard restores 2 however the test ends.
    Module1::BuildNumberFormats(2, 3, true);
    const auto twoPlaces = qScopeGuard([] { Module1::BuildNumberFormats(2, 2, true); });
    const std::int64_t pen = addItem(QStringLiteral("500"), QStringLiteral("Pen"), 0.145, false);
    auto screen = open();
    screen->AddItem(3, std::int32_t(pen));
    // 3 x 0.145 = 0.435 at three places.
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("0.435"));
    tiz::test::DecimalsClerk other;
    // Another workstation lowers the company's decimals to 2 while this screen is open.
    ASSERT_TRUE(other.choose(database, 2)) << other.told().join(QLatin1Char('\n')).toStdString();
    QString asked;
    payWhatIsAsked(&asked);
    screen->cmdReceipt_Click();
    // The payment window still asked the three-place total.
    EXPECT_EQ(asked, QStringLiteral("0.435"));
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(responder.lastPrompt(),
              QStringLiteral("Nothing was saved: the company's amount decimals were changed from 3 to 2 on another "
                             "workstation. Amounts are now taken at 2 decimal places: look them over, then save "
                             "again."));
    // After the refusal the screen shows 0.435 at two places: 0.44.
    EXPECT_EQ(screen->lblTotal->text(), QStringLiteral("0.44"));
    payWhatIsAsked(&asked);
    // The second press asks 0.44, stores it and books a payment of 0.44.
    screen->cmdReceipt_Click();
    ASSERT_EQ(receipts(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(asked, QStringLiteral("0.44"));
    const QList<tiz::Value> sale { tiz::Value(static_cast<long long>(screen->pbInvKey)) };
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 0.44);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvNomer = "
                                    "(SELECT InvNomer FROM Invoice WHERE InvKey = ?)"),
                     sale)
                  .toDouble(),
              0.44);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvKey = ?"), sale).toDouble(), 0.44);
    EXPECT_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), sale).toDouble(), 0.0);
}

}  // namespace
}  // namespace tiz::test
