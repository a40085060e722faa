// The built-in print templates as a new database holds them, previewed and
// printed to PDF through the print dialog on both engines: a two-page
// invoice with its page marker and totals, and one record of every other
// kind the preview serves, each laid out and printed with its key texts.

#include "core/connection/companysettings.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "preview/window/frmpreviewnew.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/companydatabasetest.h"
#include "support/testdatabase.h"
#include "templates/builtins/builtintemplates.h"

#include <QPrintDialog>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Waits for the program to end, then returns only its standard output. An unknown program or a
// failed run gives an empty string.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromUtf8(process.readAllStandardOutput());
}

struct PrintedPdf
{
    // -1 stays when pdfinfo's output has no page count.
    int pages = -1;
    QStringList sheets;  // the text of each page
    // Pages are joined with form feeds, the separator pdftotext puts between pages, so a search
    // can also match text on any page.
    QString text() const { return sheets.join(QLatin1Char('\f')); }
};

class BuiltInTemplatePreviewTest : public test::CompanyDatabaseTest
{
protected:
    BuiltInTemplatePreviewTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // Nothing is inserted if the base class failed to set up the database.
        if (HasFatalFailure())
            return;
        // Amounts print with thousands separators and two decimals, for example 2,050.00.
        Module1::gAmountFormat = QStringLiteral("###,##0.00");
        Module1::gPriceFormat = QStringLiteral("###,##0.00");
        run("INSERT INTO Company (CompanyName, BillingAddress1) VALUES ('Our Co', '1 Mill Street')");
        // insert returns the new row's key, taken from the named key column.
        customer = insert("INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1) "
                          "VALUES ('C1', 'Cust One', 'Cust Co', '7 Oak Lane')",
                          {}, "Customer", "CustomerKey");
        vendor = insert("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, BillingAddress1) "
                        "VALUES ('V1', 'Vend One', 'Vend Co', '9 Elm Road')",
                        {}, "Vendor", "VendorKey");
        product = insert("INSERT INTO Product (ProductCode, FullName, SalesPrice) VALUES ('P1', 'Prod One', 12.5)",
                         {}, "Product", "ProductKey");
    }
    // The kind's built-in template, stored as the template combo stores it.
    std::int64_t addBuiltIn(const QString &builtInKind)
    {
        const QString text = templates::BuiltInTemplates::printText(builtInKind);
        // An empty text means the kind has no built-in template, and the test reports which kind.
        EXPECT_FALSE(text.isEmpty()) << builtInKind.toStdString();
        return insert("INSERT INTO Template (FormName, TemplateName, TemplatePrint, Inactive) VALUES (?, ?, ?, 0)",
                      {Value(builtInKind), Value(builtInKind + QStringLiteral(" built-in")), Value(text)},
                      "Template", "PKey");
    }
    // Every line costs 2.5 a unit, so a line's amount is 2.5 times its quantity. Sub total and
    // total are both the sum of the amounts.
    std::int64_t addInvoice(const QString &number, const QList<double> &quantities)
    {
        double total = 0;
        for (int i = 0; i < quantities.size(); ++i) {
            const double amount = 2.5 * quantities[i];
            total += amount;
            run("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, Extention, "
                "Serial) VALUES (?, 'P1', ?, ?, 2.5, ?, '')",
                {Value(number), Value(QStringLiteral("Line %1").arg(i + 1)), Value(quantities[i]), Value(amount)});
        }
        // The row is saved as TxnType 0, with terms, ship method and warehouse all set to key 1.
        return insert("INSERT INTO Invoice (InvNomer, TxnType, Customer, SubTotal, Total, TermPkey, ShipMethod, "
                      "Warehouse) VALUES (?, 0, ?, ?, ?, 1, 1, 1)",
                      {Value(number), Value(qint64(customer)), Value(total), Value(total)}, "Invoice", "InvKey");
    }

    // Previews the record through the window, then prints every page to a
    // PDF file through the print dialog as a user does.
    PrintedPdf print(const QString &kind, std::int64_t key, const QString &name, std::int64_t templateKey = 0)
    {
        frmPreviewNew window(db());
        window.request.kind = kind;
        window.request.records = {PrintRequest::Record{std::int32_t(key), name}};
        window.request.templateKey = std::int32_t(templateKey);
        // The preview is set to Letter paper and PDF output before the record is loaded.
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        PrintedPdf pdf;
        // A failed load is reported with the last prompt shown, and the empty result is returned
        // with -1 pages.
        if (!window.Form_Load()) {
            ADD_FAILURE() << kind.toStdString() << ": " << responder.lastPrompt().toStdString();
            return pdf;
        }
        EXPECT_GE(window.PageCount(), 1) << kind.toStdString();
        // Loading the record must show no messages.
        EXPECT_EQ(responder.messages().size(), 0) << kind.toStdString() << ": "
                                                  << responder.lastPrompt().toStdString();
        const QString path = appFolder.filePath(kind + QStringLiteral(".pdf"));
        // The print dialog is answered by sending all pages to the PDF path and accepting.
        responder.answerModal([path](QDialog &shown) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(shown).printer();
            printer->setOutputFileName(path);
            printer->setPrintRange(QPrinter::AllPages);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
        EXPECT_EQ(window.pn, 1) << kind.toStdString() << ": " << responder.lastPrompt().toStdString();
        // Takes the page count from pdfinfo's "Pages:" line.
        static const QRegularExpression pageLine(QStringLiteral("Pages:\\s+(\\d+)"));
        const auto match = pageLine.match(runTool(QStringLiteral("pdfinfo"), {path}));
        pdf.pages = match.hasMatch() ? match.captured(1).toInt() : -1;
        // The PDF must have as many pages as the preview shows.
        EXPECT_EQ(pdf.pages, window.PageCount()) << kind.toStdString();
        // -layout keeps captions and values on the same line, so the tests can match the "caption,
        // spaces, value" patterns.
        pdf.sheets = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                         .split(QLatin1Char('\f'));
        return pdf;
    }

    test::TemporaryAppFolder appFolder;
    test::ScriptedResponder responder;
    std::int64_t customer = 0, vendor = 0, product = 0;
};

TEST_F(BuiltInTemplatePreviewTest, AnInvoiceOfTwoPagesPrintsItsHeadMarkerLinesAndTotals)
{
    addBuiltIn(QStringLiteral("Invoice"));
    QList<double> quantities;
    // Forty lines are enough to spill onto a second page.
    for (int i = 1; i <= 40; ++i)
        quantities << i;
    // Quantities 1 to 40 add up to 820, and 820 × 2.5 = 2,050.00.
    const std::int64_t invoice = addInvoice(QStringLiteral("INV-40"), quantities);  // 2,050.00 in all

    const PrintedPdf pdf = print(QStringLiteral("Invoice"), invoice, QStringLiteral("INV-40"));
    ASSERT_GE(pdf.pages, 2);
    const QString first = pdf.sheets.value(0);
    for (const char *text : {"Invoice No.", "INV-40", "Our Co", "1 Mill Street", "Cust Co", "Unit Price",
                             "Line 1 "})
        EXPECT_TRUE(first.contains(QLatin1String(text))) << text;
    const QString text = pdf.text();
    // The page marker shows the invoice number followed by the page number.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("# INV-40\\s+Page 2"))));
    EXPECT_TRUE(text.contains(QLatin1String("Line 40")));
    // The last line has quantity 40, and 40 × 2.5 = 100.00.
    EXPECT_TRUE(text.contains(QLatin1String("100.00")));  // the last line's amount
    // The totals stand on the last page only, under their captions.
    const QString last = pdf.sheets.value(pdf.pages - 1);
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("Sub Total\\s+2,050.00"))));
    EXPECT_TRUE(last.contains(QRegularExpression(QStringLiteral("Total\\s+2,050.00"))));
    // The first page must not show the grand total.
    EXPECT_FALSE(first.contains(QLatin1String("2,050.00")));
}

TEST_F(BuiltInTemplatePreviewTest, EveryOtherKindPrintsItsKeyTexts)
{
    // One line of quantity 3 gives a total of 7.50.
    const std::int64_t invoice = addInvoice(QStringLiteral("INV-2"), {3});
    // The assembly row is linked to INV-2 through OrdKey, so the work order can print ASM-9 and
    // its description.
    const std::int64_t assembly = insert(
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, Description, ToDayReceiv, UnitPrice, Customer, "
        "Warehouse, Transfer) VALUES ('m', 'ASM-9', 'Assembled kit', 3, 4, ?, 1, 0)",
        {Value(qint64(customer))}, "ReceiverDetail", "RecDetKey");
    run("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?", {Value(qint64(assembly)), Value(qint64(invoice))});
    // The order's 30.00 total matches its single line, 2 × 15.
    const std::int64_t order = insert("INSERT INTO SOrder (InvNomer, Customer, Total) VALUES ('SO-1', ?, 30)",
                                      {Value(qint64(customer))}, "SOrder", "InvKey");
    run("INSERT INTO OrderDetail (InvNomer, ProductKey, ProductCode, Description, Quantity, UnitPrice, Extention) "
        "VALUES ('SO-1', ?, 'P1', 'Ordered widget', 2, 15, 30)", {Value(qint64(product))});
    const std::int64_t estimate = insert("INSERT INTO Estimate (InvNomer, Customer) VALUES ('E-1', ?)",
                                         {Value(qint64(customer))}, "Estimate", "InvKey");
    run("INSERT INTO EstimateDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, Extention) "
        "VALUES ('E-1', 'P1', 'Estimated widget', 1, 9, 9)");
    const std::int64_t purchase = insert("INSERT INTO POrder (POrdNomer, Vendor) VALUES ('PO-1', ?)",
                                         {Value(qint64(vendor))}, "POrder", "POrdKey");
    run("INSERT INTO POrderDetail (POrdNomer, ProductCode, Description, Quantity, UnitPrice, Extention) "
        "VALUES ('PO-1', 'P1', 'Bought widget', 4, 1.5, 6)");
    // 5 received at 1.5 is the 7.50 the receipt prints.
    const std::int64_t receipt = insert("INSERT INTO Receiver (ReceiverNomer, Vendor, TermsKey) VALUES ('R-1', ?, 1)",
                                        {Value(qint64(vendor))}, "Receiver", "ReceiverKey");
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ProductCode, Description, ToDayReceiv, Costs, "
        "Extention, Transfer) VALUES ('R-1', ?, 'P1', 'Received widget', 5, 1.5, 7.5, 0)",
        {Value(qint64(product))});
    // 7.50 is paid and applied to INV-2's 7.50 balance.
    const std::int64_t payment = insert(
        "INSERT INTO Payment (PaymentNomer, Customer, PaymentMethod, PaidAmount) VALUES ('PAY-1', ?, 2, 7.5)",
        {Value(qint64(customer))}, "Payment", "PaymentKey");
    run("INSERT INTO PaymentDetail (PaymentNomer, InvNomer, BalanceDue, PaidAmount) VALUES ('PAY-1', 'INV-2', 7.5, 7.5)");
    // The payment's Customer column holds the vendor's key.
    const std::int64_t paymentVen = insert(
        "INSERT INTO PaymentVen (PaymentNomer, Customer, PaymentMethod) VALUES ('PV-1', ?, 2)",
        {Value(qint64(vendor))}, "PaymentVen", "PaymentKey");

    struct Case
    {
        QString builtIn;  // the built-in template's kind
        QString kind;     // the kind the preview is asked for
        std::int64_t key;
        QStringList texts;
        bool byTemplateKey = false;  // the label editors name the template they chose
    };
    const Case cases[] = {
        {"Order", "Order", order, {"Sale Order", "SO-1", "Cust Co", "Ordered widget", "30.00"}},
        {"Estimate", "Estimate", estimate, {"Invoice No.", "E-1", "Cust Co", "Estimated widget"}},
        {"SaleReceipt", "SaleReceipt", invoice, {"Sales Receipt", "INV-2", "Cust Co", "Line 1", "7.50"}},
        {"WorkOrder", "WorkOrder", invoice, {"Work Order", "INV-2", "ASM-9", "Assembled kit", "Line 1"}},
        {"Transfer", "Transfer", invoice, {"Transfer Order", "INV-2", "From Location", "Line 1"}},
        {"POrder", "POrder", purchase, {"Purchase Order", "PO-1", "Vend One", "Bought widget", "6.00"}},
        {"Receiver", "Receiver", receipt, {"Item Receipt", "R-1", "Vend Co", "Received widget", "7.50"}},
        {"Payment", "Payment", payment, {"Payment Check", "PAY-1", "Cust Co", "INV-2", "7.50"}},
        {"PaymentVen", "PaymentVen", paymentVen, {"Payment Check", "PV-1", "Vend Co"}},
        {"Product", "Product", product, {"Prod One", "Price:", "12.50"}},
        {"Customer", "CustomerLabel", customer, {"Cust Co", "7 Oak Lane"}, true},
        {"Vendor", "VendorLabel", vendor, {"Vend Co", "9 Elm Road"}, true},
    };
    // Templates added by earlier cases stay in the database, so each built-in is added next to
    // them.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.builtIn.toStdString());
        const std::int64_t templateKey = addBuiltIn(c.builtIn);
        // Only the two label kinds get the template's key; for every other kind the key stays 0.
        const PrintedPdf pdf = print(c.kind, c.key, c.kind + QStringLiteral(" record"),
                                     c.byTemplateKey ? templateKey : 0);
        EXPECT_GE(pdf.pages, 1);
        const QString text = pdf.text();
        for (const QString &expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
    }
}

// A transfer's and a work order's printed locations name the company's own
// location as the company is named, and Our Company while it has no name.
TEST_F(BuiltInTemplatePreviewTest, TheCompanysLocationPrintsAsTheCompanyIsNamed)
{
    // A second location for the transfer and the work order to use next to location 1.
    const std::int64_t back = insert("INSERT INTO Warehouse (WarehouseName, FullName, Inactive) "
                                     "VALUES ('Back', 'Back Room', 0)",
                                     {}, "Warehouse", "PKey");
    // Out of the company's location into the back room.
    const std::int64_t transfer = addInvoice(QStringLiteral("TR-1"), {2});
    // TermPkey holds the back room's key on this transfer, and "Back Room" is expected in the
    // print.
    run("UPDATE Invoice SET TxnType = 3, TermPkey = ? WHERE InvKey = ?", {Value(qint64(back)), Value(qint64(transfer))});
    // Out of the back room, assembled at the company's location (the
    // location the work order prints).
    const std::int64_t order = addInvoice(QStringLiteral("WO-1"), {1});
    // This assembly row sits at location 1, the company's own, while the work order itself is
    // moved to the back room.
    const std::int64_t assembly = insert(
        "INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, Description, ToDayReceiv, UnitPrice, Warehouse, "
        "Transfer) VALUES ('m', 'ASM-1', 'Assembled kit', 1, 4, 1, 0)",
        {}, "ReceiverDetail", "RecDetKey");
    run("UPDATE Invoice SET TxnType = 2, Warehouse = ?, OrdKey = ? WHERE InvKey = ?",
        {Value(qint64(back)), Value(qint64(assembly)), Value(qint64(order))});
    addBuiltIn(QStringLiteral("Transfer"));
    addBuiltIn(QStringLiteral("WorkOrder"));

    // The empty name is stored as NULL, which must print as "Our Company". The other name is
    // escaped, so it is matched as plain text inside the patterns.
    for (const char *name : {"", "Acme & Sons"}) {
        SCOPED_TRACE(name);
        run("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", {*name ? Value(name) : Value::null()});
        const QString shown = *name ? QString::fromUtf8(name) : QStringLiteral("Our Company");
        const QString moved = print(QStringLiteral("Transfer"), transfer, QStringLiteral("TR-1")).text();
        EXPECT_TRUE(moved.contains(QRegularExpression(QStringLiteral("From Location\\s+") + QRegularExpression::escape(shown))))
            << moved.toStdString();
        // The back room is printed by its full name.
        EXPECT_TRUE(moved.contains(QStringLiteral("Back Room"))) << moved.toStdString();
        const QString assembled = print(QStringLiteral("WorkOrder"), order, QStringLiteral("WO-1")).text();
        EXPECT_TRUE(assembled.contains(QRegularExpression(QStringLiteral("Location\\s+") + QRegularExpression::escape(shown))))
            << assembled.toStdString();
        // Neither print may contain the text "_Company".
        EXPECT_FALSE(moved.contains(QStringLiteral("_Company")) || assembled.contains(QStringLiteral("_Company")));
    }
}

}  // namespace
