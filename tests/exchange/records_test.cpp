/*
 * Tests the record types and Collection. Each record type's member table must map names to indices
 * one to one. Records start with every member empty and are read and written by index or by name.
 * Collection keeps insertion order, rejects keys that differ only in case, and numbers positions
 * from 1. The last test shows that releasing the global collections leaves records still held
 * through a shared_ptr alive.
 */
#include "exchange/records/qbcollections.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qb;

namespace {

// Tables of the code address members by name: every name must be unique and
// reach the member its enum value names.
template<typename Record> void expectNamesReachTheirMembers(const char *className)
{
    SCOPED_TRACE(className);
    const QStringList names = Record::memberNameList();
    EXPECT_EQ(names.size(), Record::memberCount);
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), names.size())
        << "member names are unique";
    for (int member = 0; member < Record::memberCount; ++member) {
        const QString name = Record::memberName(member);
        EXPECT_FALSE(name.isEmpty());
        EXPECT_EQ(Record::memberIndex(name), member) << name.toStdString();
        // A fresh record per member keeps earlier writes from showing up as stray values.
        Record record;
        ASSERT_TRUE(record.setValue(name, "v" + name));
        // Writing one member by name must leave every other member empty, so a name that reaches
        // another index shows up here.
        for (int other = 0; other < Record::memberCount; ++other)
            EXPECT_EQ(record[other], other == member ? "v" + name : QString())
                << name.toStdString() << " wrote " << Record::memberName(other).toStdString();
    }
}

} // namespace

TEST(QbRecords, EveryMemberIsReachedByItsOwnName)
{
    expectNamesReachTheirMembers<Customer>("Customer");
    expectNamesReachTheirMembers<vendor>("vendor");
    expectNamesReachTheirMembers<Item>("Item");
    expectNamesReachTheirMembers<cInvoice>("cInvoice");
    expectNamesReachTheirMembers<InvoiceItem>("InvoiceItem");
    expectNamesReachTheirMembers<BillItem>("BillItem");
    expectNamesReachTheirMembers<Terms>("Terms");
    expectNamesReachTheirMembers<ShipMethod>("ShipMethod");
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
    // An unknown name makes setValue return false, and value returns an empty string.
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
    // The second "Net 30" is refused and the first record stays.
    EXPECT_FALSE(terms.add("NET 30", std::make_shared<Terms>())); // keys ignore case
    EXPECT_EQ(terms.count(), 2);
    // Positions start at 1, so 0 and any position past count give nullptr.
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
    // held shares ownership, so the record survives ReleaseQbCollections setting the global to
    // null.
    const auto held = modQuickBooks::QbShipMethods->item("E-1");
    modQuickBooks::ReleaseQbCollections();
    EXPECT_EQ(modQuickBooks::QbShipMethods, nullptr);
    EXPECT_EQ((*held)[ShipMethod::Name], "UPS");
}
