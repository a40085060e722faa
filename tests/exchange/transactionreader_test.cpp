#include "exchange/modquickbooks.h"
#include "platform/ui/dialogs.h"
#include "qbresponsetext.h"
#include "support/scriptedresponder.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;
using qb::BillItem;
using qb::cInvoice;
using qb::InvoiceItem;
using test::qbResponse;

namespace {

class TransactionReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ReleaseQbCollections(); }
    void TearDown() override { ReleaseQbCollections(); }

    test::ScriptedResponder responder;
};

// One expected line: id, transaction, code, item id, item name, description, rate, amount,
// quantity.
struct Line
{
    QString id, txn, code, itemId, itemName, desc, rate, amount, quantity;
};

template<typename Record>
void expectLines(const qb::Collection<Record> &lines, const QList<Line> &expected)
{
    ASSERT_EQ(lines.count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const Record &line = *lines.item(i + 1);
        const Line &e = expected[i];
        SCOPED_TRACE(e.id.toStdString());
        EXPECT_EQ(lines.key(i + 1), e.id);
        EXPECT_EQ(line[Record::TxnLineID], e.id);
        EXPECT_EQ(line[1], e.txn);
        EXPECT_EQ(line[Record::ItemType], e.code);
        EXPECT_EQ(line[Record::ItemID], e.itemId);
        EXPECT_EQ(line[Record::ItemName], e.itemName);
        EXPECT_EQ(line[Record::Desc], e.desc);
        EXPECT_EQ(line[Record::Rate], e.rate);
        EXPECT_EQ(line[Record::Amount], e.amount);
        EXPECT_EQ(line[Record::Quantity], e.quantity);
    }
}

const QString kInvoiceWithGroup = R"(
<InvoiceRet><TxnID>INV-1</TxnID><TxnNumber>7</TxnNumber><TxnDate>2005-03-15</TxnDate><RefNumber>1001</RefNumber>
  <CustomerRef><ListID>C-1</ListID><FullName>Acme Supply</FullName></CustomerRef>
  <InvoiceLineRet><TxnLineID>L-1</TxnLineID><ItemRef><ListID>I-1</ListID><FullName>Tools:Hammer</FullName></ItemRef>
    <Desc>Hammer</Desc><Quantity>2</Quantity><Rate>15.00</Rate><Amount>30.00</Amount>
    <SalesTaxCodeRef><ListID>TX-1</ListID><FullName>Tax</FullName></SalesTaxCodeRef></InvoiceLineRet>
  <InvoiceLineGroupRet><TxnLineID>G-1</TxnLineID><ItemGroupRef><ListID>GR-1</ListID><FullName>Kits:Starter Set</FullName></ItemGroupRef>
    <Desc>Starter set</Desc><Quantity>1</Quantity><IsPrintItemsInGroup>true</IsPrintItemsInGroup><TotalAmount>130.00</TotalAmount>
    <InvoiceLineRet><TxnLineID>L-2</TxnLineID><ItemRef><ListID>I-1</ListID><FullName>Tools:Hammer</FullName></ItemRef>
      <Desc>Hammer</Desc><Quantity>1</Quantity><Rate>15.00</Rate><Amount>15.00</Amount></InvoiceLineRet>
    <InvoiceLineRet><TxnLineID>L-3</TxnLineID><ItemRef><ListID>I-3</ListID><FullName>Installation</FullName></ItemRef>
      <Desc>Labour</Desc><Quantity>2</Quantity><Rate>57.50</Rate><Amount>115.00</Amount></InvoiceLineRet>
  </InvoiceLineGroupRet>
  <InvoiceLineRet><TxnLineID>L-4</TxnLineID><ItemRef><ListID>I-4</ListID><FullName>Delivery</FullName></ItemRef>
    <Desc>Delivery</Desc><Amount>25.00</Amount></InvoiceLineRet>
</InvoiceRet>)";

} // namespace

TEST_F(TransactionReaderTest, AnInvoiceWithAGroupGivesHeaderComponentsAndClosingLine)
{
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", kInvoiceWithGroup), 8));
    ASSERT_EQ(QbInvoices->count(), 1);
    const cInvoice &invoice = *QbInvoices->item("INV-1");
    EXPECT_EQ(invoice[cInvoice::RefNumber], "1001");
    EXPECT_EQ(invoice[cInvoice::CustomerRef_FullName], "Acme Supply");
    expectLines(*QbInvoiceLines,
        {
            { "L-1", "INV-1", "", "I-1", "Hammer", "Hammer", "15.00", "30.00", "2" },
            { "G-1", "INV-1", "7", "GR-1", "Starter Set", "", "", "", "1" },
            { "L-2", "INV-1", "", "I-1", "Hammer", "Hammer", "15.00", "15.00", "1" },
            { "L-3", "INV-1", "", "I-3", "Installation", "Labour", "57.50", "115.00", "2" },
            { "G-1:F", "INV-1", "77", "", "", "Starter set", "130.00", "130.00", "1" },
            { "L-4", "INV-1", "", "I-4", "Delivery", "Delivery", "25.00", "25.00", "1" },
        });
    EXPECT_EQ((*QbInvoiceLines->item("G-1"))[InvoiceItem::IsPrintItemsInGroup], "true");
    EXPECT_EQ((*QbInvoiceLines->item("L-1"))[InvoiceItem::SalesTaxCodeRef_FullName], "Tax");
    // Kind 6 reads the same response.
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", kInvoiceWithGroup), 6));
    EXPECT_EQ(QbInvoiceLines->count(), 6);
}

TEST_F(TransactionReaderTest, LineRulesForPercentAmountAndRate)
{
    const QString invoice = R"(<InvoiceRet><TxnID>INV-2</TxnID>
  <InvoiceLineRet><TxnLineID>P-1</TxnLineID><ItemRef><FullName>Spring Discount</FullName></ItemRef><Desc>Spring sale</Desc><RatePercent>10.0</RatePercent><Amount>-9.00</Amount></InvoiceLineRet>
  <InvoiceLineRet><TxnLineID>P-2</TxnLineID><Amount>12.00</Amount><Rate>6.00</Rate><Quantity>2</Quantity></InvoiceLineRet>
  <InvoiceLineRet><TxnLineID>P-3</TxnLineID><ItemRef><FullName>Tools:</FullName></ItemRef><TotalAmount>8.00</TotalAmount></InvoiceLineRet>
</InvoiceRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", invoice), 8));
    expectLines(*QbInvoiceLines,
        {
            // The description as QuickBooks holds it: the percent is the line's kind.
            { "P-1", "INV-2", "100", "", "Spring Discount", "Spring sale", "10.0", "-9.00", "1" },
            { "P-2", "INV-2", "", "", "", "", "6.00", "12.00", "2" },
            { "P-3", "INV-2", "", "", "", "", "8.00", "8.00", "1" },
        });
}

TEST_F(TransactionReaderTest, AGroupWithoutComponentsIsItsHeaderAndClosingLine)
{
    const QString invoice = R"(<InvoiceRet><TxnID>INV-3</TxnID>
  <InvoiceLineGroupRet><TxnLineID>G-9</TxnLineID><ItemGroupRef><ListID>GR-9</ListID><FullName>Empty Set</FullName></ItemGroupRef><Desc>Nothing inside</Desc><TotalAmount>0.00</TotalAmount></InvoiceLineGroupRet>
</InvoiceRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", invoice), 8));
    expectLines(*QbInvoiceLines,
        {
            { "G-9", "INV-3", "7", "GR-9", "Empty Set", "", "", "", "" },
            { "G-9:F", "INV-3", "77", "", "", "Nothing inside", "0.00", "0.00", "1" },
        });
}

TEST_F(TransactionReaderTest, TwoInvoicesKeepTheirLinesInDocumentOrder)
{
    const QString invoices = R"(
<InvoiceRet><TxnID>A</TxnID><InvoiceLineRet><TxnLineID>A-1</TxnLineID><Amount>1</Amount></InvoiceLineRet><InvoiceLineRet><TxnLineID>A-2</TxnLineID><Amount>2</Amount></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>B</TxnID><InvoiceLineRet><TxnLineID>B-1</TxnLineID><Amount>3</Amount></InvoiceLineRet></InvoiceRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", invoices), 8));
    EXPECT_EQ(QbInvoices->key(1), "A");
    EXPECT_EQ(QbInvoices->key(2), "B");
    expectLines(*QbInvoiceLines,
        {
            { "A-1", "A", "", "", "", "", "1", "1", "1" },
            { "A-2", "A", "", "", "", "", "2", "2", "1" },
            { "B-1", "B", "", "", "", "", "3", "3", "1" },
        });
}

TEST_F(TransactionReaderTest, HeadersMapTheElementsOfTheirKind)
{
    const QString invoice
        = R"(<InvoiceRet><TxnID>I-1</TxnID><ARAccountRef><FullName>AR</FullName></ARAccountRef>
  <BillAddress><Addr1>1 Road</Addr1><Country>USA</Country></BillAddress><ShipAddress><City>Town</City></ShipAddress>
  <ShipDate>2005-03-16</ShipDate><AppliedAmount>5.00</AppliedAmount><Memo>Note &amp; more</Memo><FOB>Dock</FOB>
  <ShipMethodRef><FullName>UPS</FullName></ShipMethodRef><CustomerMsgRef><FullName>Thanks</FullName></CustomerMsgRef>
  <PONumber>PO 77</PONumber></InvoiceRet>)";
    const QString bill
        = R"(<BillRet><TxnID>B-1</TxnID><VendorRef><ListID>V-1</ListID><FullName>Northwind</FullName></VendorRef>
  <APAccountRef><FullName>AP</FullName></APAccountRef><AmountDue>104.00</AmountDue><Memo>Restock</Memo>
  <ShipDate>ignored</ShipDate><FOB>ignored</FOB><DueDate>2005-05-10</DueDate></BillRet>)";
    const QString order
        = R"(<PurchaseOrderRet><TxnID>P-1</TxnID><VendorRef><FullName>Northwind</FullName></VendorRef>
  <VendorAddress><Addr2>90 Foundry Way</Addr2><PostalCode>61602</PostalCode></VendorAddress><ShipAddress><Addr1>Our Store</Addr1></ShipAddress>
  <ExpectedDate>2005-06-01</ExpectedDate><TotalAmount>144.00</TotalAmount><FOB>Peoria</FOB><Memo>Summer</Memo></PurchaseOrderRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("InvoiceQueryRs", invoice), 8));
    ASSERT_TRUE(ParseResponse(qbResponse("BillQueryRs", bill), 20));
    ASSERT_TRUE(ParseResponse(qbResponse("PurchaseOrderQueryRs", order), 22));
    struct Case
    {
        std::shared_ptr<qb::Collection<cInvoice>> *collection;
        QString key;
        int member;
        QString value;
    };
    const QList<Case> cases {
        { &QbInvoices, "I-1", cInvoice::ARAccountRef_FullName, "AR" },
        { &QbInvoices, "I-1", cInvoice::BillAddress_Addr1, "1 Road" },
        { &QbInvoices, "I-1", cInvoice::BillAddress_Country, "USA" },
        { &QbInvoices, "I-1", cInvoice::ShipAddress_City, "Town" },
        { &QbInvoices, "I-1", cInvoice::ShipDate, "2005-03-16" },
        { &QbInvoices, "I-1", cInvoice::AppliedAmount, "5.00" },
        { &QbInvoices, "I-1", cInvoice::Invoice_Memo, "Note & more" },
        { &QbInvoices, "I-1", cInvoice::FOB, "Dock" },
        { &QbInvoices, "I-1", cInvoice::ShipMethodRef_FullName, "UPS" },
        { &QbInvoices, "I-1", cInvoice::CustomerMsgRef_FullName, "Thanks" },
        { &QbInvoices, "I-1", cInvoice::PONumber, "PO 77" },
        { &QbBills, "B-1", cInvoice::CustomerRef_ListID, "V-1" },
        { &QbBills, "B-1", cInvoice::CustomerRef_FullName, "Northwind" },
        { &QbBills, "B-1", cInvoice::ARAccountRef_FullName, "AP" },
        { &QbBills, "B-1", cInvoice::AppliedAmount, "104.00" },
        { &QbBills, "B-1", cInvoice::Invoice_Memo, "Restock" },
        { &QbBills, "B-1", cInvoice::DueDate, "2005-05-10" },
        { &QbBills, "B-1", cInvoice::ShipDate, "" },
        { &QbBills, "B-1", cInvoice::FOB, "" },
        { &QbPurchaseOrders, "P-1", cInvoice::CustomerRef_FullName, "Northwind" },
        { &QbPurchaseOrders, "P-1", cInvoice::BillAddress_Addr2, "90 Foundry Way" },
        { &QbPurchaseOrders, "P-1", cInvoice::BillAddress_PostalCode, "61602" },
        { &QbPurchaseOrders, "P-1", cInvoice::ShipAddress_Addr1, "Our Store" },
        { &QbPurchaseOrders, "P-1", cInvoice::ShipDate, "2005-06-01" },
        { &QbPurchaseOrders, "P-1", cInvoice::AppliedAmount, "144.00" },
        { &QbPurchaseOrders, "P-1", cInvoice::FOB, "Peoria" },
    };
    for (const Case &c : cases)
        EXPECT_EQ((*(*c.collection)->item(c.key))[c.member], c.value)
            << c.key.toStdString() << " " << cInvoice::memberName(c.member).toStdString();
}

TEST_F(TransactionReaderTest, BillGroupsAreNumberedByTheirItemAndTheLinesReadSoFar)
{
    const QString bills = R"(
<BillRet><TxnID>B-1</TxnID>
  <ItemLineRet><TxnLineID>1</TxnLineID><Cost>8.00</Cost><Quantity>10</Quantity><Amount>80.00</Amount>
    <CustomerRef><ListID>C-1</ListID><FullName>Acme</FullName></CustomerRef><ClassRef><ListID>K-1</ListID><FullName>Hardware</FullName></ClassRef></ItemLineRet>
  <ItemLineRet><TxnLineID>2</TxnLineID><Amount>1.00</Amount></ItemLineRet>
  <ItemLineRet><TxnLineID>3</TxnLineID><Amount>1.00</Amount></ItemLineRet>
  <ItemLineRet><TxnLineID>4</TxnLineID><Amount>1.00</Amount></ItemLineRet>
  <ItemGroupLineRet><TxnLineID>G</TxnLineID><ItemGroupRef><ListID>GR-1</ListID><FullName>Kits:Starter</FullName></ItemGroupRef>
    <Desc>Starter</Desc><TotalAmount>24.00</TotalAmount>
    <ItemLineRet><TxnLineID>5</TxnLineID><ItemRef><ListID>I-2</ListID><FullName>Tools:Saw</FullName></ItemRef><Cost>12.00</Cost><Quantity>2</Quantity><Amount>24.00</Amount></ItemLineRet>
  </ItemGroupLineRet>
</BillRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("BillQueryRs", bills), 20));
    ASSERT_EQ(QbBillLines->count(), 7);
    EXPECT_EQ(QbBillLines->key(5), "GR-1 4");
    const BillItem &header = *QbBillLines->item("GR-1 4");
    EXPECT_EQ(header[BillItem::ItemType], "7");
    EXPECT_EQ(header[BillItem::ItemName], "Starter");
    EXPECT_EQ(QbBillLines->key(6), "5");
    EXPECT_EQ((*QbBillLines->item("5"))[BillItem::Rate], "12.00");
    EXPECT_EQ(QbBillLines->key(7), "GR-1 4:F");
    EXPECT_EQ((*QbBillLines->item("GR-1 4:F"))[BillItem::Amount], "24.00");
    const BillItem &first = *QbBillLines->item("1");
    EXPECT_EQ(first[BillItem::BillID], "B-1");
    EXPECT_EQ(first[BillItem::Rate], "8.00");
    EXPECT_EQ(first[BillItem::CustomerRef_FullName], "Acme");
    EXPECT_EQ(first[BillItem::ClassRef_ListID], "K-1");
}

TEST_F(TransactionReaderTest, PurchaseOrderGroupsAreReadUnderEitherName)
{
    const QString orders = R"(
<PurchaseOrderRet><TxnID>P-1</TxnID>
  <PurchaseOrderLineRet><TxnLineID>1</TxnLineID><ItemRef><FullName>Tools:Saw</FullName></ItemRef><Rate>12.00</Rate><Quantity>6</Quantity><Amount>72.00</Amount></PurchaseOrderLineRet>
  <PurchaseOrderLineGroupRet><TxnLineID>G1</TxnLineID><ItemGroupRef><ListID>GR-1</ListID><FullName>Starter</FullName></ItemGroupRef><Desc>Set</Desc><TotalAmount>72.00</TotalAmount>
    <PurchaseOrderLineRet><TxnLineID>2</TxnLineID><ItemRef><FullName>Tools:Hammer</FullName></ItemRef><Quantity>9</Quantity><Rate>8.00</Rate><Amount>72.00</Amount></PurchaseOrderLineRet>
  </PurchaseOrderLineGroupRet>
  <InvoiceLineGroupRet><TxnLineID>G2</TxnLineID><Desc>Old form</Desc><TotalAmount>1.00</TotalAmount>
    <InvoiceLineRet><TxnLineID>3</TxnLineID><Amount>1.00</Amount></InvoiceLineRet>
  </InvoiceLineGroupRet>
</PurchaseOrderRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("PurchaseOrderQueryRs", orders), 22));
    expectLines(*QbPurchaseOrderLines,
        {
            { "1", "P-1", "", "", "Saw", "", "12.00", "72.00", "6" },
            { "G1", "P-1", "7", "GR-1", "Starter", "", "", "", "" },
            { "2", "P-1", "", "", "Hammer", "", "8.00", "72.00", "9" },
            { "G1:F", "P-1", "77", "", "", "Set", "72.00", "72.00", "1" },
            { "G2", "P-1", "7", "", "", "", "", "", "" },
            { "3", "P-1", "", "", "", "", "1.00", "1.00", "1" },
            { "G2:F", "P-1", "77", "", "", "Old form", "1.00", "1.00", "1" },
        });
    ASSERT_TRUE(ParseResponse(qbResponse("PurchaseOrderQueryRs", orders), 21));
    EXPECT_EQ(QbPurchaseOrders->count(), 1);
}

TEST_F(TransactionReaderTest, ADuplicateLineIdStopsReadingAndKeepsWhatCameBefore)
{
    const QString invoices = R"(
<InvoiceRet><TxnID>A</TxnID><InvoiceLineRet><TxnLineID>X</TxnLineID><Amount>1</Amount></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>B</TxnID><InvoiceLineRet><TxnLineID>Y</TxnLineID><Amount>1</Amount></InvoiceLineRet><InvoiceLineRet><TxnLineID>X</TxnLineID><Amount>2</Amount></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>C</TxnID></InvoiceRet>)";
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(ParseResponse(qbResponse("InvoiceQueryRs", invoices), 8));
    EXPECT_EQ(responder.messages().last().title, "Error");
    EXPECT_EQ(QbInvoices->count(), 1);
    EXPECT_EQ(QbInvoiceLines->count(), 2);
    EXPECT_TRUE(QbInvoiceLines->contains("Y"));
}
