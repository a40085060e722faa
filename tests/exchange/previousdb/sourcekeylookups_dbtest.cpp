// The lookups that turn a key of a taken-over database into the key the
// copied row has here, through the source key the row carries in UserKey.
#include "exchange/previousdb/sourcekeylookups.h"
#include "support/companydatabasetest.h"

#include <gtest/gtest.h>

namespace {

using tiz::Value;

using Lookup = std::optional<std::int32_t> (*)(tiz::db::Connection &, std::int64_t);

struct LookupCase
{
    const char *table;
    const char *keyColumn;
    const char *insert; // a row with UserKey ?
    Lookup lookup;
};

const LookupCase kLookups[] = {
    { "Customer", "CustomerKey", "INSERT INTO Customer (CustomNomer, FullName, UserKey) VALUES ('c', 'c', ?)",
        tiz::previousdb::FindCustomerKey },
    { "Vendor", "VendorKey", "INSERT INTO Vendor (VendorNomer, FullName, UserKey) VALUES ('v', 'v', ?)",
        tiz::previousdb::FindVendorKey },
    { "Product", "ProductKey", "INSERT INTO Product (ProductCode, FullName, UserKey) VALUES ('p', 'p', ?)",
        tiz::previousdb::FindProductKey },
    { "SOrder", "InvKey", "INSERT INTO SOrder (InvNomer, UserKey) VALUES ('s', ?)",
        tiz::previousdb::FindSOrderKey },
    { "POrder", "POrdKey", "INSERT INTO POrder (POrdNomer, UserKey) VALUES ('o', ?)",
        tiz::previousdb::FindPOrderKey },
    { "Invoice", "InvKey", "INSERT INTO Invoice (InvNomer, UserKey) VALUES ('i', ?)",
        tiz::previousdb::FindInvoiceKey },
    { "Receiver", "ReceiverKey", "INSERT INTO Receiver (ReceiverNomer, UserKey) VALUES ('r', ?)",
        tiz::previousdb::FindReceiverKey },
};

class SourceKeyLookups : public tiz::test::CompanyDatabaseTest
{
};

TEST_F(SourceKeyLookups, FindTheRowCarryingTheSourceKey)
{
    for (const LookupCase &c : kLookups) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QString key = QString::fromLatin1(c.keyColumn);
        // Rows whose own keys differ from the source keys they carry.
        run(c.insert, { Value(900) });
        run(c.insert, { Value(41) });
        const long long first = scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).toInteger();
        run(c.insert, { Value(41) });
        run(c.insert, { Value(0) });
        EXPECT_EQ(c.lookup(db(), 41), std::optional<std::int32_t>(first)) << "the first of two rows";
        EXPECT_EQ(c.lookup(db(), 900),
            std::optional<std::int32_t>(
                scalar(QStringLiteral("SELECT %1 FROM %2 WHERE UserKey=900").arg(key, table)).toInteger()));
        EXPECT_EQ(c.lookup(db(), 42), std::optional<std::int32_t>(0)) << "no row carries it";
        // Below 1: no row is looked for, not even the one carrying 0.
        EXPECT_EQ(c.lookup(db(), 0), std::optional<std::int32_t>(0));
        EXPECT_EQ(c.lookup(db(), -900), std::optional<std::int32_t>(0));
    }
}

TEST_F(SourceKeyLookups, AFailedQueryIsNoMissingRow)
{
    run("DROP TABLE Receiver");
    EXPECT_EQ(tiz::previousdb::FindReceiverKey(db(), 5), std::nullopt);
    EXPECT_FALSE(db().errors().isEmpty());
    // Below 1 needs no query.
    EXPECT_EQ(tiz::previousdb::FindReceiverKey(db(), 0), std::optional<std::int32_t>(0));
}

} // namespace
