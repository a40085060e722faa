/*
 * Drives the item editor window ProduDet against a freshly built schema: opening new or stored
 * items, typing into named fields, pressing OK and reading rows back with SQL. Pickers, add-new
 * editors, the preview opener and modal dialogs are replaced through registries and the scripted
 * responder; the fixture clears the picker and preview opener after each test. Several tests arm a
 * refusing trigger so that one part of a save fails, then check that nothing of the item changed
 * and that the same editor saves everything once the trigger is gone. Others use a second
 * connection to show how a save reacts when another user changed the item meanwhile.
 */
#include "core/connection/companysettings.h"
#include "core/editors/recordpickers.h"
#include "core/fillers/addneweditors.h"
#include "masterdata/item/itemcomponents.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/produdet.h"

#include "db/databasebuilder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/registry/registrystore.h"
#include "preview/window/previewopener.h"
#include "platform/db/transaction.h"
#include "support/balancewatch.h"
#include "support/receivingclerk/receivingclerk.h"
#include "support/refusingtrigger.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/testdatabase.h"
#include "templates/designer/frmnewproperties.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QScopeGuard>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include "templates/labels/labelbc.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using tiz::Value;
using namespace tiz::masterdata;

namespace {

class ProduDetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(database.isReady());
        tiz::schema::DatabaseBuilder builder(db());
        ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        // Any question the editor asks gets answer 1 without a scripted reply.
        responder.setDefaultMessageAnswer(1);
    }
    void TearDown() override
    {
        // Clears the key queue installed by installPicker, so a later test never takes keys left
        // over from this one.
        tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
        tiz::preview::setTemplatePreviewOpener({});
    }
    tiz::db::Connection &db() { return database.connection(); }
    // A key of -1 opens a new item. A kind of -1 leaves the kind to the editor, which
    // NewItemDefaultsAndReadBack shows to be 2.
    std::unique_ptr<ProduDet> open(int key = -1, int kind = -1)
    {
        auto editor = std::make_unique<ProduDet>(db());
        editor->pbRegim = QStringLiteral("Product");
        editor->pbNew = key < 0;
        editor->pbInvKey = key;
        editor->pbType = kind;
        EXPECT_TRUE(editor->load());
        return editor;
    }
    // Saves a new item of the kind and returns its key.
    int create(const QString &code, int kind = 2, const QString &barCode = {})
    {
        // okClicked fills pbInvKey with the stored key; a failed save adds the responder's last
        // prompt to the failure message.
        auto editor = open(-1, kind);
        editor->field(QStringLiteral("ProductName"))->setText(code);
        editor->field(QStringLiteral("ProductCode"))->setText(barCode);
        EXPECT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
        return editor->pbInvKey;
    }
    Value scalar(const QString &sql, const QList<Value> &values = {}) { return db().scalar(sql, values); }
    // Lists each component as "key x quantity" in Pkey order, the form the component tests compare
    // against.
    QStringList components(int group)
    {
        QStringList result;
        tiz::db::Recordset rows;
        EXPECT_TRUE(rows.open(db(), QStringLiteral("SELECT Component, Quantity FROM ProductSet WHERE ProductGroup = ? "
                                                   "ORDER BY Pkey"), {group}));
        for (int r = 0; r < rows.recordCount(); ++r)
            result << rows.valueAt(r, 0).toText() + QLatin1Char('x') + rows.valueAt(r, 1).toText();
        return result;
    }
    // Each picker call takes the next key from the queue, so several picks in a row receive the
    // keys in order. The shared pointer keeps one queue across copies of the stored callable.
    void installPicker(QList<int> keys)
    {
        auto queue = std::make_shared<QList<int>>(keys);
        tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), [queue](const tiz::core::PickerRequest &) {
            return tiz::core::PickerResult(queue->takeFirst());
        });
    }
    // Closing the editor writes its position: into this folder's store.
    tiz::test::TemporaryAppFolder folder;
    tiz::test::TestDatabase database;
    tiz::test::ScriptedResponder responder;
};

TEST_F(ProduDetTest, NewItemDefaultsAndReadBack)
{
    auto editor = open();
    EXPECT_EQ(editor->kind(), 2);
    // An empty new item starts with OK disabled.
    EXPECT_FALSE(editor->cmdOK->isEnabled());
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("  Bolt "));
    editor->field(QStringLiteral("InvDescription"))->setText(QStringLiteral("Steel bolt"));
    editor->field(QStringLiteral("YourCost"))->setText(QStringLiteral("10"));
    editor->cmbMethodSales->setCurrentText(QStringLiteral("% Markup from Cost"));
    editor->field(QStringLiteral("PercentSales"))->setText(QStringLiteral("25"));
    // Calculate with a 25 % markup on cost 10 fills the sales price box with 12.5 before the save.
    editor->calculateClicked();
    ASSERT_TRUE(editor->okClicked());
    const int key = editor->pbInvKey;
    EXPECT_GT(key, 0);
    // The stored name is the typed "  Bolt " with its spaces trimmed.
    EXPECT_EQ(editor->pbInvNomer, QStringLiteral("Bolt"));
    tiz::db::Recordset row;
    ASSERT_TRUE(row.open(db(), QStringLiteral("SELECT * FROM Product WHERE ProductKey = ?"), {key}));
    EXPECT_EQ(row.value("FullName").toText(), QStringLiteral("Bolt"));
    EXPECT_EQ(row.value("PODescription").toText(), QStringLiteral("Steel bolt"));  // takes the sales text
    EXPECT_DOUBLE_EQ(row.value("SalesPrice").toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(row.value("YourCost").toDouble(), 10);
    // No list method was chosen, and "Manual" is what gets stored.
    EXPECT_EQ(row.value("MethodList").toText(), QStringLiteral("Manual"));
    EXPECT_EQ(row.value("MethodSales").toText(), QStringLiteral("% Markup from Cost"));
    EXPECT_EQ(row.value("ProdType").toInteger(), 2);
    EXPECT_EQ(row.value("Sublevel").toInteger(), 0);
    EXPECT_EQ(row.value("NonStock").toInteger(), 0);
}

// A price Calculate computes is shown and stored at its column's places, as
// a receipt stores it for the same cost and markup (0.495 and 50 %: 0.7425,
// not 0.74); a margin from cost of 100 % or more is refused with a sentence
// and changes no price (150 % would make the price negative).
TEST_F(ProduDetTest, CalculatedPricesKeepTheirPlacesAndAMarginOfAllIsRefused)
{
    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Label"));
    editor->field(QStringLiteral("YourCost"))->setText(QStringLiteral("0.495"));
    editor->cmbMethodSales->setCurrentText(QStringLiteral("% Markup from Cost"));
    editor->field(QStringLiteral("PercentSales"))->setText(QStringLiteral("50"));
    editor->calculateClicked();
    EXPECT_EQ(editor->field(QStringLiteral("SalesPrice"))->text(), QStringLiteral("0.7425"));

    // Both 100 and 150 are refused with one message each, and the price shown stays 0.7425.
    for (const char *percent : { "100", "150" }) {
        SCOPED_TRACE(percent);
        editor->cmbMethodSales->setCurrentText(QStringLiteral("Margin from Cost"));
        editor->field(QStringLiteral("PercentSales"))->setText(QLatin1String(percent));
        // Counting messages before the click proves exactly one new message per refusal.
        const qsizetype asked = responder.messages().size();
        editor->calculateClicked();
        ASSERT_EQ(responder.messages().size(), asked + 1);
        EXPECT_EQ(responder.lastPrompt(),
                  QStringLiteral("A margin from cost must be less than 100 %: at %1 % no price covers the cost.")
                      .arg(QLatin1String(percent)));
        EXPECT_EQ(editor->field(QStringLiteral("SalesPrice"))->text(), QStringLiteral("0.7425"));
    }
    // The markup is put back before OK; the stored row must then hold the 0.7425 shown and the
    // cost 0.495.
    editor->cmbMethodSales->setCurrentText(QStringLiteral("% Markup from Cost"));
    editor->field(QStringLiteral("PercentSales"))->setText(QStringLiteral("50"));
    ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
    const QList<Value> key { editor->pbInvKey };
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), key).toDouble(), 0.7425);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), key).toDouble(), 0.495);
}

// An item's prices keep five places, as QuickBooks keeps them: typed and
// saved they are stored so; opened again (shown at the price decimals) and
// saved unchanged they stay; a price typed anew is taken as typed.
TEST_F(ProduDetTest, PricesKeepFivePlacesAndStayWhenSavedUnchanged)
{
    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Washer"));
    editor->field(QStringLiteral("SalesPrice"))->setText(QStringLiteral("0.14567"));
    editor->field(QStringLiteral("ListPrice"))->setText(QStringLiteral("0.12345"));
    ASSERT_TRUE(editor->okClicked());
    const int key = editor->pbInvKey;
    const auto price = [this, key](const char *column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(QLatin1String(column)),
                           { key })
            .toDouble();
    };
    // Compared exactly, not within a tolerance, so all five places must come back unchanged.
    EXPECT_EQ(price("SalesPrice"), 0.14567);
    EXPECT_EQ(price("ListPrice"), 0.12345);
    {
        // The reopened editor shows prices at the price decimals; changing only the description
        // must not write those shown values back.
        auto again = open(key);
        again->field(QStringLiteral("InvDescription"))->setText(QStringLiteral("Steel washer"));
        ASSERT_TRUE(again->okClicked());
    }
    EXPECT_EQ(price("SalesPrice"), 0.14567);
    EXPECT_EQ(price("ListPrice"), 0.12345);
    {
        auto again = open(key);
        // A price typed anew is stored as typed, and the untouched list price keeps its five
        // places.
        again->field(QStringLiteral("SalesPrice"))->setText(QStringLiteral("0.2"));
        ASSERT_TRUE(again->okClicked());
    }
    EXPECT_EQ(price("SalesPrice"), 0.2);
    EXPECT_EQ(price("ListPrice"), 0.12345);
}

TEST_F(ProduDetTest, LayoutPerKind)
{
    // Each row gives, for one kind, whether the price, limit, extra, tax and component frames and
    // the receiving description are visible. isVisibleTo is used because the editor itself is
    // never shown.
    struct Case { int kind; bool prices, limits, extra, tax, components, receiving; };
    const Case cases[] = {{2, true, true, true, false, false, true},  {5, true, true, false, false, false, true},
                          {6, false, false, false, false, false, false}, {7, true, true, true, false, true, true},
                          {8, false, false, false, true, false, false}, {10, false, false, false, true, false, false},
                          {11, false, false, false, false, true, true}, {12, true, true, true, false, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        auto editor = open(-1, c.kind);
        EXPECT_EQ(editor->kind(), c.kind);
        EXPECT_EQ(editor->Frame2->isVisibleTo(editor.get()), c.prices);
        EXPECT_EQ(editor->Frame4->isVisibleTo(editor.get()), c.limits);
        EXPECT_EQ(editor->FrameDop->isVisibleTo(editor.get()), c.extra);
        EXPECT_EQ(editor->FrameTax->isVisibleTo(editor.get()), c.tax);
        EXPECT_EQ(editor->Frame3->isVisibleTo(editor.get()), c.components);
        EXPECT_EQ(editor->field(QStringLiteral("PODescription"))->isVisibleTo(editor.get()), c.receiving);
    }
}

TEST_F(ProduDetTest, SaveValidation)
{
    // One item holding bar code ABC1 and one without a code set up the duplicate cases below.
    create(QStringLiteral("Taken"), 2, QStringLiteral("ABC1"));
    create(QStringLiteral("NoCode1"));
    struct Case { const char *code; const char *bar; const char *cost; const char *prompt; };
    // A blank name, a code already in use, a name already in use and a non-numeric cost are each
    // refused with the prompt shown.
    const Case cases[] = {
        {"  ", "", "0", "You must enter a Item Name"},
        {"New", "ABC1", "0", "Sorry, but this Bar Code in use.\r Try to use another code."},
        {"Taken", "", "0", "Sorry, but this Item Name already exists.\r Try to use another name."},
        {"New", "", "ten", "The Cost:  must be numeric"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        auto editor = open();
        editor->field(QStringLiteral("ProductName"))->setText(QString::fromUtf8(c.code));
        editor->field(QStringLiteral("ProductCode"))->setText(QString::fromUtf8(c.bar));
        editor->field(QStringLiteral("YourCost"))->setText(QString::fromUtf8(c.cost));
        EXPECT_FALSE(editor->okClicked());
        EXPECT_EQ(responder.lastPrompt(), QString::fromUtf8(c.prompt));
    }
    // Still only the two items created above: no refused case inserted a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInteger(), 2);
    // Two items without bar code, and re-saving an item with its own name and code, are accepted.
    EXPECT_GT(create(QStringLiteral("NoCode2")), 0);
    auto again = open(int(scalar(QStringLiteral("SELECT ProductKey FROM Product WHERE FullName = 'Taken'")).toInteger()));
    EXPECT_TRUE(again->okClicked());
}

TEST_F(ProduDetTest, AnyBarCodeSavesWhenNoOtherItemHasIt)
{
    // Codes no label symbology takes as they stand (another check digit,
    // text outside Code 128) are still a shop's own codes.
    const char *codes[] = {"12345678", "123456789012", "4006381333932", "caf\u00e9", "ABC-123"};
    int number = 0;
    for (const char *code : codes) {
        SCOPED_TRACE(code);
        const QString bar = QString::fromUtf8(code);
        auto editor = open();
        editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Item %1").arg(++number));
        editor->field(QStringLiteral("ProductCode"))->setText(bar);
        ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT ProductCode FROM Product WHERE ProductKey = ?"), {editor->pbInvKey})
                      .toText(),
                  bar);

        // A second item with the same code is refused, whatever form the code has.
        auto twin = open();
        twin->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Twin %1").arg(number));
        twin->field(QStringLiteral("ProductCode"))->setText(bar);
        EXPECT_FALSE(twin->okClicked());
        EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Sorry, but this Bar Code in use.\r Try to use another code."));
    }
    // Exactly one stored item per code: every twin was refused.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Product")).toInteger(), qint64(std::size(codes)));
}

TEST_F(ProduDetTest, SubItemsFollowTheirParentsRename)
{
    const int parent = create(QStringLiteral("Tools"));
    // The parent picker called below receives the key of Tools.
    installPicker({parent});
    auto child = open();
    child->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Saw"));
    child->chkSubItem->setChecked(true);
    child->parentPickerClicked();
    ASSERT_TRUE(child->okClicked());
    // The sub-item's full name is the parent's name, a colon and its own name, at level 1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullName FROM Product WHERE ProductKey = ?"), {child->pbInvKey}).toText(),
              QStringLiteral("Tools:Saw"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Sublevel FROM Product WHERE ProductKey = ?"), {child->pbInvKey}).toInteger(), 1);
    // Saving the parent under a new name rewrites the child's full name in the same save.
    auto renamed = open(parent);
    renamed->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Hand tools"));
    ASSERT_TRUE(renamed->okClicked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullName FROM Product WHERE ProductKey = ?"), {child->pbInvKey}).toText(),
              QStringLiteral("Hand tools:Saw"));
}

TEST_F(ProduDetTest, ARenameThatFailedAtSaveRenamesTheSubItemsOnTheRetry)
{
    // The save fails at the item itself or at a sub-item below it.
    const char *refusedRows[] = {"OLD.Sublevel = 0", "OLD.Sublevel > 0"};
    // Each round uses names of its own, so the first round's items do not collide with the
    // second's.
    int round = 0;
    for (const char *refused : refusedRows) {
        SCOPED_TRACE(refused);
        const QString tools = QStringLiteral("Tools%1").arg(++round);
        const QString renamedTools = QStringLiteral("Hand tools%1").arg(round);
        const int parent = create(tools);
        installPicker({parent});
        auto child = open();
        child->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Saw%1").arg(round));
        child->chkSubItem->setChecked(true);
        child->parentPickerClicked();
        ASSERT_TRUE(child->okClicked());
        const auto fullName = [&](int key) {
            return scalar(QStringLiteral("SELECT FullName FROM Product WHERE ProductKey = ?"), {key}).toText();
        };

        auto renamed = open(parent);
        renamed->field(QStringLiteral("ProductName"))->setText(renamedTools);
        // Sublevel = 0 refuses the parent's own row; Sublevel > 0 refuses the sub-item's row.
        tiz::test::RefusingTrigger refusal(db(), QStringLiteral("Product"), QString::fromLatin1(refused));
        ASSERT_TRUE(refusal.isReady()) << tiz::test::errorsOf(db()).toStdString();
        // Either refusal fails the whole save: neither the parent nor the child keeps the new
        // name.
        EXPECT_FALSE(renamed->okClicked());
        EXPECT_EQ(fullName(parent), tools);
        EXPECT_EQ(fullName(child->pbInvKey), tools + QStringLiteral(":Saw%1").arg(round));

        ASSERT_TRUE(refusal.remove()) << tiz::test::errorsOf(db()).toStdString();
        // The same editor retries once the trigger is gone and must rename both the parent and the
        // child.
        ASSERT_TRUE(renamed->okClicked()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(fullName(parent), renamedTools);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ProductName FROM Product WHERE ProductKey = ?"), {parent}).toText(),
                  renamedTools);
        EXPECT_EQ(fullName(child->pbInvKey), renamedTools + QStringLiteral(":Saw%1").arg(round));
    }
}

TEST_F(ProduDetTest, ComponentSaveTable)
{
    const int a = create(QStringLiteral("A")), b = create(QStringLiteral("B")), c = create(QStringLiteral("C"));
    installPicker({a, b, c});
    // Kind 12 shows the component grid, as LayoutPerKind lists.
    auto group = open(-1, 12);
    group->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Kit"));
    // Each call takes the next key from the queue and adds a line with quantity 1.
    for (int i = 0; i < 3; ++i)
        group->pickComponent(true);
    ASSERT_TRUE(group->okClicked());
    const int kit = group->pbInvKey;
    EXPECT_EQ(components(kit), (QStringList{QString::number(a) + "x1", QString::number(b) + "x1",
                                            QString::number(c) + "x1"}));

    // Change: the second row's quantity, the third row's name cleared (dropped).
    auto edit = open(kit);
    // The recordset behind the grid, so the test can edit lines as a user typing in the grid
    // would.
    tiz::db::Recordset &rows = edit->components()->rows();
    ASSERT_EQ(rows.recordCount(), 3);
    rows.setCurrentRow(1);
    rows.setValue("Quantity", Value(4));
    rows.setCurrentRow(2);
    // A line whose name is cleared is dropped on save rather than stored as an empty component.
    rows.setValue("FullName", Value::null());
    // Commits the current line's edits to the recordset before OK reads it.
    rows.update();
    ASSERT_TRUE(edit->okClicked());
    EXPECT_EQ(components(kit), (QStringList{QString::number(a) + "x1", QString::number(b) + "x4"}));

    // A cycle: A may not contain the kit that contains it.
    installPicker({kit});
    // The picker will answer with the kit, so A would contain the kit that contains A.
    auto cyclic = open(a);
    // A is an inventory part; make it an assembly through the stored kind.
    cyclic.reset();
    // The first editor is closed before the stored kind changes, so the editor reopened next reads
    // kind 12 and has a component grid.
    db().execute(QStringLiteral("UPDATE Product SET ProdType = 12 WHERE ProductKey = ?"), {a});
    cyclic = open(a);
    cyclic->pickComponent(true);
    // Refused because the kit already holds A, and nothing is written for A.
    EXPECT_FALSE(cyclic->okClicked());
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("already contains this item")));
    EXPECT_TRUE(components(a).isEmpty());

    // Remove all: an empty grid removes the stored components.
    auto clear = open(kit);
    // Deleting every line leaves an empty grid, and OK must then remove all stored components of
    // the kit.
    tiz::db::Recordset &all = clear->components()->rows();
    while (all.recordCount() > 0) {
        all.setCurrentRow(0);
        all.deleteCurrent();
    }
    clear->field(QStringLiteral("InvDescription"))->setText(QStringLiteral("empty"));
    ASSERT_TRUE(clear->okClicked());
    EXPECT_TRUE(components(kit).isEmpty());
}

// A new kit's components keep their quantities' five places as they are
// first stored (a sixth place is rounded off), as a changed one keeps them.
TEST_F(ProduDetTest, ANewKitsComponentQuantitiesKeepFivePlaces)
{
    const int a = create(QStringLiteral("A")), b = create(QStringLiteral("B")), c = create(QStringLiteral("C"));
    installPicker({a, b, c});
    auto group = open(-1, 12);
    group->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Fine kit"));
    for (int i = 0; i < 3; ++i)
        group->pickComponent(true);
    tiz::db::Recordset &rows = group->components()->rows();
    ASSERT_EQ(rows.recordCount(), 3);
    // The third quantity, 0.123456, is stored rounded to 0.12346.
    const double typed[] = { 0.12345, 2.00001, 0.123456 };
    for (int row = 0; row < 3; ++row) {
        rows.setCurrentRow(row);
        rows.setValue("Quantity", Value(typed[row]));
    }
    // Commits the last line's edit before OK.
    rows.update();
    ASSERT_TRUE(group->okClicked()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(components(group->pbInvKey), (QStringList{QString::number(a) + "x0.12345", QString::number(b) + "x2.00001",
                                                        QString::number(c) + "x0.12346"}));
}

TEST_F(ProduDetTest, PictureRoundTripRemovalAndFailedSaveChangesNothing)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("item.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    // The file's bytes are kept to compare with the database: the stored picture must equal them
    // byte for byte.
    const QByteArray bytes = read.readAll();

    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Pictured"));
    // Supplies the path the file dialog would return when the picture button asks for a file.
    responder.answerFile(file);
    editor->imageClicked();
    ASSERT_TRUE(editor->okClicked());
    const int key = editor->pbInvKey;
    EXPECT_EQ(scalar(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toBytes(), bytes);

    // A picture file that is gone is refused when chosen: the picture stored stays.
    auto failing = open(key);
    // gone.png was never created, so reading it fails as soon as it is chosen.
    failing->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Renamed"));
    responder.answerFile(folder.filePath(QStringLiteral("gone.png")));
    failing->imageClicked();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("gone.png\" could not be read")))
        << responder.lastPrompt().toStdString();
    // With no chosen file, the save that follows renames the item and leaves the stored picture as
    // it was.
    EXPECT_TRUE(failing->picture()->chosenFile().isEmpty());
    ASSERT_TRUE(failing->okClicked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT FullName FROM Product WHERE ProductKey = ?"), {key}).toText(),
              QStringLiteral("Renamed"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toBytes(), bytes);

    auto removing = open(key);
    // Removing the picture deletes the item's ImageP row on save, rather than storing an empty
    // one.
    removing->removeImageClicked();
    ASSERT_TRUE(removing->okClicked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ImageP WHERE ProductKey = ?"), {key}).toInteger(), 0);
}

// A picture past the largest an item keeps is refused when chosen, naming
// the bound: a server backup holding it would not restore.
TEST_F(ProduDetTest, APictureLargerThanAnItemKeepsIsRefusedWhenChosen)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("huge.bmp"));
    QFile huge(file);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // One byte past the 32 MB bound, so the test hits the limit exactly.
    ASSERT_TRUE(huge.resize(qint64(32) * 1024 * 1024 + 1));
    huge.close();

    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Huge"));
    responder.answerFile(file);
    editor->imageClicked();
    EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("is larger than 32 MB, the largest picture an item keeps")))
        << responder.lastPrompt().toStdString();
    EXPECT_TRUE(editor->picture()->chosenFile().isEmpty());
}

// The picture stored is the one checked when it was chosen: a file grown
// past the largest picture before the save leaves the bytes chosen.
TEST_F(ProduDetTest, APictureGrownAfterItWasChosenIsStoredAsChosen)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("growing.png"));
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(file));
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray chosen = read.readAll();
    read.close();

    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Grown"));
    responder.answerFile(file);
    editor->imageClicked();
    ASSERT_EQ(editor->picture()->chosenFile(), file) << responder.lastPrompt().toStdString();
    QFile grow(file);
    ASSERT_TRUE(grow.open(QIODevice::Append));
    // The file grows to 40 MB after it was chosen; the save must still store the bytes that were
    // checked when it was chosen.
    ASSERT_TRUE(grow.resize(qint64(40) * 1024 * 1024));
    grow.close();
    ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {editor->pbInvKey}).toBytes(),
              chosen);
}

TEST_F(ProduDetTest, PickersNotInstalledSaySo)
{
    // Kind 7 shows the component grid, but no item picker is installed, so picking only shows a
    // message.
    auto editor = open(-1, 7);
    editor->pickComponent(true);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The item picker is not available yet."));
}

TEST_F(ProduDetTest, FailedNameLookupIsShownNotLeftBlank)
{
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('Tax', 'Tax office')")));
    const int office = int(scalar(QStringLiteral("SELECT VendorKey FROM Vendor")).toInteger());
    auto editor = open();
    // Two keys because the tax agency picker is called twice; the second pick happens after the
    // Vendor table is dropped, so its name lookup fails.
    installPicker({office, office});
    editor->taxAgencyPickerClicked();
    EXPECT_EQ(editor->txtTaxAgency->text(), QStringLiteral("Tax office"));
    EXPECT_TRUE(responder.lastPrompt().isEmpty()) << responder.lastPrompt().toStdString();

    // On Postgres the dependent views block a plain drop, so CASCADE is added there.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE Vendor")
                             + QString(db().engine() == tiz::db::Engine::Postgres ? " CASCADE" : "")));
    editor->taxAgencyPickerClicked();
    // The box is cleared and a message is shown, instead of the old name staying or the box going
    // blank without a word.
    EXPECT_TRUE(editor->txtTaxAgency->text().isEmpty());
    EXPECT_FALSE(responder.lastPrompt().isEmpty());
}

TEST_F(ProduDetTest, PositionIsRestoredAndKeptUnlessMinimised)
{
    using tiz::registry::RegistryStore;
    const int lamp = create(QStringLiteral("Lamp"));  // saving closes, so before the values are set
    // A non-numeric left and an empty top cannot be used, so the window falls back to 2000 twips
    // on each side. At 96 dpi that is 2000 × 96 / 1440 ≈ 133 pixels.
    ASSERT_TRUE(RegistryStore::setValue(QStringLiteral("ProductDetLeft"), QStringLiteral("x")));
    ASSERT_TRUE(RegistryStore::setValue(QStringLiteral("ProductDetTop"), QString()));
    auto first = open();
    const int dpi = first->logicalDpiX();
    EXPECT_EQ(first->pos(), QPoint(qRound(2000.0 * dpi / 1440), qRound(2000.0 * dpi / 1440)));
    // One inch across and half an inch down are stored in twips, at 1440 per inch: 1440 and 720.
    first->move(dpi, dpi / 2);
    first->reject();
    EXPECT_EQ(RegistryStore::value(QStringLiteral("ProductDetLeft"), {}), QStringLiteral("1440"));
    EXPECT_EQ(RegistryStore::value(QStringLiteral("ProductDetTop"), {}), QStringLiteral("720"));

    // 2880 twips is two inches, so the window opens 2 × dpi pixels across, while the top still
    // reads 720 twips.
    ASSERT_TRUE(RegistryStore::setValue(QStringLiteral("ProductDetLeft"), QStringLiteral("2880")));
    auto second = open(lamp);
    EXPECT_EQ(second->pos(), QPoint(2 * dpi, dpi / 2));
    // A minimised window writes no position on closing, so both stored values stay as they were.
    second->setWindowState(Qt::WindowMinimized);
    second->move(3 * dpi, 3 * dpi);
    second->reject();
    EXPECT_EQ(RegistryStore::value(QStringLiteral("ProductDetLeft"), {}), QStringLiteral("2880"));
    EXPECT_EQ(RegistryStore::value(QStringLiteral("ProductDetTop"), {}), QStringLiteral("720"));
}

TEST_F(ProduDetTest, PrintOpensTheLabelPreviewOfTheStoredItem)
{
    // Two active templates for the Product form, so the combo lists more than three entries.
    db().execute(QStringLiteral("INSERT INTO Template (PKey, FormName, TemplateName, Inactive) VALUES "
                                "(7, 'Product', 'Shelf', 0), (8, 'Product', 'Box', 0)"));
    QList<tiz::preview::PrintRequest> requests;
    tiz::preview::setTemplatePreviewOpener(
        [&requests](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow show, QWidget *) {
            EXPECT_EQ(show, tiz::preview::PreviewShow::Modal);
            requests << request;
        });
    const int lamp = create(QStringLiteral("Lamp"));
    auto editor = open(lamp);
    ASSERT_GT(editor->cmbTemplate->count(), 3);
    // The first templates start at index 2, as the designer test shows, so index 3 is a template
    // whose key the combo carries as item data.
    editor->cmbTemplate->setCurrentIndex(3);
    editor->printClicked();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, QStringLiteral("Product"));
    ASSERT_EQ(requests[0].records.size(), 1);
    EXPECT_EQ(requests[0].records[0].key, lamp);
    EXPECT_EQ(requests[0].records[0].name, QStringLiteral("Lamp"));
    EXPECT_EQ(requests[0].templateKey, editor->cmbTemplate->itemData(3).toInt());
    // The request asks for a preview, not a direct print.
    EXPECT_FALSE(requests[0].print);

    // "<Add new>" or the separator: no template chosen.
    editor->cmbTemplate->setCurrentIndex(1);
    // An index before the templates sends template key 0.
    editor->printClicked();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].templateKey, 0);

    // Without a code nothing happens; an item never saved has nothing to print.
    editor->field(QStringLiteral("ProductName"))->clear();
    // With the name cleared, print sends no request. The unsaved item that follows gets a message
    // instead, and the count stays at two.
    editor->printClicked();
    auto fresh = open();
    fresh->field(QStringLiteral("ProductName"))->setText(QStringLiteral("New"));
    fresh->printClicked();
    EXPECT_EQ(requests.size(), 2);
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Save the item before printing its label."));
}

TEST_F(ProduDetTest, LabelOpensTheLabelWizardWithTheCodeDescriptionAndPrice)
{
    auto editor = open();
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Lamp"));
    editor->field(QStringLiteral("InvDescription"))->setText(QStringLiteral("Desk lamp, brass"));
    editor->field(QStringLiteral("SalesPrice"))->setText(QStringLiteral("7.5"));
    // No code: the button does nothing.
    editor->field(QStringLiteral("ProductCode"))->setText(QStringLiteral("   "));
    // A code of only spaces counts as no code, and no wizard opens.
    editor->cmdLabel->click();
    EXPECT_EQ(responder.modalCount(), 0);

    editor->field(QStringLiteral("ProductCode"))->setText(QStringLiteral("LAMP-7"));
    QStringList seen;
    // The wizard receives the code, description and price, the price formatted as 7.50. Its data
    // code equals the product code, and its price box holds the price padded with a space on each
    // side.
    responder.answerModal([&seen](QDialog &shown) {
        auto &wizard = dynamic_cast<tiz::templates::LabelBC &>(shown);
        seen << wizard.pbProductCode << wizard.pbInvDescription << wizard.pbSalesPrice << wizard.pbDataCodeN
             << wizard.txtSalesPrice->text();
        return int(QDialog::Rejected);
    });
    editor->cmdLabel->click();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("LAMP-7"), QStringLiteral("Desk lamp, brass"), QStringLiteral("7.50"),
                                 QStringLiteral("LAMP-7"), QStringLiteral(" 7.50 ")}));
    // The button's caption is the same after the wizard returns.
    EXPECT_EQ(editor->cmdLabel->text(), QStringLiteral("&Label"));
}

TEST_F(ProduDetTest, TheDesignerOpensForTheChosenTemplateAndHelpLooksForTheHelpFile)
{
    db().execute(QStringLiteral("INSERT INTO Template (PKey, FormName, TemplateName, Inactive) VALUES "
                                "(7, 'Product', 'Shelf', 0)"));
    auto editor = open(create(QStringLiteral("Lamp")));
    // An index before the templates opens neither a message nor a dialog.
    editor->cmbTemplate->setCurrentIndex(1);
    editor->labelTemplateClicked();
    EXPECT_TRUE(responder.lastPrompt().isEmpty()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.modalCount(), 0);
    // Index 2 is the one template, key 7, so the designer opens for it with the Product form's
    // file.
    editor->cmbTemplate->setCurrentIndex(2);
    responder.answerModal([](QDialog &dialog) {
        auto *designer = qobject_cast<tiz::templates::frmNewProperties *>(&dialog);
        EXPECT_NE(designer, nullptr);
        if (designer) {
            EXPECT_EQ(designer->pbKey, 7);
            EXPECT_EQ(designer->pbRegim, QStringLiteral("Product"));
            EXPECT_EQ(designer->mbCurrent_Form, QStringLiteral("Product"));
            EXPECT_TRUE(designer->iFile.endsWith(QStringLiteral("/Product.dtm"))) << designer->iFile.toStdString();
        }
        return int(QDialog::Rejected);
    });
    editor->labelTemplateClicked();
    EXPECT_EQ(responder.modalCount(), 1);
    // This folder holds no help file: the program's help opener names it.
    editor->cmdHelp->click();
    // The prompt is built from the help file's path, so only its start and its file name are
    // checked.
    EXPECT_TRUE(responder.lastPrompt().startsWith(QStringLiteral("The help file ")));
    EXPECT_TRUE(responder.lastPrompt().endsWith(QStringLiteral("kelmot.chm is not found.")))
        << responder.lastPrompt().toStdString();
}

}  // namespace

namespace {

// "<Add new>" of the tax-code combo opens the tax-code editor: a saved code
// is put in the combo and chosen, a cancelled one leaves the code shown.
TEST_F(ProduDetTest, AddNewInTheTaxCodeComboOpensTheTaxCodeEditor)
{
    bool saves = true;
    int opened = 0;
    // The fake editor inserts code NEW and returns its key while saves is true; otherwise it
    // returns an empty result, which acts as a cancel.
    tiz::core::AddNewEditors::install(QStringLiteral("frmSalesTaxCode"), [&](const tiz::core::AddNewRequest &) {
        ++opened;
        if (!saves)
            return tiz::core::AddNewResult {};
        EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO SalesTaxCode (TaxCode) VALUES ('NEW')")));
        const auto key = std::int32_t(scalar(QStringLiteral("SELECT MAX(PKey) FROM SalesTaxCode")).toInteger());
        return tiz::core::AddNewResult { true, key, QStringLiteral("NEW") };
    });
    auto editor = open(-1, 2);
    editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Taxed thing"));
    editor->cmbTaxCode->setFocus();
    QTest::keyClick(editor->cmbTaxCode, Qt::Key_End);  // a code
    // Moving to a tax code does not open the editor; only reaching "<Add new>" does.
    ASSERT_EQ(opened, 0);
    QTest::keyClick(editor->cmbTaxCode, Qt::Key_Home);  // the first entry, "<Add new>"
    EXPECT_EQ(opened, 1);
    // The saved code is added to the combo and chosen.
    EXPECT_EQ(editor->cmbTaxCode->currentText(), QStringLiteral("NEW"));
    // The name typed earlier already enables OK.
    EXPECT_TRUE(editor->cmdOK->isEnabled());
    ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
    const Value added = scalar(QStringLiteral("SELECT PKey FROM SalesTaxCode WHERE TaxCode = 'NEW'"));
    // The item stores the new code's key, not its text.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TaxCode FROM Product WHERE ProductKey = ?"), { editor->pbInvKey }).toInteger(),
              added.toInteger());

    saves = false;
    auto again = open(editor->pbInvKey);
    again->cmbTaxCode->setFocus();
    QTest::keyClick(again->cmbTaxCode, Qt::Key_Home);
    EXPECT_EQ(opened, 2);
    // The cancel leaves the item's stored code "NEW" in the combo.
    EXPECT_EQ(again->cmbTaxCode->currentText(), QStringLiteral("NEW"));
    // Clears the fake editor so later tests do not open it.
    tiz::core::AddNewEditors::install(QStringLiteral("frmSalesTaxCode"), {});
}

}  // namespace

// Each part of an item's save refused by the database in turn: the save
// says so and nothing of the item changes, not even the parts written
// before; once the refusal is gone the same editor saves all of it.
TEST_F(ProduDetTest, EachPartOfTheSaveThatFailsFailsTheWholeSave)
{
    QTemporaryDir pictures;
    const auto pictureFile = [&pictures](const QString &name, Qt::GlobalColor colour) {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = pictures.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    };
    const QString red = pictureFile(QStringLiteral("red.png"), Qt::red);
    const QString blue = pictureFile(QStringLiteral("blue.png"), Qt::blue);
    int round = 0;
    // Items of this round: a group of the given components, or a plain item
    // with a picture, or a parent with a sub-item.
    const auto group = [this, &round](int componentCount) {
        // Creates the component items first and queues their keys, then saves a kit holding each
        // of them with quantity 1.
        QList<int> parts;
        for (int i = 0; i < componentCount; ++i)
            parts << create(QStringLiteral("Part%1-%2").arg(round).arg(i));
        installPicker(parts);
        auto editor = open(-1, 12);
        editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Kit%1").arg(round));
        for (int i = 0; i < componentCount; ++i)
            editor->pickComponent(true);
        EXPECT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
        return editor->pbInvKey;
    };
    // Saves a plain item, with a picture when a file is given; chooseFile sets the picture
    // directly, without the file dialog.
    const auto pictured = [this, &round](const QString &file) {
        auto editor = open();
        editor->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Pictured%1").arg(round));
        if (!file.isEmpty())
            editor->picture()->chooseFile(file);
        EXPECT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
        return editor->pbInvKey;
    };
    // Saves a parent and one sub-item under it, and returns the parent's key.
    const auto parent = [this, &round] {
        const int key = create(QStringLiteral("Tools%1").arg(round));
        installPicker({key});
        auto child = open();
        child->field(QStringLiteral("ProductName"))->setText(QStringLiteral("Saw%1").arg(round));
        child->chkSubItem->setChecked(true);
        child->parentPickerClicked();
        EXPECT_TRUE(child->okClicked()) << responder.lastPrompt().toStdString();
        return key;
    };
    // Keeps only the quantity part after the 'x' of each component line, comma-joined: for example
    // "1,4" once the second quantity becomes 4.
    const auto quantities = [this](int key) {
        QStringList result;
        for (const QString &line : components(key))
            result << line.section(QLatin1Char('x'), 1);
        return result.join(QLatin1Char(','));
    };
    const auto picture = [this](int key) {
        return scalar(QStringLiteral("SELECT ImageI FROM ImageP WHERE ProductKey = ?"), {key}).toBytes();
    };
    const auto pictureOf = [](const QString &file) {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    // Returns the full name of one sub-item under the key; each parent here has exactly one.
    const auto subItemNames = [this](int key) {
        return scalar(QStringLiteral("SELECT FullName FROM Product WHERE Parent = ?"), {key}).toText();
    };

    // The table, event and condition arm the trigger for one part; saved tells whether that part's
    // change reached the database.
    struct Case
    {
        const char *part;
        std::function<int()> prepare;
        std::function<void(ProduDet &)> edit;
        const char *table;
        const char *event;
        const char *condition;
        std::function<bool(int key)> saved;  // the part's change is stored
    };
    // One case per part the save can write: component insert, update and delete; picture insert,
    // update and delete; and the sub-item's rename.
    const Case cases[] = {
        {"a component added", [&] { return group(1); },
         [&](ProduDet &editor) {
             installPicker({create(QStringLiteral("Extra%1").arg(round))});
             editor.pickComponent(true);
         },
         "ProductSet", "INSERT", "1 = 1", [&](int key) { return quantities(key) == QStringLiteral("1,1"); }},
        {"a component changed", [&] { return group(2); },
         [](ProduDet &editor) {
             tiz::db::Recordset &rows = editor.components()->rows();
             rows.setCurrentRow(1);
             rows.setValue(QStringLiteral("Quantity"), Value(4));
             rows.update();
         },
         "ProductSet", "UPDATE", "1 = 1", [&](int key) { return quantities(key) == QStringLiteral("1,4"); }},
        {"a component removed", [&] { return group(2); },
         [](ProduDet &editor) {
             tiz::db::Recordset &rows = editor.components()->rows();
             rows.setCurrentRow(1);
             rows.deleteCurrent();
         },
         "ProductSet", "DELETE", "1 = 1", [&](int key) { return quantities(key) == QStringLiteral("1"); }},
        {"a picture added", [&] { return pictured({}); },
         [&](ProduDet &editor) { editor.picture()->chooseFile(red); }, "ImageP", "INSERT", "1 = 1",
         [&](int key) { return picture(key) == pictureOf(red); }},
        {"a picture replaced", [&] { return pictured(red); },
         [&](ProduDet &editor) { editor.picture()->chooseFile(blue); }, "ImageP", "UPDATE", "1 = 1",
         [&](int key) { return picture(key) == pictureOf(blue); }},
        {"a picture removed", [&] { return pictured(red); },
         [](ProduDet &editor) { editor.removeImageClicked(); }, "ImageP", "DELETE", "1 = 1",
         [&](int key) { return picture(key).isEmpty(); }},
        {"a sub-item renamed", [&] { return parent(); },
         [&](ProduDet &editor) {
             editor.field(QStringLiteral("ProductName"))->setText(QStringLiteral("Hand tools%1").arg(round));
         },
         "Product", "UPDATE", "OLD.Sublevel > 0",
         [&](int key) { return subItemNames(key) == QStringLiteral("Hand tools%1:Saw%1").arg(round); }},
    };
    // Every row of the three tables the save writes, as text, so a before/after comparison catches
    // any partial write.
    const auto everything = [this] {
        QStringList rows;
        for (const char *sql : {"SELECT * FROM Product ORDER BY ProductKey", "SELECT * FROM ProductSet ORDER BY Pkey",
                                "SELECT * FROM ImageP ORDER BY ProductKey"}) {
            tiz::db::Recordset all;
            EXPECT_TRUE(all.open(db(), QString::fromLatin1(sql)));
            for (int r = 0; r < all.recordCount(); ++r) {
                QStringList values;
                for (int c = 0; c < all.fieldCount(); ++c)
                    values << all.valueAt(r, c).toText();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.part);
        // Increased before prepare, so each case creates items with names of its own.
        ++round;
        const int key = c.prepare();
        ASSERT_GT(key, 0);
        auto editor = open(key);
        // A description change rides along in every case, so a partial save would show up in
        // Product even when the refused part is in another table.
        editor->field(QStringLiteral("InvDescription"))->setText(QStringLiteral("described %1").arg(round));
        c.edit(*editor);
        // Taken after the edits, which so far live only in the editor, and before OK, so it holds
        // the stored state.
        const QStringList before = everything();
        tiz::test::RefusingTrigger refusal(db(), QLatin1String(c.table), QLatin1String(c.condition),
                                           QLatin1String(c.event));
        ASSERT_TRUE(refusal.isReady()) << tiz::test::errorsOf(db()).toStdString();
        EXPECT_FALSE(editor->okClicked());
        // The message must say the database refused the save.
        EXPECT_TRUE(responder.lastPrompt().contains(QStringLiteral("refused"))) << responder.lastPrompt().toStdString();
        EXPECT_EQ(everything(), before);
        EXPECT_FALSE(c.saved(key));

        ASSERT_TRUE(refusal.remove()) << tiz::test::errorsOf(db()).toStdString();
        // The same editor saves again without the trigger and must store the description and the
        // refused part together.
        ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT InvDescription FROM Product WHERE ProductKey = ?"), {key}).toText(),
                  QStringLiteral("described %1").arg(round));
        EXPECT_TRUE(c.saved(key));
    }
}

// Another clerk's receipt of 10 hinges at 5.00, saved in her receiving
// window on a connection of her own, re-costs the item (sold at 50 % over
// its cost) while its window is open and the clerk types a new sales
// price: OK says what changed and stores nothing, the typed price stays and
// the untouched cost box shows the new cost; OK again stores the typed
// price over the receipt's figures, the new cost kept.
TEST_F(ProduDetTest, ASaveAfterAnotherUserChangedTheItemSaysWhatChangedAndKeepsWhatWasTyped)
{
    const int key = create(QStringLiteral("Hinge"));
    {
        const tiz::test::FixtureWrites fixture;
        // Gives the item cost 4 and list price 4, and a sales price of 6 from a 50 % markup on
        // cost.
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Product SET YourCost = 4, ListPrice = 4, SalesPrice = 6,"
                                                " MethodSales = '% Markup from Cost', PercentSales = 50"
                                                " WHERE ProductKey = ?"),
                                 { key }))
            << tiz::test::errorsOf(db()).toStdString();
    }
    auto editor = open(key);
    // The texts shown at opening; the message must quote them as the figures "when you opened it".
    const QString costRead = editor->field(QStringLiteral("YourCost"))->text();
    const QString priceRead = editor->field(QStringLiteral("SalesPrice"))->text();
    editor->field(QStringLiteral("SalesPrice"))->setText(QStringLiteral("8"));
    tiz::test::ReceivingClerk clerk;
    // The clerk receives 10 at 5 on a connection of her own; the asserted cost of 5 shows that the
    // receipt re-costed the item.
    ASSERT_TRUE(clerk.open(database, { { key, QStringLiteral("Hinge"), 10, 5 } }));
    ASSERT_TRUE(clerk.save());
    ASSERT_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 5);
    const int before = int(responder.messages().size());
    // OK is refused with exactly one message because the row changed after the editor read it.
    EXPECT_FALSE(editor->okClicked());
    ASSERT_EQ(int(responder.messages().size()), before + 1);
    const QString told = responder.lastPrompt();
    const QString costNow = editor->field(QStringLiteral("YourCost"))->text();
    EXPECT_NE(costNow, costRead);
    EXPECT_FALSE(told.contains(QStringLiteral("-2147217864"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Cost: %1 when you opened it, %2 now").arg(costRead, costNow)))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Sales Price: %1 when you opened it, ").arg(priceRead))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("What you typed is kept"))) << told.toStdString();
    EXPECT_EQ(editor->field(QStringLiteral("SalesPrice"))->text(), QStringLiteral("8"));
    // The stored sales price is the receipt's 5 × 1.5 = 7.5; none of the typed 8 was written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 7.5);
    // The second OK stores the typed 8 and keeps the receipt's cost and list price of 5.
    ASSERT_TRUE(editor->okClicked()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ListPrice FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 5);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 8);
}

namespace {

// Two clerks change one item in their item windows: the first stores a
// cost of 3.6667, a vendor's price of 3.67 and a vendors' percentage, the
// second a cost and a sales price of her own. The second is told each figure at its own
// places under its own caption (the cost never reads as its price's 3.67,
// the two "Percentage" boxes are told apart), at the places the price boxes
// show; what she typed is stored at her next OK.
TEST_F(ProduDetTest, AnotherClerksChangeIsToldWithEachFigureAtItsOwnPlacesUnderItsOwnCaption)
{
    // The globals are saved and restored by the scope guard, even when an assertion returns early.
    const QString priceFormat = Module1::gPriceFormat;
    const int priceDecimals = Module1::gPriceDecimals;
    Module1::gPriceFormat = QStringLiteral("#0.00");
    Module1::gPriceDecimals = 2;
    const auto restore = qScopeGuard([&] {
        Module1::gPriceFormat = priceFormat;
        Module1::gPriceDecimals = priceDecimals;
    });
    const int key = create(QStringLiteral("Bracket"));
    {
        const tiz::test::FixtureWrites fixture;
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Product SET YourCost = 4, ListPrice = 4, SalesPrice = 6,"
                                                " PercentList = 0, PercentSales = 0 WHERE ProductKey = ?"),
                                 { key }));
    }
    // A second connection gives the first clerk's editor a session apart from the second clerk's.
    const std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    // The second clerk opens and types before the first clerk saves, so her editor holds the old
    // figures.
    auto second = open(key);
    second->field(QStringLiteral("YourCost"))->setText(QStringLiteral("4.5"));
    second->field(QStringLiteral("SalesPrice"))->setText(QStringLiteral("9"));

    auto first = std::make_unique<ProduDet>(*otherClerk);
    first->pbRegim = QStringLiteral("Product");
    first->pbNew = false;
    first->pbInvKey = key;
    ASSERT_TRUE(first->load());
    first->field(QStringLiteral("YourCost"))->setText(QStringLiteral("3.6667"));
    first->field(QStringLiteral("ListPrice"))->setText(QStringLiteral("3.67"));
    first->field(QStringLiteral("PercentList"))->setText(QStringLiteral("12.5"));
    ASSERT_TRUE(first->okClicked()) << responder.lastPrompt().toStdString();
    ASSERT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { key }).toDouble(),
                     3.6667);

    EXPECT_FALSE(second->okClicked());
    const QString told = responder.lastPrompt();
    // Each line is matched whole, newline to newline, so the cost must read 3.6667 and not a
    // rounded 3.67.
    for (const char *line : { "Cost: 4.00 when you opened it, 3.6667 now", "Vendors Price: 4.00 when you opened it, 3.67 now",
                              "Vendors Price Percentage: 0 when you opened it, 12.5 now" })
        EXPECT_TRUE(told.contains(QLatin1Char('\n') + QLatin1String(line) + QLatin1Char('\n'))) << told.toStdString();
    // The sales percentage did not change, so it is not listed.
    EXPECT_FALSE(told.contains(QStringLiteral("Sales Price Percentage"))) << told.toStdString();
    // The two percentage boxes carry different accessible names, which the message uses as their
    // captions.
    EXPECT_EQ(second->field(QStringLiteral("PercentList"))->accessibleName(), QStringLiteral("Vendors Price Percentage"));
    EXPECT_EQ(second->field(QStringLiteral("PercentSales"))->accessibleName(), QStringLiteral("Sales Price Percentage"));
    ASSERT_TRUE(second->okClicked()) << responder.lastPrompt().toStdString();
    // Her typed cost and price are stored; the list price keeps the first clerk's 3.67, since she
    // typed none.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 9);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT YourCost FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT ListPrice FROM Product WHERE ProductKey = ?"), { key }).toDouble(), 3.67);
}

}  // namespace
