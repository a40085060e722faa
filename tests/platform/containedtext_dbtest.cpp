// The rowset's search for a text that a cell contains (the lists' Find): the
// same rows as a plain walk over every cell, also after rows and values
// change.
#include "platform/db/connection.h"
#include "platform/db/finding/containedtextsearch.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "support/testdatabase.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace tiz;
using namespace tiz::db;

namespace {

// Fixture: a five-row Card table opened as an editable recordset. The search and a plain walk are
// both defined on the same cell text.
class ContainedTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        Connection &db = database.connection();
        ASSERT_TRUE(db.execute(QStringLiteral("CREATE TABLE Card (CardKey %1, Name varchar(40), Town varchar(40), "
                                              "Amount double precision)")
                                   .arg(db.dialect().autoKeyType())));
        // Rows are numbered 0 to 4 in key order: Adams, Baker, Café Noir, wxyz, Adams II.
        const char *rows[][3] = {
            {"Adams", "Springfield", "12.5"},  {"Baker", "Shelbyville", "0"},   {"Café Noir", "Ogdenville", "7"},
            {"wxyz", "1234", "1234.5"},        {"Adams II", "North Haverbrook", "99"},
        };
        for (const auto &row : rows)
            ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO Card (Name, Town, Amount) VALUES (?, ?, ?)"),
                                   {Value(QString::fromUtf8(row[0])), Value(row[1]), Value(QString(row[2]).toDouble())}));
        // Batch-optimistic locking and an update target on CardKey let the later test change,
        // delete and add rows.
        ASSERT_TRUE(cards.open(db, QStringLiteral("SELECT * FROM Card ORDER BY CardKey"), {}, LockType::BatchOptimistic));
        cards.setUpdateTarget(QStringLiteral("Card"), QStringLiteral("CardKey"));
    }
    // As the lists compare a cell: numbers in their "0.00" form.
    QString cellText(int row, int column) const
    {
        const Value value = cards.valueAt(row, column);
        // Amount 12.5 becomes "12.50" and 1234.5 becomes "1234.50", so a search must use that
        // form. Empty or null cells give empty text.
        if (column == 3)
            return QString::number(value.toDouble(), 'f', 2);
        return value.isEmptyOrNull() ? QString() : value.toText();
    }
    int search(const QString &text, int from)
    {
        // Searches Name, Town and Amount starting at row from, reading each cell through cellText,
        // and returns the first matching row or -1.
        return findRowContaining(cards, {1, 2, 3}, text, from, [this](int row, int column) { return cellText(row, column); });
    }
    // The plain walk the index must agree with.
    int walk(const QString &text, int from) const
    {
        for (int row = from; row < cards.recordCount(); ++row)
            for (int column = 1; column <= 3; ++column)
                if (cellText(row, column).toUpper().contains(text.toUpper()))
                    return row;
        return -1;
    }

    test::TestDatabase database;
    Recordset cards;
};

}  // namespace

TEST_F(ContainedTextTest, FindsTheFirstRowFromTheStartThatContainsTheText)
{
    // Worked cases: "yz12" would span wxyz and 1234 in the next cell, so it matches nothing. A
    // from of 5, equal to the row count, finds nothing. "12.50" is found only through the
    // formatted amount.
    const struct
    {
        const char *text;
        int from;
        int row;
    } cases[] = {
        {"adams", 0, 0},      {"adams", 1, 4},  {"ADAMS II", 0, 4}, {"café", 0, 2},   {"CAFÉ NOIR", 0, 2},
        {"ll", 0, 1},         {"a", 2, 2},      {"12.50", 0, 0},    {"1234.50", 0, 3}, {"yz12", 0, -1},
        {"z", 4, -1},         {"Haverbrook", 0, 4}, {"Adams", 5, -1}, {"nowhere", 0, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from));
        EXPECT_EQ(search(QString::fromUtf8(c.text), c.from), c.row);
    }
}

TEST_F(ContainedTextTest, ChangedValuesAndRowsAreSearchedAsTheyAreNow)
{
    ASSERT_EQ(search("Baker", 0), 1);
    // After an edit the old text no longer matches. Deleting row 0 moves Brewer to row 0, and the
    // added row is found last, also from row 1, which skips the row now at 0.
    ASSERT_TRUE(cards.setValueAt(1, 1, Value("Brewer")));
    EXPECT_EQ(search("Baker", 0), -1);
    EXPECT_EQ(search("Brewer", 0), 1);
    ASSERT_TRUE(cards.setCurrentRow(0));
    ASSERT_TRUE(cards.deleteCurrent());
    EXPECT_EQ(search("Brewer", 0), 0);
    ASSERT_TRUE(cards.addNew());
    ASSERT_TRUE(cards.setValue(1, Value("Zed Brewer")));
    EXPECT_EQ(search("zed b", 0), cards.recordCount() - 1);
    EXPECT_EQ(search("Brewer", 1), cards.recordCount() - 1);
}

TEST_F(ContainedTextTest, AgreesWithAWalkOverEveryCellForEveryPieceOfEveryCell)
{
    // A fixed seed gives the same 400 pieces on every run. Pieces are cut from real cells, so most
    // have a match, and qMax keeps bounded from being asked for an empty range.
    QRandomGenerator random(34);
    for (int i = 0; i < 400; ++i) {
        const int row = int(random.bounded(cards.recordCount()));
        const QString cell = cellText(row, 1 + int(random.bounded(3)));
        const int start = int(random.bounded(qMax<qsizetype>(1, cell.size())));
        const QString piece = cell.mid(start, 1 + int(random.bounded(6)));
        const int from = int(random.bounded(cards.recordCount()));
        SCOPED_TRACE(piece.toStdString());
        EXPECT_EQ(search(piece, from), walk(piece, from));
    }
}
