// An adjustment in a program opened before another workstation changed the
// company's amount decimals.
#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "core/connection/companysettings.h"
#include "db/schemaversion.h"
#include "support/balancewatch.h"
#include "support/decimalsclerk/decimalsclerk.h"

#include <QLineEdit>


namespace {

class AdjustmentDecimalsDbTest : public tiz::test::AdjustmentFixture
{
protected:
    void TearDown() override
    {
        Module1::BuildNumberFormats(2, 2, true);
        AdjustmentFixture::TearDown();
    }
};

// A count of Axe (cost 2.145, 3 on hand) down to 0 is worth 3 x -2.145 =
// -6.435. The other program changes the decimals between the count and its
// Save: the Save stores nothing and says so, the window takes its value at
// the new places, and the next Save stores the header and its row alike, as
// the window showed them.
TEST_F(AdjustmentDecimalsDbTest, TheCountsValueIsTakenAtTheDecimalsAnotherProgramChose)
{
    run(QStringLiteral("INSERT INTO Company (CompanyName, TaxHead, BarCode, DataProvider) VALUES ('Shop', ?, 2, 2)"),
        { tiz::schema::SchemaVersion::current().toText() });
    {
        const tiz::test::FixtureWrites fixture;
        receive(addItem(QStringLiteral("Axe"), 2.145), 3);
    }
    responder.setDefaultMessageAnswer(tiz::ui::vbOK);
    const struct
    {
        int from, to;
        const char *before, *after;
    } cases[] = {
        { 3, 2, "-6.435", "-6.44" },
        { 2, 3, "-6.44", "-6.435" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2").arg(c.from).arg(c.to).toStdString());
        run(QStringLiteral("DELETE FROM Receiver WHERE TxnType = 4"));
        run(QStringLiteral("DELETE FROM ReceiverDetail WHERE ReceiverNomer <> 'R1'"));
        run(QStringLiteral("UPDATE Company SET DataProvider = ?"), { c.from });
        Module1::BuildNumberFormats(2, c.from, true);
        auto window = open();
        ASSERT_TRUE(type(*window, QStringLiteral("Axe"), "NewQuantity", QStringLiteral("0")));
        EXPECT_EQ(window->header(QStringLiteral("Total")).toDouble(), QString::fromLatin1(c.before).toDouble());
        tiz::test::DecimalsClerk other;
        ASSERT_TRUE(other.choose(database, c.to)) << other.told().join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(Module1::gAmountDecimals, c.from) << "this program was opened before";

        EXPECT_FALSE(window->cmdUpdate_Click());
        EXPECT_TRUE(responder.lastPrompt().contains(
            QStringLiteral("Nothing was saved: the company's amount decimals were changed from %1 to %2 on another "
                           "workstation. Amounts are now taken at %2 decimal places: look them over, then save again.")
                .arg(c.from)
                .arg(c.to)))
            << responder.lastPrompt().toStdString();
        EXPECT_EQ(count(QStringLiteral("Receiver WHERE TxnType = 4")), 0);
        EXPECT_EQ(window->header(QStringLiteral("Total")).toDouble(), QString::fromLatin1(c.after).toDouble());
        EXPECT_EQ(window->txtFields[13]->text(), QLatin1String(c.after));

        ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT Total FROM Receiver WHERE TxnType = 4")),
                  QStringList { QString::fromLatin1(c.after) });
        EXPECT_EQ(column(QStringLiteral("SELECT Extention FROM ReceiverDetail WHERE ReceiverNomer = ?"),
                         { window->pbReceiverNomer }),
                  QStringList { QString::fromLatin1(c.after) });
    }
}

}  // namespace
