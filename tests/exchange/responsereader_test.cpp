/*
 * Tests ParseResponse. It takes a response text and a query kind, creates that kind's global
 * collection, and fills it from the matching response elements. Failures return false after a
 * message box. ResponseReaderTest releases every collection before and after each test, so nothing
 * one test creates reaches the next; its responder records the boxes. The tests cover how each
 * record type maps elements to members, the numbering of group and assembly components, status
 * handling, and what stays in the collections after a failure midway.
 */
#include "exchange/modquickbooks.h"
#include "platform/ui/dialogs.h"
#include "qbresponsetext.h"
#include "support/scriptedresponder.h"

#include <gtest/gtest.h>

using namespace tiz;
using namespace modQuickBooks;
using test::qbResponse;

namespace {

class ResponseReaderTest : public ::testing::Test
{
protected:
    void SetUp() override { ReleaseQbCollections(); }
    void TearDown() override { ReleaseQbCollections(); }

    test::ScriptedResponder responder;
};

// One group with three lines and one assembly with two. Group lines name their item in ItemRef and
// assembly lines in ItemInventoryRef, yet both feed the same component collection.
const QString kGroupAndAssembly = R"(
<ItemGroupRet><ListID>G-1</ListID><Name>Starter Set</Name><ItemDesc>Set</ItemDesc><IsPrintItemsInGroup>true</IsPrintItemsInGroup>
  <ItemGroupLine><ItemRef><ListID>I-1</ListID><FullName>Tools:Hammer</FullName></ItemRef><Quantity>1</Quantity></ItemGroupLine>
  <ItemGroupLine><ItemRef><ListID>I-2</ListID><FullName>Tools:Saw</FullName></ItemRef><Quantity>2</Quantity></ItemGroupLine>
  <ItemGroupLine><ItemRef><ListID>I-3</ListID><FullName>Installation</FullName></ItemRef><Quantity>3</Quantity></ItemGroupLine>
</ItemGroupRet>
<ItemInventoryAssemblyRet><ListID>A-1</ListID><Name>Tool Kit</Name><FullName>Tool Kit</FullName>
  <ItemInventoryAssemblyLine><ItemInventoryRef><ListID>I-1</ListID><FullName>Tools:Hammer</FullName></ItemInventoryRef><Quantity>1</Quantity></ItemInventoryAssemblyLine>
  <ItemInventoryAssemblyLine><ItemInventoryRef><ListID>I-2</ListID><FullName>Tools:Saw</FullName></ItemInventoryRef><Quantity>4</Quantity></ItemInventoryAssemblyLine>
</ItemInventoryAssemblyRet>)";

} // namespace

TEST_F(ResponseReaderTest, GroupAndAssemblyItemsGiveNumberedComponents)
{
    ASSERT_TRUE(ParseResponse(qbResponse("ItemQueryRs", kGroupAndAssembly), 4));
    ASSERT_EQ(QbItems->count(), 2);
    // Items are keyed by ListID. ItemType keeps the record's element name, and the group's
    // ItemDesc lands in SalesDesc.
    EXPECT_EQ((*QbItems->item(1))[qb::Item::ItemType], "ItemGroupRet");
    EXPECT_EQ((*QbItems->item(1))[qb::Item::SalesDesc], "Set");
    EXPECT_EQ((*QbItems->item(1))[qb::Item::IsPrintItemsInGroup], "true");
    EXPECT_EQ((*QbItems->item("A-1"))[qb::Item::ItemType], "ItemInventoryAssemblyRet");

    struct Expected
    {
        QString key, owner, itemId, itemName, quantity;
    };
    // Components get keys ID1 to ID5 in document order across both records. The key doubles as
    // TxnLineID, and InvoiceID holds the owner's ListID.
    const QList<Expected> expected {
        { "ID1", "G-1", "I-1", "Tools:Hammer", "1" },
        { "ID2", "G-1", "I-2", "Tools:Saw", "2" },
        { "ID3", "G-1", "I-3", "Installation", "3" },
        { "ID4", "A-1", "I-1", "Tools:Hammer", "1" },
        { "ID5", "A-1", "I-2", "Tools:Saw", "4" },
    };
    ASSERT_EQ(QbItemGroupLines->count(), 5);
    for (int i = 0; i < expected.size(); ++i) {
        const qb::InvoiceItem &line = *QbItemGroupLines->item(i + 1);
        EXPECT_EQ(QbItemGroupLines->key(i + 1), expected[i].key);
        EXPECT_EQ(line[qb::InvoiceItem::TxnLineID], expected[i].key);
        EXPECT_EQ(line[qb::InvoiceItem::InvoiceID], expected[i].owner);
        EXPECT_EQ(line[qb::InvoiceItem::ItemID], expected[i].itemId);
        EXPECT_EQ(line[qb::InvoiceItem::ItemName], expected[i].itemName);
        EXPECT_EQ(line[qb::InvoiceItem::Quantity], expected[i].quantity);
    }
    // Every response numbers its components from 1 again.
    ASSERT_TRUE(ParseResponse(qbResponse("ItemQueryRs", kGroupAndAssembly), 4));
    EXPECT_EQ(QbItemGroupLines->key(1), "ID1");
}

TEST_F(ResponseReaderTest, ItemPricesComeFromEitherBlockOrTheKindsOwnElements)
{
    const QString items = R"(
<ItemServiceRet><ListID>S-1</ListID><Name>Labour</Name><SalesOrPurchase><Desc>Hourly labour</Desc><Price>45.00</Price></SalesOrPurchase></ItemServiceRet>
<ItemNonInventoryRet><ListID>N-1</ListID><Name>Wrap</Name><SalesAndPurchase><SalesDesc>Gift wrap</SalesDesc><SalesPrice>3.50</SalesPrice><PurchaseDesc>Paper</PurchaseDesc><PurchaseCost>0.75</PurchaseCost><PrefVendorRef><ListID>V-9</ListID><FullName>Global Freight</FullName></PrefVendorRef></SalesAndPurchase></ItemNonInventoryRet>
<ItemDiscountRet><ListID>D-1</ListID><Name>Spring</Name><ItemDesc>Spring sale</ItemDesc><DiscountRate>5.00</DiscountRate><DiscountRatePercent>10.0</DiscountRatePercent></ItemDiscountRet>
<ItemSalesTaxRet><ListID>T-1</ListID><Name>State</Name><TaxRate>6.25</TaxRate></ItemSalesTaxRet>
<ItemInventoryRet><ListID>I-1</ListID><Name>Hammer</Name><SalesPrice>0015.50</SalesPrice><PrefVendorRef><ListID>V-1</ListID><FullName>Northwind</FullName></PrefVendorRef><AverageCost>8.1</AverageCost></ItemInventoryRet>
<ItemPaymentRet><ListID>P-1</ListID><Name>Deposit</Name><PaymentMethodRef><ListID>M-1</ListID><FullName>Check</FullName></PaymentMethodRef><DepositToAccountRef><ListID>X-1</ListID><FullName>Undeposited Funds</FullName></DepositToAccountRef></ItemPaymentRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("ItemQueryRs", items), 4));
    using qb::Item;
    struct Case
    {
        QString key;
        int member;
        QString value;
    };
    // A SalesOrPurchase block sets SalesAndPurchase to "0" and fills Price and Desc. A
    // SalesAndPurchase block sets "1" and fills the sales, purchase and preferred-vendor members.
    // A discount's DiscountRate goes to Price and its DiscountRatePercent to SalesPrice, and a tax
    // rate goes to SalesPrice. Values are kept as written, leading zeros included, and members a
    // kind does not fill stay empty.
    const QList<Case> cases {
        { "S-1", Item::SalesAndPurchase, "0" },
        { "S-1", Item::Price, "45.00" },
        { "S-1", Item::Desc, "Hourly labour" },
        { "S-1", Item::SalesPrice, "" },
        { "N-1", Item::SalesAndPurchase, "1" },
        { "N-1", Item::SalesPrice, "3.50" },
        { "N-1", Item::SalesDesc, "Gift wrap" },
        { "N-1", Item::PurchaseDesc, "Paper" },
        { "N-1", Item::PurchaseCost, "0.75" },
        { "N-1", Item::PrefVendorID, "V-9" },
        { "N-1", Item::PrefVendor, "Global Freight" },
        { "N-1", Item::Price, "" },
        { "D-1", Item::Price, "5.00" },
        { "D-1", Item::SalesPrice, "10.0" },
        { "D-1", Item::SalesDesc, "Spring sale" },
        { "D-1", Item::SalesAndPurchase, "" },
        { "T-1", Item::SalesPrice, "6.25" },
        { "I-1", Item::SalesPrice, "0015.50" },
        { "I-1", Item::PrefVendor, "Northwind" },
        { "I-1", Item::AverageCost, "8.1" },
        { "P-1", Item::PaymentMethodRef_FullName, "Check" },
        { "P-1", Item::DepositToAccountRef_ListID, "X-1" },
    };
    for (const Case &c : cases)
        EXPECT_EQ((*QbItems->item(c.key))[c.member], c.value)
            << c.key.toStdString() << " " << Item::memberName(c.member).toStdString();
}

TEST_F(ResponseReaderTest, ListRecordsFillTheirMembers)
{
    const QString customers = R"(
<CustomerRet><ListID>C-1</ListID><FullName>Baker &amp; Sons:Kitchen</FullName><Name>Kitchen</Name><Name>Kitchen 2</Name>
  <BillAddress><Addr1>7 Mill Lane</Addr1><City>Shelbyville</City><Country>USA</Country><Note>skipped</Note></BillAddress>
  <ShipAddress><Addr4>Gate 4</Addr4><PostalCode>62565</PostalCode></ShipAddress>
  <ParentRef><ListID>C-0</ListID><FullName>Baker &amp; Sons</FullName></ParentRef><TermsRef><FullName>Net 30</FullName></TermsRef>
  <TotalBalance>99.00</TotalBalance><Balance> 12.50 </Balance><JobTypeRef><ListID>J-1</ListID></JobTypeRef></CustomerRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("CustomerQueryRs", customers), 0));
    // Customers are keyed by FullName, with entities decoded, so "&amp;" is looked up as "&".
    const qb::Customer &customer = *QbCustomers->item("Baker & Sons:Kitchen");
    using qb::Customer;
    EXPECT_EQ(customer[Customer::ListID], "C-1");
    EXPECT_EQ(customer[Customer::Name], "Kitchen 2"); // the later occurrence stays
    EXPECT_EQ(customer[Customer::BillAddress_Addr1], "7 Mill Lane");
    EXPECT_EQ(customer[Customer::BillAddress_City], "Shelbyville");
    EXPECT_EQ(customer[Customer::BillAddress_Country], "USA");
    EXPECT_EQ(customer[Customer::ShipAddress_Addr4], "Gate 4");
    EXPECT_EQ(customer[Customer::ShipAddress_PostalCode], "62565");
    EXPECT_EQ(customer[Customer::ParentRef_FullName], "Baker & Sons");
    EXPECT_EQ(customer[Customer::TermsRef_FullName], "Net 30");
    EXPECT_EQ(customer[Customer::JobTypeRef_ListID], "J-1");
    // Values are not trimmed; the blanks around the balance stay.
    EXPECT_EQ(customer[Customer::Balance], " 12.50 "); // as QuickBooks wrote it
    EXPECT_EQ(customer[Customer::TotalBalance], ""); // never read from QuickBooks

    const QString vendors
        = R"(<VendorRet><ListID>V-1</ListID><Name>Northwind</Name><Salutation>Mr</Salutation>
  <VendorAddress><Addr1>90 Foundry Way</Addr1><City>Peoria</City><PostalCode>61602</PostalCode></VendorAddress>
  <VendorTypeRef><ListID>VT-1</ListID><FullName>Supplier</FullName></VendorTypeRef><IsVendorEligibleFor1099>true</IsVendorEligibleFor1099></VendorRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("VendorQueryRs", vendors), 2));
    // Vendors are keyed by ListID. VendorAddress fills the BillAddress_ members, while Salutation
    // stays empty although the response carries it.
    const qb::vendor &vendor = *QbVendors->item("V-1");
    EXPECT_EQ(vendor[qb::vendor::BillAddress_Addr1], "90 Foundry Way");
    EXPECT_EQ(vendor[qb::vendor::BillAddress_PostalCode], "61602");
    EXPECT_EQ(vendor[qb::vendor::VendorTypeRef_FullName], "Supplier");
    EXPECT_EQ(vendor[qb::vendor::IsVendorEligibleFor1099], "true");
    EXPECT_EQ(vendor[qb::vendor::Salutation], "");

    // A type entry reads only the members of the type lists.
    const QString types
        = R"(<CustomerTypeRet><ListID>CT-1</ListID><Name>Retail</Name><FullName>Retail</FullName><IsActive>true</IsActive>
  <Phone>555</Phone><BillAddress><City>Nowhere</City></BillAddress><ParentRef><ListID>CT-0</ListID></ParentRef></CustomerTypeRet>)";
    for (const auto &[element, kind] :
        QList<std::pair<QString, int>> { { "CustomerTypeQueryRs", 13 } }) {
        ASSERT_TRUE(ParseResponse(qbResponse(element, types), kind));
    }
    // Kind 13 reads only the type-list members: Name, IsActive and ParentRef fill, while Phone and
    // the address stay empty.
    const qb::Customer &type = *QbCustomerTypes->item("CT-1");
    EXPECT_EQ(type[Customer::Name], "Retail");
    EXPECT_EQ(type[Customer::IsActive], "true");
    EXPECT_EQ(type[Customer::ParentRef_ListID], "CT-0");
    EXPECT_EQ(type[Customer::Phone], "");
    EXPECT_EQ(type[Customer::BillAddress_City], "");

    ASSERT_TRUE(
        ParseResponse(qbResponse("JobTypeQueryRs",
                          R"(<JobTypeRet><ListID>JT-1</ListID><Name>Remodel</Name></JobTypeRet>)"),
            14));
    EXPECT_EQ((*QbJobTypes->item("JT-1"))[Customer::Name], "Remodel");
    ASSERT_TRUE(ParseResponse(
        qbResponse("VendorTypeQueryRs",
            R"(<VendorTypeRet><ListID>VT-1</ListID><Name>Supplier</Name></VendorTypeRet>)"),
        15));
    EXPECT_EQ((*QbVendorTypes->item("VT-1"))[Customer::Name], "Supplier");
}

TEST_F(ResponseReaderTest, TermsAndPlainListEntries)
{
    const QString terms = R"(
<StandardTermsRet><ListID>T-1</ListID><Name>Due on receipt</Name><IsActive>true</IsActive></StandardTermsRet>
<DateDrivenTermsRet><ListID>T-2</ListID><Name>15th</Name><DayOfMonthDue>15</DayOfMonthDue><DueNextMonthDays>5</DueNextMonthDays><DiscountDayOfMonth>3</DiscountDayOfMonth><DiscountPct>1.0</DiscountPct></DateDrivenTermsRet>)";
    ASSERT_TRUE(ParseResponse(qbResponse("TermsQueryRs", terms), 16));
    ASSERT_EQ(QbTerms->count(), 2);
    // TermsType comes from which terms element held the record. StdDueDays stays empty because the
    // response does not carry it.
    EXPECT_EQ((*QbTerms->item("T-1"))[qb::Terms::TermsType], "Standard");
    EXPECT_EQ((*QbTerms->item("T-1"))[qb::Terms::StdDueDays], "");
    EXPECT_EQ((*QbTerms->item("T-2"))[qb::Terms::TermsType], "DateDriven");
    EXPECT_EQ((*QbTerms->item("T-2"))[qb::Terms::DayOfMonthDue], "15");
    EXPECT_EQ((*QbTerms->item("T-2"))[qb::Terms::DiscountDayOfMonth], "3");

    struct Case
    {
        QString responseElement, recordElement;
        int kind;
        std::shared_ptr<qb::Collection<qb::ShipMethod>> *collection;
        QString taxable; // what IsTaxable reads as
    };
    // All four plain lists use the ShipMethod record. Only sales tax codes read IsTaxable; the
    // others leave it empty although the element is present.
    const QList<Case> cases {
        { "ShipMethodQueryRs", "ShipMethodRet", 11, &QbShipMethods, "" },
        { "CustomerMsgQueryRs", "CustomerMsgRet", 12, &QbCustomerMessages, "" },
        { "PaymentMethodQueryRs", "PaymentMethodRet", 17, &QbPaymentMethods, "" },
        { "SalesTaxCodeQueryRs", "SalesTaxCodeRet", 18, &QbSalesTaxCodes, "true" },
    };
    for (const Case &c : cases) {
        // The same body under each element name means only the kind decides which members are
        // read.
        const QString record
            = QString("<%1><ListID>L-1</ListID><Name>Entry</Name><EditSequence>7</EditSequence>"
                      "<IsActive>false</IsActive><IsTaxable>true</IsTaxable></%1>")
                  .arg(c.recordElement);
        ASSERT_TRUE(ParseResponse(qbResponse(c.responseElement, record), c.kind));
        const qb::ShipMethod &entry = *(*c.collection)->item("L-1");
        EXPECT_EQ(entry[qb::ShipMethod::Name], "Entry");
        EXPECT_EQ(entry[qb::ShipMethod::EditSequence], "7");
        EXPECT_EQ(entry[qb::ShipMethod::IsActive], "false");
        EXPECT_EQ(entry[qb::ShipMethod::IsTaxable], c.taxable) << c.recordElement.toStdString();
    }
}

TEST_F(ResponseReaderTest, OnlyResponsesOfTheKindAreRead)
{
    const QString text = qbResponse("VendorQueryRs", "<VendorRet><ListID>V-1</ListID></VendorRet>");
    EXPECT_TRUE(ParseResponse(text, 0));
    ASSERT_NE(QbCustomers, nullptr);
    // Kind 0 creates the customer collection even when no CustomerQueryRs is present. The
    // VendorQueryRs is ignored, so QbVendors stays null.
    EXPECT_EQ(QbCustomers->count(), 0);
    EXPECT_EQ(QbVendors, nullptr);
}

TEST_F(ResponseReaderTest, NothingFoundIsAnEmptyResult)
{
    ASSERT_TRUE(ParseResponse(
        qbResponse("TermsQueryRs", "<StandardTermsRet><ListID>T-1</ListID></StandardTermsRet>"),
        16));
    const QString nothing = qbResponse("TermsQueryRs", "", "1", "Info",
        "A query request did not find a matching object in QuickBooks");
    // A status code of 1 with Info severity and no records is an empty result. The T-1 read before
    // is gone, and no box appears.
    EXPECT_TRUE(ParseResponse(nothing, 16));
    ASSERT_NE(QbTerms, nullptr);
    EXPECT_EQ(QbTerms->count(), 0);
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(ResponseReaderTest, AWarningStatusIsReadNormally)
{
    const QString text
        = qbResponse("ShipMethodQueryRs", "<ShipMethodRet><ListID>S-1</ListID></ShipMethodRet>",
            "0", "Warn", "Some data could not be returned");
    // Warn severity is not a failure, and the record is still read.
    EXPECT_TRUE(ParseResponse(text, 11));
    EXPECT_EQ(QbShipMethods->count(), 1);
}

TEST_F(ResponseReaderTest, FailuresAreShownAndReturnFalse)
{
    struct Case
    {
        QString text;
        int kind;
        QString prompt; // a prefix of it
        QString title;
    };
    // An Error status, here with code 3100 or -1, shows its decoded statusMessage under "Error
    // from QuickBooks", or an empty prompt when the message is absent. A missing statusCode, kind
    // 9 and unparseable text are reported under "Error". Every box is OK-only with an exclamation
    // icon.
    const QList<Case> cases {
        { qbResponse("CustomerQueryRs", "", "3100", "Error", "The name &quot;X&quot; is in use."),
            0, "The name \"X\" is in use.", "Error from QuickBooks" },
        { qbResponse("CustomerQueryRs", "", "-1", "Error", "Unknown failure"), 0, "Unknown failure",
            "Error from QuickBooks" },
        { qbResponse("CustomerQueryRs", "", "0").replace(" statusCode=\"0\"", ""), 0,
            "CustomerQueryRs carries no statusCode.", "Error" },
        { qbResponse("CustomerQueryRs", "", "3100", "Error", "In use")
                .replace(" statusMessage=\"In use\"", ""),
            0, "", "Error from QuickBooks" },
        { qbResponse("CustomerQueryRs", ""), 9, "The query kind 9", "Error" },
        { "<QBXML><QBXMLMsgsRs>", 0, "loadXML failed, reason: ", "Error" },
    };
    for (const Case &c : cases) {
        // One OK is queued per case, since each failure shows one box.
        responder.answerMessage(ui::vbOK);
        EXPECT_FALSE(ParseResponse(c.text, c.kind));
        ASSERT_FALSE(responder.messages().isEmpty());
        if (c.prompt.isEmpty())
            EXPECT_TRUE(responder.lastPrompt().isEmpty()) << responder.lastPrompt().toStdString();
        else
            EXPECT_TRUE(responder.lastPrompt().startsWith(c.prompt))
                << responder.lastPrompt().toStdString();
        EXPECT_EQ(responder.messages().last().title, c.title);
        EXPECT_EQ(responder.messages().last().style, ui::vbOKOnly | ui::vbExclamation);
    }
}

TEST_F(ResponseReaderTest, AnAnswerWithoutStatusMessageIsRead)
{
    // The attribute is optional in qbXML.
    const QString text = qbResponse("CustomerQueryRs",
        "<CustomerRet><ListID>C-1</ListID><FullName>Acme</FullName></CustomerRet>")
                             .replace(" statusMessage=\"Status OK\"", "");
    ASSERT_FALSE(text.contains("statusMessage"));
    EXPECT_TRUE(ParseResponse(text, 0));
    ASSERT_EQ(QbCustomers->count(), 1);
    EXPECT_EQ((*QbCustomers->item("Acme"))[qb::Customer::ListID], "C-1");
}

TEST_F(ResponseReaderTest, AnErrorStatusKeepsWhatEarlierResponseElementsGave)
{
    const QString text
        = "<QBXML><QBXMLMsgsRs>"
          "<CustomerQueryRs statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"OK\">"
          "<CustomerRet><ListID>C-1</ListID><FullName>Acme</FullName></CustomerRet></"
          "CustomerQueryRs>"
          "<CustomerQueryRs statusCode=\"500\" statusSeverity=\"Error\" statusMessage=\"Broken\"/>"
          "</QBXMLMsgsRs></QBXML>";
    responder.answerMessage(ui::vbOK);
    // The first response element's customer stays, although the second element's error makes the
    // call fail.
    EXPECT_FALSE(ParseResponse(text, 0));
    ASSERT_EQ(QbCustomers->count(), 1);
    EXPECT_TRUE(QbCustomers->contains("Acme"));
}

TEST_F(ResponseReaderTest, MalformedXmlLeavesTheCollectionsAsTheyWere)
{
    ASSERT_TRUE(ParseResponse(qbResponse("ItemQueryRs", kGroupAndAssembly), 4));
    const auto items = QbItems;
    const auto components = QbItemGroupLines;
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(
        ParseResponse("<QBXML><ItemQueryRs statusCode=\"0\"><ItemServiceRet></ItemQueryRs>", 4));
    // Malformed text fails before any collection is touched: the same shared_ptr objects remain
    // with their earlier counts.
    EXPECT_EQ(QbItems, items);
    EXPECT_EQ(QbItemGroupLines, components);
    EXPECT_EQ(QbItems->count(), 2);
    EXPECT_EQ(QbItemGroupLines->count(), 5);
    EXPECT_EQ(responder.messages().size(), 1);
}

TEST_F(ResponseReaderTest, ADuplicateKeyStopsReadingAndKeepsTheRecordsBefore)
{
    const QString customers
        = "<CustomerRet><ListID>C-1</ListID><FullName>Acme</FullName></CustomerRet>"
          "<CustomerRet><ListID>C-2</ListID><FullName>Acme</FullName></CustomerRet>"
          "<CustomerRet><ListID>C-3</ListID><FullName>Baker</FullName></CustomerRet>";
    responder.answerMessage(ui::vbOK);
    // Reading stops at the second Acme key. C-1 stays, C-3 is never read, and the box titled Error
    // names the key.
    EXPECT_FALSE(ParseResponse(qbResponse("CustomerQueryRs", customers), 0));
    EXPECT_EQ(responder.messages().last().title, "Error");
    EXPECT_TRUE(responder.lastPrompt().contains("Acme"));
    ASSERT_EQ(QbCustomers->count(), 1);
    EXPECT_EQ((*QbCustomers->item(1))[qb::Customer::ListID], "C-1");
}

TEST_F(ResponseReaderTest, ARecordOfAnUncreatedCollectionIsAFailure)
{
    responder.answerMessage(ui::vbOK);
    // A VendorRet belongs to QbVendors, which a kind 0 parse does not create, so the call fails
    // and names that collection.
    EXPECT_FALSE(ParseResponse(
        qbResponse("CustomerQueryRs", "<VendorRet><ListID>V-1</ListID></VendorRet>"), 0));
    EXPECT_TRUE(responder.lastPrompt().contains("QbVendors"));
    // Once the collection exists, the record lands there.
    ASSERT_TRUE(ParseResponse(qbResponse("VendorQueryRs", ""), 2));
    // An empty kind 2 response created QbVendors, so the same text now succeeds and adds the
    // vendor there.
    EXPECT_TRUE(ParseResponse(
        qbResponse("CustomerQueryRs", "<VendorRet><ListID>V-1</ListID></VendorRet>"), 0));
    EXPECT_EQ(QbVendors->count(), 1);
}
