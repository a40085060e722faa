// The document list driven through its commands: load per kind, delete with
// its lines and its refusals, marks handed to printing in order, the printed
// list.

#include "core/settings/modini.h"
#include "exchange/frmexport.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/filter/filtervalues.h"
#include "listsdatabase.h"
#include "printedlisttext.h"
#include "platform/grid/gridview.h"
#include "preview/window/previewopener.h"
#include "preview/window/previewwindow.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>

using namespace tiz;

namespace {

// Tests the document list against a seeded database. SetUp stores one customer and three invoices,
// one of them numbered with an apostrophe, each with one detail line. It also stores a stray
// detail line numbered "O" and a sales receipt of TxnType 1 in the same table. open() builds an
// InvoiceList1 for a mode, gives it the test connection and the shared filter, resets the filter's
// ini flag and loads it. select() makes current the row whose column 1 holds a number. Before each
// command, the ScriptedResponder queues answers for the message boxes and modal windows it raises,
// and the temporary folder receives the printed files.
class InvoiceListDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        // The customer's key is read back rather than assumed, so the invoices link to whatever
        // key the database assigns.
        run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Adams', "
            "'Adams Ltd')");
        customer = scalar("SELECT CustomerKey FROM Customer").toInteger();
        // "O'1" tests quoting: with the stray "O" line from below, a delete that cut the number at
        // the apostrophe would hit the wrong line.
        for (const char *number : { "0000001", "0000002", "O'1" }) {
            run("INSERT INTO Invoice (InvNomer, Date, Customer, Total, TxnType) VALUES (?, ?, ?, "
                "?, 0)",
                { Value(number), Value(QDate(2024, 3, 1)), Value(customer), Value(100.5) });
            // Each invoice gets exactly one detail line, so after SetUp InvoiceDetail holds four
            // rows: three plus the one for "O".
            run("INSERT INTO InvoiceDetail (InvNomer, Quantity) VALUES (?, 1)", { Value(number) });
        }
        run("INSERT INTO InvoiceDetail (InvNomer, Quantity) VALUES ('O', 1)");
        // A sales receipt (TxnType 1) in the Invoice table, which the Invoice mode must leave out.
        run("INSERT INTO Invoice (InvNomer, Total, TxnType) VALUES ('sr000001', 7, 1)");
    }

    std::unique_ptr<InvoiceList1> open(const QString &regim)
    {
        auto list = std::make_unique<InvoiceList1>();
        list->regim = regim;
        list->setConnection(&db());
        list->setFilter(&filter);
        // The filter object is shared by every list a test opens, so the flag is reset on each
        // open, right before the load.
        filter.pbFilterIni = false;
        // EXPECT rather than ASSERT, so a failed load still returns the list; the message shows
        // the first database error.
        EXPECT_TRUE(list->LoadList()) << db().errors().value(0).description.toStdString();
        return list;
    }
    long long keyOf(const char *number)
    {
        return scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { Value(number) })
            .toInteger();
    }
    // Compares column 1 as text; returns false when no row matches or when setCurrentRow refuses
    // the row.
    bool select(InvoiceList1 &list, const char *number)
    {
        for (int row = 0; row < list.rsList()->recordCount(); ++row) {
            if (list.rsList()->valueAt(row, 1).toText() == number)
                return list.rsList()->setCurrentRow(row);
        }
        return false;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    Filter filter;
    long long customer = 0;
};

} // namespace

TEST_F(InvoiceListDb, ListsItsOwnKindWithTheModesButtons)
{
    auto list = open("Invoice");
    // Fatal mode ends the test as soon as the grid's model breaks a model rule while the list is
    // used.
    QAbstractItemModelTester tester(
        list->DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(list->windowTitle(), "Invoices");
    EXPECT_EQ(list->rsList()->recordCount(), 3); // not the sales receipt
    EXPECT_TRUE(list->button("cmdCustomerData")->isHidden());
    EXPECT_FALSE(list->button("cmdPOS")->isHidden());
    // The Invoice mode's query narrows the table to TxnType 0, which is how the receipt stays out.
    EXPECT_TRUE(list->query().contains(" WHERE TxnType = 0 "));

    // SetUp adds no transfers, so the Transfer mode lists none, and its buttons differ from the
    // Invoice mode's.
    auto transfers = open("Transfer");
    EXPECT_TRUE(transfers->button("cmdNew")->isHidden());
    EXPECT_FALSE(transfers->button("cmdNewManufacture")->isHidden());
    EXPECT_EQ(transfers->rsList()->recordCount(), 0);
}

// The transfer and adjustment lists name the company's own location as the
// company is named (Our Company while it has no name), are ordered by that
// name, and their filter finds a location by it.
TEST_F(InvoiceListDb, TheCompanysLocationIsListedAsTheCompanyIsNamed)
{
    run("INSERT INTO Warehouse (WarehouseName, FullName, Inactive) VALUES ('North', 'North', 0)");
    const Value north = scalar("SELECT PKey FROM Warehouse WHERE FullName = 'North'");
    // tr1 goes from location 1, the company's own, to North, and tr2 the other way. Warehouse is
    // read as Source and TermPKey as Destination.
    run("INSERT INTO Invoice (InvNomer, TxnType, Warehouse, TermPKey, Total) VALUES ('tr1', 3, 1, ?, 0)", {north});
    run("INSERT INTO Invoice (InvNomer, TxnType, Warehouse, TermPKey, Total) VALUES ('tr2', 3, ?, 1, 0)", {north});
    // An adjustment is a Receiver row of TxnType 4 at location 1.
    run("INSERT INTO Receiver (ReceiverNomer, TxnType, Warehouse, Total) VALUES ('A1', 4, 1, 0)");
    // Reads a column by field name in the list's own order, unsorted, so the stored sort is
    // checked.
    const auto listed = [](InvoiceList1 &list, const char *column) {
        QStringList names;
        const int field = list.rsList()->fieldIndex(column);
        for (int row = 0; row < list.rsList()->recordCount(); ++row)
            names << list.rsList()->valueAt(row, field).toText();
        return names;
    };
    // The sort a click on the Source column (the fifth) stores.
    ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), "TransferList", "SortKey", "4"));
    for (const char *name : { "", "Acme & Sons" }) {
        SCOPED_TRACE(name);
        // The first pass leaves the company's location unnamed (NULL); the second names it.
        run("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", { *name ? Value(name) : Value::null() });
        const QString shown = *name ? QString::fromUtf8(name) : QStringLiteral("Our Company");
        // By Source: North before Our Company, Acme before North.
        QStringList numbers { "tr2", "tr1" }, sources { "North", shown }, destinations { shown, "North" };
        if (*name) {
            for (QStringList *column : { &numbers, &sources, &destinations })
                std::reverse(column->begin(), column->end());
        }
        auto transfers = open("Transfer");
        EXPECT_EQ(listed(*transfers, "InvNomer"), numbers);
        EXPECT_EQ(listed(*transfers, "Source"), sources);
        EXPECT_EQ(listed(*transfers, "Destination"), destinations);
        auto adjustments = open("Adjustment");
        EXPECT_EQ(listed(*adjustments, "Location"), QStringList { shown });

        tiz::lists::FilterValues byName;
        byName.chkLocation = 1;
        byName.cmbLocation = "=";
        // Only tr1, whose source is the company, matches the shown name, so the location filter
        // reads the source. "_Company" matches nothing, so "=" compares the whole name and does
        // not treat _ as a wildcard.
        for (const QString &typed : { shown, QStringLiteral("_Company") }) {
            byName.txtLocation = typed;
            ASSERT_TRUE(byName.write(modINI::MainSettingsPath(), "TransferList"));
            filter.pbFilterIni = false;
            auto filtered = open("Transfer");
            EXPECT_EQ(listed(*filtered, "InvNomer"), typed == shown ? QStringList { "tr1" } : QStringList {})
                << typed.toStdString();
        }
        // Empty filter values are written back so the next pass loads unfiltered.
        ASSERT_TRUE(tiz::lists::FilterValues {}.write(modINI::MainSettingsPath(), "TransferList"));
    }
}

TEST_F(InvoiceListDb, DeleteRemovesExactlyItsLinesOrIsRefusedWhilePaid)
{
    auto list = open("Invoice");
    // A number with an apostrophe: its own line goes, the line of "O" stays.
    ASSERT_TRUE(select(*list, "O'1"));
    // Yes answers the delete confirmation.
    answers.answerMessage(ui::vbYes);
    list->cmdDelete_Click();
    EXPECT_EQ(count("Invoice WHERE InvNomer = 'O''1'"), 0);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = 'O''1'"), 0);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = 'O'"), 1);
    // Four lines before, three after: only the O'1 line went, and the "O" line stayed.
    EXPECT_EQ(count("InvoiceDetail"), 3);
    // The list no longer holds the deleted row.
    EXPECT_EQ(list->rsList()->recordCount(), 2);

    // Paid: refused with the payment listed, nothing deleted.
    run("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount) VALUES ('P-7', ?, 40)",
        { Value(customer) });
    // PaymentDetail ties the payment to the invoice through InvKey; one payment line is enough to
    // block the delete.
    run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) VALUES ('P-7', "
        "'Invoice', ?, 40)",
        { Value(keyOf("0000001")) });
    // Shown as the decimal it is: 1.015 is 1.02.
    run("INSERT INTO Payment (PaymentNomer, Customer, PaidAmount) VALUES ('P-8', ?, 1.015)", { Value(customer) });
    run("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, PaidAmount) VALUES ('P-8', "
        "'Invoice', ?, 1.015)",
        { Value(keyOf("0000001")) });
    ASSERT_TRUE(select(*list, "0000001"));
    // Yes confirms, and OK dismisses the refusal, so the refusal is the last message the responder
    // saw.
    answers.answerMessage(ui::vbYes);
    answers.answerMessage(ui::vbOK);
    list->cmdDelete_Click();
    ASSERT_FALSE(answers.messages().isEmpty());
    const QString refusal = answers.messages().last().prompt;
    EXPECT_TRUE(refusal.startsWith("You can not delete this invoice.")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(" Payment # P-7 from: ")) << refusal.toStdString();
    // 40 is shown with two decimal places.
    EXPECT_TRUE(refusal.contains(" Amount: 40.00")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(" Amount: 1.02")) << refusal.toStdString();
    EXPECT_EQ(count("Invoice WHERE InvNomer = '0000001'"), 1);
    EXPECT_EQ(count("InvoiceDetail WHERE InvNomer = '0000001'"), 1);

    // Answered No: nothing happens.
    ASSERT_TRUE(select(*list, "0000002"));
    // No is queued for the confirmation, and the row stays.
    answers.answerMessage(ui::vbNo);
    list->cmdDelete_Click();
    EXPECT_EQ(count("Invoice WHERE InvNomer = '0000002'"), 1);
}

TEST_F(InvoiceListDb, MarksGoToTheTemplatePreviewInTheOrderMarked)
{
    auto list = open("Invoice");
    QList<preview::PrintRequest> requests;
    // Replacing the opener captures each PrintRequest instead of opening a preview. It is restored
    // with an empty function before the checks, so a failed ASSERT cannot leave it set.
    preview::setTemplatePreviewOpener(
        [&requests](const preview::PrintRequest &request, preview::PreviewShow, QWidget *) {
            requests << request;
        });
    ASSERT_TRUE(select(*list, "O'1"));
    // O'1 is marked first, although it sorts after 0000001 and 0000002.
    list->cmdSelect_Click();
    ASSERT_TRUE(select(*list, "0000001"));
    list->cmdSelect_Click(); // marks and moves on to 0000002
    list->cmdSelect_Click();
    // The batch print sends all three marks in one request, in marking order rather than list
    // order.
    list->cmdBatchPrint_Click();
    // Without marks the current row prints alone.
    auto other = open("Invoice");
    ASSERT_TRUE(select(*other, "0000002"));
    other->cmdBatchPrint_Click();
    preview::setTemplatePreviewOpener({});
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].kind, "Invoice");
    QStringList names;
    for (const auto &record : requests[0].records)
        names << record.name;
    EXPECT_EQ(names, (QStringList { "O'1", "0000001", "0000002" }));
    // Each record carries the invoice's database key next to its number.
    EXPECT_EQ(requests[0].records[1].key, keyOf("0000001"));
    ASSERT_EQ(requests[1].records.size(), 1);
    EXPECT_EQ(requests[1].records[0].name, "0000002");
}

TEST_F(InvoiceListDb, ThePrintedListIsShownInThePreviewAndPrints)
{
    auto list = open("Invoice");
    // The helper gets the responder, a PDF path in the temporary folder, the command that prints
    // and a check run on the preview window, and returns the printed text.
    const QString printed = test::printedListText(answers, folder.filePath("invoices.pdf"),
        [&] { list->cmdPrint_Click(); },
        [](preview::PreviewWindow &window) {
            EXPECT_EQ(window.PageCount(), 1);
            // A printed list is printed from here, not exported, mailed or set up.
            for (QPushButton *absent : { window.cmdExport, window.cmdEmail, window.cmdPrintOptions })
                EXPECT_FALSE(absent->isVisibleTo(&window)) << absent->objectName().toStdString();
        });
    EXPECT_TRUE(printed.contains("Invoices"));
    EXPECT_TRUE(printed.contains("Number."));
    EXPECT_TRUE(printed.contains("Adams"));
    EXPECT_TRUE(printed.contains("O'1"));
    // 301.50 is the three totals of 100.5 summed.
    EXPECT_TRUE(printed.contains("301.50")) << printed.toStdString();
}

// Six stored totals of 1.0025 add up to 6.015 exactly; their doubles, added
// one by one, to a hair below it. Each prints at the places it holds, and
// so does their sum.
TEST_F(InvoiceListDb, ThePrintedListSumsTheStoredTotalsExactly)
{
    // H1 to H6, each with a total of 1.0025, on a date of their own.
    for (int i = 1; i <= 6; ++i)
        run("INSERT INTO Invoice (InvNomer, Date, Customer, Total, TxnType) VALUES (?, ?, ?, 1.0025, 0)",
            { Value(QStringLiteral("H%1").arg(i)), Value(QDate(2024, 3, 2)), Value(customer) });
    auto list = open("Invoice");
    // Only the H invoices are printed, so the total is their sum alone.
    list->mbFilterCondition.add("InvNomer LIKE ?", { Value("H%") });
    const QString printed = test::printedListText(
        answers, folder.filePath("halves.pdf"), [&] { list->cmdPrint_Click(); });
    EXPECT_EQ(printed.count("1.0025"), 6) << printed.toStdString();
    // The total must read 6.015 and end the line there, so neither a rounded 6.01 nor a longer
    // double expansion passes.
    EXPECT_TRUE(printed.contains(QRegularExpression("Total:\\s+6\\.015\\n"))) << printed.toStdString();
}

TEST_F(InvoiceListDb, ExportToQuickBooksOpensTheExportWindowOnTheListedInvoices)
{
    auto list = open("Invoice");
    // 0000% matches 0000001 and 0000002 but not O'1.
    list->mbFilterCondition.add("InvNomer LIKE ?", { Value("0000%") });
    QString regim;
    QString label;
    // The modal answer records the export window's mode and label, then rejects the window so
    // nothing is exported.
    answers.answerModal([&](QDialog &dialog) {
        // The static_cast relies on the modal raised by ExportQB being an frmExport.
        auto &window = static_cast<frmExport &>(dialog);
        regim = window.pbRegim;
        label = window.findChild<QLabel *>("Label1")->text();
        return int(QDialog::Rejected);
    });
    list->ExportQB();
    EXPECT_EQ(regim, "Invoice");
    // Two invoices match; the sales receipt of the same table is not listed.
    EXPECT_TRUE(label.startsWith("Export 2 records to Quick Books-")) << label.toStdString();
}
