#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/settings/globals.h"
#include "core/windows/placement/maincaption.h"
#include "core/settings/modreg.h"
#include "core/connection/modulesql.h"
#include "core/login/frmlogin.h"
#include "core/login/passwordhash.h"
#include "db/databasebuilder.h"
#include "db/schema.h"
#include "db/schemaversion.h"
#include "db/views/locationname.h"
#include "db/views/locationstocksql.h"
#include "db/viewtexts.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/registry/userregistry.h"
#include "documents/clerks/chainedwatch.h"
#include "platform/db/connectionlimits.h"
#include "support/limitsfortest.h"
#include "support/lockwatch.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "support/testenv.h"
#include "support/workwatch.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QThread>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

using tiz::Value;
using namespace Module1;

namespace {

QString currentVersion()
{
    return tiz::schema::SchemaVersion::current().toText();
}

bool programHasView(const QString &name)
{
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(
             tiz::test::onPostgres() ? tiz::db::Engine::Postgres : tiz::db::Engine::Sqlite))
        if (view.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

class OpenConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CloseConnection();
        responder.setDefaultMessageAnswer(tiz::ui::vbOK);
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(database.connection());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        gConnectionString = database.connectionString();
        gPriceFormat.clear();
        gAmountFormat.clear();
    }
    void TearDown() override { CloseConnection(); }

    tiz::db::Connection &setup() { return database.connection(); }
    // What the database held before the open: the test's own rows.
    bool setupWrite(const QString &sql, const QList<Value> &values = {})
    {
        const tiz::test::FixtureWrites fixture;
        return setup().execute(sql, values);
    }
    Value value(const QString &sql) { return gConnection->scalar(sql); }
    // Puts a stale view of one row (CustomerKey 7) in place of each view.
    void makeStale(const QStringList &views)
    {
        const QString stale = QStringLiteral("CREATE VIEW %1 AS SELECT 7 AS CustomerKey, 0.5 AS Sum_Total");
        for (const QString &view : views) {
            ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW %1").arg(view))) << view.toStdString();
            ASSERT_TRUE(setupWrite(stale.arg(view))) << view.toStdString();
        }
    }
    // After the open: each view still stale or not, as `kept` says.
    void expectStale(const QStringList &views, const QStringList &kept)
    {
        for (const QString &view : views) {
            const Value rows = value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomerKey = 7").arg(view));
            EXPECT_EQ(rows.toInteger(), kept.contains(view) ? 1 : 0) << view.toStdString();
        }
    }
    QStringList prompts() const
    {
        QStringList list;
        for (const tiz::ui::MessageRequest &request : responder.messages())
            list << request.prompt;
        return list;
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::TestDatabase database;
};

} // namespace

TEST_F(OpenConnectionTest, FirstOpenAddsTheCompanyRowWithEveryFlagSet)
{
    tiz::registry::UserRegistry::setStringValue(tiz::registry::RegistryRoot::CurrentUser,
        modReg::kMailAccountKey, modReg::kSmtpServerValue, QStringLiteral("mail.example.com"));
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(gConnection);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT CompanyNomer FROM Company")).toText(), QStringLiteral("01"));
    EXPECT_EQ(
        value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), tiz::schema::SchemaVersion::current().toText());
    EXPECT_EQ(value(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT SMTP FROM Company")).toText(),
        QStringLiteral("mail.example.com"));
    for (const tiz::schema::ColumnDef &column :
        tiz::schema::Schema::instance().table(QStringLiteral("Company"))->columns())
        if (column.type == tiz::schema::ColumnType::Boolean) {
            EXPECT_EQ(
                value(QStringLiteral("SELECT %1 FROM Company").arg(column.name)), Value(false))
                << column.name.toStdString();
        }
    EXPECT_EQ(gSmtpServer, QStringLiteral("mail.example.com"));
    EXPECT_FALSE(gSmtpAuth);
    EXPECT_EQ(gPriceFormat, QStringLiteral("###,##0.00"));
    EXPECT_EQ(gAmountFormat, QStringLiteral("###,##0.00##"));
    EXPECT_EQ(MainCaption(), gAppTitle + QStringLiteral(" of "));
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(OpenConnectionTest, AnUnchangedSettingKeepsTheConnectionAndAChangedOneReopens)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,BarCode,DataProvider,TaxHead) "
                       "VALUES ('First Ltd',3,0,'1.1.0')")));
    ASSERT_TRUE(OpenConnection());
    tiz::db::Connection *first = gConnection.get();
    EXPECT_EQ(gPriceFormat, QStringLiteral("###,##0.000"));
    EXPECT_EQ(gPriceDecimals, 3);
    EXPECT_EQ(gAmountFormat, QStringLiteral("###,##0.####"));
    EXPECT_EQ(gAmountDecimals, 0);
    EXPECT_EQ(gCompanyName, QStringLiteral("First Ltd"));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(gConnection.get(), first);

    // Another database: its own company and its own decimals.
    tiz::test::TestDatabase other;
    ASSERT_TRUE(other.isReady());
    ASSERT_TRUE(tiz::schema::DatabaseBuilder(other.connection(), {}).createTables());
    ASSERT_TRUE(other.connection().execute(
        QStringLiteral("INSERT INTO Company (CompanyName,BarCode,DataProvider,TaxHead) "
                       "VALUES ('Second Ltd',4,1,' ')")));
    gConnectionString = other.connectionString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(gCompanyName, QStringLiteral("Second Ltd"));
    EXPECT_EQ(MainCaption(), gAppTitle + QStringLiteral(" of Second Ltd"));
    // No version stored there: two decimals for both.
    EXPECT_EQ(gPriceFormat, QStringLiteral("###,##0.00"));
    EXPECT_EQ(gAmountFormat, QStringLiteral("###,##0.00##"));
    EXPECT_EQ(gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 1);
}

// A docked list keeps its rowset while another database is chosen: asking it
// for its rows again must fail plainly, not read the released connection.
TEST_F(OpenConnectionTest, RowsetsOfTheReplacedConnectionFailWithAMessage)
{
    ASSERT_TRUE(OpenConnection());
    tiz::db::Recordset list;
    ASSERT_TRUE(list.open(*gConnection, QStringLiteral("SELECT * FROM Company")));
    ASSERT_TRUE(list.requery());

    tiz::test::TestDatabase other;
    ASSERT_TRUE(other.isReady());
    ASSERT_TRUE(tiz::schema::DatabaseBuilder(other.connection(), {}).createTables());
    gConnectionString = other.connectionString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_FALSE(list.requery());
    ASSERT_FALSE(list.errors().isEmpty());
    EXPECT_TRUE(list.errors().first().description.contains(QStringLiteral("closed or replaced")));
    EXPECT_EQ(list.connection(), nullptr);

    ASSERT_TRUE(list.open(*gConnection, QStringLiteral("SELECT * FROM Company")));
    CloseConnection();
    EXPECT_FALSE(list.requery());
    EXPECT_FALSE(list.errors().isEmpty());
}

// The company row cannot be read (no such table): that is a failed open, not
// a company without a row.
TEST_F(OpenConnectionTest, ADatabaseWhoseCompanyCannotBeReadDoesNotOpen)
{
    ASSERT_TRUE(setupWrite(QStringLiteral("DROP TABLE Company")));
    gCompanyName = QStringLiteral("kept");
    EXPECT_FALSE(OpenConnection());
    EXPECT_FALSE(gConnection);
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("Not connect with Database ("))) << prompts().last().toStdString();
    EXPECT_EQ(MainCaption(), gAppTitle);
    EXPECT_EQ(gCompanyName, QStringLiteral("kept"));

    gSourceConnectionString = database.connectionString();
    EXPECT_FALSE(OpenSourceConnection());
    EXPECT_FALSE(gSourceConnection);
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("Not connect with destination Database (")))
        << prompts().last().toStdString();
}

TEST_F(OpenConnectionTest, AnOldDatabaseIsBroughtToThisVersion)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.0.2')")));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(
        value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), tiz::schema::SchemaVersion::current().toText());
    CloseConnection();

    // 1.0.1 and older re-create TransferReport; "1.5" is 1.5.0 and does not.
    for (const char *stored : { "1.0.1", "1.5" }) {
        ASSERT_TRUE(
            setupWrite(QStringLiteral("UPDATE Company SET TaxHead=?"), { Value(stored) }));
        ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW IF EXISTS TransferReport")));
        const bool recreated = QString::fromLatin1(stored) == QStringLiteral("1.0.1");
        const bool opened = OpenConnection();
        if (recreated && !programHasView(QStringLiteral("TransferReport"))) {
            // Without the view's text the upgrade cannot finish: the open fails and says why.
            EXPECT_FALSE(opened);
            EXPECT_TRUE(
                prompts().join(QLatin1Char('|')).contains(QStringLiteral("TransferReport")));
            EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("Not connect with Database")));
            continue;
        }
        ASSERT_TRUE(opened) << stored;
        EXPECT_EQ(gConnection->viewNames().contains(
                      QStringLiteral("TransferReport"), Qt::CaseInsensitive),
            recreated)
            << stored;
        EXPECT_EQ(
            value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), tiz::schema::SchemaVersion::current().toText());
        CloseConnection();
    }
}

// A database made before the invoices kept their QuickBooks copy gets the
// column at its open, its invoices kept, and without a word to the user.
TEST_F(OpenConnectionTest, AnEarlierDatabaseGetsTheColumnsAddedSince)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.2')")));
    ASSERT_TRUE(setupWrite(QStringLiteral("ALTER TABLE Invoice DROP COLUMN QbCopy")));
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnID) VALUES ('1001', 'T-1')")));
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(responder.messages().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gConnection->execute(QStringLiteral("UPDATE Invoice SET QbCopy = 'held' WHERE TxnID = 'T-1'")));
    EXPECT_EQ(value(QStringLiteral("SELECT QbCopy FROM Invoice WHERE InvNomer = '1001'")).toText(), "held");
}

// A database last opened by 1.1.0 gets the balance views of this version;
// one opened by this version keeps the views it has.
TEST_F(OpenConnectionTest, TheBalanceViewsOfAnOlderDatabaseAreRecreated)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.0')")));
    const QString stale = QStringLiteral("CREATE VIEW %1 AS SELECT 7 AS CustomerKey");
    for (const char *view : { "CustomerBalance", "VendorBalance3" }) {
        ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view))));
        ASSERT_TRUE(setupWrite(stale.arg(QLatin1String(view))));
    }
    ASSERT_TRUE(OpenConnection());
    for (const char *view : { "CustomerBalance", "VendorBalance3" }) {
        const Value rows = value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CustomerKey = 7").arg(QLatin1String(view)));
        EXPECT_EQ(rows.toInteger(), 0) << view;
    }
    EXPECT_TRUE(value(QStringLiteral("SELECT COUNT(BalanceDue) FROM CustomerBalance")).isNumber());
    CloseConnection();

    ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW CustomerBalance")));
    ASSERT_TRUE(setupWrite(stale.arg(QStringLiteral("CustomerBalance"))));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM CustomerBalance WHERE CustomerKey = 7")).toInteger(), 1);
    CloseConnection();
}

// A database last opened by 1.1.1 gets the customers' sums again (they read
// the customer index alone since) and keeps the views no later build changed.
TEST_F(OpenConnectionTest, TheCustomerSumsOfA111DatabaseAreRecreated)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.1')")));
    const QStringList views = { "CustomerTotal", "CustomerBalance2", "InvoiceDetailq" };
    makeStale(views);
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    expectStale(views, { "InvoiceDetailq" });
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();
}

// A database last opened by 1.1.3 gets the views whose money sums are now
// the exact sums of the stored amounts (InvPay2 with the PaymentDetaili2 it
// reads), and keeps the others.
TEST_F(OpenConnectionTest, TheMoneySumViewsOfA113DatabaseAreRecreated)
{
    // A company that shows amounts at four places: they stand as stored.
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead,DataProvider) VALUES ('Old','1.1.3',4)")));
    // Ten invoices of 0.0015: the stored amounts add up to 0.015 exactly,
    // their doubles one by one to 0.014999999999999998.
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Customer (CustomerKey, FullName) VALUES (3, 'C-3')")));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Invoice (InvNomer, Customer, TxnType, Total, Status) "
                                                   "VALUES ('%1', 3, 0, 0.0015, 0)")
                                        .arg(2000 + i)));
    // CustomerTotal's readers go first; the open makes them again.
    for (const char *reader : { "CustomerBalance", "CustomerBalance0", "CustomerBalance1", "CustomerBalance2",
                                "CustomerBalance3" })
        ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW %1").arg(QLatin1String(reader))));
    const QStringList views = { "CustomerTotal", "VendorPaid", "InvPay2", "PaymentDetaili2", "InvoiceDetailq" };
    makeStale(views);
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    expectStale(views, { "InvoiceDetailq" });
    EXPECT_EQ(value(QStringLiteral("SELECT Sum_Total FROM CustomerTotal WHERE CustomerKey = 3")).toDouble(), 0.015);
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();
}

// A database last opened by 1.1.9 gets the views that value the stock as
// its rows value it (PurchasePr and the views that read it), and keeps the
// views no later build changed.
TEST_F(OpenConnectionTest, TheStockValueViewsOfA119DatabaseAreRecreated)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.9')")));
    // The views that read another go first.
    const QStringList changed = { "InvReport", "ReorderReport", "Stock2", "Stock", "ProdOnHand", "PurchasePr" };
    makeStale(changed + QStringList { "InvoiceDetailq" });
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    for (const QString &view : changed) {
        tiz::db::Statement columns = gConnection->prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
        ASSERT_TRUE(columns.isValid() && columns.exec()) << view.toStdString();
        EXPECT_LT(columns.columnIndex(QStringLiteral("Sum_Total")), 0) << view.toStdString();
    }
    expectStale({ "InvoiceDetailq" }, { "InvoiceDetailq" });
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();
}

// A database last opened by 1.1.6 gets the report views that name the
// company's location by the company's name (each with the columns of the
// program's text), and keeps the views no later build changed.
TEST_F(OpenConnectionTest, TheLocationViewsOfA116DatabaseAreRecreated)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.6')")));
    // TransferReport reads TransferWarehouse: it goes first.
    const QStringList changed = { "Profit", "SalesReport", "ReceivReport2", "POrderReport", "TransferReport",
                                  "TransferWarehouse", "WorkOrderReport" };
    makeStale(changed + QStringList { "InvoiceDetailq" });
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    for (const QString &view : changed) {
        tiz::db::Statement columns = gConnection->prepare(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(view));
        ASSERT_TRUE(columns.isValid() && columns.exec()) << view.toStdString();
        EXPECT_LT(columns.columnIndex(QStringLiteral("Sum_Total")), 0) << view.toStdString();
        EXPECT_GE(columns.columnIndex(view == "TransferReport" ? QStringLiteral("LocationS")
                                      : view == "TransferWarehouse" ? QStringLiteral("FullName")
                                                                    : QStringLiteral("Location")), 0)
            << view.toStdString();
    }
    expectStale({ "InvoiceDetailq" }, { "InvoiceDetailq" });
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();
}

// Up to 1.1.0 the stock views grouped every line first; such a database gets
// the program's texts at its first open, a current one keeps what it has.
TEST_F(OpenConnectionTest, AnOldDatabaseGetsTheCurrentStockViews)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.0')")));
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Product (FullName) VALUES ('Bolt')")));
    const QString outdated = QStringLiteral("CREATE VIEW %1 AS SELECT ProductKey AS CustomerKey, "
                                            "'outdated' AS FullName FROM Product");
    for (const char *view : { "Stock2", "Stock" }) {
        ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW %1").arg(QLatin1String(view))))
            << view;
        ASSERT_TRUE(setupWrite(outdated.arg(QLatin1String(view)))) << view;
    }
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    for (const char *view : { "Stock", "Stock2" }) {
        EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM %1").arg(QLatin1String(view))).toText(),
            QStringLiteral("Bolt"))
            << view;
        EXPECT_EQ(value(QStringLiteral("SELECT On_Hand FROM %1").arg(QLatin1String(view))).toDouble(), 0.0)
            << view;
    }
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();

    // Opened again at the current version: nothing is made again.
    ASSERT_TRUE(setupWrite(QStringLiteral("DROP VIEW Stock")));
    ASSERT_TRUE(setupWrite(outdated.arg(QStringLiteral("Stock"))));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Stock")).toText(), QStringLiteral("outdated"));
}

TEST_F(OpenConnectionTest, AMissingOrBrokenDatabaseGivesTheEnginesMessageAndNoConnection)
{
    QStringList strings;
    if (tiz::test::onPostgres()) {
        strings << database.connectionString().replace(
            database.parameters().database, QStringLiteral("tiz_no_such_db"));
    } else {
        strings << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1")
                       .arg(folder.filePath(QStringLiteral("missing.idb")));
        folder.writeFile(QStringLiteral("broken.idb"), QByteArray(8192, 'x'));
        strings << QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1")
                       .arg(folder.filePath(QStringLiteral("broken.idb")));
    }
    for (const QString &text : strings) {
        gConnectionString = text;
        gCompanyName = QStringLiteral("unchanged");
        const qsizetype before = responder.messages().size();
        EXPECT_FALSE(OpenConnection()) << text.toStdString();
        EXPECT_FALSE(gConnection);
        // One message: the program's sentence, then the engine's reason on the same line.
        ASSERT_EQ(responder.messages().size(), before + 1);
        const QString shown = responder.messages().at(before).prompt;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Not connect with Database ("))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QLatin1Char(')'))) << shown.toStdString();
        EXPECT_GT(shown.size(), QStringLiteral("Not connect with Database ()").size()) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1Char('\r'))) << shown.toStdString();
        EXPECT_EQ(MainCaption(), gAppTitle);
        EXPECT_EQ(gCompanyName, QStringLiteral("unchanged"));
    }
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("missing.idb"))));

    // The next call is a first open again, with the upgrade.
    gConnectionString = database.connectionString();
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(
        value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), tiz::schema::SchemaVersion::current().toText());
    EXPECT_EQ(gPriceFormat, QStringLiteral("###,##0.00"));
}

TEST_F(OpenConnectionTest, ADatabaseWithAnAdministratorPasswordOpensOnlyAfterTheLogin)
{
    tiz::core::PasswordHash::setIterations(1000);
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,AdminName,AdminPwd,TaxHead) "
                       "VALUES ('Locked','admin','secret','1.1.0')")));
    int ended = 0;
    frmLogin::setProgramEnd([&ended] { ++ended; });
    const auto typeLogin = [this](const QString &password) {
        responder.answerModal([password](QDialog &dialog) {
            auto &form = static_cast<frmLogin &>(dialog);
            form.txtUserName->setText(QStringLiteral("ADMIN"));
            form.txtPassword->setText(password);
            form.cmdOK->click();
            if (!form.LoginSucceeded)
                form.cmdCancel->click();
            return form.LoginSucceeded ? QDialog::Accepted : QDialog::Rejected;
        });
    };

    // Cancelled: the database stays closed and the program ends.
    typeLogin(QStringLiteral("wrong"));
    EXPECT_FALSE(OpenConnection());
    EXPECT_FALSE(gConnection);
    EXPECT_EQ(ended, 1);
    EXPECT_NE(gCompanyName, QStringLiteral("Locked"));
    // The open before the login stored the password as a hash.
    const QString stored = setup().scalar(QStringLiteral("SELECT AdminPwd FROM Company")).toText();
    EXPECT_TRUE(tiz::core::PasswordHash::isHash(stored));

    typeLogin(QStringLiteral("secret"));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(gCompanyName, QStringLiteral("Locked"));
    EXPECT_EQ(ended, 1);

    // Blanks are no password.
    CloseConnection();
    ASSERT_TRUE(setupWrite(QStringLiteral("UPDATE Company SET AdminPwd='   '")));
    EXPECT_TRUE(OpenConnection());
    frmLogin::setProgramEnd({});
    frmLogin::unload();
    tiz::core::PasswordHash::setIterations(tiz::core::PasswordHash::kDefaultIterations);
}

TEST_F(OpenConnectionTest, TheSourceConnectionIsSeparateFromTheMainOne)
{
    tiz::test::TestDatabase source;
    ASSERT_TRUE(source.isReady());
    ASSERT_TRUE(tiz::schema::DatabaseBuilder(source.connection(), {}).createTables());
    gSourceConnectionString = source.connectionString();
    ASSERT_TRUE(OpenSourceConnection());
    ASSERT_TRUE(gSourceConnection);
    EXPECT_FALSE(gConnection);
    EXPECT_EQ(
        gSourceConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger(), 0);

    gSourceConnectionString = database.connectionString() + QStringLiteral("x");
    if (!tiz::test::onPostgres())
        gSourceConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1")
                                      .arg(folder.filePath(QStringLiteral("none.idb")));
    EXPECT_FALSE(OpenSourceConnection());
    EXPECT_FALSE(gSourceConnection);
    EXPECT_TRUE(responder.messages().last().prompt.startsWith(
        QStringLiteral("Not connect with destination Database (")));
}

TEST_F(OpenConnectionTest, DefaultLookupsOnNewTables)
{
    tiz::test::TestDatabase fresh;
    ASSERT_TRUE(fresh.isReady());
    ASSERT_TRUE(tiz::schema::DatabaseBuilder(fresh.connection(), {}).createTables());
    gConnectionString = fresh.connectionString();
    ASSERT_TRUE(OpenConnection());
    ASSERT_TRUE(AddDefaultLookups()) << gConnection->errors().value(0).description.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(PKey) FROM ItemType")).toInteger(), 12);
    EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Warehouse WHERE PKey=1")).toText(),
        QStringLiteral("_Company"));
    EXPECT_EQ(value(QStringLiteral("SELECT StatusName FROM Status WHERE StatusCode=0")).toText(),
        QStringLiteral("Approved"));
}

TEST_F(OpenConnectionTest, UpdateOfAnOldDatabaseReportsWhatItCouldNotDo)
{
    bool all = true;
    for (const QString &name : ModuleSQL::OldDatabaseViews())
        all = all && programHasView(name);
    for (int run = 0; run < 2; ++run) {
        ModuleSQL::UpdateOldDatabase();
        ASSERT_FALSE(responder.messages().isEmpty());
        if (all) {
            EXPECT_EQ(
                responder.messages().last().prompt, QStringLiteral("Successful Database Update"));
        } else {
            EXPECT_TRUE(responder.messages().last().prompt.startsWith(
                QStringLiteral("The database was not updated")));
            EXPECT_FALSE(prompts().contains(QStringLiteral("Successful Database Update")));
        }
    }
    EXPECT_TRUE(ModuleSQL::TableExists(QStringLiteral("Company"), gConnection.get()));
    EXPECT_FALSE(ModuleSQL::TableExists(QStringLiteral("NoSuchTable"), gConnection.get()));
    EXPECT_FALSE(ModuleSQL::TableExists(QStringLiteral("Company"), nullptr));
}

// An earlier build left a payment's share off the balance of an invoice it
// then set aside (70.00 owed on a cancelled 100.00 paid 30.00), and a sales
// receipt owing its total: the first open of this build stores what their
// editor gives them, once; the open invoices and work orders keep theirs.
TEST_F(OpenConnectionTest, AnEarlierBuildsSetAsideInvoicesGetTheirBalancesOnceAtTheFirstOpen)
{
    ASSERT_TRUE(setupWrite(
        QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.2')")));
    struct Case
    {
        const char *number;
        int txnType, status;
        double total, stored, paid, expected;
    };
    const Case cases[] = {
        { "CANCELLED", 0, 4, 100, 70, 30, 100 },
        { "RETURNED", 0, 2, 100, 70, 30, 100 },
        { "WAITING", 0, 3, 100, 70, 30, 100 },
        { "RECEIPT", 1, 0, 50, 50, 0, 0 },
        { "OPEN", 0, 0, 100, 70, 30, 70 },
        { "WORKORDER", 2, 0, 80, 5, 0, 5 },
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, Total, BalanceDue) "
                                                   "VALUES (?, ?, ?, ?, ?)"),
            { Value(c.number), Value(c.txnType), Value(c.status), Value(c.total), Value(c.stored) }));
        if (c.paid != 0) {
            ASSERT_TRUE(setupWrite(
                QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) "
                               "SELECT 'P-1', 'Invoice', InvKey, InvNomer, ?, 0 FROM Invoice WHERE InvNomer = ?"),
                { Value(c.paid), Value(c.number) }));
        }
    }
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(responder.messages().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    const QString balanceOf = QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvNomer = '%1'");
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(value(balanceOf.arg(QLatin1String(c.number))).toDouble(), c.expected) << c.number;
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();

    // Stored once: a database already of this version is not gone through again.
    ASSERT_TRUE(setupWrite(QStringLiteral("UPDATE Invoice SET BalanceDue = 70 WHERE InvNomer = 'CANCELLED'")));
    ASSERT_TRUE(OpenConnection());
    EXPECT_DOUBLE_EQ(value(balanceOf.arg(QStringLiteral("CANCELLED"))).toDouble(), 70.0);
}

// A database last opened by 1.1.7 may hold lines and documents an import
// stored at no location (0 or Null): the first open of this build stores
// them at the company's own location, as every save stores such a line,
// once. An adjustment keeps its 0 (a count over every location), and a
// line at a location of its own keeps it.
TEST_F(OpenConnectionTest, LinesAnImportStoredAtNoLocationStandAtTheCompanysLocationOnce)
{
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.7')")));
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Warehouse (FullName) VALUES ('Shelf')")));
    const long long shelf
        = setup().scalar(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName = 'Shelf'")).toInteger();
    const struct
    {
        const char *table;
        const char *number;
        const char *extra;
    } tables[] = {
        { "InvoiceDetail", "InvNomer", "" }, { "OrderDetail", "InvNomer", "" }, { "EstimateDetail", "InvNomer", "" },
        { "POrderDetail", "POrdNomer", "" }, { "ReceiverDetail", "ReceiverNomer", "" }, { "Invoice", "InvNomer", "" },
        { "SOrder", "InvNomer", "" }, { "Estimate", "InvNomer", "" }, { "POrder", "POrdNomer", "" },
        { "Receiver", "ReceiverNomer", ", TxnType" },
    };
    // Per row: its number, its location as stored and as the open leaves it.
    const struct
    {
        const char *number;
        const char *stored;
        int txnType;
        const char *expected;
    } rows[] = { { "ZERO", "0", 0, "1" }, { "NULL", nullptr, 0, "1" }, { "SHELF", "shelf", 0, "shelf" },
                 { "COUNT", "0", 4, "0" } };
    for (const auto &t : tables)
        for (const auto &r : rows) {
            if (r.txnType == 4 && *t.extra == 0)
                continue;
            const Value location = !r.stored                          ? Value::null()
                : QLatin1String(r.stored) == "shelf" ? Value(shelf)
                                                     : Value(0);
            QList<Value> values { Value(r.number), location };
            if (*t.extra)
                values << Value(r.txnType);
            ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO %1 (%2, Warehouse%3) VALUES (?, ?%4)")
                                       .arg(QLatin1String(t.table), QLatin1String(t.number), QLatin1String(t.extra),
                                            *t.extra ? QStringLiteral(", ?") : QString()),
                                   values))
                << t.table;
        }
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(responder.messages().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    for (const auto &t : tables)
        for (const auto &r : rows) {
            if (r.txnType == 4 && *t.extra == 0)
                continue;
            const QString expected
                = QLatin1String(r.expected) == "shelf" ? QString::number(shelf) : QLatin1String(r.expected);
            EXPECT_EQ(value(QStringLiteral("SELECT Warehouse FROM %1 WHERE %2 = '%3'")
                                .arg(QLatin1String(t.table), QLatin1String(t.number), QLatin1String(r.number)))
                          .toText(),
                      expected)
                << t.table << " " << r.number;
        }
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();

    // Stored once: a database already of this version is not gone through again.
    ASSERT_TRUE(setupWrite(QStringLiteral("UPDATE ReceiverDetail SET Warehouse = 0 WHERE ReceiverNomer = 'ZERO'")));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(value(QStringLiteral("SELECT Warehouse FROM ReceiverDetail WHERE ReceiverNomer = 'ZERO'"))
                  .toInteger(),
              0);
}

// A company whose location 1 an earlier build let be deleted: opened by
// this build, it has the company's own location again under key 1 before
// any line is stored there, so that the stock per location (as the item
// window lists it) adds up to the item's stock: from 1.1.7, whose lines of
// no location the open moves there, and from 1.1.8, which moved them there
// without it. A location 1 the company has keeps its name, and on both
// engines the next location added takes a key of its own.
TEST_F(OpenConnectionTest, ACompanyWithoutLocationOneGetsItBackBeforeAnyLineStandsThere)
{
    const struct
    {
        const char *version;
        const char *location;  // where the build left the lines of no location
        bool locationOne;      // whether the company still has location 1
    } cases[] = { { "1.1.7", "0", false }, { "1.1.7", nullptr, false }, { "1.1.8", "1", false },
                  { "1.1.8", "1", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.location ? c.location : "null") + (c.locationOne ? " kept" : ""));
        CloseConnection();
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM Company")));
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM ReceiverDetail")));
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM Warehouse")));
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM Product")));
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old',?)"),
                               { Value(c.version) }));
        if (c.locationOne) {
            ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Warehouse (PKey, FullName) VALUES (1, 'Main store')")));
        }
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Warehouse (PKey, FullName) VALUES (7, 'Shelf')")));
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Product (ProductName, FullName) VALUES ('P', 'P')")));
        const Value item = setup().scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE FullName = 'P'"));
        const Value noLocation = c.location ? Value(QString::fromLatin1(c.location).toInt()) : Value::null();
        const struct
        {
            const char *number;
            double units;
            Value location;
        } lines[] = { { "R1", 10, noLocation }, { "R2", 8, noLocation }, { "R3", 5, Value(7) } };
        for (const auto &line : lines)
            ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv,"
                                                  " Warehouse, Status) VALUES (?, ?, ?, ?, 0)"),
                                   { Value(line.number), item, Value(line.units), line.location }));

        ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(responder.messages().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT FullName FROM Warehouse WHERE PKey = 1")).toText(),
                  c.locationOne ? QStringLiteral("Main store") : tiz::LocationName::internalName());
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail WHERE Warehouse = 1")).toInteger(), 2);
        // Per location, as the item window lists them: every unit counted.
        tiz::db::Recordset perLocation;
        ASSERT_TRUE(perLocation.open(*gConnection,
                                     QStringLiteral("SELECT PKey, On_Hand FROM (%1) s ORDER BY PKey")
                                         .arg(tiz::LocationStockSql(gConnection->engine()).itemPerLocation()),
                                     { item, item, item }))
            << tiz::test::errorsOf(*gConnection).toStdString();
        double sum = 0;
        QStringList shown;
        for (perLocation.moveFirst(); !perLocation.isEOF(); perLocation.moveNext()) {
            sum += perLocation.value(QStringLiteral("On_Hand")).toDouble();
            shown << QString::number(perLocation.value(QStringLiteral("PKey")).toInteger()) + QLatin1Char('=')
                         + QString::number(perLocation.value(QStringLiteral("On_Hand")).toDouble());
        }
        EXPECT_DOUBLE_EQ(sum, 23) << shown.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("1=18 7=5"));
        EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
        // The numbering never draws the key written.
        ASSERT_TRUE(gConnection->execute(QStringLiteral("INSERT INTO Warehouse (FullName) VALUES ('Back')")))
            << tiz::test::errorsOf(*gConnection).toStdString();
        EXPECT_GT(value(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName = 'Back'")).toInteger(), 1);
        CloseConnection();
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM Warehouse WHERE FullName = 'Back'")));
    }
}

namespace {

// The amounts an earlier build stored with more places than it showed, as
// the first open of this build finds them.
class ShownAmountsUpgradeTest : public OpenConnectionTest
{
protected:
    void storeCompany(const char *version, int amountDecimals)
    {
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead,DataProvider) "
                                                   "VALUES ('Old',?,?)"),
                                    { Value(version), Value(amountDecimals) }));
    }
    // An invoice with one line of `amount`, its total `total` and `tax`,
    // paid `paid` by payment P-1, owing what that build stored.
    void storeInvoice(const char *number, double amount, double tax, double total, double paid)
    {
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Status, SubTotal, Tax, "
                                                   "Total, BalanceDue) VALUES (?, 0, 0, ?, ?, ?, ?)"),
                                    { Value(number), Value(amount), Value(tax), Value(total), Value(total - paid) }));
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, Quantity, UnitPrice, "
                                                   "Extention) SELECT InvKey, InvNomer, 1, ?, ? FROM Invoice "
                                                   "WHERE InvNomer = ?"),
                                    { Value(amount), Value(amount), Value(number) }));
        ASSERT_TRUE(setupWrite(
            QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status) "
                           "SELECT 'P-1', 'Invoice', InvKey, InvNomer, ?, 0 FROM Invoice WHERE InvNomer = ?"),
            { Value(paid), Value(number) }));
    }
    double invoice(const char *column, const char *number)
    {
        return value(QStringLiteral("SELECT %1 FROM Invoice WHERE InvNomer = '%2'")
                         .arg(QLatin1String(column), QLatin1String(number)))
            .toDouble();
    }
};

// A database last opened by a build that showed amounts by their binary
// value: an invoice of 1.015 shown and paid 1.01 stays paid, its line and
// total hold the 1.01 shown; a receipt's landed line of 1.022 holds 1.02,
// its cost its three places; what has no more places is left as it is.
// Settled once: the next open leaves what it finds.
TEST_F(ShownAmountsUpgradeTest, AmountsAreSettledOnceAsTheEarlierBuildShowedThem)
{
    storeCompany("1.1.3", 2);
    storeInvoice("E903", 1.015, 0, 1.015, 1.01);
    storeInvoice("E904", 10.5, 0.88, 11.38, 5.38);
    ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ToDayReceiv, Costs, "
                                               "Extention) VALUES ('R-1', 7, 0.146, 1.022)")));
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(responder.messages().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(invoice("Total", "E903"), 1.01);
    EXPECT_EQ(invoice("SubTotal", "E903"), 1.01);
    EXPECT_EQ(invoice("BalanceDue", "E903"), 0.0);
    EXPECT_EQ(value(QStringLiteral("SELECT Extention FROM InvoiceDetail WHERE InvNomer = 'E903'")).toDouble(), 1.01);
    EXPECT_EQ(value(QStringLiteral("SELECT UnitPrice FROM InvoiceDetail WHERE InvNomer = 'E903'")).toDouble(), 1.015);
    EXPECT_EQ(invoice("Total", "E904"), 11.38);
    EXPECT_EQ(invoice("BalanceDue", "E904"), 6.0);
    EXPECT_EQ(value(QStringLiteral("SELECT Extention FROM ReceiverDetail")).toDouble(), 1.02);
    EXPECT_EQ(value(QStringLiteral("SELECT Costs FROM ReceiverDetail")).toDouble(), 0.146);
    EXPECT_EQ(value(QStringLiteral("SELECT TaxHead FROM Company")).toText(), currentVersion());
    CloseConnection();

    ASSERT_TRUE(setupWrite(QStringLiteral("UPDATE Invoice SET Total = 1.015 WHERE InvNomer = 'E903'")));
    ASSERT_TRUE(OpenConnection());
    EXPECT_EQ(invoice("Total", "E903"), 1.015);
}

// A company of whole units whose last build computed cents and showed
// whole units: the invoice shown 152 and paid 152 owes nothing, its tax is
// the 12 it showed. The register's payment of 151.73, shown 152, is money
// received: it is kept, and so is the invoice it paid, owing nothing; the
// company's amount decimals are raised to the 2 places it holds, and the
// user is told.
TEST_F(ShownAmountsUpgradeTest, AtNoDecimalsTheWholeUnitsShownAreWhatIsOwed)
{
    storeCompany("1.1.4", 0);
    storeInvoice("W1", 140, 11.73, 151.73, 152);
    storeInvoice("W2", 140, 11.73, 151.73, 151.73);
    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts(), QStringList { QStringLiteral(
                             "Opening the company found money received with more than the 0 decimal places it "
                             "showed: 0 payments and 1 document paid with it. What a payment received is never "
                             "rewritten: they are kept as stored. The company's amount decimals were raised from 0 "
                             "to 2, the places that money holds.") });
    EXPECT_EQ(gAmountDecimals, 2);
    EXPECT_EQ(value(QStringLiteral("SELECT DataProvider FROM Company")).toInteger(), 2);
    const struct
    {
        const char *number;
        double tax, total, paid;
    } cases[] = { { "W1", 12, 152, 152 }, { "W2", 11.73, 151.73, 151.73 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(invoice("Tax", c.number), c.tax);
        EXPECT_EQ(invoice("Total", c.number), c.total);
        EXPECT_EQ(invoice("BalanceDue", c.number), 0.0);
        EXPECT_EQ(value(QStringLiteral("SELECT PaidAmount FROM PaymentDetail WHERE InvNomer = '%1'")
                            .arg(QLatin1String(c.number)))
                      .toDouble(),
                  c.paid);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM InvPay WHERE BalanceDue <> 0")).toInteger(), 0);
}

}  // namespace

namespace {

// A company last opened by 1.1.7 whose location 1 an earlier build let be
// deleted, with lines and documents of no location (0 and Null) and a
// line of a location of its own, as the first open of this build finds it.
class LocationUpgradeTest : public OpenConnectionTest
{
protected:
    static constexpr const char *kStep = "Storing the lines and documents of no location at the company's own location.";

    void SetUp() override
    {
        OpenConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.7')")));
        ASSERT_TRUE(setupWrite(QStringLiteral("DELETE FROM Warehouse")));
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Warehouse (PKey, FullName) VALUES (7, 'Shelf')")));
        for (const char *table : { "InvoiceDetail", "OrderDetail", "Invoice" })
            for (const auto &[number, location] :
                 { std::pair { "ZERO", Value(0) }, std::pair { "NULL", Value::null() }, std::pair { "SHELF", Value(7) } })
                ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO %1 (InvNomer, Warehouse) VALUES (?, ?)")
                                           .arg(QLatin1String(table)),
                                       { Value(number), location }));
    }
    // Read by the test's own session: each row's location as stored, per
    // table ("ZERO=0 NULL= SHELF=7"), then location 1's name and the version.
    QStringList stored()
    {
        QStringList rows;
        for (const char *table : { "InvoiceDetail", "OrderDetail", "Invoice" }) {
            QStringList locations;
            for (const char *number : { "ZERO", "NULL", "SHELF" })
                locations << QLatin1String(number) + QLatin1Char('=')
                        + setup()
                              .scalar(QStringLiteral("SELECT Warehouse FROM %1 WHERE InvNomer = '%2'")
                                          .arg(QLatin1String(table), QLatin1String(number)))
                              .toText();
            rows << QLatin1String(table) + QLatin1Char(' ') + locations.join(QLatin1Char(' '));
        }
        rows << QStringLiteral("location 1: ")
                + setup().scalar(QStringLiteral("SELECT COALESCE(MAX(FullName), 'none') FROM Warehouse WHERE PKey = 1")).toText()
             << QStringLiteral("version ") + setup().scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText();
        return rows;
    }
    // stored() once the step is done.
    static QStringList upgraded()
    {
        return { QStringLiteral("InvoiceDetail ZERO=1 NULL=1 SHELF=7"), QStringLiteral("OrderDetail ZERO=1 NULL=1 SHELF=7"),
                 QStringLiteral("Invoice ZERO=1 NULL=1 SHELF=7"),
                 QStringLiteral("location 1: ") + tiz::LocationName::internalName(),
                 QStringLiteral("version ") + currentVersion() };
    }
    // What the user is told when Stop at the step refused the open.
    inline static const QString kRefusal = QStringLiteral(
        "The company was not opened: opening it was stopped while storing the lines and documents of no location at "
        "the company's own location, and nothing of that is stored. It is brought up to this version the next time "
        "it is opened.");
};

// Holds the upgrade's own thread once it stored the first table's lines at
// location 1 (inside the step's transaction) until released: the window
// then shows the step with that piece done.
class FirstTableHold : public tiz::test::ChainedWatch
{
public:
    void ran(const void *session, tiz::db::Engine engine, const QString &sql, const QList<Value> &values,
             bool succeeded, std::int64_t rowsChanged) override
    {
        ChainedWatch::ran(session, engine, sql, values, succeeded, rowsChanged);
        if (!sql.startsWith(QLatin1String("UPDATE InvoiceDetail SET Warehouse")) || QThread::currentThread() == qApp->thread())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.wait(lock, [this] { return m_released; });
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

// Stop pressed while the first open stores the lines of no location at the
// company's own location, one table of them done: the open is refused and
// the user told so, and nothing of the step is stored (location 1 is still
// missing, each line where it was, the version as it was). The next open,
// at the shipped limits, stores all of it in the same window.
TEST_F(LocationUpgradeTest, StopAtTheLocationStepRefusesTheOpenAndStoresNothingOfIt)
{
    const QStringList before { QStringLiteral("InvoiceDetail ZERO=0 NULL= SHELF=7"),
                               QStringLiteral("OrderDetail ZERO=0 NULL= SHELF=7"),
                               QStringLiteral("Invoice ZERO=0 NULL= SHELF=7"), QStringLiteral("location 1: none"),
                               QStringLiteral("version 1.1.7") };
    ASSERT_EQ(stored(), before);
    {
        FirstTableHold hold;
        const auto letGo = qScopeGuard([&hold] { hold.release(); });
        tiz::test::WorkWatch watch([&hold](WorkProgress &window) {
            const bool here = window.Label1->text() == QLatin1String(kStep) && hold.held();
            // Let go once Stop is pressed, not before.
            if (here)
                QMetaObject::invokeMethod(qApp, [&hold] { hold.release(); }, Qt::QueuedConnection);
            return here;
        });
        EXPECT_FALSE(OpenConnection());
        EXPECT_TRUE(watch.stopChosen);
        EXPECT_EQ(watch.windows, QStringList { QStringLiteral("frmSettleProgress") });
        EXPECT_TRUE(watch.reports.contains(QStringLiteral("Opening the company: ") + QLatin1String(kStep)))
            << watch.reports.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(gConnection, nullptr);
    EXPECT_EQ(prompts(), QStringList { kRefusal });
    EXPECT_EQ(stored(), before);

    {
        tiz::test::WorkWatch watch;
        ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(watch.windows, QStringList { QStringLiteral("frmSettleProgress") });
    }
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    CloseConnection();
    EXPECT_EQ(stored(), upgraded());
}

// Stop while the step's statement waits on the server is answered within
// that statement: a line of no location held by another clerk's open save
// keeps the step's write waiting, here without end (no lock wait of the
// program's own ends it), and Stop ends it; the open is refused and nothing
// of the step is stored.
TEST_F(LocationUpgradeTest, StopEndsAStatementOfTheStepTheServerIsBusyWith)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a file's writer waits on another's lock outside any statement";
    const tiz::test::LimitsForTest waitsOn([](tiz::db::ConnectionLimits &limits) {
        limits.lockWaitMilliseconds = 24 * 3600 * 1000;
        limits.answerWaitSeconds = 0;
    });
    std::unique_ptr<tiz::db::Connection> clerk = database.openAnother();
    std::optional<tiz::db::Transaction> save;
    {
        const tiz::test::FixtureWrites fixture;
        save.emplace(*clerk);
        ASSERT_TRUE(clerk->execute(QStringLiteral("UPDATE OrderDetail SET Quantity = 2 WHERE InvNomer = 'ZERO'")));
    }
    const QStringList before = stored();
    {
        tiz::test::WorkWatch watch([&clerk](WorkProgress &window) {
            return window.Label1->text() == QLatin1String(kStep)
                && tiz::test::LockWatch::aSessionWaits(*clerk);
        });
        EXPECT_FALSE(OpenConnection());
        EXPECT_TRUE(watch.stopChosen);
    }
    save->rollback();
    EXPECT_EQ(prompts(), QStringList { kRefusal });
    EXPECT_EQ(stored(), before);
}

// On a busy server the step's statement takes longer than the answer limit
// of an interactive step (shortened here to a second; the server made to
// take three over the first table's lines): the server is waited on, not
// given up for a silent one, and all of the step is stored.
TEST_F(LocationUpgradeTest, AStepLongerThanTheAnswerLimitIsWaitedOn)
{
    if (!tiz::test::onPostgres())
        GTEST_SKIP() << "a database file has no answer limit";
    ASSERT_TRUE(setupWrite(QStringLiteral("CREATE FUNCTION tiz_busy_server() RETURNS trigger AS $$ BEGIN PERFORM "
                                          "pg_sleep(3); RETURN NULL; END $$ LANGUAGE plpgsql")));
    ASSERT_TRUE(setupWrite(QStringLiteral("CREATE TRIGGER tiz_busy BEFORE UPDATE ON InvoiceDetail FOR EACH STATEMENT "
                                          "EXECUTE FUNCTION tiz_busy_server()")));
    const auto calm = qScopeGuard([this] {
        setupWrite(QStringLiteral("DROP TRIGGER tiz_busy ON InvoiceDetail"));
        setupWrite(QStringLiteral("DROP FUNCTION tiz_busy_server()"));
    });
    const tiz::test::LimitsForTest shortened([](tiz::db::ConnectionLimits &limits) { limits.answerWaitSeconds = 1; });
    {
        tiz::test::WorkWatch watch;
        ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(watch.reports.contains(QStringLiteral("Opening the company: ") + QLatin1String(kStep)))
            << watch.reports.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
    CloseConnection();
    EXPECT_EQ(stored(), upgraded());
}

}  // namespace

namespace {

// A company last opened by 1.1.2 whose sales receipts an earlier keeper left
// owing their totals: more of them than the balances step stores in one
// group.
class LeftOutBalancesUpgradeTest : public OpenConnectionTest
{
protected:
    static constexpr int kReceipts = 1200;
    static constexpr const char *kStep = "Storing the balances of sales receipts and of invoices returned, waiting or "
                                         "cancelled, which an earlier version left out.";

    void SetUp() override
    {
        OpenConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.2')")));
        ASSERT_TRUE(setupWrite(
            QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Customer, Status, Total, BalanceDue) "
                           "WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
                           "SELECT k, 'S' || k, 1, 1, 0, 1.25, 1.25 FROM n")
                .arg(kReceipts)));
    }
    // Read by the test's own session: how many receipts owe their total and
    // how many nothing, and the version.
    QStringList stored()
    {
        const auto counted = [this](const char *where) {
            return setup().scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE %1").arg(QLatin1String(where))).toText();
        };
        return { QStringLiteral("owing ") + counted("BalanceDue = 1.25"), QStringLiteral("paid ") + counted("BalanceDue = 0"),
                 QStringLiteral("version ") + setup().scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText() };
    }
};

// Holds the upgrade's own thread once it stored the balances of the step's
// first group of documents until released: the window then shows the step
// with that group done.
class FirstBalancesHold : public tiz::test::ChainedWatch
{
public:
    void ran(const void *session, tiz::db::Engine engine, const QString &sql, const QList<Value> &values,
             bool succeeded, std::int64_t rowsChanged) override
    {
        ChainedWatch::ran(session, engine, sql, values, succeeded, rowsChanged);
        if (!sql.startsWith(QLatin1String("UPDATE Invoice SET BalanceDue")) || QThread::currentThread() == qApp->thread())
            return;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_held = true;
        m_changed.wait(lock, [this] { return m_released; });
    }
    bool held()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_held;
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_released = false;
};

// Stop pressed while the first open stores the balances an earlier keeper
// left out, their first group stored: the open is refused and the user told
// so, and nothing of the step is stored (every receipt still owes what it
// owed, the version is as it was). The next open stores every balance.
TEST_F(LeftOutBalancesUpgradeTest, StopAfterTheFirstGroupRefusesTheOpenAndStoresNoBalance)
{
    const QStringList before { QStringLiteral("owing 1200"), QStringLiteral("paid 0"), QStringLiteral("version 1.1.2") };
    ASSERT_EQ(stored(), before);
    {
        FirstBalancesHold hold;
        const auto letGo = qScopeGuard([&hold] { hold.release(); });
        tiz::test::WorkWatch watch([&hold](WorkProgress &window) {
            const bool here = window.Label1->text() == QLatin1String(kStep) && hold.held();
            // Let go once Stop is pressed, not before.
            if (here)
                QMetaObject::invokeMethod(qApp, [&hold] { hold.release(); }, Qt::QueuedConnection);
            return here;
        });
        EXPECT_FALSE(OpenConnection());
        EXPECT_TRUE(watch.stopChosen);
    }
    EXPECT_EQ(gConnection, nullptr);
    EXPECT_EQ(prompts(), QStringList { QStringLiteral(
                             "The company was not opened: opening it was stopped while storing the balances of sales "
                             "receipts and of invoices returned, waiting or cancelled, which an earlier version left "
                             "out, and nothing of that is stored. It is brought up to this version the next time it "
                             "is opened.") });
    EXPECT_EQ(stored(), before);

    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    CloseConnection();
    EXPECT_EQ(stored(), (QStringList { QStringLiteral("owing 0"), QStringLiteral("paid 1200"),
                                       QStringLiteral("version ") + currentVersion() }));
}

}  // namespace

namespace {

// A company last opened by 1.1.8, made before the invoices kept their till
// rounding: its first open adds the column to Invoice, which another
// session may hold (a long report reading the invoices, or a clerk's open
// save on a file).
class HeldTableUpgradeTest : public OpenConnectionTest
{
protected:
    // The step that waits: on a server the column step, the one that needs
    // Invoice; a file's write lock holds back every step that writes, the
    // first of them the views' step of a company of 1.1.8.
    static QString waitingStep()
    {
        return tiz::test::onPostgres() ? QStringLiteral("Adding the columns this version keeps to the company's tables.")
                                       : QStringLiteral("Bringing the views of the company's reports up to this version.");
    }
    static QString stoppedWhile()
    {
        return tiz::test::onPostgres() ? QStringLiteral("adding the columns this version keeps to the company's tables")
                                       : QStringLiteral("bringing the views of its reports up to this version");
    }

    void SetUp() override
    {
        OpenConnectionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Company (CompanyName,TaxHead) VALUES ('Old','1.1.8')")));
        ASSERT_TRUE(setupWrite(QStringLiteral("ALTER TABLE Invoice DROP COLUMN TillRounding")));
        ASSERT_TRUE(setupWrite(QStringLiteral("INSERT INTO Invoice (InvNomer) VALUES ('HELD')")));
        ASSERT_EQ(stored(), before());
    }
    void TearDown() override
    {
        hold.reset();
        OpenConnectionTest::TearDown();
    }

    // Read by the test's own session: the version, and whether Invoice
    // has the column.
    QStringList stored()
    {
        const QString columns = tiz::test::onPostgres()
            ? QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE table_schema = current_schema() "
                             "AND table_name = 'invoice' AND column_name = 'tillrounding'")
            : QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Invoice') WHERE lower(name) = 'tillrounding'");
        return { QStringLiteral("version ") + setup().scalar(QStringLiteral("SELECT TaxHead FROM Company")).toText(),
                 QStringLiteral("TillRounding columns ") + setup().scalar(columns).toText() };
    }
    static QStringList before() { return { QStringLiteral("version 1.1.8"), QStringLiteral("TillRounding columns 0") }; }
    static QStringList upgraded()
    {
        return { QStringLiteral("version ") + currentVersion(), QStringLiteral("TillRounding columns 1") };
    }

    // Another session holds Invoice: on a server a report's transaction
    // that read it, on a file a transaction holding its write lock.
    void holdInvoice()
    {
        report = database.openAnother();
        ASSERT_TRUE(report);
        hold.emplace(*report);
        ASSERT_TRUE(hold->isActive());
        ASSERT_EQ(report->scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice")).toInteger(), 1);
    }

    // Sees the step waiting: where it tells it has found the table held,
    // or on a server in the server's own views while it waits.
    class WaitSeen : public tiz::test::ChainedWatch
    {
    public:
        void waitedOnLock(tiz::db::Engine engine) override
        {
            ChainedWatch::waitedOnLock(engine);
            seen = true;
        }
        std::atomic<bool> seen { false };
    };
    bool stepWaits(WorkProgress &window, const WaitSeen &seen)
    {
        if (window.Label1->text() != waitingStep())
            return false;
        return seen.seen || (tiz::test::onPostgres() && tiz::test::LockWatch::aSessionWaits(*report));
    }

    // The first open while Invoice is held, the hold let go once the step
    // is seen waiting: the open goes on and stores the column and the
    // version, without a word.
    void openWhileHeldUntilSeenWaiting()
    {
        holdInvoice();
        if (HasFatalFailure())
            return;
        bool letGo = false;
        {
            WaitSeen seen;
            tiz::test::WorkWatch watch;
            watch.onReport = [&](WorkProgress &window) {
                if (letGo || !stepWaits(window, seen))
                    return;
                letGo = true;
                hold->rollback();
            };
            ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(watch.stopChosen);
        }
        EXPECT_TRUE(letGo);
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(gConnection->execute(QStringLiteral("UPDATE Invoice SET TillRounding = 0.02 WHERE InvNomer = 'HELD'")));
        CloseConnection();
        EXPECT_EQ(stored(), upgraded());
    }

    std::unique_ptr<tiz::db::Connection> report;
    std::optional<tiz::db::Transaction> hold;
};

// Stop while the column step waits on the held table: the open is refused
// and the user told so; the column is not added and the version is as it
// was. Once the table is let go, the next open brings the company up.
TEST_F(HeldTableUpgradeTest, StopWhileAnotherSessionHoldsTheTableRefusesTheOpenAndStoresNoVersion)
{
    holdInvoice();
    ASSERT_FALSE(HasFatalFailure());
    {
        WaitSeen seen;
        tiz::test::WorkWatch watch([&](WorkProgress &window) { return stepWaits(window, seen); });
        EXPECT_FALSE(OpenConnection());
        EXPECT_TRUE(watch.stopChosen);
    }
    hold->rollback();
    EXPECT_EQ(gConnection, nullptr);
    EXPECT_EQ(prompts(), QStringList { QStringLiteral(
                             "The company was not opened: opening it was stopped while %1, and nothing of that is "
                             "stored. It is brought up to this version the next time it is opened.")
                                           .arg(stoppedWhile()) });
    EXPECT_EQ(stored(), before());

    ASSERT_TRUE(OpenConnection()) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    CloseConnection();
    EXPECT_EQ(stored(), upgraded());
}

// At the shipped lock wait, the step waits on the held table until it is
// let go, and then adds the column and stores the version.
TEST_F(HeldTableUpgradeTest, TheColumnStepWaitsUntilTheTableIsLetGo)
{
    openWhileHeldUntilSeenWaiting();
}

// The same with the lock wait of the other steps cut to a millisecond: a
// step that gave up at that limit would fail before it was seen waiting.
TEST_F(HeldTableUpgradeTest, TheColumnStepWaitsPastTheLockWaitOfTheOtherSteps)
{
    const tiz::test::LimitsForTest shortened([](tiz::db::ConnectionLimits &limits) {
        limits.lockWaitMilliseconds = 1;
    });
    openWhileHeldUntilSeenWaiting();
}

}  // namespace
