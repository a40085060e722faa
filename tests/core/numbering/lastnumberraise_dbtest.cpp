// The last number used only rises: the one UPDATE that records a saved
// number keeps what is recorded unless the saved number ranks above it, on
// the file and on the server alike, as the program's own order says.

#include "core/numbering/lastnumberraise.h"
#include "core/numbering/numberorder.h"

#include "core/coretestdatabase.h"
#include "core/values/fieldvalues.h"
#include "platform/db/connection.h"

using tiz::numbering::LastNumberRaise;
using tiz::numbering::ranksAbove;

namespace {

class LastNumberRaiseTest : public tiz::test::CoreDatabaseTest
{
protected:
    QString recordOver(const tiz::Value &recorded, const QString &saved)
    {
        run(QStringLiteral("UPDATE LastNum SET PaymentNomer = ?"), { recorded });
        const tiz::db::BatchStep step = LastNumberRaise::update(db().dialect(), QStringLiteral("PaymentNomer"), saved,
                                                                     { QStringLiteral("Payment"), QStringLiteral("PaymentNomer") });
        EXPECT_TRUE(db().execute(step.sql, step.values)) << db().errors().value(0).description.toStdString();
        EXPECT_EQ(db().rowsAffected(), 1);
        return Module1::FieldText(scalar(QStringLiteral("SELECT PaymentNomer FROM LastNum"))).toText();
    }
};

}  // namespace

TEST_F(LastNumberRaiseTest, TheRecordKeepsTheHigherOfWhatItHoldsAndWhatWasSaved)
{
    const struct
    {
        tiz::Value recorded;
        const char *saved;
        const char *kept;
    } cases[] = {
        { tiz::Value::null(), "0000001", "0000001" },
        { QStringLiteral(""), "0000001", "0000001" },
        { QStringLiteral("   "), "0000007", "0000007" },
        { QStringLiteral("0000589"), "0000587", "0000589" },  // a window opened before others saved
        { QStringLiteral("0000587"), "0000589", "0000589" },
        { QStringLiteral("0000589"), "0000589", "0000589" },
        { QStringLiteral("0000005"), "6", "6" },              // plain numbers after a padded one
        { QStringLiteral("12"), "0000011", "12" },
        { QStringLiteral("9999999"), "10000000", "10000000" },
        { QStringLiteral("10000000"), "9999999", "10000000" },
        { QStringLiteral("INV-010"), "INV-009", "INV-010" },
        { QStringLiteral("INV-009"), "INV-0010", "INV-0010" },
        { QStringLiteral("inv-099"), "INV-100", "INV-100" },   // the series ignores case, as texts compare
        { QStringLiteral("wo000003"), "wo000001", "wo000003" },
        { QStringLiteral("PO-7"), "0000003", "0000003" },      // another series starts its own
        { QStringLiteral("0000590"), "INV-001", "INV-001" },
        { QStringLiteral("INV-A"), "INV-A", "INV-A" },
        { QStringLiteral("INV-"), "INV-5", "INV-5" },
        { QStringLiteral("INV-5"), "INV-", "INV-5" },
        { QStringLiteral("0000000"), "0000001", "0000001" },
        { QStringLiteral("12345678901234567891"), "12345678901234567890", "12345678901234567891" },
        { QStringLiteral(" 0000590 "), "0000589", " 0000590 " },
    };
    for (const auto &c : cases) {
        const QString saved = QString::fromLatin1(c.saved);
        const QString recorded = c.recorded.isEmptyOrNull() ? QString() : c.recorded.toText();
        SCOPED_TRACE(recorded.toStdString() + " <- " + c.saved);
        EXPECT_EQ(recordOver(c.recorded, saved), QString::fromLatin1(c.kept));
        // The program's order says the same as the statement.
        EXPECT_EQ(ranksAbove(saved, recorded), QString::fromLatin1(c.kept) == saved && recorded != saved);
    }
}

// A series taken up again starts at the highest number stored in it, never
// below: after "0000501" and a typed "X-7", a typed "0000003" leaves the
// record at "0000501". Within the series recorded the record rises as
// above, whatever is stored.
TEST_F(LastNumberRaiseTest, ANumberOfAnotherSeriesRecordsTheHighestStoredInItsSeries)
{
    for (const char *stored : { "0000003", "0000501", "0000017", "X-7", "X-12", "x-9", "X-A3", "501B", "Q-15",
                                "  Z-30", "Z-4", "A!7", "A%8", "A_9" })
        run(QStringLiteral("INSERT INTO Payment (PaymentNomer, Total, PaidAmount) VALUES (?, 1, 1)"),
            { QString::fromLatin1(stored) });
    const struct
    {
        const char *recorded;
        const char *saved;
        const char *kept;
    } cases[] = {
        { "X-7", "0000003", "0000501" },
        { "0000501", "X-7", "X-12" },
        { "", "0000003", "0000501" },
        { "0000501", "0000003", "0000501" },
        { "0000003", "0000004", "0000004" },  // the recorded series rises by the saved number alone
        { "X-12", "0000900", "0000900" },     // higher than any stored
        { "0000501", "Y-1", "Y-1" },          // a series nothing is stored in
        { "0000501", "501B", "501B" },        // no count: the saved number itself
        { "0000501", "q-2", "Q-15" },         // stored in other capitals
        { "0000501", "Z-5", "Z-30" },         // stored after spaces
        { "0000501", "A!1", "A!7" },          // marks that a pattern would read as its own
        { "0000501", "a%1", "A%8" },
        { "0000501", "A_1", "A_9" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.recorded) + " <- " + c.saved);
        EXPECT_EQ(recordOver(tiz::Value(QString::fromLatin1(c.recorded)), QString::fromLatin1(c.saved)),
                  QString::fromLatin1(c.kept));
    }
}
