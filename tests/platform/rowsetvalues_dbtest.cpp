#include "platform/db/columncatalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Values written through a rowset and read back on this run's engine.
class RowsetValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        // The catalogue supplies what the schema alone does not: the mixed-case spelling of
        // InvNomer, a boolean reading of the integer Taxable column, and a defined size of 30 for
        // Memo.
        ColumnCatalogue::registerName(QStringLiteral("InvNomer"));
        ColumnCatalogue::registerBoolean(QStringLiteral("Taxable"));
        ColumnCatalogue::registerTextSize(QStringLiteral("Doc"), QStringLiteral("Memo"), 30);
        // On PostgreSQL, citext makes the two text columns compare without regard to case; on a
        // file, NOCASE does the same, so the lookups in QuotedTextFindsAndCompares behave alike on
        // both engines.
        const bool server = connection().engine() == Engine::Postgres;
        ASSERT_TRUE(connection().execute(
            QStringLiteral("CREATE TABLE Doc (DocKey %1, InvNomer %2, Memo %3, Total double precision, "
                           "DocDate %4, Stamp %5, Taxable integer NOT NULL DEFAULT 0, Lines integer, Scan %6)")
                .arg(connection().dialect().autoKeyType(),
                     server ? QStringLiteral("citext") : QStringLiteral("VARCHAR(20) COLLATE NOCASE"),
                     server ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE"),
                     server ? QStringLiteral("date") : QStringLiteral("DATE"),
                     server ? QStringLiteral("timestamp") : QStringLiteral("DATETIME"),
                     server ? QStringLiteral("bytea") : QStringLiteral("BLOB"))));
    }
    // The registrations are static, so clearing them keeps one test's names out of the next.
    void TearDown() override { ColumnCatalogue::clear(); }

    bool open(Recordset &docs, LockType lock = LockType::BatchOptimistic)
    {
        // The query is written in lower case, so the column spellings checked later come from the
        // catalogue and not from this text.
        if (!docs.open(connection(), QStringLiteral("select * from doc order by dockey"), {}, lock))
            return false;
        docs.setUpdateTarget(QStringLiteral("Doc"), QStringLiteral("DocKey"));
        return true;
    }
    QString firstError() { return connection().errors().value(0).description; }
    Connection &connection() { return database.connection(); }
    test::TestDatabase database;
};

// Of the two rows, the second sets only InvNomer and a null Memo, so its other columns show what
// the table supplies by default.
TEST_F(RowsetValuesTest, EveryKindRoundTripsNullStaysApartFromEmptyText)
{
    const QDateTime stamp(QDate(2024, 12, 31), QTime(23, 59, 58));
    const QByteArray scan("\x89PNG\x00\x01", 6);
    {
        Recordset docs;
        ASSERT_TRUE(open(docs));
        docs.addNew();
        // Quotes and a statement separator must be stored as plain text, not run.
        docs.setValue(QStringLiteral("InvNomer"), Value("'; DELETE FROM Doc; --"));
        docs.setValue(QStringLiteral("Memo"), Value(""));
        docs.setValue(QStringLiteral("Total"), Value(10.123456));
        docs.setValue(QStringLiteral("DocDate"), Value(QDate(2024, 2, 29)));
        docs.setValue(QStringLiteral("Stamp"), Value(stamp));
        docs.setValue(QStringLiteral("Taxable"), Value(true));
        docs.setValue(QStringLiteral("Lines"), Value(7));
        docs.setValue(QStringLiteral("Scan"), Value(scan));
        docs.addNew();
        docs.setValue(QStringLiteral("InvNomer"), Value("0000002"));
        docs.setValue(QStringLiteral("Memo"), Value::null());
        ASSERT_TRUE(docs.updateBatch()) << firstError().toStdString();
    }
    Recordset docs;
    ASSERT_TRUE(open(docs));
    ASSERT_EQ(docs.recordCount(), 2);
    EXPECT_EQ(docs.column(1).name, QStringLiteral("InvNomer"));  // the schema's spelling
    EXPECT_EQ(docs.value(QStringLiteral("InvNomer")), Value("'; DELETE FROM Doc; --"));
    EXPECT_EQ(docs.value(QStringLiteral("Memo")), Value(""));
    // 10.123456 is expected back as 10.1235, rounded to four decimals.
    EXPECT_EQ(docs.value(QStringLiteral("Total")), Value(10.1235));
    EXPECT_EQ(docs.value(QStringLiteral("DocDate")), Value(QDate(2024, 2, 29)));
    EXPECT_EQ(docs.value(QStringLiteral("Stamp")), Value(stamp));
    EXPECT_EQ(docs.value(QStringLiteral("Taxable")), Value(true));
    // The column is an integer in the table but reads as Boolean because of the registration in
    // SetUp.
    EXPECT_EQ(docs.field(QStringLiteral("Taxable")).type(), DataType::Boolean);
    EXPECT_EQ(docs.value(QStringLiteral("Lines")), Value(7));
    EXPECT_EQ(docs.value(QStringLiteral("Scan")), Value(scan));
    EXPECT_EQ(docs.field(QStringLiteral("Memo")).definedSize(), 30);
    docs.moveNext();
    EXPECT_TRUE(docs.value(QStringLiteral("Memo")).isNull());
    // The second row never set Taxable, so it gets the column's DEFAULT 0, read as false.
    EXPECT_EQ(docs.value(QStringLiteral("Taxable")), Value(false));  // the column's default
    EXPECT_TRUE(docs.value(QStringLiteral("DocDate")).isNull());
    // A null Memo has size 0, while the first row's empty string still compares as "" and not
    // null.
    EXPECT_EQ(docs.field(QStringLiteral("Memo")).actualSize(), 0);
}

// Each new row goes through the same prepared INSERT; every one must be
// stored with its own values, not those of the row before it.
TEST_F(RowsetValuesTest, ManyNewRowsKeepTheirOwnValuesInEveryColumn)
{
    const int rowCount = 300;
    auto expected = [](int i) {
        return std::vector<Value>{
            Value(QStringLiteral("N-%1").arg(i)),
            Value(QStringLiteral("memo %1").arg(i)),
            Value(i + 0.25),
            Value(QDate(2020, 1, 1).addDays(i)),
            Value(QDateTime(QDate(2021, 6, 1).addDays(i), QTime(i % 24, i % 60, 7))),
            Value(i % 2 == 1),
            Value(i * 3),
            Value(QByteArray::number(i).repeated(3)),
        };
    };
    const QStringList names = {"InvNomer", "Memo", "Total", "DocDate", "Stamp", "Taxable", "Lines", "Scan"};
    for (const LockType lock : {LockType::Optimistic, LockType::BatchOptimistic}) {
        SCOPED_TRACE(lock == LockType::Optimistic ? "optimistic" : "batch-optimistic");
        // Each lock mode starts from an empty table, so the row counts and positions compare only
        // its own rows.
        ASSERT_TRUE(connection().execute(QStringLiteral("DELETE FROM Doc")));
        Recordset docs;
        ASSERT_TRUE(open(docs, lock));
        for (int i = 0; i < rowCount; ++i) {
            ASSERT_TRUE(docs.addNew());
            const std::vector<Value> values = expected(i);
            for (int c = 0; c < names.size(); ++c)
                ASSERT_TRUE(docs.setValue(names[c], values[c]));
            // In optimistic mode each row is written as soon as it is filled; in batch mode all
            // 300 rows wait for the single updateBatch below.
            if (lock == LockType::Optimistic) {
                ASSERT_TRUE(docs.update()) << firstError().toStdString();
            }
        }
        if (lock == LockType::BatchOptimistic) {
            ASSERT_TRUE(docs.updateBatch()) << firstError().toStdString();
        }

        // The keys the rowset took back belong to the rows it wrote.
        QSet<qint64> keys;
        for (int i = 0; i < rowCount; ++i) {
            // Column 0 is DocKey and column 1 is InvNomer, in CREATE TABLE order; 300 distinct
            // keys show that each row got its own generated key.
            keys.insert(docs.valueAt(i, 0).toInteger());
            EXPECT_EQ(docs.valueAt(i, 1), expected(i)[0]);
        }
        EXPECT_EQ(keys.size(), rowCount);

        Recordset stored;
        ASSERT_TRUE(open(stored, LockType::ReadOnly));
        ASSERT_EQ(stored.recordCount(), rowCount);
        // The stored rows are read ordered by key and compared with row i in turn, which requires
        // the keys to rise in the order the rows were added.
        for (int i = 0; i < rowCount; ++i, stored.moveNext()) {
            const std::vector<Value> values = expected(i);
            for (int c = 0; c < names.size(); ++c)
                ASSERT_EQ(stored.value(names[c]), values[c])
                    << "row " << i << " " << names[c].toStdString() << ": "
                    << stored.value(names[c]).toText().toStdString();
            EXPECT_EQ(stored.value(0), docs.valueAt(i, 0)) << "row " << i;
        }
    }
}

TEST_F(RowsetValuesTest, QuotedTextFindsAndCompares)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Doc (InvNomer) VALUES (?), (?)"),
                                     {Value("O'Hara"), Value("x' OR '1'='1")}));
    // quoteText must double the inner quote, and the lower-case o'hara still matches O'Hara
    // because the column ignores case.
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Doc WHERE InvNomer = %1")
                                      .arg(connection().dialect().quoteText(QStringLiteral("o'hara"))))
                  .toInteger(),
              1);
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT count(*) FROM Doc WHERE InvNomer = ?"),
                                  {Value("x' OR '1'='1")}).toInteger(),
              1);
    Recordset docs;
    ASSERT_TRUE(open(docs));
    // Quotes inside a find filter are doubled. The match is the second inserted row, at
    // absolutePosition 2, because positions start at 1.
    EXPECT_TRUE(docs.find(QStringLiteral("InvNomer = 'X'' OR ''1''=''1'")));
    EXPECT_EQ(docs.absolutePosition(), 2);
}

TEST_F(RowsetValuesTest, RowsInsertedAtAPositionKeepTheirPlace)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Doc (InvNomer) VALUES ('1'), ('3')")));
    Recordset docs;
    ASSERT_TRUE(open(docs));
    // insertNew takes a 0-based index: 1 places the row between '1' and '3', where its
    // absolutePosition is 2.
    ASSERT_TRUE(docs.insertNew(1));
    docs.setValue(QStringLiteral("InvNomer"), Value("2"));
    EXPECT_EQ(docs.absolutePosition(), 2);
    ASSERT_TRUE(docs.updateBatch()) << firstError().toStdString();
    QStringList order;
    for (docs.moveFirst(); !docs.isEOF(); docs.moveNext())
        order.append(docs.value(QStringLiteral("InvNomer")).toText());
    EXPECT_EQ(order, QStringList({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_GT(docs.valueAt(1, 0).toInteger(), 0);  // its generated key came back
}

TEST_F(RowsetValuesTest, MoneyStoredWithMoreDecimalsIsNoFalseConflict)
{
    // The stored total has more decimals than the rowset keeps after reading, so the optimistic
    // check must not mistake that difference for another session's change.
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Doc (InvNomer, Total) VALUES ('1', 1.23456789)")));
    Recordset docs;
    ASSERT_TRUE(open(docs, LockType::Optimistic));
    docs.setValue(QStringLiteral("Total"), Value(2.5));
    EXPECT_TRUE(docs.update()) << firstError().toStdString();
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT Total FROM Doc")).toDouble(), 2.5);
}

TEST_F(RowsetValuesTest, DeletingARowSomeoneElseDeletedIsReported)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Doc (InvNomer) VALUES ('1')")));
    Recordset docs;
    ASSERT_TRUE(open(docs, LockType::Optimistic));
    // A second connection deletes the row behind the open rowset's back.
    auto other = database.openAnother();
    ASSERT_TRUE(other->execute(QStringLiteral("DELETE FROM Doc")));
    EXPECT_FALSE(docs.deleteCurrent());
    EXPECT_EQ(connection().errors().value(0).number, Recordset::WriteConflictError);
    // The refused delete leaves the row in the rowset.
    EXPECT_EQ(docs.recordCount(), 1);
}

TEST_F(RowsetValuesTest, FailedQueryLeavesTheRowsetClosed)
{
    Recordset docs;
    // A failed open leaves the rowset closed at EOF and records the server's error on the
    // connection.
    EXPECT_FALSE(docs.open(connection(), QStringLiteral("SELECT * FROM Missing")));
    EXPECT_FALSE(docs.isOpen());
    EXPECT_TRUE(docs.isEOF());
    EXPECT_FALSE(connection().errors().isEmpty());
}

TEST_F(RowsetValuesTest, WithoutTargetOrWithAJoinedColumnNothingWrongIsWritten)
{
    ASSERT_TRUE(connection().execute(QStringLiteral("INSERT INTO Doc (InvNomer) VALUES ('1')")));
    Recordset docs;
    // NextLine is an expression, not a column of Doc.
    ASSERT_TRUE(docs.open(connection(), QStringLiteral("SELECT DocKey, InvNomer, Lines + 1 AS NextLine FROM Doc"),
                          {}, LockType::Optimistic));
    docs.setValue(QStringLiteral("InvNomer"), Value("2"));
    EXPECT_FALSE(docs.update());  // no target table named
    docs.setUpdateTarget(QStringLiteral("Doc"), QStringLiteral("DocKey"));
    docs.setValue(QStringLiteral("NextLine"), Value(5));  // computed: not a column of Doc
    EXPECT_TRUE(docs.update()) << firstError().toStdString();
    EXPECT_EQ(connection().scalar(QStringLiteral("SELECT InvNomer FROM Doc")).toText(), QStringLiteral("2"));
    // A target name with a statement appended must be refused and leave the table in place.
    docs.setUpdateTarget(QStringLiteral("Doc; DROP TABLE Doc"), QStringLiteral("DocKey"));
    docs.setValue(QStringLiteral("InvNomer"), Value("3"));
    EXPECT_FALSE(docs.update());
    EXPECT_TRUE(connection().hasTable(QStringLiteral("Doc")));
}

}  // namespace
