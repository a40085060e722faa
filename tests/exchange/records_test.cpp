#include "exchange/qbcollections.h"

#include <gtest/gtest.h>

using namespace qb;

TEST(QbRecords, EachClassHasItsMembersInOrder)
{
    struct Case
    {
        int count;
        QString first, last;
        QStringList names;
    };
    const QList<Case> cases {
        { Customer::memberCount, "ListID", "CreditLimit", Customer::memberNameList() },
        { vendor::memberCount, "ListID", "AccountNumber", vendor::memberNameList() },
        { Item::memberCount, "ListID", "DepositToAccountRef_FullName", Item::memberNameList() },
        { cInvoice::memberCount, "RefNumber", "FOB", cInvoice::memberNameList() },
        { InvoiceItem::memberCount, "TxnLineID", "VendorRef_FullName",
            InvoiceItem::memberNameList() },
        { BillItem::memberCount, "TxnLineID", "ClassRef_FullName", BillItem::memberNameList() },
        { Terms::memberCount, "ListID", "TermsType", Terms::memberNameList() },
        { ShipMethod::memberCount, "ListID", "IsTaxable", ShipMethod::memberNameList() },
    };
    const QList<int> expectedCounts { 55, 36, 28, 51, 16, 14, 13, 7 };
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].count, expectedCounts[i]);
        EXPECT_EQ(cases[i].names.size(), cases[i].count);
        EXPECT_EQ(cases[i].names.first(), cases[i].first);
        EXPECT_EQ(cases[i].names.last(), cases[i].last);
    }
    EXPECT_EQ(Customer::memberName(Customer::ShipAddress_Country), "ShipAddress_Country");
    EXPECT_EQ(cInvoice::memberName(cInvoice::Invoice_Memo), "Invoice_Memo");
}

TEST(QbRecords, StartEmptyAndAreReadAndWrittenByMemberOrName)
{
    vendor record;
    for (int member = 0; member < vendor::memberCount; ++member)
        EXPECT_TRUE(record[member].isEmpty());
    record[vendor::Balance] = "12.5";
    EXPECT_EQ(record.value(u"Balance"), "12.5");
    EXPECT_TRUE(record.setValue(u"NameOnCheck", "Northwind Parts"));
    EXPECT_EQ(record[vendor::NameOnCheck], "Northwind Parts");
    EXPECT_FALSE(record.setValue(u"Nickname", "x"));
    EXPECT_EQ(record.value(u"Nickname"), "");
}

TEST(QbCollection, KeepsOrderAndUniqueKeys)
{
    Collection<Terms> terms;
    auto net30 = std::make_shared<Terms>();
    (*net30)[Terms::Name] = "Net 30";
    EXPECT_TRUE(terms.add("Net 30", net30));
    EXPECT_TRUE(terms.add("Due on receipt", std::make_shared<Terms>()));
    EXPECT_FALSE(terms.add("NET 30", std::make_shared<Terms>())); // keys ignore case
    EXPECT_EQ(terms.count(), 2);
    EXPECT_EQ(terms.item(1), net30);
    EXPECT_EQ(terms.item("net 30"), net30);
    EXPECT_EQ(terms.key(2), "Due on receipt");
    EXPECT_EQ(terms.item(0), nullptr);
    EXPECT_EQ(terms.item(3), nullptr);
    EXPECT_EQ(terms.item("Net 60"), nullptr);
    QStringList names;
    for (const auto &record : terms)
        names.append((*record)[Terms::Name]);
    EXPECT_EQ(names, (QStringList { "Net 30", "" }));
}

TEST(QbCollection, ARecordOutlivesItsReleasedCollection)
{
    modQuickBooks::QbShipMethods = std::make_shared<Collection<ShipMethod>>();
    auto ups = std::make_shared<ShipMethod>();
    (*ups)[ShipMethod::Name] = "UPS";
    modQuickBooks::QbShipMethods->add("E-1", ups);
    const auto held = modQuickBooks::QbShipMethods->item("E-1");
    modQuickBooks::ReleaseQbCollections();
    EXPECT_EQ(modQuickBooks::QbShipMethods, nullptr);
    EXPECT_EQ((*held)[ShipMethod::Name], "UPS");
}
