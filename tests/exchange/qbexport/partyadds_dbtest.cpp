#include "exchange/qbexport/requests/partyadds.h"
#include "qbexportfixture.h"

using namespace tiz;
using namespace modQuickBooks;

namespace {

class PartyAdds : public test::QbExportTest
{
protected:
    std::int32_t customer(const QList<std::pair<QString, Value>> &columns)
    {
        return insert("Customer", "CustomerKey", columns);
    }
    std::int32_t vendor(const QList<std::pair<QString, Value>> &columns)
    {
        return insert("Vendor", "VendorKey", columns);
    }
};

} // namespace

TEST_F(PartyAdds, ACustomerSendsItsColumnsInOrderAndKeepsItsNewListId)
{
    const std::int32_t type = insert("CustomerType", "PKey", { { "CustomerType", "Web" }, { "FullName", "Retail:Web" } });
    // QuickBooks holds the type the customer names.
    ASSERT_TRUE(peer.company().addRecord("<CustomerTypeRet><ListID>T100-1</ListID><Name>Web</Name><FullName>Web</FullName>"
                                         "<IsActive>true</IsActive></CustomerTypeRet>"));
    const std::int32_t parent = customer({ { "CustomNomer", "Dover" }, { "FullName", "Dover" } });
    ASSERT_TRUE(AddCustomer(db(), parent)); // QuickBooks holds a job's customer first
    const std::int32_t key = customer({ { "CustomNomer", "Roof <2>" }, { "FullName", "Dover:Roof <2>" },
        { "Parent", int(parent) }, { "CompanyName", "Dover & Co" }, { "FirstName", "Ada" }, { "LastName", "" },
        { "BillingAddress1", "1 Quay" }, { "BillingCity", "Leith" }, { "BillingCountry", "UK" },
        { "ShippAddress2", "Gate 4" }, { "Phone1", "555-1" }, { "Phone2", "   " }, { "Fax", "555-9" },
        { "Email", "ada@dover.example" }, { "CustomerType", int(type) }, { "Hold", 1 } });
    ASSERT_TRUE(AddCustomer(db(), key));
    EXPECT_EQ(peer.lastRefusal(), "");
    const test::SentRequest sent = lastSent();
    EXPECT_EQ(sent.request.tagName(), "CustomerAddRq");
    EXPECT_FALSE(sent.request.attribute("requestID").isEmpty());
    EXPECT_FALSE(sent.messages.hasAttribute("newMessageSetID"));
    EXPECT_EQ(test::SentRequest::children(sent.entity),
        (QStringList { "Name=Roof <2>", "IsActive=1", "ParentRef{FullName=Dover}", "CompanyName=Dover & Co",
            "FirstName=Ada", "LastName=", "BillAddress{Addr1=1 Quay,City=Leith,Country=UK}",
            "ShipAddress{Addr2=Gate 4}", "Phone=555-1", "Email=ada@dover.example",
            "CustomerTypeRef{FullName=Web}" }));
    // The peer holds the job under its parent, active, with the ListID kept here.
    const QDomElement stored = peer.company().find("CustomerRet", "Dover:Roof <2>");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.firstChildElement("IsActive").text(), "true");
    EXPECT_EQ(listId("Customer", "CustomerKey", key), stored.firstChildElement("ListID").text());
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(PartyAdds, AVendorSendsItsOwnRowsBlankCompanyAndFaxBeforeEmail)
{
    const std::int32_t type = insert("VendorType", "PKey", { { "VendorType", "Carrier" }, { "FullName", "Carrier" } });
    ASSERT_TRUE(peer.company().addRecord("<VendorTypeRet><ListID>T200-1</ListID><Name>Carrier</Name><FullName>Carrier</FullName>"
                                         "<IsActive>true</IsActive></VendorTypeRet>"));
    const std::int32_t key = vendor({ { "VendorNomer", "SW" }, { "FullName", "Swift Freight" },
        { "ShippAddress1", "never sent" }, { "BillingState", "IL" }, { "Fax", "555-3" }, { "Email", "o@swift.example" },
        { "CustomerType", int(type) } });
    ASSERT_TRUE(AddVendor(db(), key));
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(test::SentRequest::children(lastSent().entity),
        (QStringList { "Name=Swift Freight", "IsActive=1", "CompanyName=", "FirstName=", "LastName=",
            "VendorAddress{State=IL}", "Fax=555-3", "Email=o@swift.example", "VendorTypeRef{FullName=Carrier}" }));
    const QDomElement stored = peer.company().find("VendorRet", "Swift Freight");
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(listId("Vendor", "VendorKey", key), stored.firstChildElement("ListID").text());
}

TEST_F(PartyAdds, EdgeCasesOfTheCustomerRequest)
{
    struct Case
    {
        QString name;
        QList<std::pair<QString, Value>> columns;
        QStringList sent;
    };
    const QList<Case> cases {
        { "third shipping line alone", { { "CustomNomer", "Only3" }, { "ShippAddress3", "Dock 3" } },
            { "Name=Only3", "IsActive=1", "FirstName=", "LastName=", "ShipAddress{Addr3=Dock 3}" } },
        { "parent key without a row", { { "CustomNomer", "Orphan" }, { "Parent", 999999 } },
            { "Name=Orphan", "IsActive=1", "FirstName=", "LastName=" } },
        { "type key without a row", { { "CustomNomer", "Untyped" }, { "CustomerType", 999999 } },
            { "Name=Untyped", "IsActive=1", "FirstName=", "LastName=" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(AddCustomer(db(), customer(c.columns)));
        EXPECT_EQ(test::SentRequest::children(lastSent().entity), c.sent);
    }
}

TEST_F(PartyAdds, TheAnswerDecidesWhatIsStored)
{
    // No row: nothing is sent, nothing shown.
    const std::int32_t missing = customer({ { "CustomNomer", "Gone" } });
    run("DELETE FROM Customer WHERE CustomerKey = ?", { int(missing) });
    EXPECT_FALSE(AddCustomer(db(), missing));
    EXPECT_FALSE(AddVendor(db(), 999999));
    EXPECT_EQ(sentCount(), 0);

    // A name QuickBooks holds is refused by it: shown, the row unchanged.
    const std::int32_t taken = customer({ { "CustomNomer", "Acme Supply" }, { "ListID", "before" } });
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(AddCustomer(db(), taken));
    EXPECT_EQ(responder.messages().last().title, "Error from QuickBooks");
    EXPECT_EQ(listId("Customer", "CustomerKey", taken), "before");

    // A status other than 0 of severity Info, without a record: taken, unchanged, silent.
    const std::int32_t quiet = customer({ { "CustomNomer", "Quiet" }, { "ListID", "before" } });
    const int boxes = int(responder.messages().size());
    peer.answerNextWithStatus(530, "Info", "Noted.");
    EXPECT_TRUE(AddCustomer(db(), quiet));
    EXPECT_EQ(responder.messages().size(), boxes);
    EXPECT_EQ(listId("Customer", "CustomerKey", quiet), "before");

    // A warning is shown and the add counts.
    const std::int32_t warned = vendor({ { "FullName", "Warned" } });
    peer.answerNextWithStatus(530, "Warning", "Name shortened.");
    responder.answerMessage(ui::vbOK);
    EXPECT_TRUE(AddVendor(db(), warned));
    EXPECT_EQ(responder.messages().last().title, "Warning from QuickBooks");
}
