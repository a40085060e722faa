#include "documents/frame/save/salessavefixture.h"

#include "core/settings/globals.h"
#include "platform/db/statement.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::LineSpec;

namespace {

class SalesSaveDbTest : public tiz::test::SalesSaveTest
{
protected:
    // Answers the typed-item question by its button; keeps the text asked.
    void answerTypedItem(const char *button, QStringList *asked = nullptr)
    {
        responder.answerModal([button, asked](QDialog &dialog) {
            if (asked)
                *asked << dialog.findChild<QLabel *>(QStringLiteral("Msg"))->text();
            dialog.findChild<QPushButton *>(QLatin1String(button))->click();
            return int(QDialog::Accepted);
        });
    }
};

// Each refusal shows its text, keeps the document open and unsaved, and
// writes nothing.
TEST_F(SalesSaveDbTest, RefusalsWriteNothing)
{
    addStoredInvoice(1, QStringLiteral("X1"), { QStringLiteral("old") }, addItem(QStringLiteral("A"), 2));
    struct Case
    {
        const char *kind;
        std::function<void(DocumentEditor &)> edit;
        const char *prompt;
        const char *title;  // nullptr: the application's
        const char *focused;
        int captionLabel = 0;  // the caption (its label's text) fills in %1
    };
    const Case cases[] = {
        { "Invoice", [](DocumentEditor &e) { e.txtFields[1]->setText(QStringLiteral("  ")); },
          "You must enter a Invoice Number", nullptr, "txtFields(1)" },
        { "SaleReceipt", [](DocumentEditor &e) { e.txtFields[1]->setText(QString()); },
          "You must enter a Invoice Number", nullptr, "txtFields(1)" },
        { "Order", [](DocumentEditor &e) { e.txtFields[1]->setText(QString()); }, "You must enter a Order Number",
          nullptr, "txtFields(1)" },
        { "Estimate", [](DocumentEditor &e) { e.txtFields[1]->setText(QString()); },
          "You must enter a Estimate Number", nullptr, "txtFields(1)" },
        // An invoice and a sales receipt share one number space.
        { "SaleReceipt", [](DocumentEditor &e) { e.setHeader(QStringLiteral("InvNomer"), QStringLiteral("X1")); },
          "Sorry, but this Invoice Number already exists.\r Try to use a different Number.", "Number",
          "txtFields(1)" },
        { "Invoice", [](DocumentEditor &e) {
              // Typed, as a user would: the totals leave typed text alone.
              e.txtFields[11]->selectAll();
              QTest::keyClicks(e.txtFields[11], QStringLiteral("ten"));
          },
          "The %1  must be numeric", "%1", "txtFields(11)", 11 },
    };
    const QStringList before = footprint();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.prompt);
        auto editor = open(QString::fromLatin1(c.kind));
        editor->show();
        setLines(*editor, { { "A", "new line", 2, 3, 2, 1, 1 } });
        c.edit(*editor);
        const int asked = responder.messages().size();
        save(*editor);
        ASSERT_EQ(responder.messages().size(), asked + 1);
        auto withCaption = [&](const char *text) {
            const QString t = QString::fromUtf8(text);
            return c.captionLabel ? t.arg(editor->label(c.captionLabel)->text()) : t;
        };
        EXPECT_EQ(responder.messages().last().prompt, withCaption(c.prompt));
        if (c.title) {
            EXPECT_EQ(responder.messages().last().title, withCaption(c.title));
        }
        EXPECT_EQ(editor->focusWidget() ? editor->focusWidget()->objectName() : QString(),
                  QString::fromLatin1(c.focused));
        EXPECT_TRUE(editor->pbNew);
        EXPECT_TRUE(editor->cmdUpdate->isEnabled());
        EXPECT_EQ(footprint(), before);
        editor->hide();
    }
}

// Typed codes are asked about once per code before anything is written;
// the items agreed to are added with the line's price and their lines get
// the new key. A No stops the save: nothing is stored, not even the items
// agreed to before it, and the window stays as it was, to be saved again.
TEST_F(SalesSaveDbTest, TypedItemsAreAddedWithTheSave)
{
    auto editor = open(QStringLiteral("Invoice"));
    const QString number = editor->txtFields[1]->text();
    setLines(*editor, { { "Gadget", "shiny", 1, 4.5, 0, 1, -1 },
                        { "Nope", "dull", 1, 1, 0, 1, -1 },
                        { "Gadget", "again", 2, 4.5, 0, 1, -1 } });
    const QStringList before = footprint();
    QStringList asked;
    answerTypedItem("cmdYes", &asked);
    answerTypedItem("cmdNo", &asked);
    save(*editor);
    EXPECT_TRUE(responder.allAnswersUsed());
    EXPECT_EQ(responder.messages().size(), 0) << "a No is no failure to report";
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("Gadget"))) << asked[0].toStdString();
    EXPECT_TRUE(asked[1].contains(QStringLiteral("Nope"))) << asked[1].toStdString();
    EXPECT_EQ(footprint(), before);
    EXPECT_TRUE(editor->pbNew);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
    EXPECT_EQ(editor->txtFields[1]->text(), number);
    ASSERT_EQ(editor->rsD.recordCount(), 3);
    const double quantities[] = { 1, 1, 2 };
    const double prices[] = { 4.5, 1, 4.5 };
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(editor->rsD.valueAt(row, editor->rsD.fieldIndex(QStringLiteral("ProductKey"))).toText(),
                  QStringLiteral("-1"));
        EXPECT_DOUBLE_EQ(editor->rsD.valueAt(row, editor->rsD.fieldIndex(QStringLiteral("Quantity"))).toDouble(),
                         quantities[row]);
        EXPECT_DOUBLE_EQ(editor->rsD.valueAt(row, editor->rsD.fieldIndex(QStringLiteral("UnitPrice"))).toDouble(),
                         prices[row]);
    }

    asked.clear();
    answerTypedItem("cmdYes", &asked);
    answerTypedItem("cmdYes", &asked);
    save(*editor);
    EXPECT_TRUE(responder.allAnswersUsed());
    ASSERT_EQ(asked.size(), 2);
    tiz::db::Statement item = db().prepare(
        QStringLiteral("SELECT ProductKey, ProdType, SalesPrice, InvDescription FROM Product WHERE FullName = 'Gadget'"));
    ASSERT_TRUE(item.exec() && item.next());
    const QString key = item.value(0).toText();
    EXPECT_EQ(item.value(1).toInteger(), 2);
    EXPECT_DOUBLE_EQ(item.value(2).toDouble(), 4.5);
    EXPECT_EQ(item.value(3).toText(), QStringLiteral("shiny"));
    EXPECT_FALSE(item.next());
    const QString nope = column(QStringLiteral("SELECT ProductKey FROM Product WHERE FullName = 'Nope'")).value(0);
    EXPECT_FALSE(nope.isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT ProductKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                     { number }),
              (QStringList { key, nope, key }));
    for (const auto &[name, values] : { std::pair { "Quantity", QStringList { "1", "1", "2" } },
                                        std::pair { "UnitPrice", QStringList { "4.5", "1", "4.5" } } }) {
        QStringList stored;
        for (const QString &value :
             column(QStringLiteral("SELECT %1 FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey")
                        .arg(QLatin1String(name)),
                    { number }))
            stored << QString::number(value.toDouble());
        EXPECT_EQ(stored, values) << name;
    }
}

TEST_F(SalesSaveDbTest, TypedNamesOfListedItemsTakeTheirKeysWithoutAsking)
{
    const std::int64_t widget = addItem(QStringLiteral("Widget"), 1);
    const std::int64_t bolt = addItem(QStringLiteral("Bolt"), 1);
    auto editor = open(QStringLiteral("Invoice"));
    const QString number = editor->txtFields[1]->text();
    setLines(*editor, { { "Widget", "a", 1, 2, 0, 1, -1 },
                        { "Bolt", "b", 1, 2, 0, 1, -1 },
                        { "Widget", "c", 1, 2, 0, 1, -1 } });
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty());
    EXPECT_EQ(column(QStringLiteral("SELECT ProductKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                     { number }),
              (QStringList { QString::number(widget), QString::number(bolt), QString::number(widget) }));
}

// "&Save" runs from its button and from the File menu.
TEST_F(SalesSaveDbTest, ButtonAndMenuRunTheSave)
{
    auto editor = open(QStringLiteral("Estimate"));
    EXPECT_EQ(editor->cmdUpdate->objectName(), QStringLiteral("cmdUpdate"));
    editor->txtFields[1]->setText(QString());
    editor->SetChanged(true);
    editor->cmdUpdate->click();
    QAction *menuSave = nullptr;
    for (QAction *menu : editor->findChild<QMenuBar *>(QStringLiteral("MenuBar"))->actions())
        if (menu->menu() && menu->text() == QLatin1String("&File"))
            for (QAction *entry : menu->menu()->actions())
                if (entry->text() == QLatin1String("&Save"))
                    menuSave = entry;
    ASSERT_NE(menuSave, nullptr);
    menuSave->trigger();
    ASSERT_EQ(responder.messages().size(), 2);
    for (const auto &message : responder.messages())
        EXPECT_EQ(message.prompt, QStringLiteral("You must enter a Estimate Number"));
}

// A new document of each kind: the key comes from its insert, the lines take
// its number, location 1 for none and the header's status; a last blank line
// is dropped, a blank line in the middle kept; LastNum records the number
// where the kind has a column.
TEST_F(SalesSaveDbTest, NewDocumentOfEachKindIsStoredWhole)
{
    const std::int64_t item = addItem(QStringLiteral("Widget"), 2);
    struct Case
    {
        const char *kind;
        const char *header;
        const char *lines;
        const char *lastNum;  // nullptr: none written
        enum { OwesTotal, OwesNothing, NoBalanceKept } balance;
        bool storesBlankLines;  // invoice lines that hold nothing are not stored
    };
    // A sales receipt is paid when it is made: it owes nothing, whatever
    // its total.
    const Case cases[] = {
        { "Invoice", "Invoice", "InvoiceDetail", "InvNomer", Case::OwesTotal, false },
        { "SaleReceipt", "Invoice", "InvoiceDetail", nullptr, Case::OwesNothing, false },
        { "Order", "SOrder", "OrderDetail", "SOrdNomer", Case::OwesTotal, true },
        { "Estimate", "Estimate", "EstimateDetail", "EstimateNomer", Case::NoBalanceKept, true },
    };
    Module1::gUserKey = 42;
    clock.setNow(QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12)));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        run(QStringLiteral("UPDATE LastNum SET InvNomer = NULL, SOrdNomer = NULL, EstimateNomer = NULL"));
        auto editor = open(QString::fromLatin1(c.kind));
        const QString number = QStringLiteral("N-") + QLatin1String(c.kind);
        editor->setHeader(QStringLiteral("InvNomer"), number);
        editor->setHeader(QStringLiteral("Status"), 1);
        editor->setHeader(QStringLiteral("Total"), 8.25);
        setLines(*editor, { { "Widget", "first", 2, 3.5, 2, 0, item },
                            { " ", " ", 0, 0, 0, 0, 0 },
                            { "Widget", "third", 1, 1.25, 2, 4, item },
                            { " ", "  ", 0, 0, 0, 0, 0 } });
        save(*editor);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_FALSE(editor->pbNew);
        EXPECT_TRUE(editor->pbNeedSave);
        EXPECT_FALSE(editor->cmdUpdate->isEnabled());
        const QString table = QLatin1String(c.header);
        const QString key = scalar(QStringLiteral("SELECT InvKey FROM %1 WHERE InvNomer = ?").arg(table), { number })
                                .toText();
        EXPECT_EQ(editor->pbInvKey, key);
        EXPECT_EQ(editor->pbInvNomer, number);
        EXPECT_EQ(editor->header(QStringLiteral("InvKey")).toText(), key);
        tiz::db::Statement header = db().prepare(
            QStringLiteral("SELECT UserKey, DateEdit, Payment, Warehouse, Total, BalanceDue FROM %1 WHERE InvKey = ?")
                .arg(table));
        ASSERT_TRUE(header.exec({ Value(key.toLongLong()) }) && header.next());
        EXPECT_EQ(header.value(0).toInteger(), 42);
        EXPECT_EQ(header.value(1).toDateTime(), clock.now());
        EXPECT_EQ(header.value(2).toText(), QStringLiteral(" "));
        EXPECT_EQ(header.value(3).toInteger(), 1);
        EXPECT_DOUBLE_EQ(header.value(4).toDouble(), 8.25);
        if (c.balance == Case::OwesTotal) {
            EXPECT_DOUBLE_EQ(header.value(5).toDouble(), header.value(4).toDouble());
        } else if (c.balance == Case::OwesNothing) {
            EXPECT_DOUBLE_EQ(header.value(5).toDouble(), 0);
        }

        tiz::db::Statement lines = db().prepare(
            QStringLiteral("SELECT ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey,"
                           " Serial, OrdDetKey, Warehouse, VendorK, ItemType, PrintItemsGroup, Status, InvKey"
                           " FROM %1 WHERE InvNomer = ? ORDER BY InvDetKey")
                .arg(QLatin1String(c.lines)));
        ASSERT_TRUE(lines.exec({ number }));
        struct Stored
        {
            const char *code, *description;
            double quantity, price, amount;
            std::int64_t product;
            int warehouse, itemType;
        };
        const Stored expected[] = { { "Widget", "first", 2, 3.5, 7, item, 1, 2 },
                                    { " ", " ", 0, 0, 0, 0, 1, 0 },
                                    { "Widget", "third", 1, 1.25, 1.25, item, 1, 2 } };
        for (const Stored &e : expected) {
            if (!c.storesBlankLines && e.product == 0)
                continue;
            ASSERT_TRUE(lines.next()) << e.description;
            EXPECT_EQ(lines.value(0).toText(), QLatin1String(e.code));
            EXPECT_EQ(lines.value(1).toText(), QLatin1String(e.description));
            EXPECT_EQ(lines.value(2).toText(), QStringLiteral("N"));
            EXPECT_DOUBLE_EQ(lines.value(3).toDouble(), e.quantity);
            EXPECT_DOUBLE_EQ(lines.value(4).toDouble(), e.price);
            EXPECT_DOUBLE_EQ(lines.value(5).toDouble(), e.amount);
            EXPECT_EQ(lines.value(6).toInteger(), e.product);
            EXPECT_TRUE(lines.value(7).isNull());
            EXPECT_EQ(lines.value(8).toInteger(), 0);
            EXPECT_EQ(lines.value(9).toInteger(), e.warehouse);
            EXPECT_EQ(lines.value(10).toInteger(), 0);
            EXPECT_EQ(lines.value(11).toInteger(), e.itemType);
            EXPECT_EQ(lines.value(12).toInteger(), 0);
            EXPECT_EQ(lines.value(13).toInteger(), 1);
            EXPECT_EQ(lines.value(14).toInteger(), 0);  // sales lines never carry the header key
        }
        EXPECT_FALSE(lines.next());
        for (const char *column : { "InvNomer", "SOrdNomer", "EstimateNomer" }) {
            const Value recorded = scalar(QStringLiteral("SELECT %1 FROM LastNum").arg(QLatin1String(column)));
            if (c.lastNum && QLatin1String(column) == QLatin1String(c.lastNum)) {
                EXPECT_EQ(recorded.toText(), number) << column;
            } else {
                EXPECT_TRUE(recorded.isNull()) << column;
            }
        }
        // Read back: the editor shows the stored document.
        EXPECT_EQ(editor->rsD.recordCount(), c.storesBlankLines ? 3 : 2);
        EXPECT_EQ(editor->txtFields[1]->text(), number);
    }
}

// Re-saving keeps the number (its own row passes the check); five stored
// lines shown as three keep the first three keys, in order, and lose the rest.
TEST_F(SalesSaveDbTest, ResaveRewritesStoredLinesByPosition)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    addStoredInvoice(5, QStringLiteral("A5"),
                     { QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3"), QStringLiteral("L4"),
                       QStringLiteral("L5") },
                     item);
    const QList<std::int64_t> keys = lineKeys(QStringLiteral("InvoiceDetail"), QStringLiteral("A5"));
    ASSERT_EQ(keys.size(), 5);
    auto editor = open(QStringLiteral("Invoice"), 5);
    ASSERT_EQ(editor->rsD.recordCount(), 5);
    // Drop L2 and L4 from the grid.
    for (int row : { 3, 1 }) {
        ASSERT_TRUE(editor->rsD.setCurrentRow(row));
        ASSERT_TRUE(editor->rsD.deleteCurrent());
    }
    editor->rsD.setValueAt(2, editor->rsD.fieldIndex(QStringLiteral("Quantity")), 9);
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(lineKeys(QStringLiteral("InvoiceDetail"), QStringLiteral("A5")), keys.mid(0, 3));
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM InvoiceDetail ORDER BY InvDetKey")),
              (QStringList { QStringLiteral("L1"), QStringLiteral("L3"), QStringLiteral("L5") }));
    EXPECT_EQ(column(QStringLiteral("SELECT Quantity FROM InvoiceDetail ORDER BY InvDetKey")).value(2).toDouble(), 9);
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
    EXPECT_EQ(editor->pbInvKey, QStringLiteral("5"));
    EXPECT_EQ(editor->rsD.recordCount(), 3);

    // Saved with no lines left: every stored line goes, nothing is asked.
    while (editor->rsD.recordCount() > 0) {
        editor->rsD.setCurrentRow(0);
        editor->rsD.deleteCurrent();
    }
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail")), 0);
}

// With the "Location " switch off, inventory lines take the header's
// location and the others keep their own; with it on every line keeps its own.
TEST_F(SalesSaveDbTest, LineLocationsFollowTheLocationSwitch)
{
    const std::int64_t part = addItem(QStringLiteral("Part"), 2);
    const std::int64_t service = addItem(QStringLiteral("Service"), 1);
    // The locations the lines and the header name are in the list.
    run(QStringLiteral("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0), (3, 'Store', 0)"));
    struct Case
    {
        int itemLocation;
        int partLocation, serviceLocation;
    };
    for (const Case &c : { Case { 0, 3, 2 }, Case { 1, 2, 2 } }) {
        SCOPED_TRACE(c.itemLocation);
        auto editor = open(QStringLiteral("Invoice"));
        const QString number = QStringLiteral("L%1").arg(c.itemLocation);
        editor->setHeader(QStringLiteral("InvNomer"), number);
        editor->setHeader(QStringLiteral("ItemLocation"), c.itemLocation);
        editor->setHeader(QStringLiteral("Warehouse"), 3);
        setLines(*editor, { { "Part", "p", 1, 1, 2, 2, part }, { "Service", "s", 1, 1, 1, 2, service } });
        save(*editor);
        EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT Warehouse FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                         { number }),
                  (QStringList { QString::number(c.partLocation), QString::number(c.serviceLocation) }));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Warehouse FROM Invoice WHERE InvNomer = ?"), { number }).toInteger(), 3);
    }
}

// A failure after the header was written takes everything back: the
// database is as before, the editor still holds the unsaved document (no key
// from the lost insert) with Save enabled, and a later save stores it once.
TEST_F(SalesSaveDbTest, FailureAfterHeaderWriteLeavesNothing)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    Module1::gUserKey = 7;
    auto editor = open(QStringLiteral("Invoice"));
    setLines(*editor, { { "A", "one", 1, 5, 2, 1, item }, { "A", "two", 2, 5, 2, 1, item },
                        { "Typed", "added, then taken back", 1, 1, 0, 1, -1 } });
    const QString number = editor->txtFields[1]->text();
    const Value userKeyBefore = editor->header(QStringLiteral("UserKey"));
    const QStringList before = footprint();
    refuseLineWrites("INSERT");
    answerTypedItem("cmdYes");
    save(*editor);
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(responder.messages().first().prompt.contains(QStringLiteral("line refused")))
        << responder.lastPrompt().toStdString();
    EXPECT_EQ(footprint(), before);
    EXPECT_TRUE(editor->pbNew);
    EXPECT_EQ(editor->pbInvKey, QStringLiteral("-1"));
    EXPECT_TRUE(editor->header(QStringLiteral("InvKey")).isEmptyOrNull());
    EXPECT_EQ(editor->header(QStringLiteral("UserKey")).toText(), userKeyBefore.toText());
    EXPECT_EQ(editor->rsD.recordCount(), 3);
    EXPECT_EQ(editor->rsD.valueAt(2, editor->rsD.fieldIndex(QStringLiteral("ProductKey"))).toInteger(), -1);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());

    allowLineWrites();
    answerTypedItem("cmdYes");
    save(*editor);
    EXPECT_EQ(responder.messages().size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey"),
                     { number }),
              (QStringList { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("added, then taken back") }));
    EXPECT_EQ(count(QStringLiteral("Product WHERE FullName = 'Typed'")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).toText(), number);
}

// A stored document renumbered and changed: a failing line update leaves the
// stored header and lines as they were and the editor on its old number.
TEST_F(SalesSaveDbTest, FailedResaveKeepsStoredDocument)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    addStoredInvoice(3, QStringLiteral("S1"), { QStringLiteral("a"), QStringLiteral("b") }, item);
    auto editor = open(QStringLiteral("Invoice"), 3);
    editor->setHeader(QStringLiteral("InvNomer"), QStringLiteral("S2"));
    editor->rsD.setValueAt(0, editor->rsD.fieldIndex(QStringLiteral("Description")), QStringLiteral("changed"));
    const QStringList before = footprint();
    refuseLineWrites("UPDATE");
    save(*editor);
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(footprint(), before);
    EXPECT_EQ(editor->pbInvNomer, QStringLiteral("S1"));
    EXPECT_EQ(editor->pbInvKey, QStringLiteral("3"));
    EXPECT_FALSE(editor->pbNew);
    EXPECT_TRUE(editor->cmdUpdate->isEnabled());
}

// Renumbering moves the stored lines, keys and all; none stay under the old
// number to count in stock.
TEST_F(SalesSaveDbTest, RenumberingMovesStoredLines)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    addStoredInvoice(3, QStringLiteral("R1"), { QStringLiteral("a"), QStringLiteral("b") }, item);
    const QList<std::int64_t> keys = lineKeys(QStringLiteral("InvoiceDetail"), QStringLiteral("R1"));
    auto editor = open(QStringLiteral("Invoice"), 3);
    editor->setHeader(QStringLiteral("InvNomer"), QStringLiteral("R2"));
    save(*editor);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(count(QStringLiteral("InvoiceDetail WHERE InvNomer = 'R1'")), 0);
    EXPECT_EQ(lineKeys(QStringLiteral("InvoiceDetail"), QStringLiteral("R2")), keys);
    EXPECT_EQ(scalar(QStringLiteral("SELECT InvNomer FROM Invoice WHERE InvKey = 3")).toText(), QStringLiteral("R2"));
    EXPECT_EQ(editor->pbInvNomer, QStringLiteral("R2"));
    EXPECT_EQ(editor->rsD.recordCount(), 2);
    // A stored document's save does not record its number.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT InvNomer FROM LastNum")).isNull());
}

// Two editors proposed one number. The second is refused even when the
// first stores it after the second's early check (here: while the second
// asks about a typed item): the check that counts runs under the write lock.
TEST_F(SalesSaveDbTest, SecondEditorWithTheSameNumberIsRefused)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto first = open(QStringLiteral("Invoice"));
    auto second = open(QStringLiteral("Invoice"), -1, other.get());
    // Typed by both clerks (a number the program proposed is drawn again
    // instead: see the clerks' tests).
    for (DocumentEditor *editor : { first.get(), second.get() }) {
        editor->txtFields[1]->setText(QStringLiteral("T-1"));
        emit editor->txtFields[1]->textEdited(QStringLiteral("T-1"));
    }
    setLines(*first, { { "A", "first's", 1, 1, 2, 1, item } });
    setLines(*second, { { "Unlisted", "second's", 1, 1, 0, 1, -1 } });
    // The second clerk agrees to add the item: a No would stop his save.
    responder.answerModal([&](QDialog &question) {
        save(*first);
        question.findChild<QPushButton *>(QStringLiteral("cmdYes"))->click();
        return int(QDialog::Accepted);
    });
    save(*second);
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().prompt,
              QStringLiteral("Sorry, but this Invoice Number already exists.\r Try to use a different Number."));
    EXPECT_EQ(count(QStringLiteral("Invoice")), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM InvoiceDetail")), QStringList { QStringLiteral("first's") });
    EXPECT_EQ(count(QStringLiteral("Product WHERE FullName = 'Unlisted'")), 0);
    EXPECT_TRUE(second->pbNew);
    EXPECT_TRUE(second->cmdUpdate->isEnabled());
    EXPECT_FALSE(first->pbNew);
}

// The same two clerks leaving the proposed number: the first saves while
// the second's question about a typed item is open; the second's save finds
// the number taken as it writes, draws the next and stores under it,
// without asking its question again, and says which number it stored.
TEST_F(SalesSaveDbTest, AProposedNumberTakenWhileTheQuestionWasOpenIsDrawnAgainWithoutAskingAgain)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    auto other = database.openAnother();
    ASSERT_TRUE(other && other->isOpen());
    auto first = open(QStringLiteral("Invoice"));
    auto second = open(QStringLiteral("Invoice"), -1, other.get());
    const QString number = first->txtFields[1]->text().trimmed();
    ASSERT_EQ(second->txtFields[1]->text().trimmed(), number);
    setLines(*first, { { "A", "first's", 1, 1, 2, 1, item } });
    setLines(*second, { { "Unlisted", "second's", 1, 1, 0, 1, -1 } });
    // The second clerk agrees to add the item: a No would stop his save.
    responder.answerModal([&](QDialog &question) {
        save(*first);
        question.findChild<QPushButton *>(QStringLiteral("cmdYes"))->click();
        return int(QDialog::Accepted);
    });
    save(*second);
    ASSERT_FALSE(second->pbNew) << responder.lastPrompt().toStdString();
    const QString stored = second->pbInvNomer.trimmed();
    EXPECT_NE(stored, number);
    ASSERT_EQ(responder.messages().size(), 1);
    EXPECT_EQ(responder.messages().first().prompt,
              QStringLiteral("Number %1 was taken by another user meanwhile: this invoice was stored as number %2.")
                  .arg(number, stored));
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ?"), { stored }),
              QStringList { QStringLiteral("second's") });
    EXPECT_EQ(column(QStringLiteral("SELECT Description FROM InvoiceDetail WHERE InvNomer = ?"), { number }),
              QStringList { QStringLiteral("first's") });
    // Added once, with the save that stored the invoice.
    EXPECT_EQ(count(QStringLiteral("Product WHERE FullName = 'Unlisted'")), 1);
}

// The sales order's prepayments move to the invoice on Yes, each with the
// invoice's balance before it; on No they stay with the order.
TEST_F(SalesSaveDbTest, PrepaymentsMoveToTheInvoiceWhenAccepted)
{
    run(QStringLiteral("INSERT INTO SOrder (InvKey, InvNomer, Customer, Status) VALUES (7, '0000009', 0, 0)"));
    for (auto [number, paid] : { std::pair { "P1", 100.0 }, { "P2", 50.0 } })
        run(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, BalanceDue)"
                           " VALUES (?, 'Order', 7, '0000009', ?, 0)"),
            { QString::fromLatin1(number), paid });
    const QDate date(2026, 5, 6);
    for (int answer : { tiz::ui::vbNo, tiz::ui::vbYes }) {
        SCOPED_TRACE(answer);
        auto editor = open(QStringLiteral("Invoice"));
        const QString number = QStringLiteral("I%1").arg(answer);
        editor->setHeader(QStringLiteral("InvNomer"), number);
        editor->setHeader(QStringLiteral("OrdKey"), 7);
        editor->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("0000005,0000009"));
        editor->setHeader(QStringLiteral("BalanceDue"), 400.0);
        editor->setHeader(QStringLiteral("Date"), date);
        responder.answerMessage(answer);
        const int asked = responder.messages().size();
        save(*editor);
        ASSERT_EQ(responder.messages().size(), asked + 1);
        const tiz::ui::MessageRequest &question = responder.messages().last();
        EXPECT_EQ(question.prompt, QStringLiteral("You have Payment # P1;P2; to Order number 0000009\r"
                                                  " Want to transfer it on Invoice number")
                                       + number + QStringLiteral(" ?"));
        EXPECT_EQ(question.title, QStringLiteral("Edit Payment  "));
        EXPECT_EQ(question.style, tiz::ui::vbYesNo | tiz::ui::vbQuestion | tiz::ui::vbDefaultButton2);
        tiz::db::Statement rows = db().prepare(QStringLiteral(
            "SELECT Payment, InvKey, InvNomer, Date, BalanceDue FROM PaymentDetail ORDER BY PayDetKey"));
        ASSERT_TRUE(rows.exec());
        for (double balance : { 400.0, 300.0 }) {
            ASSERT_TRUE(rows.next());
            if (answer == tiz::ui::vbNo) {
                EXPECT_EQ(rows.value(0).toText(), QStringLiteral("Order"));
                EXPECT_EQ(rows.value(1).toInteger(), 7);
                EXPECT_DOUBLE_EQ(rows.value(4).toDouble(), 0);
                continue;
            }
            EXPECT_EQ(rows.value(0).toText(), QStringLiteral("Invoice"));
            EXPECT_EQ(QString::number(rows.value(1).toInteger()), editor->pbInvKey);
            EXPECT_EQ(rows.value(2).toText(), number);
            EXPECT_EQ(rows.value(3).toDateTime().date(), date);
            EXPECT_DOUBLE_EQ(rows.value(4).toDouble(), balance);
        }
    }
}

// Stock counts the saved invoice lines; a voided invoice (status 2) and the
// lines of orders and estimates count nothing.
TEST_F(SalesSaveDbTest, StockOnHandFollowsSavedInvoices)
{
    const std::int64_t item = addItem(QStringLiteral("Stocked"), 2);
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, Quantity, ToDayReceiv, Costs, Status,"
                       " Transfer) VALUES ('R1', ?, 10, 10, 1, 0, 0)"),
        { Value(static_cast<long long>(item)) });
    auto onHand = [&] {
        return scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"),
                      { Value(static_cast<long long>(item)) })
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(onHand(), 10);
    for (const char *kind : { "Order", "Estimate" }) {
        auto editor = open(QString::fromLatin1(kind));
        setLines(*editor, { { "Stocked", "not sold", 4, 1, 2, 1, item } });
        save(*editor);
        EXPECT_DOUBLE_EQ(onHand(), 10) << kind;
    }
    auto invoice = open(QStringLiteral("Invoice"));
    setLines(*invoice, { { "Stocked", "sold", 3, 1, 2, 1, item } });
    save(*invoice);
    EXPECT_DOUBLE_EQ(onHand(), 7);
    invoice->setHeader(QStringLiteral("Status"), 2);
    save(*invoice);
    EXPECT_EQ(column(QStringLiteral("SELECT Status FROM InvoiceDetail")), QStringList { QStringLiteral("2") });
    EXPECT_DOUBLE_EQ(onHand(), 10);
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

}  // namespace

namespace {

// A load ends holding nothing it read ahead: what it did not use would
// otherwise answer the same query after another clerk changed the rows.
// Here the caller passes the number its list showed, not the document's,
// so the lines of that number go ahead unused; another clerk adds a line
// to that document right after, and the next load of it shows the line.
TEST_F(SalesSaveDbTest, AChangeByAnotherClerkRightAfterALoadIsSeenByTheNextLoad)
{
    const std::int64_t item = addItem(QStringLiteral("A"), 2);
    addStoredInvoice(1, QStringLiteral("A1"), { QStringLiteral("one") }, item);
    addStoredInvoice(2, QStringLiteral("B2"), { QStringLiteral("two") }, item);
    const std::unique_ptr<tiz::db::Connection> clerk = database.openAnother();
    ASSERT_TRUE(clerk && clerk->isOpen());
    // The kind's first open makes its built-in template (a write, after
    // which nothing read ahead is kept anyway): done before.
    open(QStringLiteral("Invoice"), 2, clerk.get());
    {
        DocumentEditor editor(*clerk);
        editor.pbRegim = QStringLiteral("Invoice");
        editor.pbInvKey = QStringLiteral("2");
        editor.pbInvNomer = QStringLiteral("A1");
        editor.pbNew = false;
        ASSERT_TRUE(editor.Form_Load()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(editor.pbInvNomer, QStringLiteral("B2"));
        EXPECT_EQ(editor.rsD.recordCount(), 1);
    }
    run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, ProductCode, Description, Quantity, UnitPrice,"
                       " Extention, ProductKey, ItemType, Warehouse) VALUES ('A1', 'A', 'added', 1, 2, 2, ?, 2, 1)"),
        { Value(static_cast<long long>(item)) });

    auto again = open(QStringLiteral("Invoice"), 1, clerk.get());
    ASSERT_EQ(again->rsD.recordCount(), 2);
    QStringList descriptions;
    for (int row = 0; row < again->rsD.recordCount(); ++row)
        descriptions << again->rsD.valueAt(row, again->rsD.fieldIndex(QStringLiteral("Description"))).toText();
    EXPECT_EQ(descriptions, (QStringList{ QStringLiteral("one"), QStringLiteral("added") }));
}

}  // namespace
