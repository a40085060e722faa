// Loading a print request: the records and columns of every kind on both
// engines, the choice of template per record, the printer settings and the
// page accounting.

#include "support/qstringprinter.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/print/pagedisplaylist.h"
#include "preview/loading/printdatasource.h"
#include "preview/loading/printrecordreader.h"
#include "preview/loading/recordlayout.h"
#include "preview/loading/templatepreviewloader.h"
#include "support/temporaryappfolder.h"
#include "support/companydatabasetest.h"
#include "support/testdatabase.h"
#include "templates/utilities/fieldindex.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

// Records what the loader hands over and, like the real layout, puts one
// element on the record's first page.
class RecordingLayout : public RecordLayout
{
public:
    // What one layOut call saw: the record's template text, the expected columns its row sets
    // lacked, and the page its element went on.
    struct Seen
    {
        QString templateText;
        QStringList missingColumns;  // expected columns not found with their exact case
        int firstPage = 0;
    };
    // Columns each row set must offer in exactly this case. A missing one is recorded with a
    // one-letter prefix naming the set: a header, p payments, c party, b company, d details.
    QStringList expectedHeader, expectedParty, expectedCompany, expectedPayments, expectedDetails;
    // Empty for kinds without a document number; then details are neither checked nor read and a
    // details error is not reported.
    QString documentNumberColumn;
    QList<Seen> seen;
    QStringList detailTexts;  // DescriptionS of every detail row

    bool layOut(const LayoutRecord &record, PreviewPageState &state, print::PageDisplayList &list,
                QString &error) override
    {
        Seen s;
        s.templateText = record.templateText;
        // FieldIndex below zero counts as missing, so a header without ShipVia adds "aShipVia",
        // and the expected empty list names the culprit when a test fails.
        auto check = [&s](const db::Recordset *rows, const QStringList &columns, const char *code) {
            for (const QString &column : columns)
                if (modFunctions::FieldIndex(rows, column) < 0)
                    s.missingColumns << QLatin1String(code) + column;
        };
        const PrintRecordRows &rows = record.rows;
        check(&rows.header, expectedHeader, "a");
        check(&rows.payments, expectedPayments, "p");
        check(&rows.party, expectedParty, "c");
        check(&rows.company, expectedCompany, "b");
        if (!documentNumberColumn.isEmpty()) {
            state.documentNumber = rows.header.value(documentNumberColumn).toText();
            // Handing back false with the details error lets a failing details query surface; it
            // is only looked at for kinds with a document number.
            if (!rows.detailsError.isEmpty()) {
                error = rows.detailsError;
                return false;
            }
            check(&rows.details, expectedDetails, "d");
            const int description = modFunctions::FieldIndex(&rows.details, QStringLiteral("DescriptionS"));
            // Stops at once when DescriptionS is absent, leaving detailTexts empty; otherwise
            // collects every detail row's text in row order.
            for (int row = 0; row < rows.details.recordCount() && description >= 0; ++row)
                detailTexts << rows.details.valueAt(row, description).toText();
        }
        // The first call for a document sets documentPageNo to 1 and starts pageCount at
        // documentStartPage, and later calls leave both alone. The tests expect firstPage 1, 2 and
        // 3 for three records, so the loader must hand each record a zeroed documentPageNo and an
        // advanced documentStartPage.
        if (state.documentPageNo == 0) {  // a document opens its first page
            state.documentPageNo = 1;
            state.pageCount = state.documentStartPage;
        }
        s.firstPage = state.pageCount;
        // One text item per record on its first page, carrying up to 10 characters of the template
        // text, so list.lastPage shows the last page any record used.
        print::PageTextItem item;
        item.text = record.templateText.left(10);
        item.page = state.pageCount;
        list.addText(item);
        seen << s;
        return true;
    }
};

// Every test runs on a company database built with Views::With that holds one Company row, with a
// printer set to PDF output. The fixture's printer, page list and page state are shared by every
// load in a test.
class TemplatePreviewLoaderTest : public test::CompanyDatabaseTest
{
protected:
    TemplatePreviewLoaderTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        // Supplies the company row whose CompanyName, BillingAddress5 and Phone1 the company
        // column checks expect.
        run("INSERT INTO Company (CompanyName, BillingAddress1, BillingAddress5, Phone1, Phone2) "
            "VALUES ('Our Co', 'Street 1', 'Line 5', '555', '556')");
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    // Returns the new template's PKey. FormName is the print kind it serves, and a nonzero
    // inactive keeps it from being the default choice in the tests below.
    std::int64_t addTemplate(const QString &kind, const QString &name, const QString &text,
                             int inactive = 0)
    {
        return insert(QStringLiteral("INSERT INTO Template (FormName, TemplateName, TemplatePrint, "
                                     "Inactive) VALUES (?, ?, ?, ?)"),
                      {Value(kind), Value(name), Value(text), Value(inactive)},
                      QStringLiteral("Template"), QStringLiteral("PKey"));
    }
    // Returns InvKey. Customer comes from the fixture's customer field, which is 0 unless a test
    // set it first. TermPkey, ShipMethod and Warehouse are fixed at 1, and templateKey 0 names no
    // template of the invoice's own.
    std::int64_t addInvoice(const QString &number, std::int64_t templateKey = 0, int type = 0)
    {
        return insert(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, TemplateKey, "
                                     "TermPkey, ShipMethod, Warehouse) VALUES (?, ?, ?, ?, 1, 1, 1)"),
                      {Value(number), Value(type), Value(qint64(customer)), Value(qint64(templateKey))},
                      QStringLiteral("Invoice"), QStringLiteral("InvKey"));
    }
    // Builds a fresh loader per call, but the printer, list and state it fills are the fixture's,
    // so assertions read them after the call and successive loads in one test use the same
    // objects.
    PreviewLoadResult load(RecordingLayout &layout, const PrintRequest &request)
    {
        TemplatePreviewLoader loader(db(), layout);
        return loader.load(request, printer, list, state);
    }
    // Each key is narrowed to 32 bits and named "N" plus the key, so key 7 becomes a record named
    // N7; templateKey 0 means the caller chose no template.
    static PrintRequest request(const QString &kind, const QList<std::int64_t> &keys,
                                std::int64_t templateKey = 0)
    {
        PrintRequest r;
        r.kind = kind;
        for (std::int64_t key : keys)
            r.records << PrintRequest::Record{std::int32_t(key), QStringLiteral("N%1").arg(key)};
        r.templateKey = std::int32_t(templateKey);
        return r;
    }

    // Application folder the loader's settings come from; ReadsThePrinterSection writes
    // Pradmoor.ini into it.
    test::TemporaryAppFolder appFolder;
    QPrinter printer;
    print::PageDisplayList list;
    PreviewPageState state;
    std::int64_t customer = 0;
};

TEST_F(TemplatePreviewLoaderTest, ServesEveryKindWithItsColumnsInExactCase)
{
    // Set before addInvoice so that the invoice and the rows below refer to this customer.
    customer = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) "
                                     "VALUES ('C1', 'Cust One', 'Cust Co')"),
                      {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
    const std::int64_t vendor = insert(
        QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName) VALUES ('V1', 'Vend One', 'Vend Co')"),
        {}, QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
    const std::int64_t product = insert(
        QStringLiteral("INSERT INTO Product (ProductCode, FullName, Weight) VALUES ('P1', 'Prod One', 2)"),
        {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    // An assembly row, linked to the invoice through OrdKey below; the Invoicem and WorkOrder
    // cases expect its ProductCode and ToDayReceiv as party columns.
    const std::int64_t assembly = insert(
        QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, ToDayReceiv, UnitPrice, "
                       "Customer, Warehouse, Transfer) VALUES ('m', 'P1', 3, 4, ?, 1, 0)"),
        {Value(qint64(customer))}, QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"));

    const std::int64_t invoice = addInvoice(QStringLiteral("INV-1"));
    run("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?", {Value(qint64(assembly)), Value(qint64(invoice))});
    // Two detail lines: the one with serial S9 is expected as "Widget; Serial #S9", and the one
    // with an empty serial as plain "Plain".
    run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, Quantity, Serial, Warehouse) "
        "VALUES ('INV-1', ?, 'Widget', 2, 'S9', 1)", {Value(qint64(product))});
    run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Description, Quantity, Serial, Warehouse) "
        "VALUES ('INV-1', ?, 'Plain', 1, '', 1)", {Value(qint64(product))});
    const std::int64_t order = insert(
        QStringLiteral("INSERT INTO SOrder (InvNomer, Customer) VALUES ('SO-1', ?)"),
        {Value(qint64(customer))}, QStringLiteral("SOrder"), QStringLiteral("InvKey"));
    const std::int64_t estimate = insert(
        QStringLiteral("INSERT INTO Estimate (InvNomer, Customer) VALUES ('E-1', ?)"),
        {Value(qint64(customer))}, QStringLiteral("Estimate"), QStringLiteral("InvKey"));
    const std::int64_t purchase = insert(
        QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor) VALUES ('PO-1', ?)"),
        {Value(qint64(vendor))}, QStringLiteral("POrder"), QStringLiteral("POrdKey"));
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, TermsKey) VALUES ('R-1', ?, 1)"),
        {Value(qint64(vendor))}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Transfer) "
        "VALUES ('R-1', ?, 5, 1.5, 0)", {Value(qint64(product))});
    const std::int64_t payment = insert(
        QStringLiteral("INSERT INTO Payment (PaymentNomer, Customer, PaymentMethod) VALUES ('PAY-1', ?, 2)"),
        {Value(qint64(customer))}, QStringLiteral("Payment"), QStringLiteral("PaymentKey"));
    const std::int64_t paymentVen = insert(
        QStringLiteral("INSERT INTO PaymentVen (PaymentNomer, Customer, PaymentMethod) VALUES ('PV-1', ?, 2)"),
        {Value(qint64(vendor))}, QStringLiteral("PaymentVen"), QStringLiteral("PaymentKey"));

    const QStringList company = {QStringLiteral("CompanyName"), QStringLiteral("BillingAddress5"),
                                 QStringLiteral("Phone1")};
    const QStringList salesHeader = {QStringLiteral("InvNomer"), QStringLiteral("PaymentTerm"),
                                     QStringLiteral("ShipVia"), QStringLiteral("TaxAgency"),
                                     QStringLiteral("TaxAgency2"), QStringLiteral("LocationName")};
    const QStringList details = {QStringLiteral("DescriptionS"), QStringLiteral("Comments"),
                                 QStringLiteral("Weight"), QStringLiteral("TotalWeight"),
                                 QStringLiteral("StorageLoc"), QStringLiteral("KeyCode"),
                                 QStringLiteral("BarCode"), QStringLiteral("VendorName")};
    const QStringList paid = {QStringLiteral("Paid"), QStringLiteral("PaidAmount")};
    struct Case
    {
        QString kind;
        std::int64_t key;
        QString numberColumn;
        QStringList header, party, payments, details;
        QStringList companyColumns;
    };
    const QStringList none;
    // One row per kind: key, document number column, then the expected header, party, payment,
    // detail and company columns. An empty number column, as for Product and the two labels, skips
    // the details and expects no JPEG offer.
    const Case cases[] = {
        {"Invoice", invoice, "InvNomer", salesHeader, {"CustomNomer", "FullName"}, paid, details, company},
        {"SaleReceipt", invoice, "InvNomer", salesHeader, {"CustomNomer"}, paid, details, company},
        {"Invoicem", invoice, "InvNomer", salesHeader, {"ProductCode", "ToDayReceiv"}, none, details, company},
        {"Order", order, "InvNomer", salesHeader, {"CustomNomer"}, paid, {"DescriptionS"}, company},
        {"Estimate", estimate, "InvNomer", salesHeader, {"CustomNomer"}, none, {"DescriptionS"}, company},
        {"WorkOrder", invoice, "InvNomer",
         {"ProductCode", "Extention", "LocationName", "CustomerName", "WarehouseNameD"},
         {"ProductCode", "ToDayReceiv"}, paid, details, company},
        {"Transfer", invoice, "InvNomer", {"LocationName", "WarehouseNameD"}, none, paid, details, company},
        {"POrder", purchase, "POrdNomer", {"POrdNomer", "ShipVia", "TaxAgency"}, {"VendorNomer"}, paid,
         {"DescriptionS", "CustomerName"}, company},
        {"Receiver", receipt, "ReceiverNomer", {"ReceiverNomer", "PaymentTerm"}, {"VendorNomer"}, paid,
         {"RecDetKey", "Quantity", "UnitPrice", "Extention", "CustomerName", "DescriptionS",
          "TotalWeight", "BarCode"},
         company},
        {"Payment", payment, "PaymentNomer", {"PaymentMethod", "PaymentNomer"}, {"CustomNomer", "FullName"},
         none, {"PayDetKey", "OldPaid"}, company},
        {"PaymentVen", paymentVen, "PaymentNomer", {"PaymentMethod"}, {"CustomNomer", "FullName"}, none,
         {"OldPaid"}, company},
        {"Product", product, "", {"ProductCode", "FullName"}, none, none, none, none},
        {"CustomerLabel", customer, "", {"CustomNomer"}, none, none, none, {"CompanyName", "Phone1"}},
        {"VendorLabel", vendor, "", {"VendorNomer"}, none, none, none, {"CompanyName"}},
    };
    for (const Case &c : cases) {
        // Each kind gets its own template named after it, so the loader's default choice finds one
        // for that kind.
        addTemplate(c.kind, c.kind + QStringLiteral(" Template"), QStringLiteral("document,\r\n"));
        // A fresh layout per case keeps seen and detailTexts to this kind alone; state is the
        // fixture's and carries over between cases.
        RecordingLayout layout;
        layout.expectedHeader = c.header;
        layout.expectedParty = c.party;
        layout.expectedPayments = c.payments;
        layout.expectedDetails = c.details;
        layout.expectedCompany = c.companyColumns;
        layout.documentNumberColumn = c.numberColumn;
        const PreviewLoadResult result = load(layout, request(c.kind, {c.key}));
        ASSERT_TRUE(result.ok) << c.kind.toStdString() << ": " << result.error.toStdString();
        ASSERT_EQ(layout.seen.size(), 1) << c.kind.toStdString();
        EXPECT_EQ(layout.seen[0].missingColumns, QStringList()) << c.kind.toStdString();
        // Each single-record load must leave pageCount at 1, even though state is reused from the
        // previous case.
        EXPECT_EQ(state.pageCount, 1) << c.kind.toStdString();
        if (c.kind == QLatin1String("Invoice")) {
            EXPECT_EQ(layout.detailTexts,
                      (QStringList{QStringLiteral("Widget; Serial #S9"), QStringLiteral("Plain")}));
        }
        // JPEG output is offered exactly for the kinds that have a document number column.
        EXPECT_EQ(result.offersJpeg, c.numberColumn.size() > 0) << c.kind.toStdString();
    }

    // The payment's method is its name, not its key.
    db::Recordset header;
    // Opens the payment header directly and compares its PaymentMethod with the name stored under
    // PKey 2 in PaymentMethod, the value the payment row was inserted with.
    PrintDataSource source(db());
    ASSERT_TRUE(source.openHeader(*PrintKind::find(QStringLiteral("Payment")), std::int32_t(payment), header));
    EXPECT_EQ(header.value(modFunctions::FieldIndex(&header, QStringLiteral("PaymentMethod"))).toText(),
              db().scalar(QStringLiteral("SELECT PaymentMethod FROM PaymentMethod WHERE PKey = 2")).toText());
}

TEST_F(TemplatePreviewLoaderTest, ATemplateFoundStaysChosenForTheRestOfThePrintList)
{
    // Names sort A inactive, B first, C last, so the first active template by name is "first",
    // because the inactive one is passed over.
    const std::int64_t first = addTemplate(QStringLiteral("Invoice"), QStringLiteral("B first"), QStringLiteral("first"));
    addTemplate(QStringLiteral("Invoice"), QStringLiteral("A inactive"), QStringLiteral("inactive"), 1);
    addTemplate(QStringLiteral("Invoice"), QStringLiteral("C last"), QStringLiteral("last"));
    // A SaleReceipt template that invoice I-2 names as its own through TemplateKey.
    const std::int64_t own = addTemplate(QStringLiteral("SaleReceipt"), QStringLiteral("Own"), QStringLiteral("own"));
    const std::int64_t a = addInvoice(QStringLiteral("I-1"));
    const std::int64_t b = addInvoice(QStringLiteral("I-2"), own);
    const std::int64_t c = addInvoice(QStringLiteral("I-3"));
    // A key with no Template row, since own is the last template inserted.
    const std::int64_t deleted = own + 100;

    struct Case
    {
        const char *what;
        std::int64_t callerKey;
        QStringList texts;
    };
    // The second case relies on keys rising by one per insert, so first + 2 is the key of "C
    // last".
    const Case cases[] = {
        {"no template chosen: the kind's first active by name until a record names its own, "
         "which then serves the rest of the list", 0, {"first", "own", "own"}},
        {"the caller's template for every record", first + 2, {"last", "last", "last"}},
        {"a deleted template: the kind's first active by name for every record", deleted,
         {"first", "first", "first"}},
    };
    for (const Case &k : cases) {
        RecordingLayout layout;
        const PreviewLoadResult result = load(layout, request(QStringLiteral("Invoice"), {a, b, c}, k.callerKey));
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        QStringList texts;
        QList<int> pages;
        for (const auto &s : layout.seen) {
            texts << s.templateText;
            pages << s.firstPage;
        }
        EXPECT_EQ(texts, k.texts) << k.what;
        // Each of the three records opens its own page, whichever template served it.
        EXPECT_EQ(pages, (QList<int>{1, 2, 3})) << k.what;
    }
}

TEST_F(TemplatePreviewLoaderTest, ARecordWithoutRowOrTemplatePrintsNothingAndLeavesNoPage)
{
    const std::int64_t a = addInvoice(QStringLiteral("I-1"));
    const std::int64_t b = addInvoice(QStringLiteral("I-2"));
    // Key 999999 has no Invoice row, and no template exists yet for Invoice.
    PrintRequest r = request(QStringLiteral("Invoice"), {a, 999999, b});
    // Overrides the default name N<key> so that the message shows the invoice number I-1.
    r.records[0].name = QStringLiteral("I-1");

    RecordingLayout layout;
    PreviewLoadResult result = load(layout, r);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_TRUE(layout.seen.isEmpty());
    // Three records yield two messages, and the first of them names the first record.
    ASSERT_EQ(result.messages.size(), 2);
    EXPECT_EQ(result.messages[0], QStringLiteral("You should select or create template for Invoice "
                                                 "#I-1 before print or preview.Use button <Template>"));
    // Nothing was laid out, so no page was counted.
    EXPECT_EQ(state.pageCount, 0);

    // A window without a <Template> button names its own.
    r.templateButton = QStringLiteral("Edit Template");
    result = load(layout, r);
    EXPECT_EQ(result.messages.value(0), QStringLiteral("You should select or create template for Invoice "
                                                       "#I-1 before print or preview.Use button <Edit Template>"));
    r.templateButton = QStringLiteral("Template");

    // With a template, the missing record leaves no empty page between the others.
    addTemplate(QStringLiteral("Invoice"), QStringLiteral("T"), QStringLiteral("t"));
    result = load(layout, r);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.messages.isEmpty());
    EXPECT_EQ(state.pageCount, 2);
    EXPECT_EQ(list.lastPage(), 2);
}

TEST_F(TemplatePreviewLoaderTest, ReadsThePrinterSection)
{
    RecordingLayout layout;
    // An empty request still reads the printer settings. Without a Pradmoor.ini the margins
    // default to 700, whole-document printing is off, and orientation 1 gives a page taller than
    // wide.
    ASSERT_TRUE(load(layout, request(QStringLiteral("Invoice"), {})).ok);
    EXPECT_EQ(state.printer.topMargin, 700);
    EXPECT_EQ(state.printer.leftMargin, 700);
    EXPECT_EQ(state.printer.bottomMargin, 700);
    EXPECT_FALSE(state.printer.wholeDoc);
    EXPECT_EQ(state.printer.orientation, 1);
    EXPECT_GT(state.pageHeight, state.pageWidth);

    // BottomMargin=x cannot be read as a number and falls back to 700, LeftMargin is absent, and
    // Orientation=2 turns the page so that it is wider than tall.
    appFolder.writeFile(QStringLiteral("Pradmoor.ini"),
                        "[Printer]\r\nTopMargin=500\r\nBottomMargin=x\r\nWholeDoc=True\r\nOrientation=2\r\n");
    ASSERT_TRUE(load(layout, request(QStringLiteral("Invoice"), {})).ok);
    EXPECT_EQ(state.printer.topMargin, 500);
    EXPECT_EQ(state.printer.bottomMargin, 700);
    EXPECT_TRUE(state.printer.wholeDoc);
    EXPECT_EQ(state.printer.orientation, 2);
    EXPECT_GT(state.pageWidth, state.pageHeight);
}

TEST_F(TemplatePreviewLoaderTest, SaysWhatIsNotAvailable)
{
    RecordingLayout layout;
    // Each of these kinds must fail with an error saying it is not available, rather than load
    // anything.
    for (const char *kind : {"Label", "Customer", "Vendor", "Adjustment"}) {
        const PreviewLoadResult result = load(layout, request(QLatin1String(kind), {1}));
        EXPECT_FALSE(result.ok) << kind;
        EXPECT_TRUE(result.error.contains(QLatin1String("not available"))) << result.error.toStdString();
    }
}

}  // namespace
