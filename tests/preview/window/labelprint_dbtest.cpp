// Labels and print lists through the template preview on both engines: an
// item label printed to PDF keeps its bar code inside the code's box and a
// scanner reads it; customer and vendor labels find the templates the
// template combo stored; a print list keeps the first template it finds.

#include "../../templates/barcodes/barcodepeers.h"
#include "platform/db/connection.h"
#include "preview/window/frmpreviewnew.h"
#include "support/companydatabasetest.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "templates/builtins/builtintemplates.h"

#include <QImage>
#include <QPrintDialog>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::preview;

namespace {

class LabelPrintTest : public test::CompanyDatabaseTest
{
protected:
    LabelPrintTest() : CompanyDatabaseTest(Views::With) {}
    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        if (HasFatalFailure())
            return;
        run("INSERT INTO Company (CompanyName) VALUES ('Our Co')");
    }
    // A template row as the template combo stores it.
    std::int64_t addTemplate(const QString &formName, const QString &name, const QString &text)
    {
        // Inserts an active template row and returns its new key, which insert() reads from
        // Template.PKey.
        return insert("INSERT INTO Template (FormName, TemplateName, TemplatePrint, Inactive) VALUES (?, ?, ?, 0)",
                      {Value(formName), Value(name), Value(text)}, "Template", "PKey");
    }
    // Appends one record per key, labelled "#key", so a window should be loaded only once. It sets
    // Letter paper and PDF output and returns Form_Load's result.
    bool load(frmPreviewNew &window, const QString &kind, const QList<std::int64_t> &keys)
    {
        window.request.kind = kind;
        for (std::int64_t key : keys)
            window.request.records << PrintRequest::Record{std::int32_t(key), QStringLiteral("#%1").arg(key)};
        window.printer().setPageSize(QPageSize(QPageSize::Letter));
        window.printer().setOutputFormat(QPrinter::PdfFormat);
        return window.Form_Load();
    }
    // Prints every page through the print dialog, as a user does.
    void printTo(frmPreviewNew &window, const QString &path)
    {
        // The path is captured by value because the dialog opens during the click, after the
        // lambda has been stored.
        responder.answerModal([path](QDialog &shown) {
            QPrinter *printer = dynamic_cast<QPrintDialog &>(shown).printer();
            printer->setOutputFileName(path);
            printer->setPrintRange(QPrinter::AllPages);
            return int(QDialog::Accepted);
        });
        window.cmdPrint->click();
    }
    // The texts laid out on one page.
    static QStringList textsOn(const frmPreviewNew &window, int page)
    {
        // Filters the display list's texts down to those whose page number matches.
        QStringList texts;
        for (const print::PageTextItem &item : window.displayList().texts())
            if (item.page == page)
                texts << item.text;
        return texts;
    }

    test::TemporaryAppFolder appFolder;
    test::ScriptedResponder responder;
};

TEST_F(LabelPrintTest, AnItemLabelsBarCodeStaysInItsBoxAndScansFromThePdf)
{
    addTemplate(QStringLiteral("Product"), QStringLiteral("Item Label Template"),
                templates::BuiltInTemplates::printText(QStringLiteral("Product")));
    const std::int64_t item = insert(
        "INSERT INTO Product (ProductCode, FullName, SalesPrice) VALUES ('TIZ-1042', 'Label item', 12.5)", {},
        "Product", "ProductKey");
    frmPreviewNew window(db());
    ASSERT_TRUE(load(window, QStringLiteral("Product"), {item})) << responder.lastPrompt().toStdString();
    // The template lays out exactly one bar code for the single product.
    ASSERT_EQ(window.displayList().barCodes().size(), 1u);
    const print::PageBarCodeItem code = window.displayList().barCodes()[0];
    // An empty module string means the code was refused; its refusal text is printed on failure.
    ASSERT_FALSE(code.modules.isEmpty()) << code.refusal.toStdString();

    const QString pdf = appFolder.filePath(QStringLiteral("label.pdf"));
    printTo(window, pdf);
    ASSERT_EQ(window.pn, 1) << responder.lastPrompt().toStdString();
    // The box and a margin round it (inside the label's frame), at 600 dpi.
    const double perTwip = 600.0 / 1440.0;
    // The crop widens the box by 250 twips on each side and 100 above and below. For example, a
    // left edge of 1000 twips crops from 750 * 0.41667, which is about 312 pixels.
    const int cropLeft = int((code.left - 250) * perTwip);
    const int cropTop = int((code.top - 100) * perTwip);
    const int cropWidth = int((code.width + 500) * perTwip);
    const int cropHeight = int((code.height + 200) * perTwip);
    // pdftoppm renders only the cropped region as a single PNG; with -singlefile the output root
    // "label" becomes label.png.
    ASSERT_EQ(tiz::test::runTool(QStringLiteral("pdftoppm"),
                                 {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-x"),
                                  QString::number(cropLeft), QStringLiteral("-y"), QString::number(cropTop),
                                  QStringLiteral("-W"), QString::number(cropWidth), QStringLiteral("-H"),
                                  QString::number(cropHeight), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                  pdf, appFolder.filePath(QStringLiteral("label"))})
                  .exitCode,
              0);
    const QString png = appFolder.filePath(QStringLiteral("label.png"));
    const QImage page(png);
    ASSERT_FALSE(page.isNull());

    // Across the middle of the bars.
    const int y = int((code.top + 150) * perTwip) - cropTop;
    int first = -1, last = -1;
    // Finds the leftmost and rightmost pixels darker than mid-grey (gray below 128) on that row.
    for (int x = 0; x < page.width(); ++x)
        if (qGray(page.pixel(x, y)) < 128) {
            if (first < 0)
                first = x;
            last = x;
        }
    ASSERT_GE(first, 0) << "no bars";
    // The box edges are converted into crop pixels; the checks below allow one pixel of rounding
    // on each side.
    const double boxLeft = code.left * perTwip - cropLeft;
    const double boxRight = (code.left + code.width) * perTwip - cropLeft;
    EXPECT_GE(first, boxLeft - 1) << "bars start left of the box";
    EXPECT_LE(last, boxRight + 1) << "bars reach past the box: " << last << " > " << boxRight;
    // Whole twips of the box: from the first bar to the last, the modules
    // the code holds there.
    const double module = std::floor(code.width / code.modules.size());
    const double darkModules = double(code.modules.lastIndexOf(u'1') + 1 - code.modules.indexOf(u'1'));
    EXPECT_NEAR(last + 1 - first, darkModules * module * perTwip, 2.0);

    // zbarimg reads the PNG with Code 39 enabled, a minimum length of 1 and raw output only.
    const tiz::test::ToolRun scan = tiz::test::runTool(
        QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Scode39.enable"),
                                    QStringLiteral("-Scode39.min-length=1"), png});
    // The scanner reports Code 39's check character after the code.
    const QString read = scan.output.trimmed();
    EXPECT_TRUE(read.startsWith(QStringLiteral("TIZ-1042"))) << read.toStdString();
    // Nine characters are the eight of "TIZ-1042" plus the check character.
    EXPECT_EQ(read.size(), 9) << read.toStdString();
}

TEST_F(LabelPrintTest, CustomerAndVendorLabelsFindTheTemplatesTheComboStored)
{
    const std::int64_t customer = insert(
        "INSERT INTO Customer (CustomNomer, FullName, CompanyName, BillingAddress1) "
        "VALUES ('C1', 'Cust One', 'Cust Co', '7 Oak Lane')",
        {}, "Customer", "CustomerKey");
    const std::int64_t vendor = insert(
        "INSERT INTO Vendor (VendorNomer, FullName, CompanyName, BillingAddress1) "
        "VALUES ('V1', 'Vend One', 'Vend Co', '9 Elm Road')",
        {}, "Vendor", "VendorKey");
    // As the template combo installs them: under the party's name.
    addTemplate(QStringLiteral("Customer"), QStringLiteral("Customer Label Template"),
                templates::BuiltInTemplates::printText(QStringLiteral("Customer")));
    addTemplate(QStringLiteral("Vendor"), QStringLiteral("Vendor Label Template"),
                templates::BuiltInTemplates::printText(QStringLiteral("Vendor")));
    // The request kinds are "CustomerLabel" and "VendorLabel", while the templates are stored
    // under the FormName "Customer" and "Vendor". The test checks that each kind still finds its
    // template.
    const struct
    {
        const char *kind;
        std::int64_t key;
        const char *company;
        const char *address;
    } cases[] = {{"CustomerLabel", customer, "Cust Co", "7 Oak Lane"},
                 {"VendorLabel", vendor, "Vend Co", "9 Elm Road"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        // A fresh window for each case, because load() appends records to the request.
        frmPreviewNew window(db());
        ASSERT_TRUE(load(window, QLatin1String(c.kind), {c.key})) << responder.lastPrompt().toStdString();
        // No message may appear while the label loads, such as a missing-template prompt.
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        const QStringList texts = textsOn(window, 1);
        EXPECT_TRUE(texts.contains(QLatin1String(c.company))) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(QLatin1String(c.address))) << texts.join(u'|').toStdString();
    }
}

TEST_F(LabelPrintTest, APrintListKeepsTheFirstTemplateItFindsForTheRestOfTheList)
{
    // The two copies swap the "Invoice¦" text for "Alpha¦" and "Beta¦", so each page shows which
    // template laid it out.
    const QString builtIn = templates::BuiltInTemplates::printText(QStringLiteral("Invoice"));
    ASSERT_TRUE(builtIn.contains(QStringLiteral("Invoice¦")));
    QString alpha = builtIn;
    alpha.replace(QStringLiteral("Invoice¦"), QStringLiteral("Alpha¦"));
    QString beta = builtIn;
    beta.replace(QStringLiteral("Invoice¦"), QStringLiteral("Beta¦"));
    addTemplate(QStringLiteral("Invoice"), QStringLiteral("A invoice"), alpha);  // the kind's first
    const std::int64_t second = addTemplate(QStringLiteral("Invoice"), QStringLiteral("B invoice"), beta);
    run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES ('C1', 'Cust', 'Cust Co')");
    const Value party = scalar(QStringLiteral("SELECT MAX(CustomerKey) FROM Customer"));
    QList<std::int64_t> invoices;
    // Three invoices with one detail line each; their numbers INV-1 to INV-3 match the page
    // numbers checked below.
    for (int i = 1; i <= 3; ++i) {
        const QString number = QStringLiteral("INV-%1").arg(i);
        run("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice, Extention, "
            "Serial) VALUES (?, 'P1', 'Line', 1, 2.5, 2.5, '')",
            {Value(number)});
        // Only the second invoice names a template of its own.
        invoices << insert("INSERT INTO Invoice (InvNomer, TxnType, Customer, Total, TermPkey, ShipMethod, "
                           "Warehouse, TemplateKey) VALUES (?, 0, ?, 2.5, 1, 1, 1, ?)",
                           {Value(number), party, Value(qint64(i == 2 ? second : 0))}, "Invoice", "InvKey");
    }
    frmPreviewNew window(db());
    ASSERT_TRUE(load(window, QStringLiteral("Invoice"), invoices)) << responder.lastPrompt().toStdString();
    ASSERT_EQ(window.PageCount(), 3);
    // Page 1 uses Alpha, the kind's first template. Page 2 uses its own Beta, and page 3, which
    // names no template, keeps Beta and does not go back to Alpha.
    const QStringList expected = {QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Beta")};
    for (int page = 1; page <= 3; ++page) {
        const QStringList texts = textsOn(window, page);
        EXPECT_TRUE(texts.contains(QStringLiteral("INV-%1").arg(page))) << page;
        EXPECT_TRUE(texts.contains(expected[page - 1])) << page << ": " << texts.join(u'|').toStdString();
        // The other template's marker must be absent, so each page was laid out by only one
        // template.
        EXPECT_FALSE(texts.contains(expected[page - 1] == QLatin1String("Beta") ? QStringLiteral("Alpha")
                                                                               : QStringLiteral("Beta")))
            << page;
    }
}

}  // namespace
