#include "exchange/qbimport/runs/qbimportrun.h"
#include "qbimportfixture.h"

using namespace tiz;

namespace {

// Entries made inactive in QuickBooks: the import asks for them and carries
// their flag over, and documents that name them find them.
class InactiveEntries : public test::QbImportTest
{
protected:
    // Marks one stored record of the peer's company inactive.
    void deactivate(const QString &retElement, const QString &listId)
    {
        QDomElement record = peer.company().find(retElement, listId);
        ASSERT_FALSE(record.isNull()) << listId.toStdString();
        QDomElement flag = record.firstChildElement("IsActive");
        if (flag.isNull()) {
            flag = record.ownerDocument().createElement("IsActive");
            record.appendChild(flag);
        }
        while (!flag.firstChild().isNull())
            flag.removeChild(flag.firstChild());
        flag.appendChild(record.ownerDocument().createTextNode("false"));
    }
    void runMode(const QString &mode, const QString &from = {})
    {
        qb::QbImportRun importRun(db(), { mode, from.isEmpty(), from, {} });
        const qb::RunOutcome outcome = importRun.run();
        EXPECT_TRUE(outcome.read) << mode.toStdString();
        EXPECT_TRUE(outcome.failures.isEmpty()) << outcome.failures.join("\n").toStdString();
    }
};

} // namespace

TEST_F(InactiveEntries, EveryListCarriesTheInactiveFlagOver)
{
    deactivate("CustomerRet", "10000-1");
    deactivate("VendorRet", "40000-1");
    deactivate("ItemServiceRet", "50000-1");
    deactivate("ItemInventoryRet", "50012-1");
    deactivate("ShipMethodRet", "E1000-1");
    deactivate("StandardTermsRet", "D0000-1");
    for (const char *mode : { "Customer", "Vendor", "Item", "ShipVia" })
        runMode(mode);
    EXPECT_EQ(rows("SELECT ListID, Hold FROM Customer WHERE ListID <> '' ORDER BY ListID"),
        (QStringList { "10000-1|True", "20000-1|False", "20001-1|False" }));
    EXPECT_EQ(rows("SELECT ListID, Hold FROM Vendor WHERE ListID <> '' ORDER BY ListID"),
        (QStringList { "30000-1|False", "40000-1|True" }));
    EXPECT_EQ(rows("SELECT ListID, HoldSales FROM Product WHERE ListID IN ('50000-1', '50011-1', '50012-1') "
                   "ORDER BY ListID"),
        (QStringList { "50000-1|True", "50011-1|False", "50012-1|True" }));
    EXPECT_EQ(rows("SELECT ListID, Inactive FROM ShipMethod WHERE ListID <> '' ORDER BY ListID"),
        (QStringList { "E0000-1|False", "E1000-1|True" }));
    EXPECT_EQ(rows("SELECT ListID, InActive FROM PaymentTerms WHERE ListID = 'D0000-1'"),
        QStringList { "D0000-1|True" });
}

TEST_F(InactiveEntries, ADocumentLineNamingAnInactiveItemLinksToThatItem)
{
    deactivate("ItemServiceRet", "50000-1");
    runMode("Invoice", "2005-07-01");
    EXPECT_EQ(rows("SELECT d.ProductCode, p.ProductName, p.FullName, p.ProdType, p.HoldSales "
                   "FROM InvoiceDetail d JOIN Product p ON p.ProductKey = d.ProductKey "
                   "WHERE p.ListID = '50000-1'"),
        QStringList { "Installation|Installation|Installation|1|True" });
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Product WHERE ListID = '50000-1'").toInteger(), 1);
}
