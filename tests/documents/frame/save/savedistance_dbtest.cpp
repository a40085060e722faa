// The round trips of a save and of a load do not grow with a document's
// lines, the lock on the last number used is held for a few of them, a
// re-save writes only what changed, a number another clerk took meanwhile
// is drawn again without sending the lines again, and what the batched
// writes store is what one statement per line stored.

#include "documents/frame/save/salessavefixture.h"

#include "core/numbering/numbering.h"
#include "documents/clerks/clerksession.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/frame/save/salessave.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

#include <QDialog>
#include <map>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::documents::LineRewrite;
using tiz::test::LineSpec;

namespace {

class SaveDistanceDbTest : public tiz::test::SalesSaveTest
{
protected:
    bool onServer() { return db().engine() == tiz::db::Engine::Postgres; }

    std::vector<LineSpec> linesOf(int count, std::int64_t item)
    {
        std::vector<LineSpec> lines;
        for (int i = 0; i < count; ++i)
            lines.push_back({ "A", "line", double(i % 7 + 1), 2.5, 2, 1, item });
        return lines;
    }

    // A new invoice with `count` lines, saved; its round trips.
    std::int64_t saveNew(int count, std::int64_t item, std::unique_ptr<DocumentEditor> *kept = nullptr)
    {
        auto editor = open(QStringLiteral("Invoice"));
        setLines(*editor, linesOf(count, item));
        editor->SetChanged(true);
        const std::int64_t before = db().roundTrips();
        editor->cmdUpdate_Click();
        const std::int64_t trips = db().roundTrips() - before;
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_FALSE(editor->pbNew);
        EXPECT_LE(editor->salesSave().lockRoundTrips(), 5);
        if (kept)
            *kept = std::move(editor);
        return trips;
    }

    // The typed values of the stored lines of `number`, in key order.
    QStringList typedValues(const QString &number)
    {
        tiz::db::Statement rows = db().prepare(
            QStringLiteral("SELECT ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey,"
                           " ItemType, Warehouse, Status FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"));
        EXPECT_TRUE(rows.exec({ number })) << tiz::test::errorsOf(db()).toStdString();
        QStringList lines;
        while (rows.next()) {
            QStringList values;
            for (int c = 0; c < 3; ++c)
                values << rows.value(c).toText();
            for (int c = 3; c < 10; ++c)
                values << QString::number(rows.value(c).toDouble());
            lines << values.join(QLatin1Char('|'));
        }
        return lines;
    }
    static QString typedLine(const LineSpec &line, std::int64_t productKey, int itemType)
    {
        return QStringList { QString::fromUtf8(line.code), QString::fromUtf8(line.description), QStringLiteral("N"),
                             QString::number(line.quantity), QString::number(line.price),
                             QString::number(line.quantity * line.price), QString::number(productKey),
                             QString::number(itemType), QString::number(line.warehouse), QStringLiteral("0") }
            .join(QLatin1Char('|'));
    }

    // Every stored line of `number` but its key and number, in key order.
    QStringList storedLines(const QString &number)
    {
        QStringList names;
        for (int c = 0; c < LineRewrite::ColumnCount; ++c)
            if (c != LineRewrite::InvNomer)
                names << QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(200)), '~')").arg(QLatin1String(LineRewrite::columnName(c)));
        return column(QStringLiteral("SELECT %1 FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey")
                          .arg(names.join(QStringLiteral(" || '|' || "))),
                      { number });
    }
};

// The same steps for 10 and for 1,000 lines cost the same round trips.
TEST_F(SaveDistanceDbTest, RoundTripsDoNotGrowWithTheLines)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    std::unique_ptr<DocumentEditor> small, large;
    saveNew(3, item);  // the first save of a session learns the tables
    const std::int64_t newSmall = saveNew(10, item, &small);
    const std::int64_t newLarge = saveNew(1000, item, &large);
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = ?"), { large->pbInvNomer }), 1000);

    std::int64_t resave[2] = {};
    std::int64_t reopen[2] = {};
    int which = 0;
    for (DocumentEditor *editor : { small.get(), large.get() }) {
        editor->rsD.setValueAt(3, editor->rsD.fieldIndex(QStringLiteral("Quantity")), 42);
        editor->SetChanged(true);
        std::int64_t before = db().roundTrips();
        editor->cmdUpdate_Click();
        resave[which] = db().roundTrips() - before;
        EXPECT_EQ(editor->salesSave().linesWritten(), 1);
        before = db().roundTrips();
        open(QStringLiteral("Invoice"), editor->pbInvKey.toLongLong());
        reopen[which] = db().roundTrips() - before;
        ++which;
    }
    if (!onServer())
        return;
    EXPECT_EQ(newSmall, newLarge);
    EXPECT_EQ(resave[0], resave[1]);
    EXPECT_EQ(reopen[0], reopen[1]);
}

// Another clerk stores an invoice under the number this clerk's invoice
// was proposed while this clerk answers the question about a typed item:
// after the check before the questions. The save finds the number taken as
// it writes the header, draws the next and sends the lines once, under it:
// the invoice is stored whole under the next number, in the one
// transaction it began, and a save of 1,000 lines so costs the round trips
// of one of 3.
TEST_F(SaveDistanceDbTest, ANumberTakenMeanwhileIsDrawnAgainWithoutSendingTheLinesAgain)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    saveNew(3, item);  // the first save of a session learns the tables
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    std::map<int, std::int64_t> trips;
    for (int lines : { 3, 1000 }) {
        SCOPED_TRACE(lines);
        auto mine = open(QStringLiteral("Invoice"));
        auto theirs = open(QStringLiteral("Invoice"), -1, other.get());
        const QString proposed = mine->txtFields[1]->text().trimmed();
        ASSERT_EQ(theirs->txtFields[1]->text().trimmed(), proposed);
        std::vector<LineSpec> typed = linesOf(lines, item);
        const QByteArray added = QStringLiteral("New %1").arg(lines).toUtf8();
        typed.push_back({ added.constData(), "typed", 3, 1.5, 0, 1, -1 });
        setLines(*mine, typed);
        mine->RecalcTotals();
        setLines(*theirs, { { "A", "theirs", 1, 2.5, 2, 1, item } });
        tiz::test::ClerkSession session("InvoiceDetail");
        responder.answerModal([&](QDialog &question) {
            session.othersTurn = true;
            save(*theirs);
            session.othersTurn = false;
            question.findChild<QPushButton *>(QStringLiteral("cmdYes"))->click();
            return int(QDialog::Accepted);
        });
        const qsizetype told = responder.messages().size();
        const std::int64_t before = db().roundTrips();
        save(*mine);
        trips[lines] = db().roundTrips() - before;
        ASSERT_FALSE(theirs->pbNew);
        ASSERT_EQ(theirs->pbInvNomer.trimmed(), proposed);
        ASSERT_FALSE(mine->pbNew) << responder.lastPrompt().toStdString();
        const QString drawn = Module1::NextNumber(Value(proposed));
        EXPECT_EQ(mine->pbInvNomer.trimmed(), drawn);
        EXPECT_EQ(mine->txtFields[1]->text().trimmed(), drawn);
        ASSERT_EQ(responder.messages().size(), told + 1);
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("Number %1 was taken by another user meanwhile: this invoice was stored as number %2.")
                      .arg(proposed, drawn));
        // Made once: one transaction, never taken back, each line sent once.
        EXPECT_EQ(session.starts, 1);
        EXPECT_EQ(session.takenBack, 0);
        if (onServer()) {
            EXPECT_EQ(session.rowsSent, lines + 1);
        }

        // Read back: the header under the number drawn, every line, the
        // item added once, the last number used; the other clerk's invoice
        // as she stored it.
        const Value key(static_cast<long long>(mine->pbInvKey.toLongLong()));
        EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = ?"), { key }),
                  QStringList { drawn });
        double total = 0;
        for (const LineSpec &line : typed)
            total += line.quantity * line.price;
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Invoice WHERE InvKey = ?"), { key }).toDouble(),
                         total);
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM Invoice WHERE InvKey = ?"), { key }).toDouble(),
                         total);
        ASSERT_EQ(count(QStringLiteral("Product WHERE FullName = ?"), { QString::fromUtf8(added) }), 1);
        const std::int64_t addedKey
            = scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE FullName = ?"), { QString::fromUtf8(added) })
                  .toInteger();
        QStringList expected;
        for (size_t i = 0; i < typed.size(); ++i)
            expected << (i + 1 < typed.size() ? typedLine(typed[i], item, 2) : typedLine(typed[i], addedKey, 0));
        EXPECT_EQ(typedValues(drawn), expected);
        EXPECT_EQ(column(QStringLiteral("SELECT InvNomer FROM LastNum")), QStringList { drawn });
        EXPECT_EQ(count(QStringLiteral("Invoice WHERE InvNomer = ?"), { proposed }), 1);
        EXPECT_EQ(typedValues(proposed), QStringList { typedLine({ "A", "theirs", 1, 2.5, 2, 1, item }, item, 2) });
    }
    if (!onServer())
        return;
    EXPECT_EQ(trips[3], trips[1000]);
}

// A re-save with one quantity changed writes that line alone; every line
// keeps its key and the stored lines are the grid's.
TEST_F(SaveDistanceDbTest, ResaveWritesOnlyTheChangedLine)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    std::unique_ptr<DocumentEditor> editor;
    saveNew(20, item, &editor);
    const QString number = editor->pbInvNomer;
    const QList<std::int64_t> keys = lineKeys(QStringLiteral("InvoiceDetail"), number);
    ASSERT_EQ(keys.size(), 20);
    QStringList expected = storedLines(number);

    editor->rsD.setValueAt(7, editor->rsD.fieldIndex(QStringLiteral("Quantity")), 11);
    editor->rsD.setValueAt(7, editor->rsD.fieldIndex(QStringLiteral("Extention")), 27.5);
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(editor->salesSave().linesWritten(), 1);
    EXPECT_EQ(lineKeys(QStringLiteral("InvoiceDetail"), number), keys);
    const QStringList stored = storedLines(number);
    ASSERT_EQ(stored.size(), 20);
    for (int i = 0; i < 20; ++i) {
        if (i != 7) {
            EXPECT_EQ(stored[i], expected[i]) << i;
        }
    }
    EXPECT_NE(stored[7], expected[7]);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvDetKey = ?"),
                     { Value(static_cast<long long>(keys[7])) }).toDouble(), 11);

    // Nothing changed: nothing is written and the keys stay.
    save(*editor);
    EXPECT_EQ(editor->salesSave().linesWritten(), 0);
    EXPECT_EQ(lineKeys(QStringLiteral("InvoiceDetail"), number), keys);
    EXPECT_EQ(storedLines(number), stored);
}

// New lines, changed lines, dropped lines: the rows the batch stores are
// the rows one statement per line stores.
TEST_F(SaveDistanceDbTest, BatchedWritesStoreWhatOneByOneStored)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    std::unique_ptr<DocumentEditor> editor;
    saveNew(6, item, &editor);
    // Lines changed, one dropped, two added.
    editor->rsD.setValueAt(1, editor->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("changed"));
    editor->rsD.setValueAt(2, editor->rsD.fieldIndex(QStringLiteral("Taxable")), Value::null());
    ASSERT_TRUE(editor->rsD.setCurrentRow(4));
    ASSERT_TRUE(editor->rsD.deleteCurrent());
    setLines(*editor, { { "A", "one", 1, 2, 2, 1, item }, { "A", "two", 3, 0.1, 2, 1, item },
                        { "A", "three", 0.5, 2, 2, 1, item }, { "A", "four", 1, 2, 2, 1, item },
                        { "A", "five", 1, 2, 2, 1, item }, { "B", "six", 2, 1.25, 0, 1, item },
                        { "A", "seven", 4, 2, 2, 1, item } });
    const QString number = editor->pbInvNomer;
    // What the save takes from the header, as it does.
    const LineRewrite lines = LineRewrite::fromGrid(
        editor->rsD, { editor->header(QStringLiteral("InvNomer")), editor->header(QStringLiteral("Warehouse")),
                       false, editor->header(QStringLiteral("Status")) });
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();

    // The same lines, one insert each, under another number.
    const QString reference = QStringLiteral("REF");
    {
        tiz::db::Transaction transaction(db());
        QStringList names, marks;
        for (int c = 0; c < LineRewrite::ColumnCount; ++c) {
            names << QLatin1String(LineRewrite::columnName(c));
            marks << QStringLiteral("?");
        }
        tiz::db::Statement insert = db().prepare(QStringLiteral("INSERT INTO InvoiceDetail (%1) VALUES (%2)")
                                                     .arg(names.join(QStringLiteral(", ")),
                                                          marks.join(QStringLiteral(", "))));
        for (LineRewrite::Line line : lines.lines()) {
            line[LineRewrite::InvNomer] = reference;
            ASSERT_TRUE(insert.exec(QList<Value>(line.begin(), line.end()))) << tiz::test::errorsOf(db()).toStdString();
        }
        ASSERT_TRUE(transaction.commit());
    }
    EXPECT_EQ(storedLines(number), storedLines(reference));
    EXPECT_EQ(storedLines(number).size(), 7);
}

// A batch that fails part way stores none of it and says why.
TEST_F(SaveDistanceDbTest, FailedBatchStoresNothing)
{
    run(QStringLiteral("CREATE TABLE BatchProbe (PKey INTEGER PRIMARY KEY, Name VARCHAR(10) NOT NULL)"));
    std::vector<tiz::db::BatchStep> steps;
    for (int i = 1; i <= 5; ++i)
        steps.push_back({ QStringLiteral("INSERT INTO BatchProbe (PKey, Name) VALUES (?, ?)"),
                          { i, i == 4 ? Value::null() : Value(QStringLiteral("n%1").arg(i)) } });
    {
        tiz::db::Transaction transaction(db());
        EXPECT_FALSE(db().executeBatch(steps));
        EXPECT_FALSE(db().errors().isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("BatchProbe")), 0);

    steps[3].values[1] = QStringLiteral("n4");
    steps.push_back({ QStringLiteral("UPDATE BatchProbe SET Name = ? WHERE PKey > ?"), { QStringLiteral("x"), 3 } });
    const std::int64_t before = db().roundTrips();
    ASSERT_TRUE(db().executeBatch(steps)) << tiz::test::errorsOf(db()).toStdString();
    if (onServer()) {
        EXPECT_EQ(db().roundTrips() - before, 1);
    }
    EXPECT_EQ(steps[0].rowsAffected, 1);
    EXPECT_EQ(steps[5].rowsAffected, 2);
    EXPECT_EQ(column(QStringLiteral("SELECT Name FROM BatchProbe ORDER BY PKey")),
              (QStringList { "n1", "n2", "n3", "x", "x" }));
}

}  // namespace
