// Local date-times read from the database are the values QDateTime makes
// from the same wall-clock day and time (and a date alone the first moment
// of its day), in zones with daylight-saving changes, at the changes
// themselves, when read again and when rebuilt from a row kept packed.

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/qstringprinter.h"
#include "support/testdatabase.h"

#include <QDateTime>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Everything a user or a computation could see of a date-time.
QString localDateTimesDescribe(const QDateTime &when)
{
    if (when.isNull())
        return QStringLiteral("null");
    return QStringLiteral("%1 %2 valid=%3 spec=%4 offset=%5 epoch=%6 dst=%7")
        .arg(when.date().toString(Qt::ISODate), when.time().toString(QStringLiteral("HH:mm:ss.zzz")))
        .arg(int(when.isValid()))
        .arg(int(when.timeSpec()))
        .arg(when.offsetFromUtc())
        .arg(when.toMSecsSinceEpoch())
        .arg(int(when.isDaylightTime()));
}

class LocalDateTimesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        m_savedZone = qgetenv("TZ");
        m_hadZone = qEnvironmentVariableIsSet("TZ");
        const QString stamp = database.connection().engine() == Engine::Postgres ? QStringLiteral("timestamp")
                                                                                 : QStringLiteral("datetime");
        ASSERT_TRUE(database.connection().execute(
            QStringLiteral("CREATE TABLE Moment (Id integer, Made %1, Day date)").arg(stamp)));
    }
    void TearDown() override
    {
        if (m_hadZone)
            qputenv("TZ", m_savedZone);
        else
            qunsetenv("TZ");
        tzset();
    }
    static void useZone(const char *zone)
    {
        qputenv("TZ", zone);
        tzset();
    }

    // Fills the table with `stamps` (wall-clock texts) and `days`, then
    // reads them three ways and compares each with what QDateTime makes.
    void expectSameAsQt(const QStringList &stamps, const QStringList &days)
    {
        Connection &db = database.connection();
        ASSERT_TRUE(db.execute(QStringLiteral("DELETE FROM Moment")));
        for (int i = 0; i < std::max(stamps.size(), days.size()); ++i)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Moment (Id, Made, Day) VALUES (?, %1, %2)")
                                       .arg(i < stamps.size() ? QLatin1Char('\'') + stamps[i] + QLatin1Char('\'') : QStringLiteral("NULL"),
                                           i < days.size() ? QLatin1Char('\'') + days[i] + QLatin1Char('\'') : QStringLiteral("NULL")),
                {Value(i)}));
        const auto expected = [&](int i, int column) {
            if (column == 1) {
                if (i >= stamps.size())
                    return QStringLiteral("null");
                const QStringList parts = stamps[i].split(QLatin1Char(' '));
                const QTime time = QTime::fromString(parts[1], parts[1].size() > 8 ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
                const QDateTime made(QDate::fromString(parts[0], Qt::ISODate), time);
                // A time the day does not have stays the text it was.
                return made.isValid() ? localDateTimesDescribe(made) : QStringLiteral("text ") + stamps[i];
            }
            if (i >= days.size())
                return QStringLiteral("null");
            return localDateTimesDescribe(QDate::fromString(days[i], Qt::ISODate).startOfDay());
        };
        const auto shown = [](const Value &value) {
            if (value.isText())
                return QStringLiteral("text ") + value.toText();
            return value.isNull() ? QStringLiteral("null") : localDateTimesDescribe(value.toDateTime());
        };
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            Recordset rows;
            ASSERT_TRUE(rows.open(db, QStringLiteral("SELECT Id, Made, Day FROM Moment ORDER BY Id")));
            ASSERT_EQ(rows.recordCount(), std::max(stamps.size(), days.size()));
            for (int i = 0; i < rows.recordCount(); ++i)
                for (int column : {1, 2})
                    EXPECT_EQ(shown(rows.valueAt(i, column)), expected(i, column)) << i << " " << column;
            Statement statement = db.prepare(QStringLiteral("SELECT Id, Made, Day FROM Moment ORDER BY Id"));
            ASSERT_TRUE(statement.exec());
            for (int i = 0; statement.next(); ++i)
                for (int column : {1, 2})
                    EXPECT_EQ(shown(statement.value(column)), expected(i, column)) << i << " " << column;
        }
    }

    test::TestDatabase database;

private:
    QByteArray m_savedZone;
    bool m_hadZone = false;
};

} // namespace

// Spring forward and fall back at 02:00/03:00 local: the missing hour, the
// repeated hour and the moments on either side.
TEST_F(LocalDateTimesTest, TimesAroundTheHourThatIsSkippedOrRepeated)
{
    useZone("Europe/Berlin");
    QStringList stamps;
    QStringList days;
    for (const QDate &change : {QDate(2031, 3, 30), QDate(2031, 10, 26)}) {
        for (int offset : {-1, 0, 1}) {
            const QString day = change.addDays(offset).toString(Qt::ISODate);
            days << day;
            for (const char *time : {"00:00:00", "01:59:59", "02:00:00", "02:30:00", "02:59:59.123", "03:00:00",
                     "03:30:00", "12:00:00", "23:59:59.999"})
                stamps << day + QLatin1Char(' ') + QLatin1String(time);
        }
    }
    stamps << QStringLiteral("2031-07-01 12:00:00"); // fewer days than stamps: the rest are null
    expectSameAsQt(stamps, days);
}

// A zone whose clocks went forward at midnight: the day begins at 01:00.
TEST_F(LocalDateTimesTest, DaysWhoseMidnightDoesNotExist)
{
    useZone("America/Sao_Paulo");
    const QStringList days {QStringLiteral("1999-10-02"), QStringLiteral("1999-10-03"), QStringLiteral("1999-10-04"),
        QStringLiteral("2000-02-26"), QStringLiteral("2000-02-27"), QStringLiteral("2000-02-28")};
    QStringList stamps;
    for (const QString &day : days)
        stamps << day + QStringLiteral(" 00:00:00") << day + QStringLiteral(" 00:30:00") << day + QStringLiteral(" 23:00:00");
    expectSameAsQt(stamps, days);
    EXPECT_EQ(QDate(1999, 10, 3).startOfDay().time(), QTime(1, 0)); // the case is the one meant
}
