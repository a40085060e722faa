// The fixed-layout preview on both engines: records read by kind, each on a
// page of its own, keys without a row and kinds without a layout named, the
// receipt's lines and the item comments, and a 60-line invoice printed to
// PDF whose text, positions and rules are read back with poppler's tools.

#include "controls/commondlg.h"
#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/printsettings/printkeys.h"
#include "core/settings/modini.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "layouts/preview/frmpreview.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "preview/export/previewmail.h"
#include "reports/module1pages.h"
#include "support/companydatabasetest.h"
#include "support/programconnection.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QPrintDialog>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::layouts;

namespace {

// Returns only the tool's standard output and waits at most 60 seconds. If the tool is missing or
// fails, the result is empty; the callers catch that with their "is missing" checks.
QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Each test runs on a company database built with views. SetUp stores one company, a customer C1
// (Cust Co) and a vendor V1 (Vend Co), and the tests use their keys as parties.
class FixedLayoutPreviewTest : public test::CompanyDatabaseTest
{
protected:
    FixedLayoutPreviewTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // If the base setup failed fatally, the inserts below are skipped.
        if (HasFatalFailure())
            return;
        // Amounts and prices are grouped in thousands with two decimals, which is why the tests
        // expect 6,543.21, 60.00 and 0.00.
        Module1::gAmountFormat = QStringLiteral("###,##0.00");
        Module1::gPriceFormat = QStringLiteral("###,##0.00");
        run("INSERT INTO Company (CompanyName, Phone1) VALUES ('Our Co', '555-0100')");
        customer = insert("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Cust', 'Cust Co')",
                          {}, "Customer", "CustomerKey");
        vendor = insert("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V1', 'Vend', 'Vend Co')",
                        {}, "Vendor", "VendorKey");
    }
    // Adds a customer invoice with total and balance 6543.21 and the comment "Thank you". Detail
    // row i gets product Pi, description "Line i", quantity i and extension 2.5 × i. The key is
    // returned narrowed to 32 bits, the width the print keys use.
    std::int32_t addInvoice(const QString &number, int lines)
    {
        const std::int64_t key = insert("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, BalanceDue, "
                                        "Comments) VALUES (?, 0, ?, 6543.21, 6543.21, 'Thank you')",
                                        {Value(number), Value(customer)}, "Invoice", "InvKey");
        for (int i = 1; i <= lines; ++i)
            run("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, Extention, "
                "Serial) VALUES (?, ?, ?, ?, 2.5, ?, '')",
                {Value(number), Value(QStringLiteral("P%1").arg(i)), Value(QStringLiteral("Line %1").arg(i)),
                 Value(i), Value(2.5 * i)});
        return std::int32_t(key);
    }
    void setting(const QString &section, const QString &key, const QString &value)
    {
        // ASSERT_TRUE returns only from this helper, so a failed write is reported but the calling
        // test goes on.
        ASSERT_TRUE(modINI::PutProfileValue(modINI::MainSettingsPath(), section, key, value, nullptr));
    }
    // Returns the first text item that matches exactly, or null. The pointer refers into pages'
    // display list and is valid only while pages lives.
    const print::PageTextItem *find(const FixedLayoutPageSource &pages, const QString &text) const
    {
        for (const print::PageTextItem &item : pages.displayList().texts())
            if (item.text == text)
                return &item;
        return nullptr;
    }
    // The print dialog's answer: all pages to this file.
    void answerPrint(const QString &path)
    {
        // Scripts the answer to the next modal dialog. The cast to a reference throws if that
        // dialog is not a print dialog. Accepting with all pages sends the whole document to the
        // given file.
        responder.answerModal([=](QDialog &shown) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(shown).printer();
            printer->setOutputFileName(path);
            printer->setPrintRange(QPrinter::AllPages);
            return int(QDialog::Accepted);
        });
    }
    // Prints the given invoices through a preview window in print mode to a Letter PDF in the
    // temporary folder, and returns the file's path. The print answer is scripted before Form_Load
    // is called.
    QString printedPdf(const QList<std::int32_t> &keys, const QString &name)
    {
        const QString path = appFolder.filePath(name);
        frmPreview window(db());
        window.pbRegim = QStringLiteral("Invoice");
        window.pbPrint = true;
        window.printKeys = keys;
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        answerPrint(path);
        EXPECT_TRUE(window.Form_Load());
        EXPECT_EQ(window.pn, 1);
        return path;
    }

    test::TemporaryAppFolder appFolder;
    test::ScriptedResponder responder;
    // These are the same measurer numbers as the layout fixture's, so the first-row offset 4090 +
    // 50 holds here too.
    print::FixedPitchMeasurer measurer{100, 240};
    std::int64_t customer = 0;
    std::int64_t vendor = 0;
    // Letter in twips: 8.5 × 1440 by 11 × 1440.
    const QSizeF letter{12240, 15840};
};

TEST_F(FixedLayoutPreviewTest, EachRecordStartsAPageAndKeysWithoutRowsAreNamedWithoutAPage)
{
    const std::int32_t first = addInvoice(QStringLiteral("INV-1"), 2);
    // An invoice with no detail rows still gets a page of its own.
    const std::int32_t second = addInvoice(QStringLiteral("INV-2"), 0);
    const std::int32_t third = addInvoice(QStringLiteral("INV-3"), 1);
    FixedLayoutPageSource pages(db(), measurer);
    // 987654 has no invoice. It sits between real keys, yet it takes no page and is only named in
    // the problems.
    ASSERT_TRUE(pages.load(QStringLiteral("Invoice"), {first, 987654, second, third}, letter));
    EXPECT_EQ(pages.pageCount(), 3);
    // INV-k on page k shows that the pages keep the order of the keys.
    for (int page = 1; page <= 3; ++page) {
        const print::PageTextItem *number = find(pages, QStringLiteral("INV-%1").arg(page));
        ASSERT_NE(number, nullptr) << page;
        EXPECT_EQ(number->page, page);
    }
    EXPECT_EQ(find(pages, QStringLiteral("Cust Co"))->page, 1);
    EXPECT_NE(find(pages, QStringLiteral("555-0100")), nullptr);
    EXPECT_NE(find(pages, QStringLiteral("0.00")), nullptr);  // nothing paid yet
    ASSERT_EQ(pages.problems().size(), 1);
    EXPECT_TRUE(pages.problems().first().contains(QStringLiteral("987654")));
}

TEST_F(FixedLayoutPreviewTest, PaymentsListTheirApplicationsInKeyOrderWithTheirParty)
{
    const struct
    {
        const char *kind;
        const char *detail;
        std::int64_t *party;
        const char *account;
        const char *document;
    } cases[] = {
        {"Payment", "PaymentDetail", &customer, "C1", "Invoice"},
        {"PaymentVen", "PaymentDetailVen", &vendor, "V1", "Receive"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // Both kinds store PAY-7 in their own table. The Customer column holds the customer's key
        // or the vendor's key, as the case gives.
        const std::int64_t key = insert(QStringLiteral("INSERT INTO %1 (PaymentNomer, Customer, PaymentKind, PaidAmount, "
                                                       "Total, Deposit, Comments) VALUES ('PAY-7', ?, 'Cheque', 60, 60, "
                                                       "5, 'Settled')")
                                            .arg(QLatin1String(c.kind)),
                                        {Value(*c.party)}, c.kind, "PaymentKey");
        // Stored out of number order: the rows follow the order of storing.
        for (const char *number : {"D-3", "D-1", "D-2"})
            run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Payment, InvNomer, BalanceDue, PaidAmount, Notes) "
                               "VALUES ('PAY-7', ?, ?, 40, 20, 'part')")
                    .arg(QLatin1String(c.detail)),
                {Value(QLatin1String(c.document)), Value(QLatin1String(number))});
        FixedLayoutPageSource pages(db(), measurer);
        // The missing key adds one problem and no page, so one page is expected.
        ASSERT_TRUE(pages.load(QLatin1String(c.kind), {std::int32_t(key), 987654}, letter));
        EXPECT_EQ(pages.pageCount(), 1);
        ASSERT_EQ(pages.problems().size(), 1);
        EXPECT_TRUE(pages.problems().first().contains(QStringLiteral("987654")));
        ASSERT_NE(find(pages, QLatin1String(c.kind)), nullptr);  // the title while Label6 is absent
        ASSERT_NE(find(pages, QLatin1String(c.account)), nullptr);
        EXPECT_NE(find(pages, QStringLiteral("Our Co")), nullptr);
        EXPECT_NE(find(pages, QStringLiteral("Settled")), nullptr);
        EXPECT_NE(find(pages, QStringLiteral("60.00")), nullptr);
        const double tops[] = {find(pages, QStringLiteral("D-3"))->top, find(pages, QStringLiteral("D-1"))->top,
                               find(pages, QStringLiteral("D-2"))->top};
        // This is the same first-row position as in the layout test: 50 below the rule at 4090.
        EXPECT_EQ(tops[0], 700 + 4090 + 50);
        EXPECT_LT(tops[0], tops[1]);
        EXPECT_LT(tops[1], tops[2]);
        // Empties this kind's detail table once the case is done.
        run(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.detail)));
    }
}

TEST_F(FixedLayoutPreviewTest, KindsWithoutAFixedLayoutSaySoPlainly)
{
    const struct
    {
        const char *kind;
        const char *message;
    } cases[] = {
        {"Estimate", "Estimate documents have no fixed layout. Choose the Template option to preview or print them."},
        {"WorkOrder", "WorkOrder documents have no fixed layout. Choose the Template option to preview or print them."},
        {"Label", "Label sheets are not available yet."},
        {"Customer", "The first day of the statement period (\"\") is not a date."},
    };
    // A real invoice key is passed to each kind, so each message comes from the kind and not from
    // the key.
    const std::int32_t key = addInvoice(QStringLiteral("INV-1"), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        frmPreview window(db());
        window.pbRegim = QLatin1String(c.kind);
        window.printKeys = {key};
        // Counting the messages first makes the next check demand exactly one new message.
        const int before = int(responder.messages().size());
        // The statement period is left unset, so the Customer kind stops at its blank first day.
        EXPECT_FALSE(window.Form_Load());
        ASSERT_EQ(responder.messages().size(), before + 1);
        EXPECT_EQ(responder.messages().last().prompt, QLatin1String(c.message));
        EXPECT_EQ(window.PageCount(), 0);
    }
}

TEST_F(FixedLayoutPreviewTest, AReceiptPrintsItsLinesInEntryOrderWithTheItemsComments)
{
    // Check10 is set in the Receiver section before the preview reads it.
    setting(QStringLiteral("Receiver"), QStringLiteral("Check10"), QStringLiteral("1"));
    const std::int64_t item = insert("INSERT INTO Product (ProductName, FullName, ProductCode, Comments) "
                                     "VALUES ('Bolt', 'Hardware:Bolt', 'BAR-0001', 'Zinc plated bolt')",
                                     {}, "Product", "ProductKey");
    const std::int32_t key = std::int32_t(
        insert("INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor, POrdNomer, VendorInv, Total, DateReceived) "
               "VALUES ('R-1', 0, ?, 'PO-7', 'VB-3', 40, ?)",
               {Value(vendor), Value(QDate(2026, 2, 3))}, "Receiver", "ReceiverKey"));
    // Only this line carries the product's key, so only it can print the product's Comments. The
    // nut line has no ProductKey.
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, Description, ToDayReceiv, Costs, ProductKey, Serial) "
        "VALUES ('R-1', 'Hardware:Bolt', 'Bolt', 4, 7.5, ?, '')", {Value(item)});
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, Description, ToDayReceiv, Costs, Serial) "
        "VALUES ('R-1', 'NUT', 'Plain nut', 3, 1.25, '')");
    FixedLayoutPageSource pages(db(), measurer);
    ASSERT_TRUE(pages.load(QStringLiteral("Receiver"), {key}, letter));
    EXPECT_TRUE(pages.problems().isEmpty()) << pages.problems().join(QLatin1Char('\n')).toStdString();
    const print::PageTextItem *comments = find(pages, QStringLiteral("Zinc plated bolt"));
    const print::PageTextItem *nut = find(pages, QStringLiteral("Plain nut"));
    ASSERT_NE(comments, nullptr);
    ASSERT_NE(nut, nullptr);
    // The comment line stands above the nut line because the lines keep their entry order.
    EXPECT_LT(comments->top, nut->top);
    // The comment shares its top with the quantity 4 and the cost 7.50, so it prints on its line's
    // own row and not beneath it.
    EXPECT_EQ(find(pages, QStringLiteral("4"))->top, comments->top);
    EXPECT_EQ(find(pages, QStringLiteral("7.50"))->top, comments->top);
    EXPECT_EQ(find(pages, QStringLiteral("1.25"))->top, nut->top);
    for (const char *shown : {"PO-7", "VB-3", "Vend Co", "Purchase Order #:", "40.00"})
        EXPECT_NE(find(pages, QLatin1String(shown)), nullptr) << shown;
}

TEST_F(FixedLayoutPreviewTest, APurchaseOrderWithoutAVendorKeepsItsHeader)
{
    // Vendor 424242 has no row, and only this order has a DateRequired.
    const std::int32_t missing = std::int32_t(
        insert("INSERT INTO POrder (POrdNomer, Vendor, DateRequired, Total) VALUES ('PO-1', 424242, ?, 5)",
               {Value(QDate(2026, 5, 6))}, "POrder", "POrdKey"));
    // This order has a NULL vendor and is the only one with a detail line.
    const std::int32_t none = std::int32_t(
        insert("INSERT INTO POrder (POrdNomer, Vendor, Total) VALUES ('PO-2', NULL, 5)", {}, "POrder", "POrdKey"));
    run("INSERT INTO POrderDetail (POrdNomer, ProductCode, Description, Quantity, UnitPrice, Extention) "
        "VALUES ('PO-2', 'A', 'Ordered thing', 1, 5, 5)");
    FixedLayoutPageSource pages(db(), measurer);
    ASSERT_TRUE(pages.load(QStringLiteral("POrder"), {missing, none}, letter));
    // Neither the missing vendor nor the NULL vendor is reported as a problem.
    EXPECT_TRUE(pages.problems().isEmpty()) << pages.problems().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pages.pageCount(), 2);
    bool expectedDate = false;
    for (const print::PageTextItem &item : pages.displayList().texts())
        expectedDate |= item.page == 1 && item.left == 700 + 9500 && item.top == 700 + 1185 && !item.text.isEmpty();
    EXPECT_TRUE(expectedDate);
    EXPECT_EQ(find(pages, QStringLiteral("PO-2"))->page, 2);
    EXPECT_EQ(find(pages, QStringLiteral("Ordered thing"))->page, 2);
    // Neither order points at the real vendor, so its name must not appear.
    EXPECT_EQ(find(pages, QStringLiteral("Vend Co")), nullptr);
}

TEST_F(FixedLayoutPreviewTest, ASixtyLineInvoicePrintsToPdfWithItsPlacesAndRules)
{
    const std::int32_t key = addInvoice(QStringLiteral("INV-60"), 60);
    const QString pdf = printedPdf({key}, QStringLiteral("sixty.pdf"));
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_FALSE(text.isEmpty()) << "pdftotext is missing or read nothing";
    EXPECT_TRUE(text.contains(QStringLiteral("Invoice")));
    // Extracts a single page by passing the same number to -f and -l.
    const auto pageText = [&](int page) {
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                     QString::number(page), pdf, QStringLiteral("-")});
    };
    // The first page must carry no page-number line.
    EXPECT_FALSE(pageText(1).contains(QStringLiteral("Page")));
    EXPECT_TRUE(pageText(2).contains(QStringLiteral("Invoice # INV-60")));
    EXPECT_TRUE(pageText(2).contains(QRegularExpression(QStringLiteral("Page\\s+2"))));
    EXPECT_TRUE(text.contains(QStringLiteral("Balance Due:")));
    EXPECT_TRUE(text.contains(QStringLiteral("6,543.21")));
    EXPECT_TRUE(text.contains(QStringLiteral("Line 60")));

    // Right edges in points: the title at 8700 twips, the page-number line at 10300.
    const QString boxes = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // -bbox writes each word with its box. Splitting at "<page " leaves the preamble at index 0,
    // page 1 at 1 and page 2 at 2, hence at least three parts.
    const QStringList pagesOfBoxes = boxes.split(QStringLiteral("<page "));
    ASSERT_GE(pagesOfBoxes.size(), 3);
    static const QRegularExpression word(QStringLiteral("xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    double titleRight = -1, numberRight = -1;
    for (auto match = word.globalMatch(pagesOfBoxes[1]); match.hasNext();) {
        const auto m = match.next();
        // The first "Invoice" word on page 1 is taken as the title.
        if (m.captured(2) == QLatin1String("Invoice") && titleRight < 0)
            titleRight = m.captured(1).toDouble();
    }
    for (auto match = word.globalMatch(pagesOfBoxes[2]); match.hasNext();) {
        const auto m = match.next();
        if (m.captured(2) == QLatin1String("2"))
            numberRight = std::max(numberRight, m.captured(1).toDouble());
    }
    // Twips divided by 20 give points: 8700 / 20 = 435 and 10300 / 20 = 515, checked to within 1
    // point.
    EXPECT_NEAR(titleRight, 435, 1);
    EXPECT_NEAR(numberRight, 515, 1);
}

// A customer's statement of sixty invoices on Letter: both balances on the
// first page, the rows going on to page 2, the balance brought forward and
// the "Total" row.
TEST_F(FixedLayoutPreviewTest, ASixtyInvoiceStatementPrintsToPdfWithItsBalancesAndTotal)
{
    // OLD falls before the period. With the February payment's PaidAmount of 150 (100 + 50), the
    // opening balance is 1000 − 150 = 850.
    run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status) VALUES ('OLD', 0, ?, ?, 1000, 0)",
        {Value(customer), Value(QDate(2024, 2, 1))});
    run("INSERT INTO Payment (PaymentNomer, Customer, Date, Total, Deposit, PaidAmount, Status) "
        "VALUES ('P', ?, ?, 100, 50, 150, 0)",
        {Value(customer), Value(QDate(2024, 2, 15))});
    // Sixty invoices of 10 fall in March. The day 1 + i % 28 stays between 1 and 28, always a
    // valid March day inside the period, giving 850 + 600 = 1450.
    for (int i = 1; i <= 60; ++i)
        run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status) VALUES (?, 0, ?, ?, 10, 0)",
            {Value(QStringLiteral("S-%1").arg(i, 2, 10, QLatin1Char('0'))), Value(customer),
             Value(QDate(2024, 3, 1 + i % 28))});
    const QString path = appFolder.filePath(QStringLiteral("statement.pdf"));
    frmPreview window(db());
    window.pbRegim = QStringLiteral("Customer");
    window.pbPrint = true;
    window.printKeys = {std::int32_t(customer)};
    window.pbDateFrom = QStringLiteral("03/01/24");
    window.pbDateTo = QStringLiteral("03/31/24");
    window.printer().setPageSize(QPageSize(QPageSize::Letter));
    window.printer().setOutputFormat(QPrinter::PdfFormat);
    answerPrint(path);
    ASSERT_TRUE(window.Form_Load());
    EXPECT_EQ(window.PageCount(), 2);
    const auto pageText = [&](int page) {
        // -layout keeps the columns apart with spaces, which the \s+ in the patterns allow for.
        return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                                                     QStringLiteral("-l"), QString::number(page), path,
                                                     QStringLiteral("-")});
    };
    const QString first = pageText(1);
    ASSERT_FALSE(first.isEmpty()) << "pdftotext is missing or read nothing";
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Begining balance:\\s+850\\.00"))));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("Current balance:\\s+1,450\\.00"))));
    EXPECT_TRUE(first.contains(QStringLiteral("Cust Co")));
    const QString second = pageText(2);
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("Page\\s+2"))));
    // One balance: what was owed before has its row, and the Total row
    // states the current balance.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("Balance forward\\s+850\\.00\\s+850\\.00"))))
        << second.toStdString();
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("Total\\s+1,450\\.00\\s+0\\.00\\s+1,450\\.00"))));
    // OLD only counts toward the balance brought forward and is not listed as a row.
    EXPECT_FALSE(first.contains(QStringLiteral("OLD")));
}

// A period whose day is blank or no date is named; no statement is laid out.
TEST_F(FixedLayoutPreviewTest, AStatementPeriodThatIsNoDatesIsNamed)
{
    const struct
    {
        const char *from;
        const char *to;
        const char *message;
    } cases[] = {
        {"", "03/31/24", "The first day of the statement period (\"\") is not a date."},
        {"03/01/24", "13/45/24", "The last day of the statement period (\"13/45/24\") is not a date."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        frmPreview window(db());
        window.pbRegim = QStringLiteral("Vendor");
        window.printKeys = {std::int32_t(vendor)};
        window.pbDateFrom = QLatin1String(c.from);
        window.pbDateTo = QLatin1String(c.to);
        EXPECT_FALSE(window.Form_Load());
        ASSERT_FALSE(responder.messages().isEmpty());
        EXPECT_EQ(responder.messages().last().prompt, QLatin1String(c.message));
        EXPECT_EQ(window.PageCount(), 0);
    }
}

TEST_F(FixedLayoutPreviewTest, NoRowDividersUnderCheck5AndThreeInvoicesOnThreePages)
{
    // Sixty lines fill the row area of page 1 that is scanned below.
    const std::int32_t key = addInvoice(QStringLiteral("INV-60"), 60);
    // Dark pixels of page 1 in the product-code divider's column (1515 +
    // 700 twips: 110.75 pt), among the rows.
    auto dividerPixels = [&](const QString &name) {
        const QString pdf = printedPdf({key}, name + QStringLiteral(".pdf"));
        const QString prefix = appFolder.filePath(name);
        // At 72 dpi one pixel is one point, so the divider at 110.75 pt falls within pixel columns
        // 109 to 112.
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-gray"), QStringLiteral("-png"),
                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf, prefix});
        const QImage page(prefix + QStringLiteral("-1.png"));
        EXPECT_FALSE(page.isNull()) << "pdftoppm is missing";
        // Rows where a rule between rows crosses (dark left of the column
        // too) do not count.
        int dark = 0;
        // Rows 265 to 699 of the image are scanned.
        for (int y = 265; y < 700 && y < page.height(); ++y) {
            // A row already dark at x = 100 is crossed by a horizontal rule and is skipped.
            if (qGray(page.pixel(100, y)) < 200)
                continue;
            for (int x = 109; x <= 112; ++x)
                dark += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
        }
        return dark;
    };
    EXPECT_GT(dividerPixels(QStringLiteral("dividers")), 100);
    // Check5 is written to the Invoice section between the two prints, so only the second print
    // has it.
    setting(QStringLiteral("Invoice"), QStringLiteral("Check5"), QStringLiteral("1"));
    EXPECT_EQ(dividerPixels(QStringLiteral("nodividers")), 0);

    const QString three = printedPdf({addInvoice(QStringLiteral("A-1"), 1), addInvoice(QStringLiteral("A-2"), 1),
                                      addInvoice(QStringLiteral("A-3"), 1)},
                                     QStringLiteral("three.pdf"));
    // pdfinfo reports the page count; \b keeps a count such as 30 from matching.
    const QString info = runTool(QStringLiteral("pdfinfo"), {three});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << info.toStdString();
}

}  // namespace

// Mail and "Export to html" of the fixed preview: a statement's page and its
// mail take the window's period, and payments and statements propose the
// kind alone as the file's name.
TEST_F(FixedLayoutPreviewTest, StatementsAndPaymentsAreMailedAndSavedWithTheirPeriodUnderTheKindsName)
{
    // One March invoice gives the statements a row to show.
    run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status) VALUES ('S-1', 0, ?, ?, 10, 0)",
        {Value(customer), Value(QDate(2024, 3, 5))});
    const std::int32_t payment = std::int32_t(insert(
        "INSERT INTO Payment (PaymentNomer, Customer, PaymentKind, PaidAmount, Total, Deposit) "
        "VALUES ('PAY-7', ?, 'Cheque', 60, 60, 0)",
        {Value(customer)}, "Payment", "PaymentKey"));
    struct Mailed
    {
        QString kind;
        std::int32_t key;
        QString from;
        QString to;
    };
    QList<Mailed> mailed;
    // The mailer is replaced by one that records each call's kind, key and period.
    preview::setDocumentMailer([&](const QString &kind, std::int32_t key, const QString &from, const QString &to) {
        mailed << Mailed{kind, key, from, to};
    });
    // The program's connection is opened beside the test's own connection.
    Module1::gConnection = database.openAnother();
    // The page renderers and the mail read the program's own connection.
    struct Restore
    {
        // The destructor clears the mailer and closes the connection when the test ends, even
        // after an early ASSERT return.
        ~Restore()
        {
            preview::setDocumentMailer({});
            Module1::CloseConnection();
        }
    } restore;
    ASSERT_TRUE(Module1::gConnection);

    const struct
    {
        const char *kind;
        std::int32_t key;
        const char *from;
        const char *to;
        const char *name;  // what the print list calls the record
    } cases[] = {
        {"Customer", std::int32_t(customer), "03/01/24", "03/31/24", "Cust Co"},
        {"Vendor", std::int32_t(vendor), "03/01/24", "03/31/24", "Vend Co"},
        {"Payment", payment, "", "", "PAY-7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString kind = QLatin1String(c.kind);
        // Only the statement cases carry a period; the payment case's is blank.
        const bool statement = QLatin1String(c.from) != QLatin1String("");
        Module1::gPrintNames = {QLatin1String(c.name)};
        frmPreview window(db());
        window.pbRegim = kind;
        window.printKeys = {c.key};
        window.pbDateFrom = QLatin1String(c.from);
        window.pbDateTo = QLatin1String(c.to);
        ASSERT_TRUE(window.Form_Load());
        // Export and e-mail are this window's; its margins are the layouts' own.
        EXPECT_TRUE(window.cmdExport->isVisibleTo(&window));
        EXPECT_TRUE(window.cmdEmail->isVisibleTo(&window));
        EXPECT_FALSE(window.cmdPrintOptions->isVisibleTo(&window));

        mailed.clear();
        // The mail must receive the window's own kind, key and period unchanged.
        window.cmdEmail->click();
        ASSERT_EQ(mailed.size(), 1);
        EXPECT_EQ(mailed[0].kind, kind);
        EXPECT_EQ(mailed[0].key, c.key);
        EXPECT_EQ(mailed[0].from, QLatin1String(c.from));
        EXPECT_EQ(mailed[0].to, QLatin1String(c.to));

        // The expected page is built directly by Module1 for this key and then compared with what
        // Export saves.
        Module1::gPrintKeys = {c.key};
        const std::optional<QString> expected =
            statement ? Module1::StatementToHtml(kind, QLatin1String(c.from), QLatin1String(c.to))
                      : Module1::PaymentToHtml(kind);
        ASSERT_TRUE(expected && expected->contains(QStringLiteral("<html>")));
        const QString path = appFolder.filePath(kind + QStringLiteral("-page"));
        const qsizetype messagesBefore = responder.messages().size();
        const qsizetype filesBefore = responder.files().size();
        // Scripts the answer to the save dialog with a path lacking the extension; the saved file
        // adds ".htm".
        responder.answerFile(path);
        window.cmdExport->click();
        // Exporting must show no message.
        EXPECT_EQ(responder.messages().size(), messagesBefore) << responder.lastPrompt().toStdString();
        ASSERT_EQ(responder.files().size(), filesBefore + 1);
        // The proposed path ends in "/" plus the kind, so the kind alone is offered as the file
        // name.
        EXPECT_TRUE(responder.files().last().initialPath.endsWith(QLatin1Char('/') + kind))
            << responder.files().last().initialPath.toStdString();
        QFile saved(path + QStringLiteral(".htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        // The saved file is the expected page followed by CR LF.
        EXPECT_EQ(QString::fromUtf8(saved.readAll()), *expected + QStringLiteral("\r\n"));
    }
}

// A statement's balances count what a payment paid, the deposit it holds
// included (money received is no longer owed, as the balance lists count
// it), and leave out what the statement does not count (a cancelled
// invoice, a sales receipt); the printed statement and its saved page
// state the same figures, for a customer and a vendor.
TEST_F(FixedLayoutPreviewTest, AStatementsBalancesCountTheDepositsPaidInPrintAndOnItsPage)
{
    const auto invoice = [this](const char *number, int txnType, QDate day, double total, int status) {
        run("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, BalanceDue, Status) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Value(number), Value(txnType), Value(customer), Value(day), Value(total), Value(total), Value(status)});
    };
    // The stored PaidAmount is the applied amount plus the deposit.
    const auto payment = [this](const char *table, const char *number, std::int64_t party, QDate day, double applied,
                                double deposit) {
        run(QStringLiteral("INSERT INTO %1 (PaymentNomer, Customer, Date, Total, Deposit, PaidAmount, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?, 0)")
                .arg(QLatin1String(table)),
            {Value(number), Value(party), Value(day), Value(applied), Value(deposit), Value(applied + deposit)});
    };
    invoice("OLD", 0, {2024, 2, 10}, 100, 0);
    payment("Payment", "P-1", customer, {2024, 2, 20}, 40, 2.35);
    invoice("NEW", 0, {2024, 3, 5}, 10, 0);
    invoice("CANCELLED", 0, {2024, 3, 6}, 500, 4);
    invoice("RECEIPT", 1, {2024, 3, 7}, 70, 0);
    payment("Payment", "P-2", customer, {2024, 3, 10}, 0, 5);
    run("INSERT INTO Receiver (ReceiverNomer, Vendor, Date, Total, Status) VALUES ('R-1', ?, ?, 30, 0)",
        {Value(vendor), Value(QDate(2024, 3, 2))});
    payment("PaymentVen", "VP-1", vendor, {2024, 3, 3}, 10, 4);
    // The saved page reads the program's own connection.
    const tiz::test::ProgramConnection programConnection(database);
    ASSERT_TRUE(programConnection.isOpen());

    const struct
    {
        const char *kind;
        std::int64_t key;
        const char *opening;
        const char *current;
    } cases[] = {
        {"Customer", customer, "57.65", "62.65"},
        {"Vendor", vendor, "0.00", "16.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        frmPreview window(db());
        window.pbRegim = QLatin1String(c.kind);
        window.printKeys = {std::int32_t(c.key)};
        window.pbDateFrom = QStringLiteral("03/01/24");
        window.pbDateTo = QStringLiteral("03/31/24");
        ASSERT_TRUE(window.Form_Load());
        QStringList printed;
        for (const print::PageTextItem &item : window.pages().displayList().texts())
            printed << item.text.trimmed();
        // Returns the printed item that follows the caption, or an empty string if the caption is
        // absent.
        const auto printedAfter = [&printed](const char *caption) {
            const qsizetype at = printed.indexOf(QLatin1String(caption));
            return at < 0 ? QString() : printed.value(at + 1);
        };
        EXPECT_EQ(printedAfter("Begining balance:"), QLatin1String(c.opening)) << printed.join('|').toStdString();
        EXPECT_EQ(printedAfter("Current balance:"), QLatin1String(c.current)) << printed.join('|').toStdString();

        const QString path = appFolder.filePath(QLatin1String(c.kind) + QStringLiteral("-balances"));
        responder.answerFile(path);
        window.cmdExport->click();
        QFile saved(path + QStringLiteral(".htm"));
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(saved.readAll());
        const auto pageAfter = [&page](const char *caption) {
            // Matches the escaped caption's cell followed by the right-aligned cell, and captures
            // that cell's text.
            const QRegularExpression cell(QRegularExpression::escape(QLatin1String(caption))
                                              + QStringLiteral("</FONT></B></TD><TD  valign=center align=right>"
                                                               "<FONT[^>]*>([^<]*)</FONT>"));
            return cell.match(page).captured(1);
        };
        EXPECT_EQ(pageAfter("Begining balance:"), QLatin1String(c.opening)) << page.toStdString();
        EXPECT_EQ(pageAfter("Current balance:"), QLatin1String(c.current));
    }
}
