#include "exchange/records/item.h"
#include "exchange/qbexport/requests/itemrequests.h"
#include "exchange/qbimport/pieces/queryreader.h"
#include "qbexportfixture.h"

#include <QLocale>

using namespace tiz;
using namespace modQuickBooks;

namespace {

class ItemRequests : public test::QbExportTest
{
protected:
    std::int32_t product(const QList<std::pair<QString, Value>> &columns)
    {
        return insert("Product", "ProductKey", columns);
    }
    std::int32_t key(const QString &sql) { return std::int32_t(scalar(sql).toInteger()); }
    // QuickBooks' record of an item as the export reads it.
    qb::Item qbItem(const QString &listId)
    {
        EXPECT_TRUE(qb::readQuery(4));
        const auto found = QbItems->item(listId);
        return found ? *found : qb::Item();
    }
};

const QString kOtherExpenses = "{FullName=Other Expenses}";

} // namespace

TEST_F(ItemRequests, EachTypeSendsItsKindsElements)
{
    const std::int32_t tools = product({ { "ProductName", "Tools" }, { "FullName", "Tools" }, { "ProdType", 2 } });
    const std::int32_t saw = product({ { "ProductName", "Saw" }, { "FullName", "Tools:Saw" }, { "ProdType", 2 } });
    const std::int32_t tax = key("SELECT PKey FROM SalesTaxCode WHERE TaxCode = 'Tax'");
    const std::int32_t method = key("SELECT PKey FROM PaymentMethod WHERE PaymentMethod = 'Check'");
    const QString head = "IsActive=1";
    const QString parent = "ParentRef{FullName=Tools}";
    const QString taxRef = "SalesTaxCodeRef{FullName=Tax}";
    const QString salesOrPurchase = "SalesOrPurchase{Desc=Sells,Price=12.50,AccountRef" + kOtherExpenses + "}";
    const QStringList inventory { taxRef, "SalesDesc=Sells", "SalesPrice=12.50", "IncomeAccountRef{FullName=Other Income}",
        "PurchaseDesc=Buys", "PurchaseCost=5.00", "COGSAccountRef{FullName=Cost Of Goods Sold}",
        "AssetAccountRef" + kOtherExpenses };
    const QString line = "{FullName=Tools:Saw},Quantity=2}";
    struct Case
    {
        int prodType;
        QString request; // "" when nothing is sent
        QStringList after; // the children after Name and IsActive
    };
    const QList<Case> cases {
        { 0, "ItemServiceAdd", { parent, taxRef, salesOrPurchase } },
        { 1, "ItemServiceAdd", { parent, taxRef, salesOrPurchase } },
        { 2, "ItemInventoryAdd", QStringList { parent } + inventory },
        { 3, "ItemNonInventoryAdd", { parent, taxRef, salesOrPurchase } },
        { 4, "", {} },
        { 5, "ItemOtherChargeAdd", { parent, taxRef, salesOrPurchase } },
        { 6, "ItemSubtotalAdd", { "ItemDesc=Sells" } },
        { 7, "ItemGroupAdd", { "ItemDesc=Sells", "IsPrintItemsInGroup=true", "ItemGroupLine{ItemRef" + line } },
        { 8, "ItemDiscountAdd",
            { parent, "ItemDesc=Sells", taxRef, "DiscountRatePercent=12.50", "AccountRef" + kOtherExpenses } },
        { 9, "ItemPaymentAdd", { "ItemDesc=Sells", "PaymentMethodRef{FullName=Check}" } },
        { 10, "ItemSalesTaxAdd",
            { "ItemDesc=Sells", "TaxRate=12.50", "TaxVendorRef{FullName=State Board of Equalization}" } },
        { 11, "ItemSalesTaxGroupAdd", {} },
        { 12, "ItemInventoryAssemblyAdd",
            QStringList { parent } + inventory + QStringList { "ItemInventoryAssemblyLine{ItemInventoryRef" + line } },
        { 13, "ItemServiceAdd", { parent, taxRef, salesOrPurchase } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prodType);
        const QString name = QString("Kind %1").arg(c.prodType);
        const std::int32_t item = product({ { "ProductName", name }, { "FullName", "Tools:" + name },
            { "ProdType", c.prodType }, { "Parent", int(tools) }, { "TaxCode", int(tax) },
            { "InvDescription", "Sells" }, { "PODescription", "Buys" },
            // A discount item's line price is the percent it adds: 12.5 % off.
            { "SalesPrice", c.prodType == 8 ? -12.499 : 12.499 },
            { "YourCost", 5 }, { "PrintItemsGroup", 1 }, { "PaymentMethod", int(method) }, { "HoldSales", 1 } });
        run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 2)", { int(item), int(saw) });
        run("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, 999999, 1)", { int(item) });
        const int sent = sentCount();
        const bool added = AddItem(db(), item) == AddDone;
        if (c.request.isEmpty()) {
            EXPECT_FALSE(added);
            EXPECT_EQ(sentCount(), sent);
            continue;
        }
        ASSERT_TRUE(added);
        EXPECT_EQ(peer.lastRefusal(), "");
        const test::SentRequest request = lastSent();
        EXPECT_EQ(request.entity.tagName(), c.request);
        EXPECT_EQ(test::SentRequest::children(request.entity), QStringList({ "Name=" + name, head }) + c.after);
        // Whatever the kind, the returned item's ListID is kept.
        const QList<QDomElement> all = peer.company().allRecords();
        ASSERT_FALSE(all.isEmpty());
        EXPECT_EQ(listId("Product", "ProductKey", item), all.last().firstChildElement("ListID").text());
        EXPECT_EQ(all.last().firstChildElement("IsActive").text(), "true");
    }
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(ItemRequests, EdgeCasesOfTheAdd)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); // amounts stay "#0.00"
    struct Case
    {
        QString name;
        QList<std::pair<QString, Value>> columns;
        QStringList sent;
        bool accepted = true; // QuickBooks refuses a reference to no entry
    };
    const QList<Case> cases {
        // Without a code of its own an item goes with one of its taxability.
        { "zero-price inventory", { { "ProdType", 2 }, { "SalesPrice", 0 }, { "YourCost", 0 } },
            { "IsActive=1", "SalesTaxCodeRef{FullName=Non}", "IncomeAccountRef{FullName=Other Income}",
                "COGSAccountRef{FullName=Cost Of Goods Sold}", "AssetAccountRef" + kOtherExpenses } },
        { "zero-price service", { { "ProdType", 1 } },
            { "IsActive=1", "SalesTaxCodeRef{FullName=Non}",
                "SalesOrPurchase{Desc=,Price=0.00,AccountRef" + kOtherExpenses + "}" } },
        { "large price", { { "ProdType", 1 }, { "SalesPrice", 1234.5 }, { "TaxInv", 1 } },
            { "IsActive=1", "SalesTaxCodeRef{FullName=Tax}",
                "SalesOrPurchase{Desc=,Price=1234.50,AccountRef" + kOtherExpenses + "}" } },
        { "pay method key, no row", { { "ProdType", 9 }, { "PaymentMethod", 999999 } },
            { "IsActive=1", "PaymentMethodRef{FullName=}" }, false },
        { "group without components", { { "ProdType", 7 } },
            { "IsActive=1", "ItemDesc=", "IsPrintItemsInGroup=false" } },
        { "parent key without a row", { { "ProdType", 6 }, { "Parent", 999999 } }, { "IsActive=1", "ItemDesc=" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::int32_t item = product(QList<std::pair<QString, Value>> { { "ProductName", c.name } } + c.columns);
        ASSERT_EQ(AddItem(db(), item) == AddDone, c.accepted);
        EXPECT_EQ(peer.lastRefusal(), "");
        EXPECT_EQ(test::SentRequest::children(lastSent().entity), QStringList { "Name=" + c.name } + c.sent);
    }
    QLocale::setDefault(before);

    // A name QuickBooks holds is refused; the ListID stays.
    const std::int32_t taken = product({ { "ProductName", "installation" }, { "ProdType", 1 }, { "ListID", "mine" } });
    responder.answerMessage(ui::vbOK);
    EXPECT_FALSE(AddItem(db(), taken));
    EXPECT_EQ(responder.messages().last().title, "Error from QuickBooks");
    EXPECT_EQ(listId("Product", "ProductKey", taken), "mine");
    EXPECT_FALSE(AddItem(db(), 999999));
}

TEST_F(ItemRequests, AModificationSendsOnlyWhatDiffers)
{
    const std::int32_t tools = product({ { "ProductName", "Tools" }, { "FullName", "Tools" }, { "ProdType", 2 } });
    const std::int32_t tax = key("SELECT PKey FROM SalesTaxCode WHERE TaxCode = 'Tax'");
    // The peer's hammer as it stands here, its price a fraction off what QuickBooks shows.
    const std::int32_t hammer = product({ { "ProductName", "Hammer" }, { "FullName", "Tools:Hammer" },
        { "ProdType", 2 }, { "Parent", int(tools) }, { "TaxCode", int(tax) },
        { "InvDescription", "Claw hammer, 16 oz" }, { "PODescription", "Claw hammer" }, { "SalesPrice", 15.004 },
        { "YourCost", 8 }, { "HoldSales", 0 } });
    struct Case
    {
        QString change; // SQL after SET, "" for none
        int result;
        QStringList sent; // after ListID and EditSequence
    };
    const QList<Case> cases {
        { "", ModifyNothingToSend, {} },
        { "InvDescription = 'claw hammer, 16 oz'", ModifyDone, { "SalesDesc=claw hammer, 16 oz" } },
        { "HoldSales = 1", ModifyDone, { "IsActive=false" } },
        { "SalesPrice = 15.006, YourCost = 7.5", ModifyDone, { "SalesPrice=15.01", "PurchaseCost=7.50" } },
        { "ProductName = 'Mallet'", ModifyDone, { "Name=Mallet" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change.toStdString());
        if (!c.change.isEmpty())
            run("UPDATE Product SET " + c.change + " WHERE ProductKey = ?", { int(hammer) });
        const qb::Item before = qbItem("50011-1");
        const int sent = sentCount();
        EXPECT_EQ(ModifyItem(db(), before, hammer), c.result);
        if (c.result == ModifyNothingToSend) {
            EXPECT_EQ(sentCount(), sent);
            continue;
        }
        EXPECT_EQ(peer.lastRefusal(), "");
        EXPECT_EQ(lastSent().entity.tagName(), "ItemInventoryMod");
        EXPECT_EQ(test::SentRequest::children(lastSent().entity),
            QStringList({ "ListID=50011-1", "EditSequence=" + before[qb::Item::EditSequence] }) + c.sent);
        // QuickBooks changed what was sent and nothing else.
        const qb::Item after = qbItem("50011-1");
        EXPECT_NE(after[qb::Item::EditSequence], before[qb::Item::EditSequence]);
        EXPECT_EQ(after[qb::Item::PrefVendor], before[qb::Item::PrefVendor]);
        EXPECT_EQ(after[qb::Item::AverageCost], "8.10");
        EXPECT_EQ(listId("Product", "ProductKey", hammer), "50011-1");
    }
    EXPECT_EQ(qbItem("50011-1")[qb::Item::FullName], "Tools:Mallet");
    EXPECT_EQ(qbItem("50011-1")[qb::Item::IsActive], "false");

    // A stale EditSequence is refused by QuickBooks.
    const qb::Item stale = qbItem("50011-1");
    run("UPDATE Product SET YourCost = 9 WHERE ProductKey = ?", { int(hammer) });
    ASSERT_EQ(ModifyItem(db(), stale, hammer), ModifyDone);
    run("UPDATE Product SET YourCost = 10 WHERE ProductKey = ?", { int(hammer) });
    responder.answerMessage(ui::vbOK);
    EXPECT_EQ(ModifyItem(db(), stale, hammer), ModifyFailed);
    EXPECT_EQ(responder.messages().last().title, "Error from QuickBooks");
    EXPECT_EQ(ModifyItem(db(), stale, 999999), ModifyFailed);
}

TEST_F(ItemRequests, ServicesAndPartsModifyTheBlockQuickBooksHolds)
{
    // Installation holds a sales-or-purchase block, Gift Wrap a sales-and-purchase one.
    const std::int32_t installation = product({ { "ProductName", "Installation" }, { "ProdType", 1 },
        { "InvDescription", "Installation labour" }, { "SalesPrice", 50 } });
    const std::int32_t wrap = product({ { "ProductName", "Gift Wrap" }, { "ProdType", 3 },
        { "InvDescription", "Gift wrapping" }, { "SalesPrice", 3.5 }, { "PODescription", "Wrapping paper" },
        { "YourCost", 0.8 } });
    const std::int32_t unchanged = product({ { "ProductName", "Delivery" }, { "ProdType", 1 },
        { "InvDescription", "Delivery charge" }, { "SalesPrice", 25 } });
    ASSERT_EQ(ModifyItem(db(), qbItem("50000-1"), installation), ModifyDone);
    EXPECT_EQ(test::SentRequest::children(lastSent().entity).mid(2),
        QStringList { "SalesOrPurchaseMod{Desc=Installation labour,Price=50.00}" });
    ASSERT_EQ(ModifyItem(db(), qbItem("50001-1"), wrap), ModifyDone);
    EXPECT_EQ(test::SentRequest::children(lastSent().entity).mid(2),
        QStringList { "SalesAndPurchaseMod{SalesDesc=Gift wrapping,SalesPrice=3.50,PurchaseDesc=Wrapping paper,"
                      "PurchaseCost=0.80}" });
    EXPECT_EQ(peer.lastRefusal(), "");
    EXPECT_EQ(qbItem("50001-1")[qb::Item::PurchaseCost], "0.80");
    EXPECT_EQ(qbItem("50000-1")[qb::Item::Price], "50.00");
    // Nothing differs: nothing is sent.
    EXPECT_EQ(ModifyItem(db(), qbItem("50002-1"), unchanged), ModifyNothingToSend);
    EXPECT_TRUE(responder.messages().isEmpty());
}
