// What QuickBooks takes of a text: an entry whose name is longer than it
// allows is not sent and the run says why; other texts go cut to their limit.
#include "exchange/qbexport/runs/exportrun.h"
#include "exchange/qbexport/requests/itemrequests.h"
#include "exchange/qbexport/requests/partyadds.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "qbexportfixture.h"

using namespace tiz;

namespace {

class QbLimitsExport : public test::QbExportTest
{
protected:
    QbLimitsExport()
        : QbExportTest(Views::With) // the vendor list reads the balance views
    {
    }
    QString exportKind(const QString &kind)
    {
        modQuickBooks::ReleaseQbCollections();
        QString report;
        qb::QbExportRun exportRun(db(), kind, {});
        exportRun.setReport([&report](const QString &text) { report += text; });
        exportRun.run();
        modQuickBooks::ReleaseQbCollections();
        return report;
    }
    void TearDown() override
    {
        QbExportTest::TearDown();
        modQuickBooks::ReleaseQbCollections();
    }
};

} // namespace

TEST_F(QbLimitsExport, ANameLongerThanQuickBooksAllowsIsReportedAndNotSent)
{
    responder.setDefaultMessageAnswer(ui::vbOK);
    const QString longName = QString("Northwind Parts and Fittings of the Lower Valley Incorporated").left(60);
    const QString fitting = QString("Northwind Parts and Fittings of the Lower");
    ASSERT_EQ(fitting.size(), 41);
    insert("Vendor", "VendorKey", { { "VendorNomer", "NW1" }, { "FullName", longName } });
    insert("Vendor", "VendorKey", { { "VendorNomer", "NW2" }, { "FullName", fitting } });
    const int sent = sentCount();
    const QString report = exportKind("Vendor");
    EXPECT_TRUE(report.contains(QString("Vendor \"%1\" is longer than QuickBooks allows (41 characters)").arg(longName)))
        << report.toStdString();
    EXPECT_TRUE(peer.company().find("VendorRet", longName).isNull());
    EXPECT_FALSE(peer.company().find("VendorRet", fitting).isNull());
    int vendorAdds = 0;
    for (const test::PeerRequest &request : peer.dataRequests().mid(sent))
        vendorAdds += request.text.contains("<VendorAddRq") ? 1 : 0;
    EXPECT_EQ(vendorAdds, 1);
    EXPECT_EQ(peer.lastRefusal(), "");
}

TEST_F(QbLimitsExport, AnItemNameOverThirtyOneCharactersIsNotSent)
{
    const std::int32_t key = insert("Product", "ProductKey",
        { { "ProductName", "Hedge trimmer blade, long handle" }, { "ProductCode", "HTB" }, { "ProdType", 2 } });
    const int sent = sentCount();
    EXPECT_EQ(modQuickBooks::AddItem(db(), key), modQuickBooks::AddNotSent);
    EXPECT_EQ(sentCount(), sent);
    EXPECT_TRUE(responder.lastPrompt().contains("is longer than QuickBooks allows (31 characters)"))
        << responder.lastPrompt().toStdString();
}

TEST_F(QbLimitsExport, OtherTextsAreCutToTheirLimit)
{
    const QString company = QString(100, QLatin1Char('c'));
    const std::int32_t key = insert("Customer", "CustomerKey", { { "CustomNomer", "Long Co" }, { "FullName", "Long Co" },
        { "CompanyName", company }, { "BillingCity", QString(40, QLatin1Char('t')) } });
    ASSERT_TRUE(modQuickBooks::AddCustomer(db(), key));
    EXPECT_EQ(peer.lastRefusal(), "");
    const test::SentRequest sent = lastSent();
    EXPECT_EQ(sent.entity.firstChildElement("CompanyName").text(), company.left(41));
    EXPECT_EQ(sent.entity.firstChildElement("BillAddress").firstChildElement("City").text(), QString(31, QLatin1Char('t')));
    EXPECT_FALSE(peer.company().find("CustomerRet", "Long Co").isNull());
}

TEST(QbLimits, VersionsHoldTheirRequests)
{
    // As QuickBooks' published definitions give them (not a copy of the program's table).
    EXPECT_FALSE(qb::QbLimits::supports("2.0", u"InvoiceMod"));
    EXPECT_TRUE(qb::QbLimits::supports("2.1", u"InvoiceMod"));
    EXPECT_TRUE(qb::QbLimits::supports("3.0", u"InvoiceMod"));
    EXPECT_FALSE(qb::QbLimits::supports("2.1", u"ItemOtherChargeMod"));
    EXPECT_TRUE(qb::QbLimits::supports("3.0", u"ItemOtherChargeMod"));
    EXPECT_FALSE(qb::QbLimits::supports("2.1", u"ItemFixedAssetMod"));
    EXPECT_FALSE(qb::QbLimits::supports("1.1", u"ItemInventoryAssemblyAdd"));
    EXPECT_TRUE(qb::QbLimits::supports("13.0", u"InvoiceMod"));
    EXPECT_TRUE(qb::QbLimits::supports("1.0", u"InvoiceAdd"));
    EXPECT_FALSE(qb::QbLimits::supports("1.1", u"CustomerMod"));
    EXPECT_TRUE(qb::QbLimits::supports("2.0", u"CustomerMod"));
    EXPECT_EQ(qb::QbLimits::cut(u"InvoiceAdd", u"RefNumber", "123456789012345"), "12345678901");
    EXPECT_EQ(qb::QbLimits::cut(u"InvoiceAdd", u"CustomerRef", "no limit of its own"), "no limit of its own");
}
