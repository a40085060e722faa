// Two clerks with one stored invoice open: whatever changed its lines after
// the second clerk opened it (the first clerk's save, or a write to the
// lines alone), the second clerk's save is refused whole, says in the
// program's words what the other clerk changed and keeps what was typed;
// the next Save stores it over those changes.

#include "documents/frame/save/salessavefixture.h"

#include "support/qstringprinter.h"

#include <QLineEdit>
#include <functional>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::LineSpec;

namespace {

class ClerkConflictDbTest : public tiz::test::SalesSaveTest
{
protected:
    void SetUp() override
    {
        SalesSaveTest::SetUp();
        if (HasFatalFailure())
            return;
        firstClerk = database.openAnother();
        secondClerk = database.openAnother();
        ASSERT_TRUE(firstClerk && firstClerk->isOpen() && secondClerk && secondClerk->isOpen());
        item = addItem(QStringLiteral("A"), 2);
        storeInvoice();
    }

    // A new invoice "one", "two" stored through the editor: a later save by
    // the same user on the same (hand-set) clock leaves the header's stamps
    // as they are.
    void storeInvoice()
    {
        auto editor = open(QStringLiteral("Invoice"));
        setLines(*editor, { { "A", "one", 1, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item } });
        const qsizetype shown = responder.messages().size();
        save(*editor);
        // Saved once more as loaded, so the stored totals are the editor's.
        save(*editor);
        ASSERT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
        key = editor->pbInvKey.toLongLong();
        number = editor->pbInvNomer;
    }

    // Every stored value of the invoice and of its lines.
    QStringList stored()
    {
        QStringList rows = column(QStringLiteral("SELECT InvNomer || '|' || COALESCE(Notes, '~') || '|' || Total"
                                                 " || '|' || COALESCE(CAST(DateEdit AS VARCHAR(40)), '~')"
                                                 " || '|' || UserKey FROM Invoice WHERE InvKey = ?"),
                                  { Value(static_cast<long long>(key)) });
        rows << column(QStringLiteral("SELECT InvDetKey || '|' || ProductCode || '|' || Description || '|' || Quantity"
                                      " || '|' || UnitPrice || '|' || Extention || '|' || Warehouse"
                                      " FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                       { number });
        return rows;
    }

    std::unique_ptr<tiz::db::Connection> firstClerk;
    std::unique_ptr<tiz::db::Connection> secondClerk;
    std::int64_t item = 0;
    std::int64_t key = 0;
    QString number;
};

// What happened to the lines between the second clerk's open and save, and
// how the second clerk is told of it.
struct LinesChange
{
    const char *what;
    std::function<void()> change;
    QStringList told;
};

TEST_F(ClerkConflictDbTest, LinesChangedSinceTheOpenAreToldAndStoredOverOnlyAtTheNextSave)
{
    tiz::db::Connection &other = *firstClerk;
    const LinesChange changes[] = {
        { "the first clerk saved another description (same totals, same stamps)",
          [this] {
              auto first = open(QStringLiteral("Invoice"), key, firstClerk.get());
              const qsizetype shown = responder.messages().size();
              first->rsD.setValueAt(0, first->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("uno"));
              save(*first);
              EXPECT_EQ(responder.messages().size(), shown) << responder.lastPrompt().toStdString();
          },
          { QStringLiteral("Line 1 (A), Description: one when you opened it, uno now") } },
        { "a line's quantity was written alone",
          [&] {
              ASSERT_TRUE(other.execute(QStringLiteral("UPDATE InvoiceDetail SET Quantity = 7, Extention = 35.125"
                                                       " WHERE InvNomer = ?"
                                                       " AND Description = 'two'"),
                                        { number }));
          },
          { QStringLiteral("Line 2 (A), Qty: 2 when you opened it, 7 now"),
            QStringLiteral("Line 2 (A), Amount: 10.00 when you opened it, 35.125 now") } },
        { "a line was deleted alone",
          [&] {
              ASSERT_TRUE(other.execute(
                  QStringLiteral("DELETE FROM InvoiceDetail WHERE InvNomer = ? AND Description = 'one'"), { number }));
          },
          { QStringLiteral("Line 1 (A): taken off") } },
        { "a line was added alone",
          [&] {
              ASSERT_TRUE(other.execute(
                  QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice,"
                                 " Extention, ProductKey, ItemType, Warehouse) VALUES (?, 'A', 'three', 1, 5, 5, ?, 2, 1)"),
                  { number, Value(static_cast<long long>(item)) }));
          },
          { QStringLiteral("A line added: A") } },
    };
    for (const LinesChange &change : changes) {
        SCOPED_TRACE(change.what);
        storeInvoice();
        const QStringList original = stored();
        auto second = open(QStringLiteral("Invoice"), key, secondClerk.get());
        change.change();
        const QStringList afterChange = stored();
        ASSERT_NE(afterChange, original);

        // The second clerk changes the header, a line, and adds a line.
        second->txtFields[9]->selectAll();
        second->txtFields[9]->insert(QStringLiteral("second clerk's note"));
        setLines(*second, { { "A", "second clerk", 3, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item },
                            { "A", "added", 1, 5, 2, 1, item } });
        const QStringList before = footprint();
        const qsizetype shownBefore = responder.messages().size();
        save(*second);
        ASSERT_EQ(responder.messages().size(), shownBefore + 1);
        const QString shown = responder.lastPrompt();
        // The program's sentence alone, naming what the other clerk changed.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("Another user saved this invoice after you opened it:\n")))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("Row cannot be located"))) << shown.toStdString();
        for (const QString &told : change.told)
            EXPECT_TRUE(shown.contains(QLatin1Char('\n') + told + QLatin1Char('\n'))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Nothing was saved. What you typed is kept: press Save to store it "
                                                  "over these changes.")))
            << shown.toStdString();
        // Nothing of the refused save: header, lines and every other table;
        // what was typed stays.
        EXPECT_EQ(stored(), afterChange);
        EXPECT_EQ(footprint(), before);
        EXPECT_TRUE(second->cmdUpdate->isEnabled());
        ASSERT_EQ(second->rsD.recordCount(), 3);
        EXPECT_EQ(second->txtFields[9]->text(), QStringLiteral("second clerk's note"));

        // The next Save stores what the window shows over the other change.
        save(*second);
        EXPECT_EQ(responder.messages().size(), shownBefore + 1) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM Invoice WHERE InvKey = ?"), { Value(static_cast<long long>(key)) })
                      .toText(),
                  QStringLiteral("second clerk's note"));
        EXPECT_EQ(column(QStringLiteral("SELECT Description || '|' || CAST(Quantity AS INTEGER) FROM InvoiceDetail"
                                        " WHERE InvNomer = ? ORDER BY InvDetKey"),
                         { number }),
                  (QStringList { QStringLiteral("second clerk|3"), QStringLiteral("two|2"), QStringLiteral("added|1") }));
    }
}

// The first clerk takes the first of two lines off with the lines' Delete
// and adds a line of another item. Her save writes the line left over the
// row the first one had; the second clerk is told the first line was taken
// off and the other added, and nothing of the line left between them.
TEST_F(ClerkConflictDbTest, ALineTakenOffAboveAnotherIsToldTakenOffAndTheLineAddedAdded)
{
    const std::int64_t x = addItem(QStringLiteral("X148"), 2), y = addItem(QStringLiteral("Y148"), 2),
                       z = addItem(QStringLiteral("Z148"), 2);
    std::int64_t invoice = 0;
    {
        auto storing = open(QStringLiteral("Invoice"));
        setLines(*storing, { { "X148", "x", 1, 5, 2, 1, x }, { "Y148", "y", 2, 5, 2, 1, y } });
        save(*storing);
        ASSERT_FALSE(storing->pbNew) << responder.lastPrompt().toStdString();
        invoice = storing->pbInvKey.toLongLong();
    }
    auto second = open(QStringLiteral("Invoice"), invoice, secondClerk.get());
    auto first = open(QStringLiteral("Invoice"), invoice, firstClerk.get());
    ASSERT_TRUE(first->rsD.setCurrentRow(0));
    first->cmdDelete->click();
    ASSERT_EQ(first->rsD.recordCount(), 1);
    setLines(*first, { { "Y148", "y", 2, 5, 2, 1, y }, { "Z148", "z", 3, 5, 2, 1, z } });
    const qsizetype shownBefore = responder.messages().size();
    save(*first);
    ASSERT_EQ(responder.messages().size(), shownBefore) << responder.lastPrompt().toStdString();

    second->txtFields[9]->selectAll();
    second->txtFields[9]->insert(QStringLiteral("second clerk's note"));
    save(*second);
    ASSERT_EQ(responder.messages().size(), shownBefore + 1);
    const QString shown = responder.lastPrompt();
    EXPECT_TRUE(shown.contains(QStringLiteral("\nLine 1 (X148): taken off\nA line added: Z148\n")))
        << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Line 1 (X148), "))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Line 2"))) << shown.toStdString();
}

// The check compares the lines, not when they were read: a clerk's own
// saves one after another, and a save after another clerk changed other
// invoices' lines, are stored.
TEST_F(ClerkConflictDbTest, LinesNobodyElseChangedAreSavedAgainAndAgain)
{
    addStoredInvoice(key + 1, QStringLiteral("X2"), { QStringLiteral("elsewhere") }, item);
    auto editor = open(QStringLiteral("Invoice"), key, secondClerk.get());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(firstClerk->execute(
            QStringLiteral("UPDATE InvoiceDetail SET Quantity = ? WHERE InvNomer = 'X2'"), { round + 10 }));
        editor->rsD.setValueAt(1, editor->rsD.fieldIndex(QStringLiteral("Quantity")), round * 3);
        save(*editor);
        ASSERT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Quantity FROM InvoiceDetail WHERE InvNomer = ? AND Description = 'two'"),
                         { number })
                      .toDouble(),
                  round * 3);
    }
}

}  // namespace
