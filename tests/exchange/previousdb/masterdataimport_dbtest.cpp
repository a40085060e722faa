// The import of master data from a previous database of this program, with
// the source on the engine of the run (a database file on SQLite, a server
// database on PostgreSQL): lists copied by name, rows here left alone, keys
// carried by name, the opening receipt of the source's stock.
#include "core/connection/companysettings.h"
#include "core/login/frmlogin.h"
#include "core/login/passwordhash.h"
#include "core/numbering/numbering.h"
#include "db/databasebuilder.h"
#include "exchange/previousdb/masterdataimport.h"
#include "exchange/previousdb/previousdatabasecommands.h"
#include "exchange/previousdb/sourcepieces.h"
#include "masterdata/item/itemstock.h"
#include "platform/db/recordset.h"
#include "platform/db/engine.h"
#include "platform/db/transaction.h"
#include "support/companydatabasetest.h"
#include "support/lockwatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/qstringprinter.h"
#include "support/refusingtrigger.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include "support/workwatch.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>

namespace {

using tiz::Value;
using tiz::ui::vbNo;
using tiz::ui::vbOK;
using tiz::ui::vbYes;

class MasterDataImport : public tiz::test::CompanyDatabaseTest
{
protected:
    void SetUp() override
    {
        tiz::test::CompanyDatabaseTest::SetUp();
        ASSERT_TRUE(source.isReady());
        tiz::schema::DatabaseBuilder builder(src());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        frmLogin::setProgramEnd([this] { ++programEnds; });
        tiz::core::PasswordHash::setIterations(1000);
    }
    void TearDown() override
    {
        frmLogin::setProgramEnd({});
        frmLogin::unload();
        tiz::core::PasswordHash::setIterations(tiz::core::PasswordHash::kDefaultIterations);
    }

    tiz::db::Connection &src() { return source.connection(); }
    void inSource(const QString &sql, const QList<Value> &values = {})
    {
        ASSERT_TRUE(src().execute(sql, values))
            << sql.toStdString() << ": " << tiz::test::errorsOf(src()).toStdString();
    }
    QString kind() const
    {
        return source.parameters().engine == tiz::db::Engine::Postgres ? QStringLiteral("2")
                                                                        : QStringLiteral("1");
    }
    // Runs the import answering the stock question; true when it ran to its end.
    bool import(int stockAnswer)
    {
        responder.answerMessage(stockAnswer);
        responder.answerMessage(vbOK);
        return tiz::previousdb::ImportMasterData(db(), source.parameters(), kind());
    }
    Value here(const QString &sql, const QList<Value> &values = {}) { return scalar(sql, values); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::TestDatabase source;
    int programEnds = 0;
};

TEST_F(MasterDataImport, CopiesNewRowsByNameAndLeavesExistingRowsAlone)
{
    // Types numbered differently on the two sides, so that a copied key
    // would point at the wrong row.
    run("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('Own', 'Own')");
    inSource("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('Retail', 'Retail')");
    const Value retailThere = src().scalar("SELECT PKey FROM CustomerType WHERE FullName='Retail'");
    inSource("INSERT INTO Customer (CustomNomer, FullName, Phone1, CustomerType, CreditLimit) "
             "VALUES ('C1', 'O''Neil', '555-1', ?, NULL)",
        { retailThere });
    inSource("INSERT INTO Customer (CustomNomer, FullName, Phone1) VALUES ('C2', 'Acme', '999')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C3', '  ')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C4', NULL)");
    run("INSERT INTO Customer (CustomNomer, FullName, Phone1) VALUES ('H1', 'Acme', '111')");
    inSource("INSERT INTO Template (FormName, TemplateName) VALUES ('Invoice', 'Fancy')");
    inSource("INSERT INTO Comments (Comments) VALUES ('Thank you!')");
    inSource("INSERT INTO ShipMethod (ShippingMethod) VALUES ('Pigeon')");

    ASSERT_TRUE(import(vbNo));
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");
    EXPECT_EQ(responder.messages().last().title, "Downloading");

    EXPECT_EQ(here("SELECT Phone1 FROM Customer WHERE FullName='O''Neil'").toText(), "555-1");
    EXPECT_EQ(here("SELECT CustomNomer FROM Customer WHERE FullName='O''Neil'").toText(), "C1");
    // A Null keeps the column's default.
    EXPECT_EQ(here("SELECT CreditLimit FROM Customer WHERE FullName='O''Neil'").toDouble(), 0.0);
    // The type is this database's row of the same name.
    EXPECT_EQ(here("SELECT CustomerType FROM Customer WHERE FullName='O''Neil'").toInteger(),
        here("SELECT PKey FROM CustomerType WHERE FullName='Retail'").toInteger());
    EXPECT_NE(here("SELECT PKey FROM CustomerType WHERE FullName='Retail'").toInteger(),
        retailThere.toInteger());
    // The existing customer keeps its values and is not added twice.
    EXPECT_EQ(column("SELECT Phone1 FROM Customer WHERE FullName='Acme'"), QStringList { "111" });
    EXPECT_EQ(count("Customer WHERE CustomNomer IN ('C3', 'C4')"), 0);
    EXPECT_EQ(count("Template WHERE TemplateName='Fancy' AND FormName='Invoice'"), 1);
    EXPECT_EQ(count("Comments WHERE Comments='Thank you!'"), 1);
    EXPECT_EQ(count("ShipMethod WHERE ShippingMethod='Pigeon'"), 1);
    // No receipt without a Yes.
    EXPECT_EQ(count("Receiver"), 0);
}

TEST_F(MasterDataImport, ASecondRunAddsNothing)
{
    inSource("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V1', 'Supplies Ltd')");
    inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES ('P1', 'Bolt', 2)");
    inSource("INSERT INTO Warehouse (WarehouseName, FullName) VALUES ('Back', 'Back')");
    ASSERT_TRUE(import(vbNo));
    const char *lists[] = { "CustomerType", "VendorType", "Customer", "Vendor", "Product",
        "Warehouse", "Comments", "ShipMethod", "Template" };
    std::vector<int> after;
    for (const char *list : lists)
        after.push_back(count(QString::fromLatin1(list)));
    ASSERT_TRUE(import(vbNo));
    for (size_t i = 0; i < std::size(lists); ++i)
        EXPECT_EQ(count(QString::fromLatin1(lists[i])), after[i]) << lists[i];
    EXPECT_EQ(count("Vendor WHERE FullName='Supplies Ltd'"), 1);
}

TEST_F(MasterDataImport, AnItemNamesItsVendorByName)
{
    run("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('X', 'Earlier vendor')");
    inSource("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V1', 'Supplies Ltd')");
    const Value vendorThere = src().scalar("SELECT VendorKey FROM Vendor WHERE FullName='Supplies Ltd'");
    inSource("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V2', 'Gone')");
    const Value goneThere = src().scalar("SELECT VendorKey FROM Vendor WHERE FullName='Gone'");
    inSource("INSERT INTO Product (ProductCode, FullName, PrefVendorKey) VALUES ('P1', 'Bolt', ?)",
        { vendorThere });
    // A key that points at no row of the source gives 0.
    inSource("INSERT INTO Product (ProductCode, FullName, PrefVendorKey) VALUES ('P2', 'Nut', ?)",
        { Value(goneThere.toInteger() + 100) });
    ASSERT_TRUE(import(vbNo));
    EXPECT_EQ(here("SELECT PrefVendorKey FROM Product WHERE FullName='Bolt'").toInteger(),
        here("SELECT VendorKey FROM Vendor WHERE FullName='Supplies Ltd'").toInteger());
    EXPECT_EQ(here("SELECT PrefVendorKey FROM Product WHERE FullName='Nut'").toInteger(), 0);
}

class OpeningReceiptImport : public MasterDataImport
{
protected:
    void SetUp() override
    {
        MasterDataImport::SetUp();
        inSource("INSERT INTO Warehouse (WarehouseName, FullName) VALUES ('Main', 'Main')");
        // A location without a full name is not copied: its lines land on
        // the company's own location here.
        inSource("INSERT INTO Warehouse (WarehouseName, FullName) VALUES ('Far', NULL)");
        mainThere = src().scalar("SELECT PKey FROM Warehouse WHERE FullName='Main'").toInteger();
        farThere = src().scalar("SELECT PKey FROM Warehouse WHERE WarehouseName='Far'").toInteger();
        inSource("INSERT INTO Product (ProductCode, FullName, InvDescription, YourCost, TaxInv) "
                 "VALUES ('B', 'Bolt', 'Steel bolt', 2.5, 1)");
        inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES ('N', 'Nut', NULL)");
        inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES ('S', 'Still', 1)");
        bolt = src().scalar("SELECT ProductKey FROM Product WHERE FullName='Bolt'").toInteger();
        nut = src().scalar("SELECT ProductKey FROM Product WHERE FullName='Nut'").toInteger();
        const long long still = src().scalar("SELECT ProductKey FROM Product WHERE FullName='Still'").toInteger();
        receive(bolt, mainThere, 10, 0);
        receive(bolt, mainThere, 100, 2); // not counted
        sell(bolt, mainThere, 3, Value::null());
        sell(nut, mainThere, 4, 0); // negative stock
        receive(nut, farThere, 7, Value::null());
        receive(still, mainThere, 5, 0);
        sell(still, mainThere, 5, 1); // nets to 0: no line
    }
    void receive(long long item, long long location, double quantity, const Value &status)
    {
        inSource("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, "
                 "Status) VALUES ('R1', ?, ?, ?, ?)",
            { Value(item), Value(quantity), Value(location), status });
    }
    void sell(long long item, long long location, double quantity, const Value &status)
    {
        inSource("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse, Status) "
                 "VALUES ('I1', ?, ?, ?, ?)",
            { Value(item), Value(quantity), Value(location), status });
    }
    // The opening receipt is stored while the other clerk saves her receipt
    // (`clerk`). On the server the opening receipt is held at the last
    // receipt number (a third session holds it) once its lines are written;
    // her save waits for what it holds, and once it does the number goes.
    // On the file one comes after the other.
    void importWhileHerReceiptSaves(tiz::test::ReceivingClerk &clerk)
    {
        bool imported = false;
        ::testing::AssertionResult otherSaved = ::testing::AssertionFailure() << "her receipt was never saved";
        if (tiz::test::onPostgres()) {
            const tiz::test::LockWatch::DeleteDuringSave seen = tiz::test::LockWatch(database).deleteDuringSave(
                tiz::test::LockWatch::sessionOf(db()), clerk.session(), QStringLiteral("ReceiverNomer"),
                [&] { imported = import(vbYes); }, [&] { otherSaved = clerk.save(); });
            ASSERT_TRUE(seen.numbersHeld) << "the last numbers could not be held";
            ASSERT_TRUE(seen.saveWaited) << "the opening receipt never reached the last numbers";
            EXPECT_TRUE(seen.deleteWaited) << "the other clerk's receipt never waited for the opening receipt";
        } else {
            imported = import(vbYes);
            otherSaved = clerk.save();
        }
        ASSERT_TRUE(imported) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(otherSaved);
    }

    long long mainThere = 0;
    long long farThere = 0;
    long long bolt = 0;
    long long nut = 0;
};

// A line's amount is the decimal quantity × cost rounded half away from
// zero to the amount decimals: 7 × 0.145 = 1.015 is 1.02, though the
// product of the doubles lies just below it.
TEST_F(OpeningReceiptImport, ALinesAmountIsRoundedOnItsDecimalValue)
{
    Module1::gAmountDecimals = 2;
    inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES ('C', 'Clip', 0.145)");
    receive(src().scalar("SELECT ProductKey FROM Product WHERE FullName='Clip'").toInteger(), mainThere, 7, 0);
    ASSERT_TRUE(import(vbYes));
    EXPECT_DOUBLE_EQ(here("SELECT Extention FROM ReceiverDetail WHERE ProductCode='Clip'").toDouble(), 1.02);
    EXPECT_DOUBLE_EQ(here("SELECT Total FROM Receiver").toDouble(), 18.52);
    EXPECT_DOUBLE_EQ(here("SELECT BalanceDue FROM Receiver").toDouble(), 18.52);
}

TEST_F(OpeningReceiptImport, PostsTheStockPerLocationOnTheItemsAndLocationsHere)
{
    // Numbered apart from the source: the lines must take this side's keys.
    run("INSERT INTO Product (ProductCode, FullName) VALUES ('Z', 'Zebra')");
    ASSERT_TRUE(import(vbYes));
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");
    const long long boltHere = here("SELECT ProductKey FROM Product WHERE FullName='Bolt'").toInteger();
    const long long nutHere = here("SELECT ProductKey FROM Product WHERE FullName='Nut'").toInteger();
    const long long mainHere = here("SELECT PKey FROM Warehouse WHERE FullName='Main'").toInteger();
    ASSERT_NE(boltHere, bolt);
    ASSERT_EQ(count("Receiver"), 1);
    const QString number = here("SELECT ReceiverNomer FROM Receiver").toText();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(here("SELECT KeyCode FROM Receiver").toText(), "Initial receiving");
    EXPECT_EQ(count("ReceiverDetail WHERE ReceiverNomer=?", { Value(number) }), 3);

    auto expectLine = [&](const QString &item, long long product, long long location,
                          double quantity, double cost, double extension) {
        SCOPED_TRACE(item.toStdString() + " at " + std::to_string(location));
        const Value row = here("SELECT COUNT(*) FROM ReceiverDetail WHERE ProductCode=? AND "
                               "ProductKey=? AND Warehouse=? AND ToDayReceiv=? AND Costs=? AND "
                               "UnitPrice=? AND Extention=?",
            { Value(item), Value(product), Value(location), Value(quantity), Value(cost), Value(cost),
                Value(extension) });
        EXPECT_EQ(row.toInteger(), 1);
    };
    expectLine("Bolt", boltHere, mainHere, 7, 2.5, 17.5);
    // Sold more than received: a negative line; no cost counts 0.
    expectLine("Nut", nutHere, mainHere, -4, 0, 0);
    // A location of the source that this database lacks: the company's own,
    // as a line of no location is stored; the item window's stock per
    // location counts it there.
    expectLine("Nut", nutHere, 1, 7, 0, 0);
    EXPECT_EQ(here("SELECT Warehouse FROM Receiver").toInteger(), 1);
    run("UPDATE Warehouse SET WarehouseName = 'Here Ltd' WHERE PKey = 1");
    tiz::db::Recordset grid;
    ASSERT_TRUE(tiz::masterdata::OpenLocationStock(db(), grid, std::int32_t(nutHere)));
    QStringList shown;
    for (int row = 0; row < grid.recordCount(); ++row)
        shown << grid.valueAt(row, 1).toText() + u'|' + grid.valueAt(row, 2).toText();
    EXPECT_EQ(shown, (QStringList { "Here Ltd|7", "Main|-4" }));
    EXPECT_EQ(here("SELECT Description FROM ReceiverDetail WHERE ProductCode='Bolt'").toText(), "Steel bolt");
    EXPECT_EQ(here("SELECT Taxable FROM ReceiverDetail WHERE ProductCode='Bolt'").toText(), "Y");
    EXPECT_EQ(here("SELECT SubTotal FROM Receiver").toDouble(), 17.5);
    EXPECT_EQ(here("SELECT Total FROM Receiver").toDouble(), 17.5);
    // Nothing is paid on it: it owes its total, as every receipt's balance says.
    EXPECT_EQ(here("SELECT BalanceDue FROM Receiver").toDouble(), 17.5);
    EXPECT_EQ(here("SELECT Date FROM Receiver").toDateTime().date(), QDate::currentDate());
    EXPECT_EQ(here("SELECT DateReceived FROM Receiver").toDateTime().date(), QDate::currentDate());
}

// Another clerk receives 3 bolts at 5.00 in her receiving window (under a
// number she types) while the opening receipt is stored. On the server the
// receipt is held at the last receipt number (a third session holds it)
// once its lines are written; her receipt waits for the bolts the opening
// receipt holds, and once it does the number goes. Her cost counts the opening receipt's 7 at 2.50: (40 + 17.5 + 15)
// / 20; had she read the bolts' rows before it was committed, 4.23. On
// the file one comes after the other.
TEST_F(OpeningReceiptImport, AReceiptCostedWhileTheOpeningReceiptIsStoredCountsIt)
{
    const long long boltHere = insert("INSERT INTO Product (ProductCode, FullName, YourCost, ProdType) "
                                      "VALUES ('B', 'Bolt', 4, 2)",
        {}, "Product", "ProductKey");
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, ReceivPrice, Costs, Extention, Status) "
        "VALUES ('R-0', ?, 10, 4, 4, 40, 0)",
        { Value(boltHere) });
    tiz::test::ReceivingClerk clerk;
    ASSERT_TRUE(clerk.open(database, { { boltHere, QStringLiteral("Bolt"), 3, 5 } }, QStringLiteral("R-2")));
    ASSERT_NO_FATAL_FAILURE(importWhileHerReceiptSaves(clerk));
    EXPECT_EQ(count("ReceiverDetail WHERE ProductKey = ? AND ToDayReceiv = 7 AND Costs = 2.5", { Value(boltHere) }), 1);
    EXPECT_DOUBLE_EQ(here("SELECT YourCost FROM Product WHERE ProductKey = ?", { Value(boltHere) }).toDouble(), 3.625);
}

// Another clerk's receipt in her receiving window proposes the number the
// opening receipt is given. On the server the opening receipt is held at
// the last receipt number (a third session holds it) once its lines are
// written, holding the receipts' numbers whole, as an import holds them:
// her save waits for it, finds the number stored once it goes and draws
// the next. On the file one comes after the other. The number is stored
// once.
TEST_F(OpeningReceiptImport, AReceiptUnderTheOpeningReceiptsNumberWaitsForItAndDrawsTheNext)
{
    const long long washer = insert("INSERT INTO Product (ProductCode, FullName, YourCost, ProdType) "
                                    "VALUES ('W', 'Washer', 1, 2)",
        {}, "Product", "ProductKey");
    const std::optional<QString> proposed = Module1::NextReceiverNumber(db());
    ASSERT_TRUE(proposed.has_value());
    tiz::test::ReceivingClerk clerk;
    ASSERT_TRUE(clerk.open(database, { { washer, QStringLiteral("Washer"), 3, 1 } }));
    ASSERT_NO_FATAL_FAILURE(importWhileHerReceiptSaves(clerk));
    const QString hers = clerk.number().trimmed();
    EXPECT_EQ(hers, Module1::NextNumber(Value(*proposed)));
    EXPECT_EQ(count("Receiver WHERE ReceiverNomer = ?", { Value(*proposed) }), 1);
    EXPECT_EQ(count("Receiver WHERE ReceiverNomer = ?", { Value(hers) }), 1);
    EXPECT_EQ(count("ReceiverDetail WHERE ReceiverNomer = ? AND ProductKey = ?", { Value(hers), Value(washer) }), 1);
    EXPECT_EQ(here("SELECT ReceiverNomer FROM LastNum").toText().trimmed(), hers);
}

// The opening receipt's number is the last receipt number used: the next
// receipt's number follows it.
TEST_F(OpeningReceiptImport, TheNextReceiptNumberFollowsTheOpeningReceipt)
{
    run("UPDATE LastNum SET ReceiverNomer = NULL");
    ASSERT_TRUE(import(vbYes));
    const QString number = here("SELECT ReceiverNomer FROM Receiver").toText().trimmed();
    EXPECT_EQ(number, "0000001");
    EXPECT_EQ(here("SELECT ReceiverNomer FROM LastNum").toText().trimmed(), number);
}

// Run again and answered Yes: the user is told the opening receipt posted
// already, with its number and date, and nothing is posted on No; only a
// second Yes, given knowing that, posts another.
TEST_F(OpeningReceiptImport, ASecondRunTellsOfTheOpeningReceiptPostedAndPostsNoneUnlessAskedAgain)
{
    ASSERT_TRUE(import(vbYes));
    ASSERT_EQ(count("Receiver"), 1);
    const QString number = here("SELECT ReceiverNomer FROM Receiver").toText().trimmed();
    const double stock = here("SELECT SUM(ToDayReceiv) FROM ReceiverDetail").toDouble();

    responder.answerMessage(vbYes);
    responder.answerMessage(vbNo);
    responder.answerMessage(vbOK);
    const int before = int(responder.messages().size());
    ASSERT_TRUE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    ASSERT_EQ(int(responder.messages().size()), before + 3);
    const QString told = responder.messages().at(before + 1).prompt;
    EXPECT_TRUE(told.startsWith(QStringLiteral("An opening receipt was posted already: item receipt number %1 of %2 ")
                                    .arg(number, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat))))
        << told.toStdString();
    EXPECT_EQ(responder.messages().at(before + 1).style & tiz::ui::vbDefaultButton2, tiz::ui::vbDefaultButton2);
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");
    EXPECT_EQ(count("Receiver"), 1);
    EXPECT_DOUBLE_EQ(here("SELECT SUM(ToDayReceiv) FROM ReceiverDetail").toDouble(), stock);

    responder.answerMessage(vbYes);
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    ASSERT_TRUE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_EQ(count("Receiver"), 2);
    EXPECT_DOUBLE_EQ(here("SELECT SUM(ToDayReceiv) FROM ReceiverDetail").toDouble(), 2 * stock);
    EXPECT_EQ(count("Receiver WHERE ReceiverNomer = ?", { Value(number) }), 1);
}

TEST_F(OpeningReceiptImport, AReceiptWhoseBalanceCannotBeStoredIsNotPostedAndTheReasonIsShown)
{
    tiz::test::RefusingTrigger refuse(db(), "Receiver", "NEW.BalanceDue <> OLD.BalanceDue");
    ASSERT_TRUE(refuse.isReady());
    responder.answerMessage(vbYes);
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_TRUE(responder.lastPrompt().startsWith("Receiver: ")) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains("refused")) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Receiver"), 0);
    EXPECT_EQ(count("ReceiverDetail"), 0);
}

// A location that cannot be looked up here is named in the failure as the
// old company shows it: its own location by the old company's name, never
// by the name it is stored under.
TEST_F(OpeningReceiptImport, ALocationThatCannotBeFoundHereIsNamedAsTheOldCompanyShowsIt)
{
    inSource("UPDATE Warehouse SET WarehouseName = 'Old Shop' WHERE PKey = 1");
    responder.answerMessageAfter([this] { run("ALTER TABLE Warehouse RENAME TO WarehouseGone"); }, vbYes);
    responder.answerMessage(vbOK);
    const bool imported = tiz::previousdb::ImportMasterData(db(), source.parameters(), kind());
    run("ALTER TABLE WarehouseGone RENAME TO Warehouse");
    EXPECT_FALSE(imported);
    EXPECT_TRUE(responder.lastPrompt().startsWith("Warehouse \"Old Shop\": ")) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(responder.lastPrompt().contains("_Company")) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Receiver"), 0);
    EXPECT_EQ(count("ReceiverDetail"), 0);
}

// Two items here share the name a line of the old stock gives: the line
// takes the one of the lowest key, whichever was added first.
TEST_F(OpeningReceiptImport, ALineWhoseItemNameTwoItemsHereShareTakesTheLowestKey)
{
    run("INSERT INTO Product (ProductCode, FullName) VALUES ('B2', 'Bolt')");
    run("INSERT INTO Product (ProductCode, FullName) VALUES ('B1', 'Bolt')");
    const long long lowest = here("SELECT MIN(ProductKey) FROM Product WHERE FullName='Bolt'").toInteger();
    ASSERT_EQ(count("Product WHERE FullName='Bolt'"), 2);
    ASSERT_TRUE(import(vbYes));
    EXPECT_EQ(column("SELECT ProductKey FROM ReceiverDetail WHERE ProductCode='Bolt'"),
              QStringList { QString::number(lowest) });
    EXPECT_EQ(count("Product WHERE FullName='Bolt'"), 2);
}

// The old file's views are its own text, judged by their names only: the
// stock is read from its tables, so a view that says otherwise changes
// nothing of the receipt.
TEST_F(OpeningReceiptImport, TheStockIsReadFromTheTablesNeverFromAViewOfTheOldFile)
{
    inSource(src().engine() == tiz::db::Engine::Postgres ? "DROP VIEW Stock CASCADE" : "DROP VIEW Stock");
    inSource("CREATE VIEW Stock AS SELECT ProductKey AS CustomerKey, 'Forged' AS FullName, "
             "'Forged' AS CompanyName, 99 AS YourCost, 'N' AS Taxable FROM Product");
    ASSERT_TRUE(import(vbYes));
    EXPECT_EQ(count("ReceiverDetail WHERE ProductCode='Forged' OR Description='Forged' OR Costs=99"), 0);
    EXPECT_EQ(column("SELECT ToDayReceiv FROM ReceiverDetail WHERE ProductCode='Bolt'"), QStringList { "7" });
    EXPECT_EQ(count("ReceiverDetail"), 3);
}

// An old company that is not of the program's own shape is refused before
// any of it is read, in a sentence naming what is wrong: a list that is a
// view of endless rows, an endless list of receipt lines the stock would
// be read from, a trigger. No window shows, nothing is stored.
TEST_F(MasterDataImport, AnOldCompanyNotOfTheProgramsShapeIsRefusedBeforeAnyOfItIsRead)
{
    const QString endless = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) ";
    struct Case
    {
        const char *name;
        QStringList damage;
        const char *told; // what the sentence goes on with
    };
    const bool server = src().engine() == tiz::db::Engine::Postgres;
    const QString dropped = server ? " CASCADE" : "";
    const Case cases[] = {
        { "an endless customer list",
          { "DROP TABLE Customer" + dropped,
            "CREATE VIEW Customer AS " + endless + "SELECT i AS CustomerKey, 'Customer ' || i AS FullName FROM n" },
          "the table Customer is missing." },
        { "endless receipt lines",
          { "DROP TABLE ReceiverDetail" + dropped,
            "CREATE VIEW ReceiverDetail AS " + endless
                + "SELECT i AS ProductKey, 1 AS ToDayReceiv, 1 AS Warehouse, 0 AS Status FROM n" },
          "the table ReceiverDetail is missing." },
        // The server names what goes with a trigger (its function) too, in lower case.
        { "a trigger", {}, "it holds what the program does not make: " },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tiz::test::TestDatabase old;
        ASSERT_TRUE(old.isReady());
        tiz::schema::DatabaseBuilder builder(old.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(old.connection().execute("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V1', 'Old vendor')"));
        for (const QString &sql : c.damage)
            ASSERT_TRUE(old.connection().execute(sql)) << sql.toStdString();
        tiz::test::RefusingTrigger trigger(old.connection(), "Customer", "NEW.FullName = 'x'", "INSERT");
        if (c.damage.isEmpty())
            ASSERT_TRUE(trigger.isReady());
        else
            trigger.remove();
        tiz::test::WorkWatch watch;
        responder.answerMessage(vbOK);
        EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), old.parameters(), kind()));
        EXPECT_TRUE(responder.allAnswersUsed());
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The previous database is no company database of this program: ")
                                    + QString::fromLatin1(c.told)))
            << told.toStdString();
        if (c.damage.isEmpty()) {
            EXPECT_TRUE(told.contains("the trigger refuse_Customer_insert on Customer", Qt::CaseInsensitive))
                << told.toStdString();
        }
        EXPECT_TRUE(told.endsWith("\n\nNothing was imported.")) << told.toStdString();
        EXPECT_TRUE(watch.windows.isEmpty());
        EXPECT_EQ(count("Vendor WHERE FullName='Old vendor'"), 0);
    }
}

// A list of more rows than a piece holds is read a piece at a time, Stop
// answered between pieces: stopped in the middle of the list nothing of the
// import is stored; not stopped, every row comes over once.
TEST_F(MasterDataImport, ALongListIsReadAPieceAtATimeAndStopsBetweenPieces)
{
    constexpr int customers = 1200;
    inSource(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) "
                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                            "SELECT 'C' || i, 'Customer ' || i FROM n")
                 .arg(customers));
    inSource("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('Retail', 'Retail')");
    // The bar stands at the customers (the third of nine lists) while they are read.
    const int atCustomers = 2 * 1000 / 9;
    int customerReports = 0;
    tiz::test::WorkWatch watch([&](WorkProgress &window) {
        return window.ProgressBar1->value() == atCustomers && ++customerReports == 3;
    });
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_TRUE(watch.stopChosen);
    EXPECT_EQ(responder.lastPrompt(), "The import was stopped: nothing of it is stored.");
    EXPECT_EQ(count("Customer"), 0);
    EXPECT_EQ(count("CustomerType WHERE FullName='Retail'"), 0);

    int reports = 0;
    tiz::test::WorkWatch whole;
    whole.onReport = [&](WorkProgress &window) { reports += window.ProgressBar1->value() == atCustomers ? 1 : 0; };
    ASSERT_TRUE(import(vbNo));
    // The list's start, then before each of its three pieces and the end.
    EXPECT_GE(reports, 1 + (customers + 499) / 500);
    EXPECT_EQ(count("Customer"), customers);
    EXPECT_EQ(count("Customer WHERE FullName='Customer 1200' AND CustomNomer='C1200'"), 1);
}

// Every row of the receipts and of the numbers used, as text.
QString receiptRows(tiz::db::Connection &connection)
{
    QStringList rows;
    for (const QString table : { "Receiver", "ReceiverDetail", "LastNum" }) {
        tiz::db::Statement query = connection.prepare("SELECT * FROM " + table + " ORDER BY 1");
        EXPECT_TRUE(query.isValid() && query.exec()) << table.toStdString();
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.columnCount(); ++i)
                values << query.value(i).toText();
            rows << table + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
        EXPECT_FALSE(query.failed()) << table.toStdString();
    }
    return rows.join(QLatin1Char('\n'));
}

// The opening receipt of more items than a piece of its lines is read and
// stored in the import's window, its bar following the lines; Stop (or
// Escape) at any of its steps, between pieces or once every line is stored
// before the receipt itself, keeps nothing of it and leaves the last
// receipt number as it was; the lists imported stay. Not stopped, it is
// posted whole.
TEST_F(OpeningReceiptImport, AStoppedOpeningReceiptStoresNothingOfIt)
{
    const int items = 250;
    for (int i = 1; i <= items; ++i) {
        const QString name = QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0'));
        inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES (?, ?, 1.5)", { Value(name), Value(name) });
        receive(src().scalar("SELECT ProductKey FROM Product WHERE FullName=?", { Value(name) }).toInteger(), mainThere,
                i, 0);
    }
    const int lines = items + 3;
    const QString receiptsBefore = receiptRows(db());
    const QString stopped = "The import was stopped: the customers, vendors and items are imported; nothing of the "
                            "opening receipt is stored.";
    struct Stop
    {
        QString step;
        int nth; // the nth report of the step; 0: its last, at its end
    };
    const Stop stops[] = { { "Reading the stock on hand.", 1 },
                           { "Finding the items of the opening receipt.", 2 },
                           { "Storing the opening receipt.", 1 },
                           { "Storing the opening receipt.", 2 },
                           { "Storing the opening receipt.", 0 } };
    for (const Stop &stop : stops) {
        for (const bool byEscape : { false, true }) {
            SCOPED_TRACE(stop.step.toStdString() + " #" + std::to_string(stop.nth) + (byEscape ? " by Escape" : ""));
            int seen = 0;
            tiz::test::WorkWatch watch(
                [&](WorkProgress &window) {
                    if (window.Label1->text() != stop.step)
                        return false;
                    ++seen;
                    return stop.nth == 0 ? window.ProgressBar1->value() == 1000 : seen == stop.nth;
                },
                byEscape);
            // The receipt stops at the report Stop answered: none follows.
            int reportsAfterStop = 0;
            watch.onReport = [&](WorkProgress &) { reportsAfterStop += watch.stopChosen ? 1 : 0; };
            EXPECT_FALSE(import(vbYes));
            EXPECT_TRUE(watch.stopChosen);
            EXPECT_EQ(reportsAfterStop, 0);
            EXPECT_EQ(responder.lastPrompt(), stopped);
            EXPECT_TRUE(responder.allAnswersUsed());
            EXPECT_EQ(receiptRows(db()).toStdString(), receiptsBefore.toStdString());
            EXPECT_EQ(count("Product WHERE FullName LIKE 'Item %'"), items);
        }
    }

    QMap<QString, QList<int>> bar;
    tiz::test::WorkWatch watch;
    watch.onReport = [&bar](WorkProgress &window) { bar[window.Label1->text()] << window.ProgressBar1->value(); };
    ASSERT_TRUE(import(vbYes));
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");
    EXPECT_EQ(watch.windows, QStringList({ "frmImportProgress", "frmImportProgress" }));
    const QList<int> stored = bar.value("Storing the opening receipt.");
    ASSERT_EQ(stored.size(), (lines + 99) / 100 + 1);
    EXPECT_TRUE(std::is_sorted(stored.begin(), stored.end()));
    EXPECT_EQ(stored.first(), 0);
    EXPECT_EQ(stored.at(1), 100 * 1000 / lines);
    EXPECT_EQ(stored.last(), 1000);
    const QString number = here("SELECT ReceiverNomer FROM Receiver").toText().trimmed();
    EXPECT_EQ(count("ReceiverDetail WHERE ReceiverNomer=?", { Value(number) }), lines);
    EXPECT_DOUBLE_EQ(here("SELECT SUM(ToDayReceiv) FROM ReceiverDetail WHERE ProductCode LIKE 'Item %'").toDouble(),
                     items * (items + 1) / 2.0);
    EXPECT_DOUBLE_EQ(here("SELECT Total FROM Receiver").toDouble(), 17.5 + 1.5 * items * (items + 1) / 2.0);
    EXPECT_EQ(here("SELECT ReceiverNomer FROM LastNum").toText().trimmed(), number);
}

// A read of the old company that runs long (here one waiting for a table
// another session holds) still answers Stop: the window goes on showing its
// step, Stop ends the statement, and nothing of the import, or of the
// opening receipt, is stored. On a file a held table fails the read at once
// (told as the previous database in use, below).
TEST_F(OpeningReceiptImport, StopEndsAReadOfTheOldCompanyThatRunsLong)
{
    if (src().engine() != tiz::db::Engine::Postgres)
        GTEST_SKIP() << "a read of a file another connection holds fails at once";
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Held')");
    const int atCustomers = 2 * 1000 / 9;
    struct Case
    {
        const char *held;
        std::function<bool(WorkProgress &)> waiting; // true at a report made while the read waits
        const char *told;
        bool askedForTheStock;
    };
    int seen = 0;
    const Case cases[] = {
        // The list's start and the piece's question come first.
        { "Customer",
          [&](WorkProgress &window) { return window.ProgressBar1->value() == atCustomers && ++seen == 3; },
          "The import was stopped: nothing of it is stored.", false },
        // The step's first report comes before its reads.
        { "InvoiceDetail",
          [&](WorkProgress &window) { return window.Label1->text() == "Reading the stock on hand." && ++seen == 2; },
          "The import was stopped: the customers, vendors and items are imported; nothing of the opening receipt is "
          "stored.",
          true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.held);
        seen = 0;
        std::unique_ptr<tiz::db::Connection> holder = source.openAnother();
        ASSERT_TRUE(holder->execute("BEGIN"));
        ASSERT_TRUE(holder->execute(QStringLiteral("LOCK TABLE %1 IN ACCESS EXCLUSIVE MODE").arg(c.held)));
        tiz::test::WorkWatch watch(c.waiting);
        if (c.askedForTheStock)
            responder.answerMessage(vbYes);
        responder.answerMessage(vbOK);
        EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_EQ(responder.lastPrompt(), c.told);
        EXPECT_TRUE(responder.allAnswersUsed());
        EXPECT_EQ(count("Receiver"), 0);
        EXPECT_EQ(count("ReceiverDetail"), 0);
        ASSERT_TRUE(holder->execute("ROLLBACK"));
    }
    EXPECT_EQ(count("Customer WHERE FullName = 'Held'"), 1);
}

TEST_F(MasterDataImport, ASourceWithoutStockStillGetsAnEmptyReceipt)
{
    ASSERT_TRUE(import(vbYes));
    EXPECT_EQ(here("SELECT KeyCode FROM Receiver").toText(), "Initial receiving");
    EXPECT_EQ(here("SELECT Total FROM Receiver").toDouble(), 0.0);
    EXPECT_EQ(here("SELECT SubTotal FROM Receiver").toDouble(), 0.0);
    EXPECT_EQ(count("ReceiverDetail"), 0);
}

TEST_F(MasterDataImport, TheSourcesAdministratorMustLogIn)
{
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Guarded')");
    inSource("INSERT INTO Company (CompanyName, AdminName, AdminPwd) VALUES ('Old', ' Boss ', ?)",
        { Value(tiz::core::PasswordHash::make("secret")) });
    struct Case
    {
        const char *typedPassword; // nullptr: Cancel
        bool imported;
    };
    const Case cases[] = { { nullptr, false }, { "secret", true } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typedPassword ? c.typedPassword : "cancel");
        responder.answerModal([&c](QDialog &dialog) {
            auto &login = static_cast<frmLogin &>(dialog);
            EXPECT_EQ(login.pbAdminName, "Boss");
            if (!c.typedPassword) {
                login.cmdCancel->click();
                return int(QDialog::Rejected);
            }
            login.txtUserName->setText("boss");
            login.txtPassword->setText(QString::fromLatin1(c.typedPassword));
            login.cmdOK->click();
            return int(QDialog::Accepted);
        });
        if (c.imported) {
            EXPECT_TRUE(import(vbNo));
        } else {
            EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
        }
        EXPECT_EQ(count("Customer WHERE FullName='Guarded'"), c.imported ? 1 : 0);
    }
    // Cancel ends the import, not the program.
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(responder.allAnswersUsed());
}

TEST_F(MasterDataImport, AFailedListIsReportedAndLeavesNothingOfThatList)
{
    inSource("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('Retail', 'Retail')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'First')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C2', 'Second')");
    // The destination refuses the second customer.
    tiz::test::RefusingTrigger refuse(db(), "Customer", "NEW.FullName = 'Second'", "INSERT");
    ASSERT_TRUE(refuse.isReady());
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_TRUE(responder.lastPrompt().startsWith("Customer row \"Second\": ")) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(responder.lastPrompt().contains("refused"));
    EXPECT_TRUE(responder.lastPrompt().endsWith(
        "\n\nImported before the import stopped: CustomerType, VendorType. Nothing of Customer was imported."))
        << responder.lastPrompt().toStdString();
    // The list before it stays; nothing of the failed list does.
    EXPECT_EQ(count("CustomerType WHERE FullName='Retail'"), 1);
    EXPECT_EQ(count("Customer WHERE FullName='First'"), 0);
}

// Stopped part way, after some lists were copied: nothing of the import is
// stored, and nothing more is asked.
TEST_F(MasterDataImport, AStoppedImportStoresNothing)
{
    inSource("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('Retail', 'Retail')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'First')");
    int reports = 0;
    tiz::test::WorkWatch watch([&reports](WorkProgress &window) {
        return window.objectName() == "frmImportProgress" && ++reports == 3;
    });
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_TRUE(watch.stopChosen);
    EXPECT_EQ(responder.lastPrompt(), "The import was stopped: nothing of it is stored.");
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(count("CustomerType WHERE FullName='Retail'"), 0);
    EXPECT_EQ(count("Customer WHERE FullName='First'"), 0);

    // Not stopped, the same import stores both.
    tiz::test::WorkWatch shown;
    ASSERT_TRUE(import(vbNo));
    EXPECT_EQ(shown.windows, QStringList { "frmImportProgress" });
    EXPECT_EQ(count("CustomerType WHERE FullName='Retail'"), 1);
    EXPECT_EQ(count("Customer WHERE FullName='First'"), 1);
}

// On the server a column holds only values of its own type: the columns
// the damage needs are made loose first (and the views over them dropped).
void loosenServerColumns(tiz::db::Connection &source)
{
    if (source.engine() != tiz::db::Engine::Postgres)
        return;
    tiz::db::Statement views = source.prepare(
        "SELECT table_name FROM information_schema.views WHERE table_schema = current_schema()");
    ASSERT_TRUE(views.isValid() && views.exec());
    QStringList names;
    while (views.next())
        names << views.value(0).toText();
    views = tiz::db::Statement();
    for (const QString &name : names)
        ASSERT_TRUE(source.execute("DROP VIEW IF EXISTS \"" + name + "\" CASCADE")) << name.toStdString();
    ASSERT_TRUE(source.execute("ALTER TABLE Customer ALTER COLUMN CreditLimit TYPE text"));
    ASSERT_TRUE(source.execute("ALTER TABLE Product ALTER COLUMN YourCost TYPE text"));
    ASSERT_TRUE(source.execute(
        "ALTER TABLE Vendor ALTER COLUMN FullName TYPE bytea USING convert_to(FullName::text, 'UTF8')"));
}

TEST_F(MasterDataImport, ValuesThatDoNotFitTheirColumnsLeaveTheirRowsOutAndAreListed)
{
    loosenServerColumns(src());
    // 2 MB; on the server an index entry holds at most a few kB.
    const bool server = src().engine() == tiz::db::Engine::Postgres;
    const QString longName(server ? 2000 : 2 * 1024 * 1024, QLatin1Char('N'));
    inSource("INSERT INTO Customer (CustomNomer, FullName, Phone1, CreditLimit) VALUES ('G1', 'Good', '555', ?)",
        { Value("1500.25") });
    inSource("INSERT INTO Customer (CustomNomer, FullName, CreditLimit) VALUES ('B1', 'Bad limit', 'abc')");
    inSource("INSERT INTO Customer (CustomNomer, FullName) VALUES ('B2', ?)", { Value(longName) });
    inSource("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('V1', ?)",
        { Value(QByteArray("Sup\0plies", 9)) });
    inSource("INSERT INTO Product (ProductCode, FullName, YourCost, ListPrice) VALUES ('P1', 'Bolt', ?, 4)",
        { Value("2.5") });
    inSource("INSERT INTO Product (ProductCode, FullName, YourCost) VALUES ('P2', 'Nut', 'twelve')");
    inSource("INSERT INTO Product (ProductCode, FullName, YourCost, ListPrice) VALUES ('P3', 'Washer', '1', ?)",
        { Value(std::numeric_limits<double>::infinity()) });

    responder.answerMessage(vbOK); // the rows left out
    ASSERT_TRUE(import(vbNo));
    ASSERT_GE(responder.messages().size(), 3);
    const QString listed = responder.messages()[responder.messages().size() - 3].prompt;
    EXPECT_TRUE(listed.startsWith("These rows were not imported, as values in them do not fit their columns here:\n"))
        << listed.toStdString();
    const QStringList expectedLines {
        "Customer row \"Bad limit\" (CreditLimit: 'abc' is not a number)",
        QStringLiteral("Customer row 'NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN…' (%1 characters) (FullName: "
                       "'NNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNNN…' (%1 characters) is longer than the 100 "
                       "characters the column holds)")
            .arg(longName.size()),
        "Vendor row binary data of 9 bytes (FullName: binary data of 9 bytes is binary data, not a value of "
        "this column)",
        "Product row \"Nut\" (YourCost: 'twelve' is not a number)",
    };
    for (const QString &line : expectedLines)
        EXPECT_TRUE(listed.contains(line)) << line.toStdString() << "\nin\n" << listed.toStdString();
    EXPECT_TRUE(listed.contains("Product row \"Washer\" (ListPrice: ")) << listed.toStdString();
    EXPECT_EQ(listed.count('\n'), 5) << listed.toStdString();
    EXPECT_EQ(responder.lastPrompt(), "Successful downloading!");

    // Only the sound rows came over, every value as its column takes it.
    EXPECT_EQ(column("SELECT FullName FROM Customer ORDER BY FullName"), QStringList { "Good" });
    EXPECT_EQ(column("SELECT CustomNomer FROM Customer"), QStringList { "G1" });
    EXPECT_EQ(column("SELECT Phone1 FROM Customer"), QStringList { "555" });
    const Value limit = here("SELECT CreditLimit FROM Customer WHERE FullName='Good'");
    EXPECT_EQ(limit.kind(), Value::Kind::Double);
    EXPECT_EQ(limit.toDouble(), 1500.25);
    EXPECT_EQ(count("Vendor"), 0);
    EXPECT_EQ(column("SELECT FullName FROM Product ORDER BY FullName"), QStringList { "Bolt" });
    EXPECT_EQ(column("SELECT ProductCode FROM Product"), QStringList { "P1" });
    const Value cost = here("SELECT YourCost FROM Product WHERE FullName='Bolt'");
    EXPECT_EQ(cost.kind(), Value::Kind::Double);
    EXPECT_EQ(cost.toDouble(), 2.5);
    EXPECT_EQ(here("SELECT ListPrice FROM Product WHERE FullName='Bolt'").toDouble(), 4.0);
    EXPECT_EQ(count("Customer WHERE CreditLimit IS NULL OR CreditLimit <> 1500.25"), 0);
}

// A previous database that is missing, or a file that is no database at
// all, is refused naming the file and saying that nothing was imported.
TEST_F(MasterDataImport, ASourceThatDoesNotOpenIsReported)
{
    const QString notADatabase = folder.filePath("letter.idb");
    QFile letter(notADatabase);
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.write(QByteArray("Dear customer,\n").repeated(400));
    letter.close();
    for (const QString &path : { folder.filePath("missing.idb"), notADatabase }) {
        SCOPED_TRACE(path.toStdString());
        responder.answerMessage(vbOK);
        EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), tiz::db::ConnectionParameters::sqliteFile(path), "1"));
        EXPECT_TRUE(responder.allAnswersUsed());
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(told.startsWith(QStringLiteral("The previous database %1 cannot be read: ")
                                        .arg(QDir::toNativeSeparators(path))))
            << told.toStdString();
        EXPECT_TRUE(told.endsWith("\n\nNothing was imported.")) << told.toStdString();
    }
}

// The bound of a piece's values, smaller for a test; the shipped one again
// at its end.
class PieceBound
{
public:
    explicit PieceBound(qint64 bytes) { tiz::previousdb::SourcePieces::setPieceBytes(bytes); }
    ~PieceBound() { tiz::previousdb::SourcePieces::setPieceBytes(tiz::previousdb::SourcePieces::kPieceBytes); }
};

// At the shipped bound: one customer's comments take more than a piece may
// hold. The import reads the piece before it, then refuses it by its size,
// asked before any of its values is read, naming the list, the row's key
// and the column, and counting the rows read.
TEST_F(MasterDataImport, AValuePastTheBoundIsRefusedByItsSizeNamingItsRowAndColumn)
{
    inSource("INSERT INTO Customer (CustomNomer, FullName) "
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
             "SELECT 'C' || i, 'Customer ' || i FROM n");
    // 34,000,000 characters: 68,000,000 bytes as the program holds a text.
    inSource("INSERT INTO Customer (CustomNomer, FullName, Comments) VALUES ('Big', 'Big', ?)",
             { Value(QString(34000000, QLatin1Char('x'))) });
    const long long big = src().scalar("SELECT CustomerKey FROM Customer WHERE FullName = 'Big'").toInteger();
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_EQ(responder.lastPrompt().toStdString(),
              QStringLiteral("Customer: the row of the key %1 holds 65 MB in Comments, more than the 64 MB the import "
                             "reads at once (500 rows were read before it).\n\nImported before the import stopped: "
                             "CustomerType, VendorType. Nothing of Customer was imported.")
                  .arg(big)
                  .toStdString());
    EXPECT_EQ(count("Customer"), 0);
}

// A piece holds rows only while their values together stay within the
// bound: rows each well within it, together past it, come over in several
// pieces (Stop asked before each), every value whole; a row whose values
// together pass it, none alone, is refused naming the row.
TEST_F(MasterDataImport, RowsThatTogetherPassTheBoundAreReadInSeveralPieces)
{
    PieceBound bound(1024 * 1024);
    // About 400 kB each as held: two fit a piece, three do not.
    const QString comments(200000, QLatin1Char('c'));
    for (int i = 1; i <= 12; ++i)
        inSource("INSERT INTO Customer (CustomNomer, FullName, Comments) VALUES (?, ?, ?)",
                 { Value(QStringLiteral("C%1").arg(i)), Value(QStringLiteral("Customer %1").arg(i)), Value(comments) });
    const int atCustomers = 2 * 1000 / 9;
    int reports = 0;
    tiz::test::WorkWatch whole;
    whole.onReport = [&](WorkProgress &window) { reports += window.ProgressBar1->value() == atCustomers ? 1 : 0; };
    ASSERT_TRUE(import(vbNo)) << responder.lastPrompt().toStdString();
    // The list's start, then before each of its six pieces.
    EXPECT_GE(reports, 1 + 6);
    EXPECT_EQ(count("Customer"), 12);
    EXPECT_EQ(count("Customer WHERE Comments = ?", { Value(comments) }), 12);

    const QString half(300000, QLatin1Char('h'));
    loosenServerColumns(src());
    if (src().engine() == tiz::db::Engine::Postgres)
        inSource("ALTER TABLE Product ALTER COLUMN InvDescription TYPE text");
    inSource("INSERT INTO Product (ProductCode, FullName, Comments, InvDescription) VALUES ('W', 'Wide', ?, ?)",
             { Value(half), Value(half) });
    const long long wide = src().scalar("SELECT ProductKey FROM Product WHERE FullName = 'Wide'").toInteger();
    responder.answerMessage(vbOK);
    EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
    EXPECT_TRUE(responder.lastPrompt().startsWith(
        QStringLiteral("Product: the row of the key %1 holds 2 MB, more than the 1 MB the import reads at once (0 "
                       "rows were read before it).")
            .arg(wide)))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Product"), 0);
}

// A value is sized by its bytes, whatever they are, before any of it is
// read: a text whose characters are fewer than its bytes (one that begins
// with a NUL, bytes that are not UTF-8, characters of four bytes) is
// refused by that size, naming its column, not read whole first. An old
// file holds any bytes in a text; a server only UTF-8 without NUL.
TEST_F(MasterDataImport, AValueIsSizedByItsBytesWhateverTheyAre)
{
    PieceBound bound(1024 * 1024);
    struct Case
    {
        const char *what;
        QByteArray bytes; // 1,200,000 or more
        bool fileOnly;
    };
    QByteArray fourByteCharacters;
    for (int i = 0; i < 300000; ++i)
        fourByteCharacters += "\xF0\x9F\x98\x80"; // U+1F600
    const Case cases[] = {
        { "a NUL first", QByteArray(1, '\0') + QByteArray(1200000, 'x'), true },
        // A lead byte, then nothing but bytes that only continue one.
        { "bytes that are not UTF-8", QByteArray(1, '\xF8') + QByteArray(1200000, '\x80'), true },
        { "characters of four bytes", fourByteCharacters, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.fileOnly && src().engine() != tiz::db::Engine::Sqlite)
            continue;
        inSource("DELETE FROM Customer");
        if (c.fileOnly)
            inSource("INSERT INTO Customer (CustomNomer, FullName, Comments) VALUES ('Odd', 'Odd', CAST(? AS TEXT))",
                     { Value(c.bytes) });
        else
            inSource("INSERT INTO Customer (CustomNomer, FullName, Comments) VALUES ('Odd', 'Odd', ?)",
                     { Value(QString::fromUtf8(c.bytes)) });
        const long long odd = src().scalar("SELECT CustomerKey FROM Customer").toInteger();
        responder.answerMessage(vbOK);
        EXPECT_FALSE(tiz::previousdb::ImportMasterData(db(), source.parameters(), kind()));
        const QString told = responder.lastPrompt();
        EXPECT_TRUE(told.startsWith(QStringLiteral("Customer: the row of the key %1 holds ").arg(odd))) << told.toStdString();
        EXPECT_TRUE(told.contains(" MB in Comments, more than the 1 MB the import reads at once (0 rows were read "
                                  "before it)."))
            << told.toStdString();
        EXPECT_EQ(count("Customer"), 0);
    }
}

// A crafted old company file of the program's own shape, imported by the
// File menu's command into the company of the run's engine.
class OldCompanyFile : public MasterDataImport
{
protected:
    void SetUp() override
    {
        MasterDataImport::SetUp();
        path = folder.filePath("old.idb");
        ASSERT_TRUE(file.open(tiz::db::ConnectionParameters::sqliteFile(path, true)))
            << tiz::test::errorsOf(file).toStdString();
        tiz::schema::DatabaseBuilder builder(file);
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        ASSERT_TRUE(file.execute("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Old customer')"));
    }
    static QByteArray bytes(const QString &path)
    {
        QFile read(path);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray("missing");
    }
    // The import as the File menu's command runs it, the file chosen.
    bool importFile(const QString &chosen)
    {
        responder.answerFile(chosen);
        return tiz::previousdb::LoadFromDatabaseFile(db());
    }
    QString path;
    tiz::db::Connection file;
};

// The old file is only read. One left with a change unfinished (a program
// ended in the middle of a write, its journal beside it) is refused, the
// file and its journal as they were: opened for writing, it would have been
// changed back and its journal removed. A sound one is imported and stays
// byte for byte as it was.
TEST_F(OldCompanyFile, TheOldFileIsOnlyReadEvenWhenAChangeWasLeftUnfinished)
{
    const QString crashed = folder.filePath("crashed.idb");
    // Unsynced, the journal is marked as one to undo as soon as it is written.
    ASSERT_TRUE(file.execute("PRAGMA synchronous = OFF"));
    {
        tiz::db::Transaction change(file);
        ASSERT_TRUE(change.isActive());
        ASSERT_TRUE(file.execute("UPDATE Customer SET FullName = 'Half written'"));
        ASSERT_TRUE(QFile::exists(path + "-journal"));
        ASSERT_TRUE(QFile::copy(path, crashed));
        ASSERT_TRUE(QFile::copy(path + "-journal", crashed + "-journal"));
    }
    const QByteArray crashedBytes = bytes(crashed);
    const QByteArray journalBytes = bytes(crashed + "-journal");
    tiz::test::WorkWatch watch;
    responder.answerMessage(vbOK);
    EXPECT_FALSE(importFile(crashed));
    EXPECT_EQ(responder.lastPrompt().toStdString(),
              QStringLiteral("The previous database %1 cannot be read: a change left unfinished when a program ended "
                             "lies in the journal file beside it, and the import, which only reads, cannot undo "
                             "it\n\nNothing was imported.")
                  .arg(QDir::toNativeSeparators(crashed))
                  .toStdString());
    EXPECT_TRUE(bytes(crashed) == crashedBytes);
    EXPECT_TRUE(bytes(crashed + "-journal") == journalBytes);
    EXPECT_TRUE(watch.windows.isEmpty());
    EXPECT_EQ(count("Customer"), 0);

    file.close();
    const QByteArray sound = bytes(path);
    responder.answerMessage(vbNo);
    responder.answerMessage(vbOK);
    ASSERT_TRUE(importFile(path)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Customer WHERE FullName = 'Old customer'"), 1);
    EXPECT_TRUE(bytes(path) == sound);
    EXPECT_FALSE(QFile::exists(path + "-journal"));
}

// Another program holds the old file: the user is told at once, with no
// window, that the previous database is in use, never that "the company
// file" is; let go, the same file is imported.
TEST_F(OldCompanyFile, AFileAnotherProgramHoldsIsToldAsThePreviousDatabaseInUse)
{
    ASSERT_TRUE(file.execute("BEGIN EXCLUSIVE")) << tiz::test::errorsOf(file).toStdString();
    tiz::test::WorkWatch watch;
    responder.answerMessage(vbOK);
    EXPECT_FALSE(importFile(path));
    EXPECT_EQ(responder.lastPrompt().toStdString(),
              QStringLiteral("The previous database %1 is in use by another program, which holds it: it cannot be "
                             "read now. Try again once that program has let it go.\n\nNothing was imported.")
                  .arg(QDir::toNativeSeparators(path))
                  .toStdString());
    EXPECT_TRUE(watch.windows.isEmpty());
    EXPECT_EQ(count("Customer"), 0);

    ASSERT_TRUE(file.execute("ROLLBACK"));
    responder.answerMessage(vbNo);
    responder.answerMessage(vbOK);
    ASSERT_TRUE(importFile(path)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count("Customer WHERE FullName = 'Old customer'"), 1);
}

} // namespace
