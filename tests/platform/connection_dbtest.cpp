/*
 * Exercises a database connection against whichever engine the test database provides, a SQLite
 * file or a PostgreSQL server. One fixture builds a Sample table with an automatic key,
 * case-insensitive text, money, date-time, yes/no and binary columns. The tests cover opening and
 * failing to open, the error list that a failed call fills, and how bound values are stored and
 * read back. They also cover case-insensitive comparison, nested transactions, prepared statements
 * run again, refusal of text holding a NUL, and the listing of tables and views. Each test builds
 * Sample anew in SetUp.
 */
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/transaction.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

class ConnectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // Name is made to compare without regard to case on both engines: citext on the server,
        // NOCASE collation in the file. The later case tests rely on this column type.
        const QString text = connection().dialect().engine() == Engine::Postgres ? QStringLiteral("citext")
                                                                                 : QStringLiteral("TEXT COLLATE NOCASE");
        // %1 to %4 are filled in order: the dialect's auto-key type, the text type, then the
        // engine's date-time type and its binary type.
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Sample (SampleKey %1, Name %2, Amount double precision, "
                           "Made %3, Flag integer NOT NULL DEFAULT 0, Picture %4)")
                .arg(connection().dialect().autoKeyType(), text,
                     connection().engine() == Engine::Postgres ? QStringLiteral("timestamp") : QStringLiteral("DATETIME"),
                     connection().engine() == Engine::Postgres ? QStringLiteral("bytea") : QStringLiteral("BLOB"))));
    }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

TEST_F(ConnectionTest, OpensFromTheConnectionStringTheProgramBuilds)
{
    Connection second;
    // On failure the first error's description is printed; value(0) yields an empty error instead
    // of failing when the list is empty.
    ASSERT_TRUE(second.open(database.connectionString())) << second.errors().value(0).description.toStdString();
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(second.engine(), connection().engine());
    // The string read back equals the one the program built, and the table is found by its
    // lowercase name, so both connections reach the same database.
    EXPECT_EQ(second.connectionString(), database.connectionString());
    EXPECT_TRUE(second.hasTable(QStringLiteral("sample")));
}

TEST_F(ConnectionTest, FailedOpenLeavesNoConnectionAndTheEnginesMessage)
{
    Connection broken;
    ConnectionParameters parameters = database.parameters();
    // Each engine gets its own way to fail: a wrong password for the server, or a file path that
    // does not exist for the file engine.
    if (connection().engine() == Engine::Postgres)
        parameters.password = QStringLiteral("wrong");
    else
        parameters.filePath = database.folder() + QStringLiteral("/missing.db");
    EXPECT_FALSE(broken.open(parameters));
    EXPECT_FALSE(broken.isOpen());
    // Exactly one error is recorded, carrying the engine's own message, and a statement on the
    // unopened connection fails instead of running.
    ASSERT_EQ(broken.errors().size(), 1);
    EXPECT_FALSE(broken.errors().first().description.isEmpty());
    EXPECT_FALSE(broken.execute(QStringLiteral("SELECT 1")));
}

TEST_F(ConnectionTest, FailedStatementFillsTheErrorList)
{
    EXPECT_FALSE(connection().execute(QStringLiteral("SELECT * FROM NoSuchTable")));
    ASSERT_EQ(connection().errors().size(), 1);
    // The message names the missing table in some letter case. clearErrors empties the list, which
    // would otherwise carry into later checks.
    EXPECT_TRUE(connection().errors().first().description.contains(QLatin1String("nosuchtable"), Qt::CaseInsensitive));
    connection().clearErrors();
    EXPECT_TRUE(connection().errors().isEmpty());
}

// Money is stored to four decimals, half away from zero on the decimal
// value it was given as: 1.00005 is stored 1.0001 though its double lies
// just below it; each is read back.
TEST_F(ConnectionTest, MoneyIsStoredRoundedOnItsDecimalValue)
{
    // Name holds the given number as 17-digit text, enough to tell each double apart, and serves
    // as the key that each case's row is looked up by. Example: 65.01449 has 9 in the fifth place,
    // so it rounds up to 65.0145, while 0.00004 rounds to 0.
    const struct
    {
        double given, stored;
    } cases[] = { { 1.00005, 1.0001 }, { -1.00005, -1.0001 }, { 2.00015, 2.0002 }, { 65.01449, 65.0145 },
        { 0.00004, 0.0 }, { 12.3456, 12.3456 } };
    for (const auto &c : cases) {
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name, Amount) VALUES (?, ?)"),
            { Value(QString::number(c.given, 'g', 17)), Value(c.given) }));
        EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Amount FROM Sample WHERE Name = ?"),
                      { Value(QString::number(c.given, 'g', 17)) }),
            Value(c.stored))
            << c.given;
    }
}

TEST_F(ConnectionTest, BoundValuesRoundTripEveryKind)
{
    // A date-time with seconds, bytes including a zero byte and a quote, and a text full of quotes
    // and semicolons are all bound as values. Each must read back equal, and the text is stored as
    // written, not run.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
    const QByteArray bytes("\x00\x01\xff'x", 5);
    ASSERT_TRUE(connection().execute(
        QStringLiteral("INSERT INTO Sample (Name, Amount, Made, Flag, Picture) VALUES (?, ?, ?, ?, ?)"),
        {Value("O'Brien; DROP TABLE Sample; --"), Value(12.345678), Value(when), Value(true), Value(bytes)}));
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name, Amount) VALUES (?, ?)"),
                                     {Value(""), Value::null()}));
    // rowsAffected reports only the last statement: the second insert's single row.
    EXPECT_EQ(connection().rowsAffected(), 1);

    Statement read = connection().prepare(
        QStringLiteral("SELECT SampleKey, Name, Amount, Made, Flag, Picture FROM Sample ORDER BY SampleKey"));
    ASSERT_TRUE(read.exec());
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(1), Value("O'Brien; DROP TABLE Sample; --"));
    EXPECT_EQ(read.value(2), Value(12.3457));  // money keeps four decimals
    // A column can be read by its name in any case as well as by its index.
    EXPECT_EQ(read.value(QStringLiteral("made")).toDateTime(), when);
    EXPECT_EQ(read.value(4).toInteger(), 1);
    EXPECT_EQ(read.value(5), Value(bytes));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(1), Value(""));  // the empty text stays text
    EXPECT_TRUE(read.value(2).isNull());
    EXPECT_TRUE(read.value(3).isNull());
    EXPECT_EQ(read.value(4).toInteger(), 0);  // default of a yes/no column
    EXPECT_FALSE(read.next());
}

TEST_F(ConnectionTest, TextComparesWithoutRegardToCase)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('Widget')")));
    // WIDGET finds Widget with a plain equals sign, through the column's case-insensitive type.
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample WHERE Name = ?"), {Value("WIDGET")}).toInteger(), 1);
}

TEST_F(ConnectionTest, CaseIsIgnoredForEveryLetter)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES (?), (?)"),
                                     {Value(QStringLiteral("Иванов и сын")), Value(QStringLiteral("Äpfel_1"))}));
    const Dialect &dialect = connection().dialect();
    const auto count = [&](const QString &where, const Value &value) {
        return connection().scalar(QStringLiteral("SELECT count(*) FROM Sample WHERE ") + where, {value}).toInteger();
    };
    EXPECT_EQ(count(QStringLiteral("Name = ?"), Value(QStringLiteral("ИВАНОВ И СЫН"))), 1);
    // likeIgnoringCase and equalsIgnoringCase build the dialect's SQL from a column and a
    // placeholder. Since "_" matches one character, "äPFEL__" matches Äpfel_1, and "%сын_" finds
    // nothing because no letter follows сын.
    EXPECT_EQ(count(dialect.likeIgnoringCase(QStringLiteral("Name"), QStringLiteral("?")), Value(QStringLiteral("иван%"))), 1);
    EXPECT_EQ(count(dialect.likeIgnoringCase(QStringLiteral("Name"), QStringLiteral("?")), Value(QStringLiteral("äPFEL__"))), 1);
    EXPECT_EQ(count(dialect.likeIgnoringCase(QStringLiteral("Name"), QStringLiteral("?")), Value(QStringLiteral("%сын_"))), 0);
    EXPECT_EQ(count(dialect.equalsIgnoringCase(QStringLiteral("Name"), QStringLiteral("?")), Value(QStringLiteral("äpfel_1"))), 1);
    // The engine's own upper() must know Cyrillic letters, not only ASCII.
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT upper(?)"), {Value(QStringLiteral("ёж"))}).toText(), QStringLiteral("ЁЖ"));
    // Sorting puts the Latin Äpfel_1 ahead of the Cyrillic name.
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Name FROM Sample ORDER BY Name LIMIT 1")).toText(), QStringLiteral("Äpfel_1"));
}

TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted)
{
    {
        // A Transaction that goes out of scope without commit undoes its work, so the count
        // afterwards is 0.
        Transaction transaction(connection());
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('gone')")));
    }
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger(), 0);
    {
        Transaction outer(connection());
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('kept')")));
        {
            // The inner scope ends uncommitted. After the outer commit exactly one row is counted,
            // and a depth of 0 shows every transaction closed.
            Transaction inner(connection());
            ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('inner')")));
        }
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger(), 1);
    EXPECT_EQ(connection().transactionDepth(), 0);
}

TEST_F(ConnectionTest, CommitReportsWhetherTheRowsWereStored)
{
    {
        Transaction transaction(connection());
        ASSERT_TRUE(transaction.isActive());
        ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('first')")));
        // A failed statement inside the transaction: engines differ on whether it can still
        // commit. The test therefore asks only that commit's answer match whether the first row
        // was stored, and that a failed commit leave an error.
        EXPECT_FALSE(connection().execute(QStringLiteral("INSERT INTO NoSuchTable VALUES (1)")));
        const bool committed = transaction.commit();
        const bool stored = connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger() == 1;
        EXPECT_EQ(committed, stored);
        if (!committed) {
            EXPECT_FALSE(connection().errors().isEmpty());
        }
    }
    // Once the scope ends the connection is outside every transaction and still takes new
    // statements.
    EXPECT_EQ(connection().transactionDepth(), 0);
    EXPECT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('after')")));
}

TEST_F(ConnectionTest, MarksWithoutValuesAreRefusedNotRunAsNull)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('kept')")));
    // A placeholder with no bound value must fail instead of setting Name to null, so the row
    // keeps its text.
    EXPECT_FALSE(connection().execute(QStringLiteral("UPDATE Sample SET Name = ?")));
    EXPECT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Name FROM Sample")).toText(), QStringLiteral("kept"));
}

// A prepared statement run again binds its new values (never those of the run
// before); a value it cannot take stops the run with an error.
TEST_F(ConnectionTest, RepeatedStatementBindsEachRunsValuesOrRefusesToRun)
{
    // One prepared insert is run three times, each run with fresh values.
    Statement insert = connection().prepare(QStringLiteral("INSERT INTO Sample (Name, Amount) VALUES (?, ?)"));
    ASSERT_TRUE(insert.isValid());
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(insert.exec({Value(QStringLiteral("n%1").arg(i)), Value(double(i))}));
    Statement names = connection().prepare(QStringLiteral("SELECT Name, Amount FROM Sample ORDER BY SampleKey"));
    QStringList read;
    for (int run = 0; run < 2; ++run) {  // a query run again reads from its start
        ASSERT_TRUE(names.exec());
        while (names.next())
            read << names.value(0).toText() + QLatin1Char('=') + names.value(1).toText();
    }
    EXPECT_EQ(read, QStringList({"n0=0", "n1=1", "n2=2", "n0=0", "n1=1", "n2=2"}));

    connection().clearErrors();
    // bind returns the statement, so calls chain. Index 7 lies past the two placeholders, so exec
    // fails, failed() is set and there are no rows. None of the values reach the table, and the
    // count stays 3.
    insert.bind(0, Value(QStringLiteral("not stored"))).bind(1, Value(5.0)).bind(7, Value(1));
    EXPECT_FALSE(insert.exec());
    EXPECT_TRUE(insert.failed());
    EXPECT_FALSE(insert.next());
    EXPECT_FALSE(connection().errors().isEmpty());
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger(), 3);
    EXPECT_TRUE(insert.exec({Value(QStringLiteral("n3")), Value(3.0)}));  // usable again
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Name FROM Sample WHERE Amount = 3")).toText(),
              QStringLiteral("n3"));
}

// The server would store text only up to a NUL and a file would keep it
// whole: both refuse it alike, whether bound or written into the SQL text.
TEST_F(ConnectionTest, TextWithANulCharacterIsRefusedNotCut)
{
    // Text with a NUL in its middle, plus one stored row without it, used afterwards to show
    // nothing changed.
    const QString withNul = QStringLiteral("nul") + QChar(u'\0') + QStringLiteral("inside");
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('nul')")));
    struct Attempt
    {
        const char *what;
        std::function<bool()> run;
    };
    const Attempt attempts[] = {
        {"bound insert",
         [&] { return connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES (?)"), {Value(withNul)}); }},
        {"bound update",
         [&] { return connection().execute(QStringLiteral("UPDATE Sample SET Name = ?"), {Value(withNul)}); }},
        {"bound lookup",
         [&] {
             // The lookup counts as run only if scalar returns a value, so a refusal must leave it
             // empty.
             return !connection().scalar(QStringLiteral("SELECT count(*) FROM Sample WHERE Name = ?"),
                                         {Value(withNul)}).isEmpty();
         }},
        {"quoted in the text",
         [&] { return connection().execute(QStringLiteral("UPDATE Sample SET Name = '%1'").arg(withNul)); }},
    };
    for (const Attempt &attempt : attempts) {
        connection().clearErrors();
        EXPECT_FALSE(attempt.run()) << attempt.what;
        // Every path, bound or quoted, must report the same message that Statement exposes, as the
        // first error.
        EXPECT_EQ(connection().errors().value(0).description, Statement::nulTextMessage()) << attempt.what;
    }
    // The table still holds its single row, with its text unchanged.
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger(), 1);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Name FROM Sample")).toText(), QStringLiteral("nul"));
}

TEST_F(ConnectionTest, ListsTablesAndViews)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("CREATE VIEW SampleNames AS SELECT Name FROM Sample")));
    // A view is listed only by viewNames and never among tableNames. Names are compared without
    // regard to case because the server folds unquoted names to lowercase.
    const QStringList tables = connection().tableNames();
    EXPECT_TRUE(tables.contains(QStringLiteral("sample"), Qt::CaseInsensitive));
    EXPECT_FALSE(tables.contains(QStringLiteral("samplenames"), Qt::CaseInsensitive));
    EXPECT_TRUE(connection().viewNames().contains(QStringLiteral("samplenames"), Qt::CaseInsensitive));
}

TEST_F(ConnectionTest, ScriptRunsSeveralStatements)
{
    // The semicolon inside the quoted 'b;c' is text, not a statement break, so exactly two rows
    // are added.
    EXPECT_TRUE(connection().execute(
        QStringLiteral("INSERT INTO Sample (Name) VALUES ('a'); INSERT INTO Sample (Name) VALUES ('b;c');")));
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Sample")).toInteger(), 2);
}

TEST_F(ConnectionTest, SecondConnectionIsIndependent)
{
    // openAnother gives a separate connection to the same database. It sees a row the first
    // connection inserted outside any transaction.
    auto other = database.openAnother();
    ASSERT_TRUE(other->isOpen());
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Sample (Name) VALUES ('seen')")));
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Name FROM Sample")).toText(), QStringLiteral("seen"));
}

}  // namespace

TEST_F(ConnectionTest, StatementRunAgainBeforeItsRowsWereReadTakesTheNewValues)
{
    ASSERT_TRUE(connection().execute("INSERT INTO Sample (Name) VALUES ('first'), ('second')"));
    Statement query = connection().prepare("SELECT Name FROM Sample WHERE Name = ?");
    ASSERT_TRUE(query.exec({"first"}));
    ASSERT_TRUE(query.next());
    // The first run still has its row open when the second one starts.
    ASSERT_TRUE(query.exec({"second"}));
    ASSERT_TRUE(query.next());
    // The second run's value is read, not the still-open row of the first, and next then ends
    // because only one row matches.
    EXPECT_EQ(query.value(0).toText(), QString("second"));
    EXPECT_FALSE(query.next());
    // And once all rows were read.
    ASSERT_TRUE(query.exec({"first"}));
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toText(), QString("first"));
}
