// QuickBooks invoices whose amounts hold half a cent in decimal (7 x 0.145,
// 5 % of 12.30, 8.375 % of 140.00 ...), as the test peer computes them by
// QuickBooks' rule: read in, opened in the invoice editor and saved
// unchanged, each shows and stores the peer's line amounts, tax and total.
#include "qbeditorfixture.h"

using namespace tiz;

namespace {
namespace halfcents {

// A county tax of 8.375 %.
const QString kCountyTax = QStringLiteral(
    "<ItemSalesTaxRet><ListID>62033-1</ListID><EditSequence>4633</EditSequence><Name>County Tax</Name>"
    "<IsActive>true</IsActive><TaxRate>8.375</TaxRate></ItemSalesTaxRet>");

// One invoice line as the test hands it to the peer; both strings go into the XML as written, so
// the peer reads the exact decimals typed in the cases.
struct PeerLine
{
    const char *quantity;  // "" for a percent line
    const char *rate;      // the Rate, or a percent line's RatePercent
    bool taxable;
};

// Builds an InvoiceLineRet with no Amount: a percent line refers to Spring Discount with a
// RatePercent, any other line to Gift Wrap with Quantity and Rate, and the taxable flag picks the
// Tax or Non code.
QString peerLine(const QString &id, const PeerLine &line)
{
    // Only the first character is tested, so an empty quantity string is what makes a percent
    // line.
    const bool percent = *line.quantity == '\0';
    const QString item = percent ? QStringLiteral("<ItemRef><ListID>50031-1</ListID><FullName>Spring Discount</FullName>")
                                 : QStringLiteral("<ItemRef><ListID>50001-1</ListID><FullName>Gift Wrap</FullName>");
    const QString price = percent ? QStringLiteral("<RatePercent>%1</RatePercent>").arg(QLatin1String(line.rate))
                                  : QStringLiteral("<Quantity>%1</Quantity><Rate>%2</Rate>")
                                        .arg(QLatin1String(line.quantity), QLatin1String(line.rate));
    // Each item string leaves its ItemRef open for the template to close; the four arguments go in
    // a single pass.
    return QStringLiteral("<InvoiceLineRet><TxnLineID>%1</TxnLineID>%2</ItemRef>%3<SalesTaxCodeRef><FullName>%4"
                          "</FullName></SalesTaxCodeRef></InvoiceLineRet>")
        .arg(id, item, price, line.taxable ? QStringLiteral("Tax") : QStringLiteral("Non"));
}

// An invoice of Acme Supply taxed by the county tax; its amounts are left
// to the peer.
QString peerInvoice(int number, const std::vector<PeerLine> &lines)
{
    QString body;
    // Counts the lines from 1, so an invoice's line IDs read "9002-1", "9002-2" and so on.
    int at = 0;
    for (const PeerLine &line : lines)
        body += peerLine(QStringLiteral("%1-%2").arg(number).arg(++at), line);
    // The chained args put the number into every %1 before the body goes into %2; Subtotal,
    // SalesTaxTotal and Amount are left out for the peer's recompute to fill in.
    return QStringLiteral("<InvoiceRet><TxnID>%1-1</TxnID><EditSequence>7%1</EditSequence>"
                          "<CustomerRef><ListID>10000-1</ListID><FullName>Acme Supply</FullName></CustomerRef>"
                          "<TxnDate>2006-03-01</TxnDate><RefNumber>%1</RefNumber><IsPending>false</IsPending>"
                          "<ItemSalesTaxRef><ListID>62033-1</ListID><FullName>County Tax</FullName></ItemSalesTaxRef>"
                          "<SalesTaxPercentage>8.375</SalesTaxPercentage>%2</InvoiceRet>")
        .arg(number)
        .arg(body);
}

QString peerField(const QDomElement &element, const char *name)
{
    return element.firstChildElement(QLatin1String(name)).text();
}

}  // namespace halfcents

class QbHalfCentTest : public test::QbEditorFixture
{
};

TEST_F(QbHalfCentTest, AnInvoiceOpenedAndSavedKeepsThePeersHalfCentsRoundedAwayFromZero)
{
    using halfcents::PeerLine;
    // Each total works out as QuickBooks rounds half a cent, away from zero: 7 x 0.145 = 1.015
    // gives 1.02; 5 % of 12.30 is -0.615, giving -0.62 and a total of 11.68; 8.375 % of 140.00 is
    // 11.725, giving 11.73 and a total of 151.73.
    const struct
    {
        const char *what;
        std::vector<PeerLine> lines;
        double total;  // as QuickBooks bills it
    } cases[] = {
        { "7 x 0.145", { { "7", "0.145", false } }, 1.02 },
        { "5 % of 12.30", { { "1", "12.30", false }, { "", "-5.0", false } }, 11.68 },
        { "10 % of 0.15", { { "1", "0.15", false }, { "", "-10.0", false } }, 0.13 },
        { "8.375 % of 140.00", { { "1", "140.00", true } }, 151.73 },
        { "8.375 % of 12.00", { { "1", "12.00", true } }, 13.01 },
        { "8.375 % of 108.00", { { "1", "108.00", true } }, 117.05 },
        { "8.375 % of 116.00", { { "1", "116.00", true } }, 125.72 },
        { "8.375 % of 124.00", { { "1", "124.00", true } }, 134.39 },
        { "8.375 % of 132.00", { { "1", "132.00", true } }, 143.06 },
        { "8.375 % of 148.00", { { "1", "148.00", true } }, 160.40 },
        { "8.375 % of 156.00", { { "1", "156.00", true } }, 169.07 },
        { "7 x 0.145 taxed", { { "7", "0.145", true } }, 1.11 },
    };
    QString invoices;
    // Invoices are numbered 9001 and up in case order, and the checking loop below walks the cases
    // in that same order.
    int number = 9000;
    for (const auto &c : cases)
        invoices += halfcents::peerInvoice(++number, c.lines);
    // Clearing the company first leaves only the starter records, the county tax and these
    // invoices. The tax's ListID 62033-1 matches each invoice's ItemSalesTaxRef.
    peer.company().clear();
    ASSERT_TRUE(peer.company().addRecords(test::QbPeerCompany::starterRecords() + halfcents::kCountyTax + invoices));
    for (int at = 9001; at <= number; ++at) {
        QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), QStringLiteral("%1-1").arg(at));
        ASSERT_FALSE(held.isNull()) << at;
        // The peer fills in each line's Amount, the tax and the subtotal by its own rule.
        peer.company().recomputeInvoice(held);
    }
    // The peer's figures, read in as QuickBooks answers them.
    run("DELETE FROM InvoiceDetail");
    // Emptying both tables means the import stores only the peer's invoices.
    run("DELETE FROM Invoice");
    importInvoices();
    number = 9000;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString refNumber = QString::number(++number);
        const QDomElement held = peer.company().find(QStringLiteral("InvoiceRet"), refNumber + QStringLiteral("-1"));
        const double tax = halfcents::peerField(held, "SalesTaxTotal").toDouble();
        // The peer's total is its Subtotal plus its SalesTaxTotal.
        const double total = halfcents::peerField(held, "Subtotal").toDouble() + tax;
        QList<double> amounts;
        // The peer's line amounts are taken in document order, to be compared with the stored
        // lines ordered by InvDetKey.
        for (QDomElement line = held.firstChildElement(QStringLiteral("InvoiceLineRet")); !line.isNull();
             line = line.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
            amounts << halfcents::peerField(line, "Amount").toDouble();
        EXPECT_EQ(total, c.total);

        // Boxes 16 and 17 are the editor's tax and total. Each must match the peer's figures
        // exactly before the save.
        auto editor = openInvoice(refNumber);
        EXPECT_EQ(box(*editor, 16), tax);
        EXPECT_EQ(box(*editor, 17), total);
        // The invoice is saved with nothing changed, so any drift in what is stored comes from the
        // editor's own recompute.
        save(*editor);
        QList<double> stored;
        for (const QString &amount :
             column("SELECT Extention FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey", { refNumber }))
            stored << amount.toDouble();
        EXPECT_EQ(stored, amounts);
        EXPECT_EQ(scalar("SELECT Tax FROM Invoice WHERE InvNomer = ?", { refNumber }).toDouble(), tax);
        EXPECT_EQ(scalar("SELECT Total FROM Invoice WHERE InvNomer = ?", { refNumber }).toDouble(), total);
    }
}

}  // namespace
