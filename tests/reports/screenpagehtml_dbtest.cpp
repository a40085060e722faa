// Pages of single documents laid out by their screen template, on the small
// company of the page fixture with templates built from the built-in ones.
#include "pagefixture.h"
#include "core/connection/database.h"
#include "reports/module1pages.h"
#include "reports/screenpage/screenpagehtml.h"
#include "reports/screenpage/screenpagekind.h"
#include "templates/builtins/builtintemplates.h"

#include <map>

using namespace tiz;
using namespace tiz::reports;
using tiz::test::PageDatabase;

namespace screenpagehtml_test {

// Text in the pages' default font.
QString inFont(const QString &text)
{
    // The renderer's font wrapper, matched text for text by the page checks below, spacing
    // included.
    return "<FONT FACE=\"Arial\" SIZE= 4>" + text + "</FONT>";
}

// The built-in screen text of a kind with some boxes marked otherwise.
QString screenText(const QString &kind, const std::map<int, bool> &marks = {}, bool everyBox = false)
{
    // Each template line with at least five comma fields has its box number in the third field.
    // Its fourth field is set to 1 or 0: everyBox first sets every box to 1, and then the marks
    // override. For example, everyBox with {26, false} shows every box but 26. Shorter lines pass
    // through unchanged, and the lines are rejoined with CRLF.
    QStringList lines = templates::BuiltInTemplates::screenText(kind).split("\r\n");
    for (QString &line : lines) {
        QStringList fields = line.split(',');
        if (fields.size() < 5)
            continue;
        const int box = fields[2].toInt();
        if (everyBox)
            fields[3] = "1";
        if (const auto mark = marks.find(box); mark != marks.end())
            fields[3] = mark->second ? "1" : "0";
        line = fields.join(',');
    }
    return lines.join("\r\n");
}

// Page fixture with the screen documents added. SetUp runs before each test, so rows changed by
// one test do not reach the next.
class ScreenPages : public PageDatabase
{
protected:
    void SetUp() override
    {
        // The base setup comes first, then its documents, then the screen documents.
        // insertScreenDocuments updates invoice 1 and its detail lines, so those rows must already
        // exist.
        PageDatabase::SetUp();
        insertDocuments();
        insertScreenDocuments();
    }

    // A failed statement fails the test with the SQL and the first database error. ASSERT returns
    // only from run, so the calling test continues.
    void run(const QString &sql, const QList<Value> &values = {})
    {
        const tiz::test::FixtureWrites fixture; // the test's own rows
        ASSERT_TRUE(db().execute(sql, values)) << sql.toStdString() << ": "
                                               << db().errors().value(0).description.toStdString();
    }

    void dropTable(const QString &table)
    {
        // CASCADE is appended on every engine except SQLite, so dependent objects go with the
        // table there too.
        run("DROP TABLE " + table + (db().engine() == db::Engine::Sqlite ? "" : " CASCADE"));
    }

    void setTemplate(int key, const QString &kind, const QString &text)
    {
        // Deleting first lets a key be written again. EdgeCases rewrites template 90 once per
        // case.
        run("DELETE FROM Template WHERE PKey = ?", {key});
        insert("Template", {"PKey", "FormName", "TemplateName", "TemplateScreen"}, {key, kind, kind + " page", text});
    }

    // Terms, shipping method, a location, the invoice's optional fields and
    // lines; an order, an estimate, a sales receipt, a purchase order and an
    // invoice whose number holds an apostrophe.
    void insertScreenDocuments()
    {
        run("UPDATE Company SET BillingAddress5 = 'Suite 5'");
        insert("PaymentTerms", {"PKey", "PaymentTerm"}, {71, "Net 30 days"});
        insert("ShipMethod", {"PKey", "ShippingMethod"}, {72, "UPS <Ground>"});
        insert("Warehouse", {"PKey", "WarehouseName", "FullName"}, {73, "Back", "Back Room"});
        // Invoice 1 gets a bill address with spaces around it, a non-ASCII city and a shipping
        // method with angle brackets. The browser test checks that these come out as text and not
        // as tags.
        run("UPDATE Invoice SET TermPkey = 71, ShipMethod = 72, FOB = 'Origin', POrder = 'PO-77', "
            "OrdNomer = 'SO-5', DateRequired = ?, DateShip = ?, BillAddress1 = ' Hauptstr. 1 ', "
            "BillAddress2 = 'Köln', BillAddress5 = 'DE', ShipTo5 = 'Gate 2' WHERE InvKey = 1",
            {QDate(2024, 4, 4), QDate(2024, 3, 7)});
        run("UPDATE InvoiceDetail SET Serial = 'SN-1', Warehouse = 73, Warranty = ? WHERE InvDetKey = 1",
            {QDate(2025, 3, 5)});
        // The second line has no serial and location 0, so its description keeps the empty " /  /"
        // separators. Its quantity 3 at 2.50 gives the 7.50 checked on the page.
        run("UPDATE InvoiceDetail SET Serial = NULL, Warehouse = 0, Quantity = 3, UnitPrice = 2.5, "
            "Extention = 7.5, ItemType = 7 WHERE InvDetKey = 2");

        const QStringList header{"InvKey", "InvNomer", "Customer", "Date", "DateRequired", "DateShip", "TermPkey",
                                 "ShipMethod", "FOB", "POrder", "OrdNomer", "Notes", "Salesperson", "BillAddress1",
                                 "ShipTo1", "SubTotal", "DiscountProc", "Discount", "Shipping", "TaxRate", "Tax",
                                 "TaxRate2", "Tax2", "Total", "BalanceDue", "Comments", "Status"};
        // The values line up with header by position. Index 0 is the key, 1 the number and 25
        // Comments, which is what the estimate copy below rewrites.
        const QList<Value> values{4, "SO-9", 1, QDate(2024, 5, 2), QDate(2024, 5, 9), QDate(2024, 5, 6), 71, 72,
                                  "Dest", "PO-8", "", "Ref 9", "Bo", "Hauptstr. 1", "Dock 4", 40.0, 0.0, 0.0, 0.0,
                                  0.0, 0.0, 0.0, 0.0, 40.0, 40.0, "Order note", 0};
        insert("SOrder", header, values);
        QList<Value> estimate = values;
        estimate[0] = 5;
        estimate[1] = "E-100";
        estimate[25] = "Valid 30 days";
        insert("Estimate", header, estimate);
        // One column list serves the order, estimate and invoice detail tables.
        const QStringList line{"InvDetKey", "InvKey", "InvNomer", "ProductKey", "ProductCode", "Description",
                               "Taxable", "Quantity", "UnitPrice", "Extention", "Status"};
        insert("OrderDetail", line, {1, 4, "SO-9", 1, "BOLT", "Bolt M8", "Y", 4.0, 10.0, 40.0, 0});
        insert("EstimateDetail", line, {1, 5, "E-100", 2, "NUT", "Nut M8", "N", 40.0, 1.0, 40.0, 0});

        // Invoice 6 has an apostrophe in its number and its description, and the line's text must
        // come through as written.
        insert("Invoice", {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "SubTotal", "Total", "BalanceDue",
                           "Status"},
               {6, "O'Neil-1", 0, 2, QDate(2024, 6, 1), 5.0, 5.0, 5.0, 0});
        insert("InvoiceDetail", line, {10, 6, "O'Neil-1", 2, "NUT", "Nut for O'Neil", "N", 5.0, 1.0, 5.0, 0});
        // Invoice 7 differs from the others by TxnType 1. It is the one rendered as a sales
        // receipt, while invoice 1 renders empty under that kind.
        insert("Invoice", {"InvKey", "InvNomer", "TxnType", "Customer", "Date", "SubTotal", "Total", "BalanceDue",
                           "Status"},
               {7, "SR-1", 1, 1, QDate(2024, 6, 2), 12.0, 12.0, 0.0, 0});
        insert("InvoiceDetail", line, {11, 7, "SR-1", 1, "BOLT", "Bolt M8", "Y", 1.0, 12.0, 12.0, 0});

        insert("POrder", {"POrdKey", "POrdNomer", "Vendor", "Date", "DateRequired", "TermPkey", "ShipMethod", "FOB",
                          "Notes", "Salesperson", "BillAddress1", "ShipTo1", "ShipTo2", "SubTotal", "Shipping",
                          "TaxRate", "Tax", "Total", "BalanceDue", "Comments", "Status"},
               {1, "0000012", 1, QDate(2024, 3, 1), QDate(2024, 3, 15), 71, 72, "Dock", "R-1", "Ann", "1 Dock St",
                "Baker & Sons", "Mill Road", 45.0, 0.0, 0.0, 0.0, 45.0, 45.0, "Call first", 0});
        // The first purchase order line has a serial, a location and a warranty. The line inserted
        // after it has none of them.
        insert("POrderDetail", {"POrdDetKey", "POrdKey", "POrdNomer", "ProductKey", "ProductCode", "Description",
                                "Taxable", "Quantity", "UnitPrice", "Extention", "Serial", "Warehouse", "Warranty",
                                "Status"},
               {1, 1, "0000012", 1, "BOLT", "Bolt M8", "N", 10.0, 2.5, 25.0, "S-4", 73, QDate(2025, 1, 1), 0});
        insert("POrderDetail", {"POrdDetKey", "POrdKey", "POrdNomer", "ProductKey", "ProductCode", "Description",
                                "Taxable", "Quantity", "UnitPrice", "Extention", "Status"},
               {2, 1, "0000012", 2, "NUT", "Nut M8", "N", 20.0, 1.0, 20.0, 0});
        // A vendor payment of 15 against purchase order 0000012 gives its Paid Amount of 15.00.
        // Dropping PaymentDetailVen later makes this page fail.
        insert("PaymentVen", {"PaymentKey", "PaymentNomer", "Customer", "Date", "PaidAmount", "Total", "Status"},
               {1, "VP-1", 1, QDate(2024, 3, 20), 15.0, 15.0, 0});
        insert("PaymentDetailVen", {"PayDetKey", "PaymentNomer", "InvKey", "Payment", "InvNomer", "PaidAmount",
                                    "Status"},
               {1, "VP-1", 1, "POrder", "0000012", 15.0, 0});

        // Template 81 shows every invoice box. 82 and 83 show the estimate's box 19 and the
        // purchase order's boxes 32 and 33 in addition to the built-in marks. 84 and 85 keep the
        // built-in text unchanged.
        setTemplate(81, "Invoice", screenText("Invoice", {}, true));
        setTemplate(82, "Estimate", screenText("Estimate", {{19, true}}));
        setTemplate(83, "POrder", screenText("POrder", {{32, true}, {33, true}}));
        setTemplate(84, "Order", screenText("Order"));
        setTemplate(85, "SaleReceipt", screenText("SaleReceipt"));
    }

    // An unknown kind, or a render with no value, records a failure and returns an empty string.
    // Tests that expect an empty page therefore depend on the renderer returning an empty string
    // as a value, which is distinct from the nullopt that a failed query gives.
    QString render(int templateKey, const QString &kind, std::int32_t key)
    {
        const ScreenPageKind *descriptor = ScreenPageKind::find(kind);
        EXPECT_NE(descriptor, nullptr) << kind.toStdString();
        if (!descriptor)
            return {};
        ScreenPageHtml renderer(db(), settings());
        const std::optional<QString> page = renderer.render(templateKey, *descriptor, key);
        EXPECT_TRUE(page.has_value()) << renderer.errorText().toStdString();
        return page.value_or(QString());
    }
};

}  // namespace screenpagehtml_test

using screenpagehtml_test::inFont;
using screenpagehtml_test::ScreenPages;
using screenpagehtml_test::screenText;

// The same fixture gives these bytes on either engine.
TEST_F(ScreenPages, GoldenPages)
{
    // Each page is compared with its golden file, and the trace names the file in any failure.
    const struct
    {
        int templateKey;
        const char *kind;
        std::int32_t key;
        const char *golden;
    } pages[] = {
        {81, "Invoice", 1, "screen-invoice.htm"},
        {82, "Estimate", 5, "screen-estimate.htm"},
        {83, "POrder", 1, "screen-porder.htm"},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.golden);
        expectGolden(render(p.templateKey, p.kind, p.key), p.golden);
    }
}

TEST_F(ScreenPages, BrowserReadsTheTextsCellByCell)
{
    // The tags list must hold neither "east" nor "ground". This shows that the angle-bracketed
    // company and shipping texts were escaped and not read as mark-up.
    const QJsonObject read = parsed(render(81, "Invoice", 1));
    const QStringList texts = cells(read);
    EXPECT_FALSE(read["tags"].toArray().contains(QJsonValue("east")));
    EXPECT_FALSE(read["tags"].toArray().contains(QJsonValue("ground")));
    EXPECT_TRUE(hasRun(texts, {"Baker & Sons <East>", "Invoice", "0000012"})) << texts.join(" | ").toStdString();
    EXPECT_TRUE(hasRun(texts, {"12 Mill Road", "Springfield", "Date", "3/5/24", "IL 62701", "Due Date", "4/4/24",
                               "USA", "Ship Date", "3/7/24", "Phone:  555-0100"}));
    EXPECT_TRUE(hasRun(texts, {QString::fromUtf8("Müller GmbH"), "Ship Via UPS <Ground>", "Bill to Hauptstr. 1",
                               "Ship to: Dock 4", QString::fromUtf8("Köln"), "Hafen 2"}));
    EXPECT_TRUE(hasRun(texts, {"DE", "Gate 2"}));
    EXPECT_TRUE(hasRun(texts, {"POrder No. PO-77", "Sales Order No. SO-5", "Payment Terms Net 30 days",
                               "FOB Origin", "Reference PO 77", "Sales person Ann"}));
    EXPECT_TRUE(hasRun(texts, {"Item", "Description / Serial / Location / Warranty", "Tax", "Quantity", "Price",
                               "Amount"}));
    // The warranty of 5 March 2025 prints as 3/5/25, the same short month/day/year form the
    // invoice dates use.
    EXPECT_TRUE(hasRun(texts, {"BOLT", "Bolt M8 / SN-1 / Back Room / 3/5/25", "Y", "10", "2.50", "25.00"}));
    // A group line is an ordinary line; a line without serial or location
    // still gets their separators.
    EXPECT_TRUE(hasRun(texts, {"NUT", "Nut M8 /  /", "N", "3", "2.50", "7.50"}));
    // The 5 % and -1.5 come from the fixture's DiscountProc and Discount, which EdgeCases also
    // restores after each case.
    EXPECT_TRUE(hasRun(texts, {"Comments", "", "Discount", "5 %", "Discount", "-1.5"}));
    EXPECT_TRUE(hasRun(texts, {"Thank you", "", "", "", "Subtotal", "30.00"}));
    EXPECT_TRUE(hasRun(texts, {"Tax", "8.250 %", "", "2.35"}));
    EXPECT_TRUE(hasRun(texts, {"", "", "Total", "32.85"}));
    EXPECT_TRUE(hasRun(texts, {"", "", "Paid Amount", "10.00"}));
    EXPECT_TRUE(hasRun(texts, {"", "", "Balance Due", "22.85"}));
}

// Each case changes the invoice's template or values and names mark-up the
// page must hold and mark-up it must not.
TEST_F(ScreenPages, EdgeCases)
{
    const QString lb = "\r\n";
    const QString bolt = "Bolt M8 / SN-1 / Back Room / 3/5/25";  // with every addition shown
    // Worked cases. With box 26 hidden, the item code loses its cell and the description spans
    // three columns. With 26 and 28 both shown, the code has its own cell and the description
    // spans two. A 0 % discount prints blank captions and no percentage cell. A missing discount
    // amount leaves the discount row unclosed before the comments cell.
    const struct
    {
        const char *name;
        std::map<int, bool> marks;
        const char *update;  // of invoice 1, or nullptr
        QStringList present;
        QStringList absent;
    } cases[] = {
        {"item code hidden, taxable shown",
         {{26, false}, {28, true}},
         nullptr,
         {"<TR><TD colspan=3 align=left>" + inFont(bolt) + "</TD>" + lb + "<TD  align=center>" + inFont("Y"),
          "<TR><TD  valign=middle align=center>" + inFont("") + "</TD>" + lb
              + "<TD colspan=2 valign=middle align=center>"},
         {"<TR><TD  align=left>", "<TD colspan=2 align=left>"}},
        {"item code and taxable shown",
         {{26, true}, {28, true}},
         nullptr,
         {"<TR><TD  align=left>" + inFont("BOLT") + "</TD>" + lb + "<TD colspan=2 align=left>"},
         {"<TD colspan=3 align=left>"}},
        {"taxable hidden",
         {{26, true}, {28, false}},
         nullptr,
         {"<TD colspan=3 align=left>" + inFont(bolt) + "</TD>" + lb + "<TD  align=right>" + inFont(" 10")},
         {"<TD  align=center>" + inFont("Y")}},
        {"discount 5 % and -10",
         {{35, true}},
         "UPDATE Invoice SET DiscountProc = 5, Discount = -10 WHERE InvKey = 1",
         {"<TD></TD><TD colspan=2 align=right><B>" + inFont("Discount") + "</B></TD><TD  align=center>"
              + inFont(" 5 %") + "</TD><TD valign=top align=right><B>" + inFont("Discount")
              + "</B></TD><TD valign=top align=right>" + inFont("-10") + "</TD></TR>" + lb},
         {}},
        {"discount 0 % and -10",
         {{35, true}},
         "UPDATE Invoice SET DiscountProc = 0, Discount = -10 WHERE InvKey = 1",
         {"<TD></TD><TD colspan=2 align=right><B>" + inFont("") + "</B></TD><TD valign=top align=right><B>"
              + inFont("") + "</B></TD><TD valign=top align=right>" + inFont("-10") + "</TD></TR>" + lb},
         {"<TD  align=center>" + inFont(" 0 %")}},
        {"discount 5 % and none: the row is left open",
         {{35, false}},
         "UPDATE Invoice SET DiscountProc = 5, Discount = NULL WHERE InvKey = 1",
         {"<TD></TD><TD colspan=2 align=right><B>" + inFont("") + "</B></TD><TD  align=center>" + inFont(" 5 %")
              + "</TD><TD valign=top align=right><B>" + inFont("") + "</B></TD><TR><TD colspan=2 rowspan=7"},
         {}},
        {"ship via and ship to hidden",
         {{12, false}, {3, false}},
         nullptr,
         {"<B>" + inFont(QString::fromUtf8("Müller GmbH")) + "</B></TD>" + lb + "<TD  colspan=4 valign=top align=left><B>" + inFont(" ") + "</B>"
              + inFont("") + "</TD></TR>",
          "<TD  colspan=4 valign=top align=left><B>" + inFont(": ") + "</B>" + inFont("") + "</TD></TR>"},
         {"UPS", "Dock 4"}},
        {"quantity and price",
         {},
         nullptr,
         {"<TD  align=right>" + inFont(" 3") + "</TD>" + lb + "<TD  align=right>" + inFont("2.50") + "</TD>"},
         {}},
        {"warranty shown, none on the second line",
         {{27, true}, {32, false}, {33, false}, {42, true}},
         nullptr,
         {inFont("Bolt M8 / 3/5/25"), inFont("Nut M8") + "</TD>",
          "<TD colspan=2 valign=middle align=center>" + inFont("Description / Warranty")},
         {"SN-1"}},
        {"quantity, price and amount hidden",
         {{29, false}, {30, false}, {31, false}},
         nullptr,
         {"<TD  align=right>" + inFont("") + "</TD>" + lb + "<TD  align=right>" + inFont("") + "</TD>" + lb
              + "<TD  align=right> </TD></TR>"},
         {inFont("25.00"), inFont("2.50")}},
        {"comments, paid and dates hidden",
         {{15, false}, {19, false}, {6, false}, {9, false}},
         nullptr,
         {"<TR><TD colspan=2 rowspan=7 valign=top>" + inFont("") + "</TD>",
          "<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>" + inFont("")
              + "</B></TD><TD  valign=top align=right>" + inFont("") + "</TD></TR>",
          inFont("IL 62701") + "</TD></TR>" + lb, inFont("USA") + "</TD>" + lb + "</TR>" + lb},
         {"Thank you", inFont("10.00"), "Due Date", "Ship Date"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every box is shown except those the case marks, so each case differs from the full
        // invoice only where it names boxes.
        setTemplate(90, "Invoice", screenText("Invoice", c.marks, true));
        if (c.update)
            run(c.update);
        const QString page = render(90, "Invoice", 1);
        for (const QString &wanted : c.present)
            EXPECT_TRUE(page.contains(wanted)) << wanted.toStdString();
        for (const QString &unwanted : c.absent)
            EXPECT_FALSE(page.contains(unwanted)) << unwanted.toStdString();
        // Puts the fixture's discount back, so that the next case starts from 5 % and -1.5
        // whatever this case's update wrote.
        run("UPDATE Invoice SET DiscountProc = 5, Discount = -1.5 WHERE InvKey = 1");
    }
}

// Template keys 0 and -3, invoice 99, purchase order 2 and invoice 1 taken as a sales receipt each
// give an empty page. The renderer returns these as an empty string, not as no value, since render
// records a failure for no value.
TEST_F(ScreenPages, NothingToShow)
{
    EXPECT_EQ(render(0, "Invoice", 1), QString());
    EXPECT_EQ(render(-3, "Invoice", 1), QString());
    EXPECT_EQ(render(81, "Invoice", 99), QString());
    EXPECT_EQ(render(83, "POrder", 2), QString());
    // An invoice is no sales receipt.
    EXPECT_EQ(render(85, "SaleReceipt", 1), QString());
}

// A template key without its row hides every box: no captions, no optional
// values, the title and number still beside the company.
TEST_F(ScreenPages, TemplateWithoutRowHidesEveryBox)
{
    // No Template row has key 999. The page still renders, with every box hidden.
    const QString page = render(999, "Invoice", 1);
    const QStringList texts = cells(parsed(page));
    EXPECT_TRUE(hasRun(texts, {"Baker & Sons <East>", "", "0000012"}));
    EXPECT_TRUE(hasRun(texts, {"Springfield", "", "3/5/24"}));
    EXPECT_TRUE(hasRun(texts, {"", "", "", "", "", "", ""}));
    for (const char *hidden : {"Bolt M8", "BOLT", "25.00", "Net 30", "Thank you", "Hauptstr", "Dock 4", "32.85"})
        EXPECT_FALSE(page.contains(hidden)) << hidden;
    EXPECT_TRUE(page.contains(inFont("-1.5")));  // the discount shows whatever the template says
}

// Each kind is rendered from its own header and line tables. Each entry names one run of cell
// texts that its page must hold.
TEST_F(ScreenPages, EveryKindOnItsOwnRows)
{
    const struct
    {
        int templateKey;
        const char *kind;
        std::int32_t key;
        QStringList run;
    } pages[] = {
        {84, "Order", 4, {"Baker & Sons <East>", "Sales Order", "SO-9"}},
        {84, "Order", 4, {"BOLT", "Bolt M8", "Y", "4", "10.00", "40.00"}},
        {84, "Order", 4, {"", "", "Paid Amount", "0.00"}},
        {82, "Estimate", 5, {"NUT", "Nut M8", "N", "40", "1.00", "40.00"}},
        {85, "SaleReceipt", 7, {"Baker & Sons <East>", "Receipt", "SR-1"}},
        {85, "SaleReceipt", 7, {"BOLT", "Bolt M8", "Y", "1", "12.00", "12.00"}},
        {85, "SaleReceipt", 7, {"", "", "Balance Due", "0.00"}},
        {81, "Invoice", 6, {"NUT", "Nut for O'Neil /  /", "N", "5", "1.00", "5.00"}},
        {83, "POrder", 1, {"Baker & Sons <East>", "Purchase Order", "0000012"}},
        {83, "POrder", 1, {"USA", "Suite 5"}},
        {83, "POrder", 1, {"Parts Co", "Ship Via UPS <Ground>", "Bill to: 1 Dock St", "Ship to: Baker & Sons"}},
        {83, "POrder", 1, {"Payment Terms Net 30 days", "FOB Dock", "Reference R-1", "Sales person Ann"}},
        {83, "POrder", 1, {"BOLT", "Bolt M8 / S-4 / Back Room", "N", "10", "2.50", "25.00"}},
        {83, "POrder", 1, {"", "", "Paid Amount", "15.00"}},
    };
    for (const auto &p : pages) {
        SCOPED_TRACE(p.run.join(" | ").toStdString());
        const QStringList texts = cells(parsed(render(p.templateKey, p.kind, p.key)));
        EXPECT_TRUE(hasRun(texts, p.run)) << texts.join(" | ").toStdString();
    }
    // An estimate has no paid amount, whatever its template says.
    EXPECT_TRUE(render(82, "Estimate", 5)
                    .contains("<TR><TD></TD><TD></TD><TD colspan=2 valign=top align=right><B>" + inFont("")
                              + "</B></TD><TD  valign=top align=right>" + inFont("") + "</TD></TR>"));
    // The purchase order page carries none of the captions that belong only to sales documents.
    const QString order = render(83, "POrder", 1);
    for (const char *salesOnly : {"Phone:", "POrder No.", "Sales Order No.", "Warranty", "Bill to "})
        EXPECT_FALSE(order.contains(salesOnly)) << salesOnly;
}

TEST_F(ScreenPages, AFailedQueryIsAnErrorNotAnEmptyPage)
{
    // With PaymentDetailVen dropped, the purchase order render returns no value and sets an error
    // text.
    dropTable("PaymentDetailVen");
    ScreenPageHtml renderer(db(), settings());
    EXPECT_FALSE(renderer.render(83, *ScreenPageKind::find("POrder"), 1).has_value());
    EXPECT_FALSE(renderer.errorText().isEmpty());
}

// The program's entries: over gConnection, each to its own side.
TEST_F(ScreenPages, Module1EntriesServeTheirKinds)
{
    // The Module1 entries use the static gConnection, opened here as a second connection to the
    // test database and closed at the end. Each entry must give the same page as the renderer for
    // its own kind, and an empty string for a kind it does not serve.
    Module1::gConnection = database.openAnother();
    ASSERT_TRUE(Module1::gConnection);
    QString error;
    EXPECT_EQ(Module1::InvoiceToHtml(81, "Invoice", 1, &error).value_or("failed"), render(81, "Invoice", 1));
    EXPECT_EQ(Module1::POrderToHtml(83, 1, &error).value_or("failed"), render(83, "POrder", 1));
    EXPECT_EQ(Module1::InvoiceToHtml(83, "POrder", 1, &error).value_or("failed"), QString());
    EXPECT_EQ(Module1::InvoiceToHtml(81, "Receiver", 1, &error).value_or("failed"), QString());
    // Without the Template table, the entry returns no value and writes an error into the given
    // string.
    dropTable("Template");
    EXPECT_FALSE(Module1::InvoiceToHtml(81, "Invoice", 1, &error).has_value());
    EXPECT_FALSE(error.isEmpty());
    Module1::CloseConnection();
}

// A line at the company's own location names it as the company is named,
// and Our Company while it has no name.
TEST_F(ScreenPages, ALineAtTheCompanysLocationNamesItAsTheCompanyIsNamed)
{
    // Both lines are moved to warehouse 1, the company's own location, before its name is varied.
    run("UPDATE InvoiceDetail SET Warehouse = 1 WHERE InvDetKey = 10");
    run("UPDATE POrderDetail SET Warehouse = 1 WHERE POrdDetKey = 2");
    const struct
    {
        int templateKey;
        const char *kind;
        std::int32_t key;
        QString item;
        QString description; // up to the location
    } lines[] = {
        {81, "Invoice", 6, "NUT", "Nut for O'Neil /  / "},
        {83, "POrder", 1, "NUT", "Nut M8 /  / "},
    };
    // The company location is tried with a NULL name and with a named one. The line's description
    // must end with "Our Company" or with the name, and "_Company" must never appear on the page.
    for (const char *name : {"", "Acme & Sons"}) {
        // An empty name is written as NULL rather than as an empty string, which is the case that
        // must show "Our Company".
        run("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1", {*name ? Value(name) : Value::null()});
        const QString shown = *name ? QString::fromUtf8(name) : QStringLiteral("Our Company");
        for (const auto &line : lines) {
            SCOPED_TRACE(std::string(line.kind) + " " + name);
            const QString page = render(line.templateKey, line.kind, line.key);
            const QStringList texts = cells(parsed(page));
            EXPECT_TRUE(hasRun(texts, {line.item, line.description + shown})) << texts.join(" | ").toStdString();
            EXPECT_FALSE(page.contains("_Company"));
        }
    }
}
