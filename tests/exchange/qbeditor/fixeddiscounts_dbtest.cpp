// A discount of a fixed amount is taken once a line, as QuickBooks bills a
// discount line (it carries no quantity): a second scan of a coupon at the
// register is a line of its own, a quantity other than 1 on such a line is
// refused with a sentence at the register, in the editor's cell and at its
// save, an invoice holding one from before is named by the export and
// never sent to be billed otherwise, and QuickBooks' own invoice whose
// discount line shows a quantity lands as QuickBooks bills it. A rate of
// five places finds QuickBooks' tax item of that rate. The till, the stored
// sale, the printed receipt, the editor and QuickBooks (the test peer,
// which bills as QuickBooks does) agree to the cent. Driven through the
// register's and the editor's own commands.
#include "qbregisterfixture.h"

#include "documents/pos/frmenteritem.h"

#include <random>

using namespace tiz;

namespace {

// Glue of 4.95 (taxed), an untaxed store coupon of 7.00 off, a taxed 5.00
// off, and QuickBooks' Odd Tax of 8.12345 %.
const QString kDiscountItems = QStringLiteral(
    "<ItemInventoryRet><ListID>61001-1</ListID><EditSequence>4301</EditSequence><Name>Glue</Name>"
    "<FullName>Glue</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><SalesDesc>Glue stick</SalesDesc><SalesPrice>4.95</SalesPrice>"
    "</ItemInventoryRet>"
    "<ItemDiscountRet><ListID>61002-1</ListID><EditSequence>4302</EditSequence><Name>Coupon</Name>"
    "<FullName>Coupon</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F4000-1</ListID>"
    "<FullName>Non</FullName></SalesTaxCodeRef><ItemDesc>Store coupon</ItemDesc>"
    "<DiscountRate>7.00</DiscountRate></ItemDiscountRet>"
    "<ItemDiscountRet><ListID>61003-1</ListID><EditSequence>4303</EditSequence><Name>Five Off</Name>"
    "<FullName>Five Off</FullName><IsActive>true</IsActive><SalesTaxCodeRef><ListID>F3000-1</ListID>"
    "<FullName>Tax</FullName></SalesTaxCodeRef><ItemDesc>Five off</ItemDesc>"
    "<DiscountRate>5.00</DiscountRate></ItemDiscountRet>"
    "<ItemSalesTaxRet><ListID>61033-1</ListID><EditSequence>4333</EditSequence><Name>Odd Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>8.12345</TaxRate></ItemSalesTaxRet>");

// QuickBooks' own invoice 3004 of Harbor Cafe, its Five Off given the
// quantity 2 in QuickBooks' window: QuickBooks takes it once. 39.98 - 5.00
// = 34.98; 8.375 % of it 2.9296: 2.93; 37.91.
const QString kInvoice3004 = test::invoice("820-1", "3004", "Harbor Cafe", "10012-1", "Tax", "F3000-1", "County Tax",
    "60033-1", "8.375", "34.98", "2.93",
    test::line("821-1", "Lamp", "60001-1", "2", "19.99", "39.98", "Tax")
        + test::line("822-1", "Five Off", "61003-1", "2", "-5.00", "-5.00", "Tax"));

const QString kOnceRule = QStringLiteral("A discount of a fixed amount is taken once a line: the quantity of \"%1\" is 1.");

class FixedDiscountsTest : public test::QbRegisterTest
{
protected:
    void SetUp() override
    {
        QbRegisterTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(importItems(test::kRegisterItems + kDiscountItems));
    }
    // The quantities of the invoice's lines of the item, in order.
    QStringList quantitiesOf(const QString &number, const char *item)
    {
        return column("SELECT CAST(Quantity AS INTEGER) FROM InvoiceDetail WHERE InvNomer = ? AND ProductCode = ?"
                      " ORDER BY InvDetKey",
            { number, QString::fromLatin1(item) });
    }
    // The sale paid and printed; the till's total is the stored one, the
    // printed one and the editor's, opened and saved unchanged.
    QString paidEverywhere(documents::frmPOS &screen, QList<QStringList> &printed, const QString &payment)
    {
        const double tax = screen.totals().tax, total = screen.totals().total;
        const qsizetype receipts = printed.size();
        const QString number = payAndPrint(screen, payment);
        EXPECT_NEAR(stored("Tax", number), tax, 1e-9);
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9) << "paid at the till";
        EXPECT_EQ(printed.size(), receipts + 1);
        if (printed.size() == receipts + 1) {
            EXPECT_TRUE(printed.last().contains(QString::number(total, 'f', 2))) << printed.last().join(u'|').toStdString();
        }
        for (bool saved : { false, true }) {
            SCOPED_TRACE(saved ? "saved unchanged" : "opened");
            auto editor = openInvoice(number);
            if (saved)
                save(*editor);
            EXPECT_NEAR(box(*editor, 16), tax, 1e-9);
            EXPECT_NEAR(box(*editor, 17), total, 1e-9);
        }
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
        return number;
    }
    // Exported, QuickBooks bills what is stored here, the next export sends
    // nothing, and an import leaves the sale as it stands.
    void billedAlikeAfterExportAndImport(const QString &number)
    {
        const double total = stored("Total", number), balance = stored("BalanceDue", number);
        exportAndCompare(number);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        importInvoices();
        EXPECT_NEAR(stored("Total", number), total, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), balance, 1e-9);
    }
    // What the user was shown since `told` messages, joined.
    QString shownSince(qsizetype told) const
    {
        QString shown;
        for (qsizetype i = told; i < responder.messages().size(); ++i)
            shown += responder.messages()[i].prompt + u'\n';
        return shown;
    }
    // The message the user was last shown says the rule of the item.
    void expectToldOnce(const char *item)
    {
        EXPECT_TRUE(responder.lastPrompt().startsWith(kOnceRule.arg(QLatin1String(item))))
            << responder.lastPrompt().toStdString();
    }
    // F4 in the line's quantity cell, as the user presses it.
    static void pressF4InQuantity(documents::DocumentEditor &editor, int row)
    {
        grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
        editor.grdDataGrid->setCurrentIndex(model.index(row, col(editor, "Quantity")));
        editor.rsD.setCurrentRow(row);
        editor.lines()->gridKey(Qt::Key_F4);
    }
};

// Three glue sticks with two coupons: each scan of the coupon is a line of
// its own that takes 7.00 once. Tax included, the sale takes the 0.85 the
// prices make; else 14.85 + 1.24 of tax - 14.00, 2.09. The till, the
// stored sale, the printed receipt, the editor and QuickBooks agree, and
// the next import leaves the sale paid as it was.
TEST_F(FixedDiscountsTest, ASecondScanOfACouponIsALineOfItsOwn)
{
    QList<QStringList> printed;
    printReceiptsInto(printed);
    for (const auto &[options, total] : { std::pair { "InclTax=1\n", 0.85 }, std::pair { "", 2.09 } }) {
        SCOPED_TRACE(options);
        auto screen = openRegister(customerKey(QStringLiteral("Harbor Cafe")), QStringLiteral("8.375"),
            QLatin1String(options));
        ASSERT_TRUE(screen->AddItem(3, itemKey("Glue")));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
        ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
        const db::Recordset &lines = screen->receipt().rows();
        ASSERT_EQ(lines.recordCount(), 3);
        for (int row : { 1, 2 }) {
            EXPECT_EQ(lines.valueAt(row, documents::PosReceipt::Quantity).toDouble(), 1) << row;
            EXPECT_NEAR(lines.valueAt(row, documents::PosReceipt::Extention).toDouble(), -7.0, 1e-9) << row;
        }
        EXPECT_NEAR(screen->totals().total, total, 1e-9);
        const QString number = paidEverywhere(*screen, printed, QStringLiteral("5"));
        EXPECT_EQ(quantitiesOf(number, "Coupon"), QStringList({ "1", "1" }));
        EXPECT_EQ(printed.last().filter(QStringLiteral("Coupon")).size(), 2) << printed.last().join(u'|').toStdString();
        billedAlikeAfterExportAndImport(number);
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
    }
}

// At the register a fixed discount takes no other quantity than 1: typed
// 2 in the entry window, or subtracted, it is refused with a sentence and
// nothing is added; its line edited to 2 is refused and stays; edited to 0
// it is taken back. Glue 14.85 + 1.24 of tax, less a coupon: 9.09.
TEST_F(FixedDiscountsTest, TheRegisterGivesAFixedDiscountNoOtherQuantity)
{
    // The coupon's bar code, as the item editor gives it.
    const QString code = QStringLiteral("CPN7");
    run("UPDATE Product SET ProductCode = 'CPN7' WHERE FullName = 'Coupon'");
    auto screen = openRegister(customerKey(QStringLiteral("Harbor Cafe")));
    ASSERT_TRUE(screen->AddItem(3, itemKey("Glue")));
    {
        documents::frmEnterItem entry(*screen);
        entry.Form_Load();
        entry.txtCod->setText(code);
        entry.txtCod_LostFocus();
        entry.cmdOK_Click(); // on to the quantity
        entry.txtQty->setText(QStringLiteral("2"));
        const qsizetype shown = responder.messages().size();
        entry.cmdOK_Click();
        EXPECT_EQ(responder.messages().size(), shown + 1);
        expectToldOnce("Coupon");
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Each scan of it adds a line of its own")))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(entry.txtQty->text(), QStringLiteral("2")) << "the entry is kept for the cashier";
    }
    EXPECT_EQ(screen->receipt().rows().recordCount(), 1);
    EXPECT_FALSE(screen->AddItem(-1, itemKey("Coupon")));
    expectToldOnce("Coupon");
    EXPECT_EQ(screen->receipt().rows().recordCount(), 1);

    ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
    EXPECT_NEAR(screen->totals().total, 9.09, 1e-9);
    const auto editCoupon = [&](const char *typed) {
        screen->receipt().rows().setCurrentRow(1);
        responder.answerModal([typed](QDialog &dialog) {
            auto *entry = dynamic_cast<documents::frmEnterItem *>(&dialog);
            if (!entry)
                return int(QDialog::Rejected);
            entry->txtQty->setText(QLatin1String(typed));
            entry->cmdOK_Click();
            return entry->result();
        });
        screen->editLine();
        return screen->receipt().rows().valueAt(1, documents::PosReceipt::Quantity).toDouble();
    };
    EXPECT_EQ(editCoupon("2"), 1);
    expectToldOnce("Coupon");
    EXPECT_NEAR(screen->totals().total, 9.09, 1e-9);
    EXPECT_EQ(editCoupon("0"), 0);
    EXPECT_NEAR(screen->totals().total, 16.09, 1e-9);
}

// Lamps of 39.98 for Harbor Cafe with a fixed discount given twice: the
// quantity 2 typed on its line, or F4 in the cell, is refused with a
// sentence and the line keeps 1; a second line of it takes it again. The
// untaxed coupon: 39.98 + 3.35 - 14.00 = 29.33; the taxed Five Off: 29.98
// + 2.51 = 32.49. Saved and exported, QuickBooks bills the same.
TEST_F(FixedDiscountsTest, TheEditorGivesAFixedDiscountLineNoOtherQuantity)
{
    const struct
    {
        const char *item;
        double tax, total;
    } cases[] = { { "Coupon", 3.35, 29.33 }, { "Five Off", 2.51, 32.49 } };
    for (const auto &discount : cases) {
        SCOPED_TRACE(discount.item);
        auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
        const int lamp = addLine(*editor, QStringLiteral("Lamp"));
        ASSERT_TRUE(type(*editor, lamp, "Quantity", QStringLiteral("2")));
        const int first = addLine(*editor, QLatin1String(discount.item));
        const qsizetype shown = responder.messages().size();
        EXPECT_FALSE(type(*editor, first, "Quantity", QStringLiteral("2")));
        EXPECT_EQ(responder.messages().size(), shown + 1);
        expectToldOnce(discount.item);
        EXPECT_TRUE(responder.lastPrompt().contains(
            QStringLiteral("Add a line of \"%1\" for each further time it is given.").arg(QLatin1String(discount.item))))
            << responder.lastPrompt().toStdString();
        pressF4InQuantity(*editor, first);
        EXPECT_EQ(responder.messages().size(), shown + 2);
        EXPECT_EQ(editor->rsD.valueAt(first, col(*editor, "Quantity")).toDouble(), 1);
        EXPECT_TRUE(type(*editor, first, "Quantity", QStringLiteral("1")));
        addLine(*editor, QLatin1String(discount.item));
        EXPECT_NEAR(box(*editor, 16), discount.tax, 1e-9);
        EXPECT_NEAR(box(*editor, 17), discount.total, 1e-9);
        save(*editor);
        EXPECT_EQ(responder.messages().size(), shown + 2) << responder.lastPrompt().toStdString();
        const QString number = editor->pbInvNomer;
        editor.reset();
        EXPECT_EQ(quantitiesOf(number, discount.item), QStringList({ "1", "1" }));
        EXPECT_NEAR(stored("Total", number), discount.total, 1e-9);
        billedAlikeAfterExportAndImport(number);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), discount.tax, 1e-9);
    }
}

// A sale an earlier version stored with a coupon merged into one line of
// quantity 2 (0.85 taken): the export names it, says what to do and sends
// nothing of it, and the editor's save refuses it naming the line, until
// the line is given 1 and a second line of the coupon is added; then it
// goes, billed 0.85 there too.
TEST_F(FixedDiscountsTest, ADiscountLineStoredAtAnotherQuantityIsNamedAndRefusedUntilMended)
{
    auto screen = openRegister(customerKey(QStringLiteral("Harbor Cafe")), QStringLiteral("8.375"),
        QStringLiteral("InclTax=1\n"));
    ASSERT_TRUE(screen->AddItem(3, itemKey("Glue")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
    const QString number = payAndPrint(*screen, QStringLiteral("1"));
    screen.reset();
    EXPECT_NEAR(stored("Total", number), 0.85, 1e-9);
    // As the earlier version stored it: one line of the coupon, twice.
    run(QStringLiteral("DELETE FROM InvoiceDetail WHERE InvDetKey = (SELECT MAX(InvDetKey) FROM InvoiceDetail"
                       " WHERE InvNomer = '%1')").arg(number));
    run(QStringLiteral("UPDATE InvoiceDetail SET Quantity = 2, Extention = -14 WHERE InvNomer = '%1'"
                       " AND ProductCode = 'Coupon'").arg(number));

    for (int pass = 0; pass < 2; ++pass) {
        const int before = sentCount();
        const QString report = exportInvoices();
        EXPECT_TRUE(report.contains(QStringLiteral(
            "The invoice %1 was not sent: its line \"Coupon\" takes a discount of a fixed amount at the quantity 2 "
            "here, and QuickBooks takes a discount line's amount once").arg(number)))
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("give the line the quantity 1 and add a line of \"Coupon\"")))
            << report.toStdString();
        EXPECT_TRUE(invoiceRequestsSince(before).isEmpty());
        EXPECT_TRUE(heldByNumber(number).isNull());
    }

    auto editor = openInvoice(number);
    EXPECT_NEAR(box(*editor, 17), 0.85, 1e-9);
    const qsizetype shown = responder.messages().size();
    save(*editor);
    EXPECT_EQ(responder.messages().size(), shown + 1);
    expectToldOnce("Coupon");
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("Line 2 has the quantity 2: give it the quantity 1")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(editor->rsD.currentRow(), 1);
    ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("1")));
    addLine(*editor, QStringLiteral("Coupon"));
    EXPECT_NEAR(box(*editor, 17), 0.85, 1e-9);
    save(*editor);
    EXPECT_EQ(responder.messages().size(), shown + 1) << responder.lastPrompt().toStdString();
    editor.reset();
    EXPECT_EQ(quantitiesOf(number, "Coupon"), QStringList({ "1", "1" }));
    EXPECT_NEAR(stored("Total", number), 0.85, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 0.0, 1e-9);
    billedAlikeAfterExportAndImport(number);
    EXPECT_NEAR(quickBooksTotal(number), 0.85, 1e-9);
}

// QuickBooks' own invoice whose Five Off shows the quantity 2 bills it
// once: read in, it holds the line once and 37.91 here too, opened and
// saved unchanged it stays so, and no export sends anything of it. A
// quantity an earlier version gave that line here since is kept by the
// import (it was never sent) and named by the export.
TEST_F(FixedDiscountsTest, QuickBooksOwnDiscountLineLandsAsQuickBooksBillsIt)
{
    ASSERT_TRUE(peer.company().addRecords(kInvoice3004));
    importInvoices();
    const QString number = QStringLiteral("3004");
    EXPECT_EQ(quantitiesOf(number, "Five Off"), QStringList({ "1" }));
    EXPECT_NEAR(stored("Total", number), 37.91, 1e-9);
    {
        auto editor = openInvoice(number);
        EXPECT_NEAR(box(*editor, 16), 2.93, 1e-9);
        EXPECT_NEAR(box(*editor, 17), 37.91, 1e-9);
        save(*editor);
        EXPECT_NEAR(box(*editor, 17), 37.91, 1e-9);
    }
    EXPECT_NEAR(stored("Total", number), 37.91, 1e-9);
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
    EXPECT_NEAR(quickBooksTotal(number), 37.91, 1e-9);

    // An earlier version's editor gave the line 2 here (32.49).
    run("UPDATE InvoiceDetail SET Quantity = 2, Extention = -10 WHERE TxnLineID = '822-1'");
    run("UPDATE Invoice SET SubTotal = 29.98, Tax = 2.51, Total = 32.49, BalanceDue = 32.49 WHERE InvNomer = '3004'");
    const qsizetype told = responder.messages().size();
    importInvoices();
    QString imported;
    for (qsizetype i = told; i < responder.messages().size(); ++i)
        imported += responder.messages()[i].prompt;
    EXPECT_TRUE(imported.contains(QStringLiteral("(a discount of a fixed amount taken more than once on one line): "
                                                 "3004.")))
        << imported.toStdString();
    EXPECT_EQ(quantitiesOf(number, "Five Off"), QStringList({ "2" }));
    EXPECT_NEAR(stored("Total", number), 32.49, 1e-9);
    const int later = sentCount();
    EXPECT_TRUE(exportInvoices().contains(QStringLiteral("The invoice 3004 was not sent: its line \"Five Off\"")));
    EXPECT_TRUE(invoiceRequestsSince(later).isEmpty());
    EXPECT_NEAR(quickBooksTotal(number), 37.91, 1e-9);
}

// 3004 as an earlier version stored it before copies of exchanges were
// kept: its Five Off at the quantity 2 (32.49 here) while QuickBooks takes
// it once (37.91). The import keeps it as it stands and says why and how
// to mend it; mended in the editor (the line at 1 and a second line of
// Five Off) it still bills 32.49, goes so, and QuickBooks bills 32.49 too.
TEST_F(FixedDiscountsTest, AnImportKeepsAnInvoiceQuickBooksWouldBillOtherwise)
{
    ASSERT_TRUE(peer.company().addRecords(kInvoice3004));
    importInvoices();
    const QString number = QStringLiteral("3004");
    ASSERT_NEAR(stored("Total", number), 37.91, 1e-9);
    // 39.98 - 10.00 = 29.98; 8.375 % of it 2.5108: 2.51; 32.49.
    run("UPDATE InvoiceDetail SET Quantity = 2, Extention = -10 WHERE TxnLineID = '822-1'");
    run("UPDATE Invoice SET SubTotal = 29.98, Tax = 2.51, Total = 32.49, BalanceDue = 32.49, QbCopy = NULL"
        " WHERE InvNomer = '3004'");

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        const qsizetype told = responder.messages().size();
        importInvoices();
        const QString shown = shownSince(told);
        EXPECT_TRUE(shown.contains(QStringLiteral("Kept as they stand here, as QuickBooks would bill them another "
                                                  "total (a discount of a fixed amount taken more than once on one "
                                                  "line): 3004. Open each, give that line the quantity 1")))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("now billed so here"))) << shown.toStdString();
        EXPECT_EQ(quantitiesOf(number, "Five Off"), QStringList({ "2" }));
        EXPECT_NEAR(stored("Total", number), 32.49, 1e-9);
        EXPECT_NEAR(stored("BalanceDue", number), 32.49, 1e-9);
        EXPECT_NEAR(quickBooksTotal(number), 37.91, 1e-9);
    }

    auto editor = openInvoice(number);
    ASSERT_TRUE(type(*editor, 1, "Quantity", QStringLiteral("1")));
    addLine(*editor, QStringLiteral("Five Off"));
    EXPECT_NEAR(box(*editor, 17), 32.49, 1e-9);
    save(*editor);
    editor.reset();
    EXPECT_EQ(quantitiesOf(number, "Five Off"), QStringList({ "1", "1" }));
    EXPECT_NEAR(stored("Total", number), 32.49, 1e-9);
    const qsizetype told = responder.messages().size();
    billedAlikeAfterExportAndImport(number);
    EXPECT_NEAR(quickBooksTotal(number), 32.49, 1e-9);
    EXPECT_FALSE(shownSince(told).contains(QStringLiteral("Kept as they stand"))) << shownSince(told).toStdString();
}

// QuickBooks' invoice 3004 changed there alone (its Five Off made 6.00:
// 33.98, tax 2.8458: 2.85, 36.83): the import takes it, and says which
// invoice now bills what it billed before and what it bills now.
TEST_F(FixedDiscountsTest, AnImportSaysWhichTotalsItChanged)
{
    ASSERT_TRUE(peer.company().addRecords(kInvoice3004));
    importInvoices();
    const QString number = QStringLiteral("3004");
    ASSERT_NEAR(stored("Total", number), 37.91, 1e-9);
    QDomElement held = heldByNumber(number);
    test::QbPeerCompany::setField(held, QStringLiteral("EditSequence"), QStringLiteral("9004"));
    test::QbPeerCompany::setField(held, QStringLiteral("Subtotal"), QStringLiteral("33.98"));
    test::QbPeerCompany::setField(held, QStringLiteral("SalesTaxTotal"), QStringLiteral("2.85"));
    for (QDomElement line = held.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
         line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
        if (fieldOf(line, "TxnLineID") == u"822-1") {
            test::QbPeerCompany::setField(line, QStringLiteral("Rate"), QStringLiteral("-6.00"));
            test::QbPeerCompany::setField(line, QStringLiteral("Amount"), QStringLiteral("-6.00"));
        }
    const qsizetype told = responder.messages().size();
    importInvoices();
    EXPECT_TRUE(shownSince(told).contains(
        QStringLiteral("Billed another total in QuickBooks, now billed so here too: 3004 (37.91 now 36.83)")))
        << shownSince(told).toStdString();
    EXPECT_NEAR(stored("Total", number), 36.83, 1e-9);
    EXPECT_NEAR(stored("BalanceDue", number), 36.83, 1e-9);
    const qsizetype again = responder.messages().size();
    importInvoices();
    EXPECT_FALSE(shownSince(again).contains(QStringLiteral("now billed so here"))) << shownSince(again).toStdString();
}

// A lantern (20.00, taxed 8.375 %) sold with the store coupon (7.00 off,
// untaxed) took 20.00 - 7.00 + 1.68 = 14.68. Returned at the register,
// the lantern and the coupon both scanned at -1, the till gives back the
// 14.68 it took, and QuickBooks bills -14.68 too. A coupon at -1 on a
// sale that gives no goods back is refused.
TEST_F(FixedDiscountsTest, ACouponIsReturnedWithItsGoods)
{
    auto screen = openRegister(customerKey(QStringLiteral("Harbor Cafe")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Lantern")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Coupon")));
    EXPECT_NEAR(screen->totals().total, 14.68, 1e-9);
    const QString sale = payAndPrint(*screen, QStringLiteral("20"));
    screen.reset();
    EXPECT_NEAR(stored("Total", sale), 14.68, 1e-9);

    screen = openRegister(customerKey(QStringLiteral("Harbor Cafe")));
    EXPECT_FALSE(screen->AddItem(-1, itemKey("Coupon")));
    expectToldOnce("Coupon");
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("scan the goods returned at -1 first")))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(screen->receipt().isEmpty());
    ASSERT_TRUE(screen->AddItem(-1, itemKey("Lantern")));
    const qsizetype shown = responder.messages().size();
    ASSERT_TRUE(screen->AddItem(-1, itemKey("Coupon"))) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), shown);
    EXPECT_NEAR(screen->totals().total, -14.68, 1e-9);
    EXPECT_NEAR(screen->totals().tax, -1.68, 1e-9);
    const QString returned = payAndPrint(*screen, QStringLiteral("0"));
    screen.reset();
    EXPECT_NEAR(stored("Total", returned), -14.68, 1e-9);
    EXPECT_EQ(quantitiesOf(returned, "Coupon"), QStringList({ "-1" }));
    billedAlikeAfterExportAndImport(returned);
    EXPECT_NEAR(quickBooksTotal(returned), -14.68, 1e-9);
    EXPECT_NEAR(quickBooksTotal(sale), 14.68, 1e-9);
    EXPECT_EQ(quantitiesOf(returned, "Coupon"), QStringList({ "-1" }));
    auto editor = openInvoice(returned);
    EXPECT_NEAR(box(*editor, 17), -14.68, 1e-9);
}

// QuickBooks holds Odd Tax of 8.12345 %: a register sale at that rate for a
// customer made here takes it (8.12345 % of 20.00 is 1.62469: 1.62, with
// the crate 44.11), and so does the rate typed in the editor (of 19.99,
// 1.6239: 1.62, 21.61). QuickBooks bills each the same.
TEST_F(FixedDiscountsTest, ARateOfFivePlacesFindsQuickBooksTaxItemOfIt)
{
    auto screen = openRegister(customerMadeHere(QStringLiteral("Corner Deli"), "Tax"), QStringLiteral("8.12345"));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Lantern")));
    ASSERT_TRUE(screen->AddItem(1, itemKey("Crate")));
    EXPECT_NEAR(screen->totals().tax, 1.62, 1e-9);
    const QString sale = payAndPrint(*screen, QStringLiteral("50"));
    screen.reset();
    EXPECT_NEAR(stored("Total", sale), 44.11, 1e-9);
    EXPECT_NEAR(stored("TaxRate", sale), 8.12345, 1e-12);
    EXPECT_EQ(storedTaxTerms(sale), QStringLiteral("Odd Tax/Tax"));
    exportAndExpectBilled(sale, QStringLiteral("Odd Tax/Tax"), 44.11);

    auto editor = openNewInvoiceFor(QStringLiteral("Harbor Cafe"));
    addLine(*editor, QStringLiteral("Lamp"));
    typeBox(*editor, 15, QStringLiteral("8.12345"));
    const qsizetype shown = responder.messages().size();
    save(*editor);
    EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
    EXPECT_NEAR(box(*editor, 16), 1.62, 1e-9);
    EXPECT_NEAR(box(*editor, 17), 21.61, 1e-9);
    const QString typed = editor->pbInvNomer;
    editor.reset();
    EXPECT_NEAR(stored("TaxRate", typed), 8.12345, 1e-12);
    EXPECT_EQ(storedTaxTerms(typed), QStringLiteral("Odd Tax/Tax"));
    exportAndExpectBilled(typed, QStringLiteral("Odd Tax/Tax"), 21.61);
}

// Seeded random baskets of glue, lamps, lanterns and crates with coupons
// and Five Offs scanned up to three times each, with tax included or not,
// for a taxed, a group-taxed and an exempt customer and for customers made
// here at 8.12345 %: each discount scan is a line of quantity 1 taking its
// amount once, and the till, the stored sale, the printed receipt, the
// editor and QuickBooks agree to the cent.
TEST_F(FixedDiscountsTest, RandomBasketsOfRepeatedDiscountsAgreeEverywhere)
{
    struct Item
    {
        const char *name;
        long long cents;
    };
    const Item goods[] = { { "Glue", 495 }, { "Lamp", 1999 }, { "Lantern", 2000 }, { "Crate", 2249 } };
    const char *customers[] = { "Harbor Cafe", "Mills Bakery", "Grace Church", nullptr };
    std::mt19937 random(140);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    QList<QStringList> printed;
    printReceiptsInto(printed);
    QList<std::pair<QString, double>> sales;
    for (int basket = 0; basket < 12; ++basket) {
        SCOPED_TRACE(basket);
        const char *name = customers[basket % 4];
        const std::int32_t customer = name ? customerKey(QLatin1String(name))
                                           : customerMadeHere(QStringLiteral("Walk-in %1").arg(basket), "Tax");
        const bool included = pick(0, 1) == 1;
        auto screen = openRegister(customer, QLatin1String(name ? "8.375" : "8.12345"),
            included ? QStringLiteral("InclTax=1\n") : QString());
        long long prices = 0;
        for (int line = pick(1, 3); line > 0; --line) {
            const Item &item = goods[pick(0, 3)];
            const int quantity = pick(1, 4);
            ASSERT_TRUE(screen->AddItem(quantity, itemKey(item.name)));
            prices += quantity * item.cents;
        }
        int coupons = 0, fiveOffs = 0;
        for (int scan = pick(1, 4); scan > 0; --scan) {
            const bool coupon = pick(0, 1) == 1;
            if (prices < (coupon ? 700 : 500) + 100)
                break;
            ASSERT_TRUE(screen->AddItem(1, itemKey(coupon ? "Coupon" : "Five Off")));
            prices -= coupon ? 700 : 500;
            ++(coupon ? coupons : fiveOffs);
        }
        const double total = screen->totals().total;
        if (included) {
            EXPECT_LE(std::llround(total * 100), prices);
            EXPECT_GE(std::llround(total * 100), prices - 2);
        }
        const QString number = paidEverywhere(*screen, printed, QStringLiteral("5000"));
        EXPECT_EQ(quantitiesOf(number, "Coupon"), QStringList(coupons, QStringLiteral("1")));
        EXPECT_EQ(quantitiesOf(number, "Five Off"), QStringList(fiveOffs, QStringLiteral("1")));
        if (!name) {
            EXPECT_EQ(storedTaxTerms(number), QStringLiteral("Odd Tax/Tax"));
        }
        sales.append({ number, total });
    }
    exportInvoices();
    for (const auto &[number, total] : sales) {
        SCOPED_TRACE(number.toStdString());
        EXPECT_NEAR(quickBooksTotal(number), total, 1e-9);
        EXPECT_NEAR(fieldOf(heldByNumber(number), "SalesTaxTotal").toDouble(), stored("Tax", number), 1e-9);
    }
    const int before = sentCount();
    exportInvoices();
    EXPECT_TRUE(invoiceRequestsSince(before).isEmpty()) << invoiceRequestsSince(before).join(u'\n').toStdString();
}

} // namespace
