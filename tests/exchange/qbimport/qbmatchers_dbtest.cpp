#include "exchange/qbimport/records/findqbentry.h"
#include "exchange/qbimport/writers/importfailure.h"
#include "exchange/qbimport/records/qbmatchers.h"
#include "qbimportfixture.h"

using namespace tiz;
using namespace Module1;

namespace {

class QbMatchers : public test::QbImportTest
{
protected:
    std::int32_t addCustomer(const QString &number, const QString &fullName, const QString &listId)
    {
        run("INSERT INTO Customer (CustomNomer, FullName, ListID) VALUES (?, ?, ?)",
            { number, fullName, listId });
        return std::int32_t(scalar("SELECT MAX(CustomerKey) FROM Customer").toInteger());
    }
};

} // namespace

TEST_F(QbMatchers, CustomerReferences)
{
    const std::int32_t acme = addCustomer("ACME", "Acme Supply", "");
    const std::int32_t other = addCustomer("B", "Baker", "L-B");
    struct Case
    {
        const char *what;
        QString listId;
        QString name;
        std::int32_t expected; // -1: a new row
        QString rowAfter; // CustomNomer|FullName|ListID of the result row
    };
    const QList<Case> cases {
        { "blank ListID never matches, even by name", "   ", "Acme Supply", 0, {} },
        { "unknown ListID without a name is a pure lookup", "L-X", "", 0, {} },
        { "unknown ListID with a name of blanks", "L-X", "   ", 0, {} },
        { "found by name: re-pointed and renumbered", "L-A", "Acme Supply", acme,
            "Acme Supply|Acme Supply|L-A" },
        { "then found by ListID, name kept", "L-A", "Acme Renamed", acme,
            "Acme Supply|Acme Supply|L-A" },
        { "found by ListID", "L-B", "", other, "B|Baker|L-B" },
        { "neither: a new row", "L-N", "New & Co Ä", -1, "New & Co Ä|New & Co Ä|L-N" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const int before = count("Customer");
        const std::int32_t key = MatchQbCustomer(idb(), c.listId, c.name);
        if (c.expected >= 0) {
            EXPECT_EQ(key, c.expected);
            EXPECT_EQ(count("Customer"), before);
        } else {
            EXPECT_GT(key, other);
            EXPECT_EQ(count("Customer"), before + 1);
        }
        if (!c.rowAfter.isEmpty()) {
            EXPECT_EQ(rows("SELECT CustomNomer, FullName, ListID FROM Customer WHERE CustomerKey = ?", { key }),
                QStringList { c.rowAfter });
        }
    }
}

TEST_F(QbMatchers, RenamingMatchersRenameOnAHitByListIdOthersDoNot)
{
    run("INSERT INTO Product (ProductName, FullName, ListID) VALUES ('Hammer', 'Tools:Hammer', 'P-1')");
    run("INSERT INTO Warehouse (WarehouseName, FullName, ListID) VALUES ('Main', 'Main', 'W-1')");
    run("INSERT INTO CustomerType (CustomerType, FullName, ListID) VALUES ('Retail', 'Retail', 'T-1')");

    EXPECT_GT(MatchQbLineProduct(idb(), "P-1", "Hammer"), 0);
    EXPECT_EQ(scalar("SELECT FullName FROM Product WHERE ListID = 'P-1'").toText(), "Tools:Hammer");
    MatchQbProduct(idb(), "P-1", "Tools:Claw hammer");
    EXPECT_EQ(scalar("SELECT FullName FROM Product WHERE ListID = 'P-1'").toText(), "Tools:Claw hammer");
    MatchQbLocation(idb(), "W-1", "Elsewhere");
    EXPECT_EQ(scalar("SELECT FullName FROM Warehouse WHERE ListID = 'W-1'").toText(), "Main");
    // A change of letter case alone is a rename too; FullName stays.
    MatchQbCustomerType(idb(), "T-1", "Retail:RETAIL");
    EXPECT_EQ(rows("SELECT CustomerType, FullName FROM CustomerType WHERE ListID = 'T-1'"),
        QStringList { "Retail:RETAIL|Retail" });
}

TEST_F(QbMatchers, NamesAreCutToTheirColumnsBeforeTheyAreComparedOrStored)
{
    const QString longName = QString(60, u'x');
    // SalesTaxCode.TaxCode holds 3 characters: "Taxable" is stored as "Tax".
    const std::int32_t tax = MatchQbSalesTaxCode(idb(), "S-9", "Taxable");
    EXPECT_EQ(scalar("SELECT TaxCode FROM SalesTaxCode WHERE PKey = ?", { tax }).toText(), "Tax");
    const std::int32_t first = MatchQbTerms(idb(), "T-9", longName);
    EXPECT_EQ(scalar("SELECT PaymentTerm FROM PaymentTerms WHERE PKey = ?", { first }).toText(),
        QString(50, u'x'));
    // The same long name with another ListID finds the stored row by its cut name.
    EXPECT_EQ(MatchQbTerms(idb(), "T-10", longName), first);
    // A hit by ListID compares the cut name: no rename.
    EXPECT_EQ(MatchQbTerms(idb(), "T-10", longName + "y"), first);
    EXPECT_EQ(scalar("SELECT PaymentTerm FROM PaymentTerms WHERE PKey = ?", { first }).toText(),
        QString(50, u'x'));
    EXPECT_EQ(SetFieldText("Customer", "FullName", QString(120, u'a')).size(), 100);
    EXPECT_EQ(SetFieldText("Customer", "FullName", ""), "");
}

TEST_F(QbMatchers, JobStatusAndProductType)
{
    EXPECT_EQ(GetOrAddJobStatus(idb(), "xxx", ""), 0);
    const int before = count("JobStatus");
    const std::int32_t added = GetOrAddJobStatus(idb(), "xxx", "Waiting for parts");
    EXPECT_EQ(count("JobStatus"), before + 1);
    EXPECT_EQ(GetOrAddJobStatus(idb(), "ignored", "Waiting for parts"), added);
    EXPECT_EQ(count("JobStatus"), before + 1);

    run("INSERT INTO Product (ProductName, FullName, ListID, ProdType) VALUES ('Kit', 'Kit', 'P-7', 12)");
    EXPECT_EQ(GetProductTypeByListID(idb(), "P-7"), 12);
    EXPECT_EQ(GetProductTypeByListID(idb(), "P-0"), 0);
    EXPECT_EQ(GetProductTypeByListID(idb(), "  "), 0);
}

TEST_F(QbMatchers, AFailedStatementIsAnErrorNotZero)
{
    run("DROP TABLE VendorType");
    EXPECT_THROW(MatchQbVendorType(idb(), "V-1", "Supplier"), qb::ImportFailure);
}

TEST_F(QbMatchers, FindEntryByNameIgnoresBlanksAndCase)
{
    qb::Collection<qb::ShipMethod> methods;
    auto cash = std::make_shared<qb::ShipMethod>();
    (*cash)[qb::ShipMethod::Name] = "Cash";
    methods.add("1", std::make_shared<qb::ShipMethod>());
    methods.add("2", cash);
    EXPECT_EQ(FindQbEntryByName(&methods, " cash "), 2);
    EXPECT_EQ(FindQbEntryByName(&methods, "Check"), 0);
    EXPECT_EQ(FindQbEntryByFullName<qb::ShipMethod>(nullptr, "Cash"), 0);
}
