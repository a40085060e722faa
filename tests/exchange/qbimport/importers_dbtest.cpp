#include "core/numbering/numbering.h"
#include "exchange/qbimport/writers/listimports.h"
#include "exchange/qbimport/writers/masterimports.h"
#include "exchange/qbimport/writers/transactionimports.h"
#include "qbimportfixture.h"

using namespace tiz;
using namespace modQuickBooks;

namespace {

class Importers : public test::QbImportTest
{
protected:
    void SetUp() override
    {
        QbImportTest::SetUp();
        peer.company().clear();
    }
    void add(const QString &xml) { ASSERT_TRUE(peer.company().addRecord(xml)); }
};

} // namespace

TEST_F(Importers, ListEntriesUpdateByListIdThenByNameAndConvertTheirTexts)
{
    run("DELETE FROM PaymentTerms");
    run("DELETE FROM SalesTaxCode");
    run("DELETE FROM Comments");
    run("INSERT INTO PaymentTerms (PaymentTerm, ListID) VALUES ('Old name', 'T-1')");
    run("INSERT INTO PaymentTerms (PaymentTerm, ListID) VALUES ('Net 60', '')");
    run("INSERT INTO Comments (Comments) VALUES ('  thank YOU ')");
    add("<StandardTermsRet><ListID>T-1</ListID><Name>Net 15</Name><IsActive>false</IsActive><DiscountPct>abc</DiscountPct><StdDueDays>15</StdDueDays></StandardTermsRet>");
    add("<StandardTermsRet><ListID>T-2</ListID><Name>Net 60</Name><IsActive></IsActive></StandardTermsRet>");
    add("<DateDrivenTermsRet><ListID>T-3</ListID><Name>EOM</Name><DayOfMonthDue>31</DayOfMonthDue><DiscountPct>1.5</DiscountPct></DateDrivenTermsRet>");
    add("<SalesTaxCodeRet><ListID>S-1</ListID><Name>Tax</Name></SalesTaxCodeRet>");
    add("<SalesTaxCodeRet><ListID>S-2</ListID><Name>Non</Name><IsTaxable>false</IsTaxable></SalesTaxCodeRet>");
    add("<CustomerMsgRet><ListID>M-1</ListID><Name>Thank you</Name></CustomerMsgRet>");

    const qb::ImportReport terms = ImportTerms(idb(), true);
    EXPECT_EQ(terms.added, 1);
    EXPECT_EQ(terms.updated, 2);
    EXPECT_EQ(rows("SELECT PaymentTerm, ListID, InActive, StdDueDays, DiscountPct, DayOfMonthDue, DateDriven "
                   "FROM PaymentTerms ORDER BY PKey"),
        (QStringList { "Net 15|T-1|True|15|0|0|False", "Net 60|T-2|False|0|0|0|False",
            "EOM|T-3|False|0|1.5|31|True" }));
    ImportSalesTaxCodes(idb(), false);
    EXPECT_EQ(rows("SELECT TaxCode, Taxable FROM SalesTaxCode ORDER BY PKey"),
        (QStringList { "Tax|True", "Non|False" }));
    ImportCustomerMessages(idb(), false);
    EXPECT_EQ(rows("SELECT Comments, ListID FROM Comments"), QStringList { "Thank you|M-1" });
    EXPECT_EQ(prompts(), QStringList { "Rivirized izeziv imported new 1 and updated 2 Payment Terms from QuickBooks." });
}

TEST_F(Importers, ASubTypeBeforeItsParentGetsItInTheSameRun)
{
    add("<CustomerTypeRet><ListID>CT-2</ListID><Name>Export</Name><FullName>Wholesale:Export</FullName><ParentRef><ListID>CT-1</ListID></ParentRef></CustomerTypeRet>");
    add("<CustomerTypeRet><ListID>CT-1</ListID><Name>Wholesale</Name><FullName>Wholesale</FullName></CustomerTypeRet>");
    add("<CustomerTypeRet><ListID>CT-3</ListID><Name>Lost</Name><FullName>Gone:Lost</FullName><ParentRef><ListID>CT-9</ListID></ParentRef></CustomerTypeRet>");
    ImportCustomerTypes(idb(), false);
    EXPECT_EQ(rows("SELECT t.CustomerType, p.ListID FROM CustomerType t LEFT JOIN CustomerType p ON p.PKey = t.Parent "
                   "WHERE t.ListID LIKE 'CT-%' ORDER BY t.ListID"),
        (QStringList { "Wholesale|", "Export|CT-1", "Lost|" }));
}

TEST_F(Importers, ItemsTakeTheirTextsByTheirBlockAndKind)
{
    run("INSERT INTO Product (ProductName, FullName, ProductCode, ListID, ProdType, NonStock) "
        "VALUES ('Svc', 'Svc', 'SVC-CODE', 'I-1', 2, 0)");
    add("<ItemServiceRet><ListID>I-1</ListID><Name>Svc</Name><FullName>Svc</FullName><SalesOrPurchase><Price>45.00</Price></SalesOrPurchase></ItemServiceRet>");
    add("<ItemNonInventoryRet><ListID>I-2</ListID><Name>Wrap</Name><SalesAndPurchase><SalesDesc>Wrapping</SalesDesc><SalesPrice>3.5</SalesPrice><PurchaseDesc>Paper</PurchaseDesc><PurchaseCost>0.75</PurchaseCost></SalesAndPurchase></ItemNonInventoryRet>");
    add("<ItemDiscountRet><ListID>I-3</ListID><Name>Disc</Name><FullName>Disc</FullName><ItemDesc>Spring</ItemDesc><DiscountRate>5.00</DiscountRate></ItemDiscountRet>");
    add("<ItemSalesTaxRet><ListID>I-4</ListID><Name>State</Name><FullName>State</FullName><ItemDesc>State tax</ItemDesc><TaxRate>6.25</TaxRate></ItemSalesTaxRet>");
    add("<ItemGroupRet><ListID>I-5</ListID><Name>Kit</Name><FullName>Kit</FullName><ItemGroupLine><ItemRef><ListID>I-9</ListID><FullName>Later:Part</FullName></ItemRef></ItemGroupLine><ItemGroupLine><ItemRef><ListID>I-2</ListID><FullName>Wrap</FullName></ItemRef><Quantity>3</Quantity></ItemGroupLine></ItemGroupRet>");
    ImportAllItems(idb());
    EXPECT_EQ(rows("SELECT ListID, FullName, ProdType, NonStock, InvDescription, PODescription, SalesPrice, YourCost "
                   "FROM Product WHERE ListID LIKE 'I-%' ORDER BY ListID"),
        (QStringList { "I-1|Svc|1|True|SVC-CODE||45|0", "I-2|Wrap|3|True|Wrapping|Paper|3.5|0.75",
            "I-3|Disc|8|True|Spring||-5|0", "I-4|State|10|True|State tax||6.25|0", "I-5|Kit|7|False|||0|0",
            "I-9|Later:Part|0|False|||0|0" }));
    EXPECT_EQ(rows("SELECT c.ListID, c.ProductCode, s.Quantity FROM ProductSet s JOIN Product c ON c.ProductKey = s.Component "
                   "ORDER BY s.Pkey"),
        (QStringList { "I-9||1", "I-2||3" }));
    // A discount item's lines add its price: 5.00 off, or 10 % off when QuickBooks changed it to a percent.
    EXPECT_EQ(rows("SELECT MethodSales FROM Product WHERE ListID = 'I-3'"), QStringList { "Fixed Amount" });
    peer.company().clear();
    add("<ItemDiscountRet><ListID>I-3</ListID><Name>Disc</Name><FullName>Disc</FullName><ItemDesc>Spring</ItemDesc><DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>");
    ImportAllItems(idb());
    EXPECT_EQ(rows("SELECT SalesPrice, MethodSales FROM Product WHERE ListID = 'I-3'"), QStringList { "-10|Manual" });
    // The group loses a component in QuickBooks: its surplus row goes.
    peer.company().clear();
    add("<ItemGroupRet><ListID>I-5</ListID><Name>Kit</Name><FullName>Kit</FullName><ItemGroupLine><ItemRef><ListID>I-2</ListID><FullName>Wrap</FullName></ItemRef></ItemGroupLine></ItemGroupRet>");
    ImportAllItems(idb());
    EXPECT_EQ(rows("SELECT c.ListID, s.Quantity FROM ProductSet s JOIN Product c ON c.ProductKey = s.Component"),
        QStringList { "I-2|1" });
}

TEST_F(Importers, DocumentNumbersStayUnique)
{
    run("INSERT INTO Invoice (InvNomer, TxnID) VALUES ('1001', 'X-1')");
    run("INSERT INTO Invoice (InvNomer, TxnID) VALUES ('000001', 'X-2')");
    const std::int32_t own = std::int32_t(scalar("SELECT InvKey FROM Invoice WHERE TxnID = 'X-1'").toInteger());
    struct Case
    {
        QString refNumber;
        std::int32_t ownKey;
        QString expected;
    };
    run("UPDATE LastNum SET InvNomer = '0000001'");
    run("INSERT INTO Invoice (InvNomer, TxnID) VALUES ('0000001', 'X-3')");
    const QList<Case> cases {
        { "1001", 0, "000002-1001" },
        { " 1001 ", own, "1001" },
        // No number: the next the program proposes for an invoice; one
        // stored already keeps its own.
        { "", 0, "0000002" },
        { "", own, "1001" },
        { "A-NUMBER-LONGER-THAN-TWENTY", 0, "A-NUMBER-LONGER-THAN" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(qb::UniqueDocumentNumber(idb(), qb::TransactionKind::Invoice, c.refNumber, c.ownKey), c.expected)
            << c.refNumber.toStdString();
}

TEST_F(Importers, LinesFollowTheAnswerAndABillWithoutVendorIsSkipped)
{
    add("<BillRet><TxnID>B-1</TxnID><TxnDate>2006-13-01</TxnDate><RefNumber>77</RefNumber><AmountDue>5</AmountDue></BillRet>");
    add("<InvoiceRet><TxnID>N-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef><TxnDate>2006-02-03</TxnDate><RefNumber>9</RefNumber><PONumber>PO 9</PONumber>"
        "<InvoiceLineRet><TxnLineID>L1</TxnLineID><ItemRef><ListID>I-1</ListID><FullName>Tools:Hammer</FullName></ItemRef><Rate>4</Rate><Amount>10</Amount><SalesTaxCodeRef><FullName>non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
        "<InvoiceLineRet><TxnLineID>L2</TxnLineID><Desc>Note</Desc><SalesTaxCodeRef><FullName>Non</FullName></SalesTaxCodeRef></InvoiceLineRet>"
        "</InvoiceRet>");
    run("INSERT INTO Product (ProductName, FullName, ListID, ProdType) VALUES ('Hammer', 'Tools:Hammer', 'I-1', 2)");
    EXPECT_EQ(qb::importTransactions(idb(), qb::TransactionKind::Bill, {}, {}).written(), 0);
    EXPECT_EQ(count("Receiver"), 0);
    EXPECT_EQ(qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {}).written(), 1);
    // The reader gives a line with an amount and no quantity the quantity 1.
    EXPECT_EQ(rows("SELECT ProductCode, Quantity, UnitPrice, Extention, ItemType, Taxable, Description FROM InvoiceDetail "
                   "ORDER BY InvDetKey"),
        (QStringList { "Hammer|1|4|10|2|Y|", "|0|0|0|0|N|Note" }));
    EXPECT_EQ(scalar("SELECT FullName FROM Product WHERE ListID = 'I-1'").toText(), "Tools:Hammer");
    EXPECT_EQ(rows("SELECT Date, POrder FROM Invoice"), QStringList { "2006-02-03|PO 9" });
}

// The invoices QuickBooks gave leave the invoice counter at the highest
// number stored, so the next invoice proposed follows them; a counter
// already past them stays where it is.
TEST_F(Importers, TheInvoiceCounterStandsAtTheHighestNumberImported)
{
    for (const char *number : { "1001", "1003", "1002" })
        add(QStringLiteral("<InvoiceRet><TxnID>T-%1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName>"
                           "</CustomerRef><TxnDate>2006-02-03</TxnDate><RefNumber>%1</RefNumber></InvoiceRet>")
                .arg(QLatin1String(number)));
    run("UPDATE LastNum SET InvNomer = NULL");
    const qb::ImportReport report = qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {});
    EXPECT_EQ(report.written(), 3);
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join('\n').toStdString();
    EXPECT_EQ(scalar("SELECT InvNomer FROM LastNum").toText().trimmed(), "1003");
    // The counter keeps the width of its own series.
    EXPECT_EQ(Module1::NextInvoiceNumber(db()), QStringLiteral("1004"));

    run("UPDATE LastNum SET InvNomer = '0002000'");
    EXPECT_TRUE(qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {}).failures.isEmpty());
    EXPECT_EQ(scalar("SELECT InvNomer FROM LastNum").toText().trimmed(), "0002000");
}

// A counter of the program's own numbering rises only from imported numbers
// of its own shape: bills 77, 0000002 and B-9 beside receipt 0000001 leave
// it at 0000002 (B-10 followed them before); 1001, 1003 and 1002 beside a
// counter of 1000 leave it at 1003, whatever their order, and 1004 (its
// own width) is proposed next.
TEST_F(Importers, AnImportRaisesACounterOnlyFromNumbersOfItsOwnSeries)
{
    struct Case
    {
        const char *counter;
        QList<const char *> imported;
        const char *after;
        const char *proposed;
    };
    const Case cases[] = {
        { "0000001", { "77", "0000002", "B-9" }, "0000002", "0000003" },
        { "1000", { "1001", "1003", "1002" }, "1003", "1004" },
        { "INV-0099", { "INV-0100", "inv-0098", "INV-99", "BILL-0200" }, "INV-0100", "INV-0101" },
        { "0000009", { "00000010", "10000000" }, "10000000", "10000001" },
    };
    int txn = 0;
    for (const Case &c : cases) {
        run("DELETE FROM ReceiverDetail");
        run("DELETE FROM Receiver");
        run("UPDATE LastNum SET ReceiverNomer = ?", { Value(c.counter) });
        peer.company().clear();
        for (const char *number : c.imported)
            add(QStringLiteral("<BillRet><TxnID>B-%1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Vic</FullName>"
                               "</VendorRef><TxnDate>2006-02-03</TxnDate><RefNumber>%2</RefNumber></BillRet>")
                    .arg(++txn)
                    .arg(QLatin1String(number)));
        const qb::ImportReport report = qb::importTransactions(idb(), qb::TransactionKind::Bill, {}, {});
        EXPECT_EQ(report.written(), int(c.imported.size())) << c.counter;
        EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join('\n').toStdString();
        EXPECT_EQ(scalar("SELECT ReceiverNomer FROM LastNum").toText().trimmed(), QLatin1String(c.after)) << c.counter;
        EXPECT_EQ(Module1::NextReceiverNumber(db()), QLatin1String(c.proposed)) << c.counter;
    }
}

// An invoice QuickBooks gave no number is stored under the number the
// program would propose, beside the local 0000001, and the counter follows.
TEST_F(Importers, AnInvoiceWithoutANumberTakesTheNextNumberTheProgramWouldDraw)
{
    run("UPDATE LastNum SET InvNomer = '0000001'");
    run("INSERT INTO Invoice (InvNomer, TxnType) VALUES ('0000001', 0)");
    add("<InvoiceRet><TxnID>T-1</TxnID><CustomerRef><ListID>C-1</ListID><FullName>Ann</FullName></CustomerRef>"
        "<TxnDate>2006-02-03</TxnDate></InvoiceRet>");
    const qb::ImportReport report = qb::importTransactions(idb(), qb::TransactionKind::Invoice, {}, {});
    EXPECT_EQ(report.written(), 1);
    EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join('\n').toStdString();
    EXPECT_EQ(rows("SELECT InvNomer FROM Invoice WHERE TxnID = 'T-1'"), QStringList { "0000002" });
    EXPECT_EQ(scalar("SELECT InvNomer FROM LastNum").toText().trimmed(), "0000002");
}
