#include "core/connection/database.h"
#include "core/settings/globals.h"
#include "core/connection/sampledatabase.h"
#include "platform/db/connection.h"
#include "platform/db/connectionparameters.h"
#include "support/manualclock.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QFile>
#include <gtest/gtest.h>
#include <tuple>

using tiz::Value;

namespace {

QByteArray shippedTemplate()
{
    QFile file(tiz::test::builtAppDir() + QStringLiteral("/Ginvent.ddb"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    return file.readAll();
}

class SampleDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override { Module1::CloseConnection(); }
    void TearDown() override { Module1::CloseConnection(); }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder responder;
    tiz::test::ManualClock clock { QDateTime(QDate(2026, 12, 12), QTime(9, 30)) };
};

} // namespace

TEST_F(SampleDatabaseTest, BuildsTheDemonstrationDatabaseFromTheTemplate)
{
    folder.writeFile(QStringLiteral("Ginvent.ddb"), shippedTemplate());
    Module1::BuildSampleDatabase();
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_FALSE(Module1::gConnection);

    tiz::db::Connection db;
    ASSERT_TRUE(db.open(
        tiz::db::ConnectionParameters::sqliteFile(folder.filePath(QStringLiteral("Invent.idb")))));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CompanyName FROM Company")).toText(),
        QStringLiteral("Demo Trade"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Customer")).toInteger(), 9);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vendor")).toInteger(), 9);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInteger(), 9);
    EXPECT_DOUBLE_EQ(
        db.scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductCode='012345678913'"))
            .toDouble(),
        6.0);
    // The documents name the eighth vendor and the second customer, whatever keys they got.
    EXPECT_EQ(
        db
            .scalar(QStringLiteral(
                "SELECT Vendor.FullName FROM POrder JOIN Vendor ON Vendor.VendorKey=POrder.Vendor"))
            .toText(),
        QStringLiteral("Highland Distributors"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Customer.FullName FROM Invoice JOIN Customer "
                                       "ON Customer.CustomerKey=Invoice.Customer"))
                  .toText(),
        QStringLiteral("Baker Street Cafe"));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ReceiverDetail JOIN POrderDetail "
                                       "ON POrderDetail.POrdDetKey=ReceiverDetail.POrdDetKey"))
                  .toInteger(),
        2);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT InvKey FROM PaymentDetail")),
        db.scalar(QStringLiteral("SELECT InvKey FROM Invoice")));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT Date FROM Invoice")).toDateTime().date(),
        QDate(2026, 12, 12));
    // Each document stores the balance its balance view shows: the paid
    // invoice none, the unpaid order and receipt their totals.
    for (const auto &[stored, shown, expected] :
        { std::tuple { "SELECT BalanceDue FROM Invoice", "SELECT BalanceDue FROM InvPay", 0.0 },
            std::tuple { "SELECT BalanceDue FROM POrder", "SELECT BalanceDue FROM POrderPay", 15.98 },
            std::tuple { "SELECT BalanceDue FROM Receiver", "SELECT BalanceDue FROM ReceivPay", 15.98 } }) {
        EXPECT_DOUBLE_EQ(db.scalar(QString::fromLatin1(stored)).toDouble(), expected) << stored;
        EXPECT_DOUBLE_EQ(db.scalar(QString::fromLatin1(shown)).toDouble(), expected) << shown;
    }
}

TEST_F(SampleDatabaseTest, DoesNothingWithoutTheTemplateOrWithAnExistingDatabase)
{
    Module1::BuildSampleDatabase();
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Invent.idb"))));

    folder.writeFile(QStringLiteral("Ginvent.ddb"), shippedTemplate());
    folder.writeFile(QStringLiteral("Invent.idb"), QByteArray("mine"));
    Module1::BuildSampleDatabase();
    EXPECT_EQ(folder.readFile(QStringLiteral("Invent.idb")), QByteArray("mine"));
    EXPECT_TRUE(responder.messages().isEmpty());
}
