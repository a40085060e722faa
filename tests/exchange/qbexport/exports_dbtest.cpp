#include "exchange/qbexport/requests/itemexport.h"
#include "exchange/qbexport/requests/listexports.h"
#include "exchange/qbexport/requests/partyadds.h"
#include "qbexportfixture.h"

#include <algorithm>

using namespace tiz;
using namespace modQuickBooks;

namespace {

class Exports : public test::QbExportTest
{
protected:
    Exports()
        : QbExportTest(Views::With) // the items come from the Stock view
    {
    }
    // The names of the entries added since the given request count, by add kind.
    QStringList addedSince(int sent) const
    {
        QStringList added;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i) {
            const test::SentRequest request(requests[i].text);
            if (request.request.tagName().endsWith("AddRq"))
                added << request.entity.tagName().chopped(3) + ":"
                        + request.entity.firstChildElement("Name").text();
        }
        return added;
    }
    QStringList requestKindsSince(int sent) const
    {
        QStringList kinds;
        const QList<test::PeerRequest> requests = peer.dataRequests();
        for (qsizetype i = sent; i < requests.size(); ++i)
            kinds << test::SentRequest(requests[i].text).request.tagName();
        return kinds;
    }
    std::int32_t product(const QList<std::pair<QString, Value>> &columns)
    {
        return insert("Product", "ProductKey", columns);
    }
};

} // namespace

TEST_F(Exports, ListsAddTheActiveEntriesQuickBooksLacks)
{
    ASSERT_TRUE(peer.company().addRecords("<PaymentMethodRet><ListID>P-9</ListID><Name> visa </Name></PaymentMethodRet>"));
    run("UPDATE PaymentMethod SET Inactive = 1 WHERE PaymentMethod = 'Discover'");
    run("UPDATE CustomerType SET Inactive = 1 WHERE CustomerType = 'NonProfit'");
    insert("CustomerType", "PKey", { { "CustomerType", "retail" }, { "FullName", " RETAIL " } });
    insert("VendorType", "PKey", { { "VendorType", "Carrier" }, { "FullName", "Carrier" } });
    insert("VendorType", "PKey", { { "VendorType", "Blank" }, { "FullName", "" } });
    insert("SalesTaxCode", "PKey", { { "TaxCode", "Ex" }, { "Taxable", 0 }, { "Description", "Exempt" } });
    int sent = sentCount();
    ExportPaymentMethods(db());
    ExportCustomerTypes(db());
    ExportVendorTypes(db());
    ExportSalesTaxCodes(db());
    EXPECT_EQ(addedSince(sent),
        (QStringList { "PaymentMethod:American Express", "PaymentMethod:MasterCard", "CustomerType:Commercial",
            "CustomerType:Residential", "VendorType:Carrier", "SalesTaxCode:Ex" }));
    EXPECT_EQ(test::SentRequest::children(lastSent().entity),
        (QStringList { "Name=Ex", "IsActive=true", "IsTaxable=false", "Desc=Exempt" }));
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_FALSE(QbPaymentMethods) << "the exporters drop what they read";

    // A second run finds everything there and only asks.
    sent = sentCount();
    ExportPaymentMethods(db());
    ExportCustomerTypes(db());
    EXPECT_EQ(requestKindsSince(sent), (QStringList { "PaymentMethodQueryRq", "CustomerTypeQueryRq" }));
}

TEST_F(Exports, AListQuickBooksCannotAnswerIsSkippedAndAnEmptyOneGetsEveryEntry)
{
    int sent = sentCount();
    peer.answerNextMalformed();
    responder.answerMessage(ui::vbOK);
    ExportPaymentMethods(db());
    EXPECT_EQ(addedSince(sent), QStringList {});
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.lastPrompt().startsWith("The payment methods of QuickBooks could not be read, so none "
                                                  "were exported: "))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().last().title, "Export");

    // QuickBooks holding none of a list answers status 1: every active entry goes.
    peer.company().clear();
    sent = sentCount();
    ExportPaymentMethods(db());
    EXPECT_EQ(addedSince(sent).size(), 6);
    EXPECT_EQ(responder.messages().size(), 1);
}

TEST_F(Exports, ItemsAreAddedModifiedOrReportedByTheirMatch)
{
    const std::int32_t tools = product({ { "ProductName", "Tools" }, { "FullName", "Tools" }, { "ProdType", 2 },
        { "ListID", "50010-1" }, { "SalesPrice", 0 }, { "InvDescription", "Tools" } });
    const std::int32_t tax = std::int32_t(scalar("SELECT PKey FROM SalesTaxCode WHERE TaxCode = 'Tax'").toInteger());
    // Matched by full name, ignoring case; its cost changed here.
    product({ { "ProductName", "Hammer" }, { "FullName", "tools:HAMMER" }, { "ProdType", 2 }, { "Parent", int(tools) },
        { "TaxCode", int(tax) }, { "InvDescription", "Claw hammer, 16 oz" }, { "PODescription", "Claw hammer" },
        { "SalesPrice", 15 }, { "YourCost", 8.4 } });
    product({ { "ProductName", "Installation" }, { "FullName", "Installation" }, { "ProdType", 2 } });
    product({ { "ProductName", "Starter Set" }, { "FullName", "Starter Set" }, { "ProdType", 7 } });
    product({ { "ProductName", "State Tax" }, { "FullName", "State Tax" }, { "ProdType", 10 } }); // by Name
    product({ { "ProductName", "Widget" }, { "FullName", "Widget" }, { "ProdType", 3 }, { "SalesPrice", 2 } });

    int sent = sentCount();
    responder.answerMessage(ui::vbOK); // the type conflict
    responder.answerMessage(ui::vbOK); // the summary
    EXPECT_EQ(ExportItems(db(), {}, false), "");
    ASSERT_EQ(responder.messages().size(), 2);
    EXPECT_EQ(responder.messages()[0].prompt,
        "Type of the item 'Installation'  'Inventory' differs from type 'Service' in the QuickBooks. You should "
        "set such type or change item name and repeat export procedure.");
    EXPECT_EQ(responder.lastPrompt(), "Added new 1 items and updated 1 items.");
    EXPECT_EQ(addedSince(sent).filter("Item"), QStringList { "ItemNonInventory:Widget" });
    EXPECT_EQ(requestKindsSince(sent).filter("ModRq"), QStringList { "ItemInventoryModRq" });
    EXPECT_EQ(peer.company().find("ItemInventoryRet", "50011-1").firstChildElement("PurchaseCost").text(), "8.40");
    EXPECT_EQ(peer.company().find("ItemGroupRet", "50040-1").firstChildElement("EditSequence").text(), "4140");

    // Collected: the conflict again, nothing else changes, only queries go out.
    sent = sentCount();
    EXPECT_EQ(ExportItems(db(), {}, true),
        "Type of the item 'Installation'  'Inventory' differs from type 'Service' in the QuickBooks. You should "
        "set such type or change item name and repeat export procedure.\r\nAdded new 0 items and updated 0 items.");
    for (const QString &kind : requestKindsSince(sent))
        EXPECT_TRUE(kind.endsWith("QueryRq")) << kind.toStdString();

    // The list's condition picks the items.
    product({ { "ProductName", "Gadget" }, { "FullName", "Gadget" }, { "ProdType", 1 } });
    product({ { "ProductName", "Gizmo" }, { "FullName", "Gizmo" }, { "ProdType", 1 } });
    sent = sentCount();
    EXPECT_EQ(ExportItems(db(), { "FullName = ?", { "Gizmo" } }, true), "Added new 1 items and updated 0 items.");
    EXPECT_EQ(addedSince(sent).filter("Item"), QStringList { "ItemService:Gizmo" });
}

TEST_F(Exports, FailedAddsAreCollectedOrAskedAndNoStops)
{
    const std::int32_t tools = product({ { "ProductName", "Tools" }, { "FullName", "Tools" }, { "ProdType", 2 },
        { "ListID", "50010-1" }, { "InvDescription", "Tools" } });
    // QuickBooks holds Tools:Saw: adding it under another local full name is refused.
    product({ { "ProductName", "Saw" }, { "FullName", "A saw" }, { "ProdType", 2 }, { "Parent", int(tools) } });
    product({ { "ProductName", "Lathe" }, { "FullName", "B lathe" }, { "ProdType", 4 } }); // never added
    product({ { "ProductName", "Installation" }, { "FullName", "C Installation" }, { "ProdType", 2 },
        { "ListID", "50000-1" } });
    responder.setDefaultMessageAnswer(ui::vbOK);
    EXPECT_EQ(ExportItems(db(), {}, true),
        "Problem with exporting of the item: A saw\r\nProblem with exporting of the item: B lathe\r\n"
        "Type of the item 'C Installation'  'Inventory' differs from type 'Service' in the QuickBooks. You "
        "should set such type or change item name and repeat export procedure.\r\n"
        "Added new 0 items and updated 0 items.");

    // One by one, No ends the run; the summary still comes.
    product({ { "ProductName", "Drill" }, { "FullName", "D drill" }, { "ProdType", 1 } });
    const int sent = sentCount();
    responder.answerMessage(ui::vbOK); // QuickBooks refuses the saw
    responder.answerMessage(ui::vbNo);  // stop
    responder.answerMessage(ui::vbOK); // the summary
    EXPECT_EQ(ExportItems(db(), {}, false), "");
    const QList<ui::MessageRequest> boxes = responder.messages();
    ASSERT_GE(boxes.size(), 3);
    EXPECT_EQ(boxes[boxes.size() - 2].prompt,
        "You have problem with exporting of the item A saw.Do you want to continue export process?");
    EXPECT_EQ(boxes[boxes.size() - 2].title, "Export");
    EXPECT_EQ(boxes.last().prompt, "Added new 0 items and updated 0 items.");
    EXPECT_EQ(addedSince(sent).filter("Drill"), QStringList {}) << "nothing after the stop";
}

TEST_F(Exports, UnreadableItemsOfQuickBooksSendNothing)
{
    run("DELETE FROM PaymentMethod");
    run("DELETE FROM SalesTaxCode");
    product({ { "ProductName", "Widget" }, { "FullName", "Widget" }, { "ProdType", 1 } });
    const int sent = sentCount();
    peer.answerNextMalformed();
    responder.answerMessage(ui::vbOK);
    EXPECT_EQ(ExportItems(db(), {}, true), "");
    EXPECT_EQ(requestKindsSince(sent), QStringList { "ItemQueryRq" });
    EXPECT_TRUE(responder.lastPrompt().startsWith("The items of QuickBooks could not be read"));
}

// A company with nothing in it takes the lists and every kind of item; a
// second pass finds it all there and only asks.
TEST_F(Exports, AFreshCompanyTakesEverythingAndASecondPassOnlyAsks)
{
    peer.company().clear();
    insert("VendorType", "PKey", { { "VendorType", "Carrier" }, { "FullName", "Carrier" } });
    const std::int32_t tax = std::int32_t(scalar("SELECT PKey FROM SalesTaxCode WHERE TaxCode = 'Tax'").toInteger());
    const std::int32_t method = std::int32_t(scalar("SELECT PKey FROM PaymentMethod WHERE PaymentMethod = 'Cash'").toInteger());
    const std::int32_t tools = product({ { "ProductName", "Tools" }, { "FullName", "Tools" }, { "ProdType", 2 } });
    const std::int32_t saw = product({ { "ProductName", "Saw" }, { "FullName", "Tools:Saw" }, { "ProdType", 2 },
        { "Parent", int(tools) }, { "TaxCode", int(tax) }, { "InvDescription", "Hand saw" }, { "SalesPrice", 21.999 },
        { "YourCost", 12 }, { "PODescription", "Saw" } });
    const std::int32_t kit = product({ { "ProductName", "Zkit" }, { "FullName", "Zkit" }, { "ProdType", 7 },
        { "InvDescription", "Kit" } });
    const std::int32_t assembly = product({ { "ProductName", "Zbench" }, { "FullName", "Zbench" }, { "ProdType", 12 } });
    for (const std::int32_t group : { kit, assembly })
        run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 2)", { int(group), int(saw) });
    const QList<std::pair<int, QString>> kinds { { 1, "Service" }, { 3, "Part" }, { 5, "Charge" }, { 6, "Subtotal" },
        { 8, "Discount" }, { 9, "Payment" }, { 10, "Tax item" }, { 11, "Tax group" } };
    for (const auto &[type, name] : kinds)
        product({ { "ProductName", name }, { "FullName", name }, { "ProdType", type }, { "SalesPrice", 4.5 },
            { "InvDescription", name + " sold" }, { "PaymentMethod", int(method) } });

    ExportCustomerTypes(db());
    ExportVendorTypes(db());
    EXPECT_EQ(ExportItems(db(), {}, true), "Added new 12 items and updated 0 items.");
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(peer.company().records("PaymentMethodRet").size(), 6);
    EXPECT_EQ(peer.company().records("SalesTaxCodeRet").size(), 2);
    EXPECT_EQ(peer.company().records("CustomerTypeRet").size(), 3);
    EXPECT_EQ(peer.company().records("VendorTypeRet").size(), 1);
    EXPECT_FALSE(peer.company().find("ItemGroupRet", "Zkit").firstChildElement("ItemGroupLine").isNull());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Product WHERE ListID IS NULL OR ListID = ''").toInteger(), 0);

    // Customers (a job after its parent) and vendors refer to the types sent before them.
    const std::int32_t commercial
        = std::int32_t(scalar("SELECT PKey FROM CustomerType WHERE CustomerType = 'Commercial'").toInteger());
    const std::int32_t carrier = std::int32_t(scalar("SELECT PKey FROM VendorType WHERE VendorType = 'Carrier'").toInteger());
    const std::int32_t dover = insert("Customer", "CustomerKey",
        { { "CustomNomer", "Dover" }, { "FullName", "Dover" }, { "CustomerType", int(commercial) } });
    insert("Customer", "CustomerKey", { { "CustomNomer", "Roof" }, { "FullName", "Dover:Roof" }, { "Parent", int(dover) } });
    insert("Vendor", "VendorKey", { { "FullName", "Swift" }, { "CustomerType", int(carrier) } });
    for (const QString &key : column("SELECT CustomerKey FROM Customer WHERE FullName LIKE 'Dover%' ORDER BY CustomerKey"))
        EXPECT_TRUE(AddCustomer(db(), key.toInt()));
    for (const QString &key : column("SELECT VendorKey FROM Vendor WHERE FullName = 'Swift'"))
        EXPECT_TRUE(AddVendor(db(), key.toInt()));
    EXPECT_EQ(peer.lastRefusal(), "");
    const QDomElement job = peer.company().find("CustomerRet", "Dover:Roof");
    ASSERT_FALSE(job.isNull());
    EXPECT_EQ(scalar("SELECT ListID FROM Customer WHERE FullName = 'Dover:Roof'").toText(),
        job.firstChildElement("ListID").text());
    EXPECT_EQ(peer.company().find("CustomerRet", "Dover").firstChildElement("CustomerTypeRef").firstChildElement("FullName").text(), "Commercial");
    EXPECT_EQ(peer.company().find("VendorRet", "Swift").firstChildElement("VendorTypeRef").firstChildElement("FullName").text(), "Carrier");

    const int sent = sentCount();
    ExportCustomerTypes(db());
    ExportVendorTypes(db());
    EXPECT_EQ(ExportItems(db(), {}, true), "Added new 0 items and updated 0 items.");
    for (const QString &kind : requestKindsSince(sent))
        EXPECT_TRUE(kind.endsWith("QueryRq")) << kind.toStdString();
    EXPECT_TRUE(responder.messages().isEmpty());
}
