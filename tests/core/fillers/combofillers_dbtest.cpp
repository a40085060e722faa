/*
 * Runs the combo and list fillers against a test database and checks what each puts in its box.
 * The checks cover heading entries, order, item-data keys, which inactive, held or blank rows are
 * dropped, and padded item text. Other tests cover the <Add new> pick protocol of PickTerms,
 * driven through AddNewEditors and a ScriptedResponder. They also cover selecting an entry by key
 * and restoring a saved group filter from the settings file. The last test checks that on Postgres
 * each filler runs exactly the query its matching Read function states, as RememberedReads records
 * it.
 */
#include "core/connection/rememberedreads.h"
#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/templatecombo.h"
#include "core/fillers/comboselection.h"
#include "core/settings/modini.h"
#include "core/fillers/pickhandlers.h"

#include "core/coretestdatabase.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/combotexts.h"

#include <QComboBox>
#include <QListWidget>
#include <functional>

using namespace Module1;
using tiz::core::AddNewEditors;
using tiz::core::AddNewRequest;
using tiz::core::AddNewResult;

namespace {

// Collects the item data of every entry as int, heading entries included, so tests can compare
// keys by position.
QList<int> keys(const QComboBox &combo)
{
    QList<int> result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemData(i).toInt();
    return result;
}

// Adds a temporary application folder, for fillers that read files or settings, to the shared
// database fixture.
class FillersTest : public tiz::test::CoreDatabaseTest
{
protected:
    // Reads one integer, such as a generated key, from a query returning a single value.
    int key(const QString &sql) { return int(scalar(sql).toInteger()); }
    tiz::test::TemporaryAppFolder folder;
};

}  // namespace

TEST_F(FillersTest, KeyedBoxesStartWithAddNewAndTheSeparator)
{
    // Of the four customers, the held one is left out. The one with a Null name shows as an empty
    // entry whose place depends on the engine, so it is taken out before the order is compared.
    run("INSERT INTO Customer (FullName, Hold) VALUES ('Bea', 0), ('Al', 0), ('Held', 1), (NULL, 0)");
    QComboBox combo;
    ASSERT_TRUE(FillCustomerCombo(db(), &combo));
    // A Null name shows as an empty entry (where the engine sorts Null).
    QStringList shown = tiz::test::comboTexts(combo);
    // removeAll returns how many entries it dropped, which proves there is exactly one empty
    // entry.
    EXPECT_EQ(shown.removeAll(""), 1);
    EXPECT_EQ(shown, (QStringList{"<Add new>", "______________________", "Al", "Bea"}));
    const int al = key("SELECT CustomerKey FROM Customer WHERE FullName = 'Al'");
    // Both heading entries, <Add new> and the separator, carry key 0.
    EXPECT_EQ(keys(combo).mid(0, 2), (QList<int>{0, 0}));
    EXPECT_EQ(combo.itemData(combo.findText("Al")).toInt(), al);

    // The third argument leaves out the customer with that key.
    ASSERT_TRUE(FillCustomerCombo(db(), &combo, al));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("Al"));

    QListWidget list;
    ASSERT_TRUE(FillCustomerList(db(), &list));
    // The list gets the same five entries as the combo: two headings and three customers, the
    // empty one included.
    EXPECT_EQ(list.count(), 5);

    ASSERT_TRUE(FillCommentsCombo(db(), &combo));
    // The comments box uses a 31-underscore separator, not the shorter one of the customer box.
    EXPECT_EQ(combo.itemText(1), QString(31, '_'));
}

TEST_F(FillersTest, CommentsAndItemKindsStayInKeyOrderAfterAnEdit)
{
    // An edited row keeps its place on both engines.
    run("UPDATE Comments SET Comments = 'All work is done!' WHERE PKey = (SELECT MIN(PKey) FROM Comments)");
    QComboBox combo;
    ASSERT_TRUE(FillCommentsCombo(db(), &combo));
    // mid(2) skips the two heading entries. The rest must follow PKey order, not text order, so
    // the edited row keeps its place.
    EXPECT_EQ(tiz::test::comboTexts(combo).mid(2), column("SELECT Comments FROM Comments ORDER BY PKey"));

    run("UPDATE ItemType SET iType = 'Labour' WHERE PKey = 1");
    ASSERT_TRUE(FillItemTypeCombo(db(), &combo));
    EXPECT_EQ(tiz::test::comboTexts(combo), column("SELECT iType FROM ItemType ORDER BY PKey"));
    // The edited row under key 1 now reads Labour and is still the first entry.
    EXPECT_EQ(tiz::test::comboTexts(combo).first(), "Labour");
}

TEST_F(FillersTest, EveryRowIsListedBeyondTheOldLimit)
{
    ASSERT_TRUE(db().beginTransaction());
    tiz::db::Statement insert = db().prepare("INSERT INTO Vendor (FullName) VALUES (?)");
    // The rows are inserted inside one transaction. Names are padded with zeros to six digits, so
    // every one of the 32005 is distinct.
    for (int i = 0; i < 32005; ++i)
        ASSERT_TRUE(insert.exec({QStringLiteral("V%1").arg(i, 6, 10, QChar('0'))}));
    ASSERT_TRUE(db().commitTransaction());
    QComboBox combo;
    ASSERT_TRUE(FillVendorCombo(db(), &combo));
    // Every vendor is listed, plus the two heading entries, with no cap on the count.
    EXPECT_EQ(combo.count(), 32005 + 2);
}

TEST_F(FillersTest, LocationsTypesAndStatus)
{
    run("INSERT INTO Warehouse (PKey, FullName, Inactive) VALUES (2, 'Back', 0), (3, 'Old', 1)");
    QComboBox combo;
    // With the last flag true, the heading is the single <All locations> entry in place of <Add
    // new> and the separator. The inactive Old is left out.
    ASSERT_TRUE(FillLocationCombo(db(), &combo, 0, true));
    // The company has no name yet: its location is called after the window
    // that names it, never by its internal name.
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<All locations>", "Back", "Our Company"}));
    // Passing key 1 leaves out the company's own location, and with the flag false the usual
    // two-entry heading returns.
    ASSERT_TRUE(FillLocationCombo(db(), &combo, 1, false));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", "______________________", "Back"}));
    // Once Our Company names it, the company's own location shows that name,
    // sorted by it, in the boxes and the floating list alike.
    run("UPDATE Warehouse SET WarehouseName = 'Acme Tools' WHERE PKey = 1");
    ASSERT_TRUE(FillLocationCombo(db(), &combo, 0, false));
    EXPECT_EQ(tiz::test::comboTexts(combo),
              (QStringList{"<Add new>", "______________________", "Acme Tools", "Back"}));
    // The renamed company location still carries key 1, and it sorts by its new name ahead of
    // Back.
    EXPECT_EQ(combo.itemData(2).toInt(), 1);
    QComboBox list;
    ASSERT_TRUE(FillLocationList(db(), &list));
    EXPECT_TRUE(tiz::test::comboTexts(list).contains("Acme Tools"));
    // The floating list shows the same name, and no entry contains _Company.
    EXPECT_FALSE(tiz::test::comboTexts(list).contains("_Company"));

    run("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('b', 'B'), ('a', '  ')");
    // The type with a blank full name is left out, and the true argument drops the <Add new>
    // heading.
    ASSERT_TRUE(FillCustomerTypeCombo(db(), &combo, true));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("  "));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("<Add new>"));

    ASSERT_TRUE(FillStatusCombo(db(), &combo));
    // The status box has no heading: one entry per row, the first carrying code 0.
    EXPECT_EQ(combo.count(), count("Status"));
    EXPECT_EQ(combo.itemData(0).toInt(), 0);

    run("DELETE FROM ItemType");
    ASSERT_TRUE(FillItemTypeCombo(db(), &combo));
    // Even with ItemType emptied, the filler still gives Service and Inventory Part under keys 1
    // and 2.
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"Service", "Inventory Part"}));
    EXPECT_EQ(keys(combo), (QList<int>{1, 2}));
}

TEST_F(FillersTest, PaddedItemEntries)
{
    run("INSERT INTO Product (FullName, ProductName, InvDescription, ProdType, SalesPrice, HoldSales) VALUES "
        "('Bolt', 'Bolt', 'steel', 2, 1, 0), (NULL, 'Named only', 'x', 2, 0, 0), "
        "('State tax', 'State tax', 'tax', 10, 8.25, 0)");
    QComboBox combo;
    int width = 0;
    // The fourth argument keeps only ProdType 2, so State tax is out. width comes back as 10, the
    // length of Named only. That entry takes its text from ProductName because its FullName is
    // Null.
    ASSERT_TRUE(FillItemComboPadded(db(), &combo, width, 2));
    EXPECT_EQ(width, 10);
    // A shorter name is padded with spaces before the two-space gap and its description. The
    // longest name gets no padding.
    EXPECT_TRUE(tiz::test::comboTexts(combo).contains(QString("Bolt") + QString(12, ' ') + "  steel"));
    EXPECT_TRUE(tiz::test::comboTexts(combo).contains(QString("Named only") + "  x"));

    QListWidget list;
    ASSERT_TRUE(FillItemList(db(), &list, width, 0));
    // With kind 0, every kind is listed, the tax item included.
    EXPECT_EQ(list.findItems(QString("State tax") + " " + " tax", Qt::MatchExactly).size(), 1);

    // The tax box holds two headings and the one tax item, shown as rate, percent sign and name.
    // width may grow but never shrinks.
    ASSERT_TRUE(FillTaxItemCombo(db(), &combo, width));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QString("8.25% State tax") + QString(2, ' '));
    EXPECT_GE(width, 10);
}

TEST_F(FillersTest, GroupsAndFiles)
{
    // The blank KeyCode is left out, and East, used twice, appears once.
    run("INSERT INTO Customer (FullName, KeyCode) VALUES ('a', 'East'), ('b', 'East'), ('c', ' '), ('d', 'West')");
    QComboBox combo;
    ASSERT_TRUE(FillGroupCombo(db(), &combo, "Customer", "<All>"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<All>", "East", "West"}));
    // The blank variant puts an empty first entry where the given heading would be.
    ASSERT_TRUE(FillGroupComboBlank(db(), &combo, "Customer"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"", "East", "West"}));
    // A table argument carrying extra SQL makes the filler fail, and the Vendor table still exists
    // afterwards.
    EXPECT_FALSE(FillGroupCombo(db(), &combo, "Customer; DROP TABLE Vendor", ""));
    EXPECT_TRUE(db().hasTable("Vendor"));

    QComboBox files;
    files.addItem("kept");
    // With no matching files, the box keeps what it already had.
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), QStringList{"kept"});
    folder.writeFile("Invoice.tpl", "x");
    folder.writeFile("Label.TPL", "x");
    folder.writeFile("notes.txt", "x");
    // Once files exist, the box is cleared and refilled with their names without the extension.
    // The extension matches in any case, and notes.txt is not listed.
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), (QStringList{"Invoice", "Label"}));
    // Only ".tpl" counts: a longer extension or a name merely ending in
    // "tpl" is another kind of file.
    folder.writeFile("Old.xtpl", "x");
    folder.writeFile("Memotpl", "x");
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), (QStringList{"Invoice", "Label"}));
}

// The groups of a document table: each once whatever its case, in the
// column's order without regard to case, Null and blank groups left out, an
// empty table giving only the first entry.
TEST_F(FillersTest, GroupsOfDocumentsOnceEachInOrder)
{
    QComboBox combo;
    ASSERT_TRUE(FillGroupCombo(db(), &combo, "Invoice", "<All>"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<All>"}));
    run("INSERT INTO Invoice (InvNomer, KeyCode) VALUES ('1', 'beta'), ('2', 'Gamma'), ('3', NULL), ('4', 'alpha'), "
        "('5', 'beta'), ('6', ''), ('7', 'Alpha'), ('8', 'delta'), ('9', NULL)");
    // A null heading adds no first entry, so the four groups start at index 0.
    ASSERT_TRUE(FillGroupCombo(db(), &combo, "Invoice", QString()));
    QStringList shown = tiz::test::comboTexts(combo);
    ASSERT_EQ(shown.size(), 4);
    // alpha and Alpha collapse into one entry whose spelling is not fixed, so only its lower case
    // is checked.
    EXPECT_EQ(shown.at(0).toLower(), "alpha");
    EXPECT_EQ(shown.mid(1), (QStringList{"beta", "delta", "Gamma"}));
}

TEST_F(FillersTest, SelectComboItem)
{
    QComboBox combo;
    combo.setEditable(true);
    run("INSERT INTO PaymentTerms (PaymentTerm) VALUES ('Net 30')");
    ASSERT_TRUE(FillTermsCombo(db(), &combo));
    const int net30 = key("SELECT PKey FROM PaymentTerms");
    // A value that is not a number is set to 0 in place. The call returns index 0 and leaves the
    // editable text empty.
    tiz::Value word("abc");
    EXPECT_EQ(SelectComboItem(&combo, word), 0);
    EXPECT_EQ(word, tiz::Value(0));
    EXPECT_EQ(combo.currentText(), "");
    // Net 30 is the only terms row, so it sits at index 2 after the two headings.
    EXPECT_EQ(SelectComboItem(&combo, net30), 2);
    EXPECT_EQ(SelectedItemData(&combo), net30);
    // An unknown key clears the selection to -1, and SelectedItemData then gives 0.
    EXPECT_EQ(SelectComboItem(&combo, 999), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(SelectedItemData(&combo), 0);
}

TEST_F(FillersTest, RestoreGroupFilter)
{
    QComboBox combo;
    combo.addItems({"<All>", "East", "West"});
    const QString settings = modINI::MainSettingsPath();
    // The saved filter is switched on, with the = operator and a value padded with spaces.
    modINI::PutProfileValue(settings, "CustList", "chkGroup", "1");
    modINI::PutProfileValue(settings, "CustList", "cmbGroup", "=");
    modINI::PutProfileValue(settings, "CustList", "txtGroup", " West ");
    RestoreGroupFilter("CustList", &combo);
    // The value is trimmed before it is matched, so West is selected.
    EXPECT_EQ(combo.currentIndex(), 2);
    modINI::PutProfileValue(settings, "CustList", "txtGroup", "North");
    RestoreGroupFilter("CustList", &combo);
    // A value the box does not hold falls back to the first entry.
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(FillersTest, PickTermsFollowsTheAddNewProtocol)
{
    run("INSERT INTO PaymentTerms (PaymentTerm) VALUES ('Net 30')");
    const int net30 = key("SELECT PKey FROM PaymentTerms");
    QComboBox combo;
    combo.setEditable(true);
    ASSERT_TRUE(FillTermsCombo(db(), &combo));
    // stored holds the key picked before. PickTerms returns the key to keep and may write a new
    // one into stored.
    std::int32_t stored = net30;

    // The separator re-selects the terms chosen before.
    combo.setCurrentIndex(1);
    // Picking the separator at index 1 returns the stored key and selects its entry again.
    EXPECT_EQ(PickTerms(db(), &combo, stored, ""), net30);
    EXPECT_EQ(combo.currentIndex(), 2);

    // An editor that is not there says so and nothing changes.
    {
        tiz::test::ScriptedResponder responder;
        responder.answerMessage(tiz::ui::vbOK);
        combo.setCurrentIndex(0);
        // No editor is installed for frmPaymentTerms. Picking <Add new> therefore shows a message
        // and keeps both the stored key and the previous selection.
        EXPECT_EQ(PickTerms(db(), &combo, stored, "Net 60"), net30);
        EXPECT_EQ(responder.lastPrompt(), "The payment terms editor is not available yet.");
        EXPECT_EQ(combo.currentIndex(), 2);
    }

    // Cancelled in the editor: the previous terms stay.
    AddNewEditors::install("frmPaymentTerms", [](const AddNewRequest &) { return AddNewResult{}; });
    combo.setCurrentIndex(0);
    EXPECT_EQ(PickTerms(db(), &combo, stored, ""), net30);
    EXPECT_EQ(combo.currentIndex(), 2);

    // Saved: the box is refilled and the new terms selected.
    QString askedName;
    // The editor receives the typed name in request.name. It inserts the row and reports success
    // with the new key.
    AddNewEditors::install("frmPaymentTerms", [&](const AddNewRequest &request) {
        askedName = request.name;
        db().execute("INSERT INTO PaymentTerms (PaymentTerm) VALUES (?)", {request.name});
        return AddNewResult{true, std::int32_t(db().scalar("SELECT MAX(PKey) FROM PaymentTerms").toInteger()), {}};
    });
    combo.setCurrentIndex(0);
    const std::int32_t added = PickTerms(db(), &combo, stored, "Net 60");
    EXPECT_EQ(askedName, "Net 60");
    EXPECT_GT(added, net30);
    // A saved result writes the new key into stored, and the refilled box selects it.
    EXPECT_EQ(stored, added);
    EXPECT_EQ(combo.currentText(), "Net 60");
    // The editor registry is shared across tests, so the editor is removed here.
    AddNewEditors::install("frmPaymentTerms", {});

    // Any other entry gives its key at once.
    combo.setCurrentIndex(2);
    // An ordinary entry returns its own key without any editor being asked.
    EXPECT_EQ(PickTerms(db(), &combo, stored, ""), combo.itemData(2).toInt());
}

// Every filler a user sees, over rows whose key order, name order and sort
// order all differ (and whose names differ in case): the entries in the
// order the box promises, each with its row's key as item data.
TEST_F(FillersTest, EachBoxListsItsRowsInItsOwnOrderWithTheirKeys)
{
    using tiz::core::EntryBox;
    struct Entry
    {
        QString text;  // the entry, or for padded entries its start
        int key;
    };
    struct Case
    {
        const char *name;
        QStringList rows;  // statements that put the rows in place
        // EntryBox wraps either a combo or a list widget, so one lambda per case fills both kinds.
        std::function<bool(tiz::db::Connection &, EntryBox)> fill;
        QStringList heading;
        QList<Entry> entries;
        // Padded entries end in padding and a description, so only their start is compared.
        bool padded = false;
    };
    const QStringList addNew{kAddNew, kSeparator};
    // The padded item cases capture this by reference, and each call updates it.
    int width = 0;
    // A case with no rows reuses the rows put in place by earlier cases, so the order of cases
    // matters. Keys and names are chosen so that key order, name order and sort order disagree.
    // For example, vendor types sort by their code a, B, c without regard to case, which gives
    // Charlie, bravo, Alpha. Groups and salespeople carry no row key, so their entries hold 0.
    const Case cases[] = {
        {"customers",
         {"DELETE FROM Customer",
          "INSERT INTO Customer (CustomerKey, FullName, Hold) VALUES (1, 'Cyan', 0), (2, 'amber', 0), "
          "(3, 'Bronze', 0), (4, 'Aqua', 1)"},
         [](auto &c, EntryBox box) { return FillCustomerCombo(c, box); }, addNew,
         {{"amber", 2}, {"Bronze", 3}, {"Cyan", 1}}},
        {"customer list", {}, [](auto &c, EntryBox box) { return FillCustomerList(c, box); }, addNew,
         {{"amber", 2}, {"Bronze", 3}, {"Cyan", 1}}},
        {"customers but one", {}, [](auto &c, EntryBox box) { return FillCustomerCombo(c, box, 3); }, addNew,
         {{"amber", 2}, {"Cyan", 1}}},
        {"vendors",
         {"DELETE FROM Vendor",
          "INSERT INTO Vendor (VendorKey, FullName, Hold) VALUES (1, 'Delta', 0), (2, 'charlie', 0), "
          "(3, 'Echo', 0), (4, 'Alpha', 1)"},
         [](auto &c, EntryBox box) { return FillVendorCombo(c, box); }, addNew,
         {{"charlie", 2}, {"Delta", 1}, {"Echo", 3}}},
        {"locations",
         {"DELETE FROM Warehouse",
          "INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (1, 'Main', 0), (2, 'back', 0), "
          "(3, 'Attic', 0), (4, 'Annex', 1)"},
         [](auto &c, EntryBox box) { return FillLocationCombo(c, box); }, addNew,
         {{"Attic", 3}, {"back", 2}, {"Main", 1}}},
        {"locations but one", {}, [](auto &c, EntryBox box) { return FillLocationCombo(c, box, 2); }, addNew,
         {{"Attic", 3}, {"Main", 1}}},
        {"all locations", {}, [](auto &c, EntryBox box) { return FillLocationCombo(c, box, 0, true); },
         {kAllLocations}, {{"Attic", 3}, {"back", 2}, {"Main", 1}}},
        {"location list", {}, [](auto &c, EntryBox box) { return FillLocationList(c, box); }, addNew,
         {{"Attic", 3}, {"back", 2}, {"Main", 1}}},
        {"terms",
         {"DELETE FROM PaymentTerms",
          "INSERT INTO PaymentTerms (PKey, PaymentTerm, InActive) VALUES (1, 'Net 60', 0), (2, 'cod', 0), "
          "(3, 'Net 10', 0), (4, 'Net 5', 1)"},
         [](auto &c, EntryBox box) { return FillTermsCombo(c, box); }, addNew,
         {{"cod", 2}, {"Net 10", 3}, {"Net 60", 1}}},
        {"ship via",
         {"DELETE FROM ShipMethod",
          "INSERT INTO ShipMethod (PKey, ShippingMethod, Inactive) VALUES (1, 'UPS', 0), (2, 'fedex', 0), "
          "(3, 'DHL', 0), (4, 'Boat', 1)"},
         [](auto &c, EntryBox box) { return FillShipViaCombo(c, box); }, addNew,
         {{"DHL", 3}, {"fedex", 2}, {"UPS", 1}}},
        {"payment methods",
         {"DELETE FROM PaymentMethod",
          "INSERT INTO PaymentMethod (PKey, PaymentMethod, Inactive) VALUES (1, 'Visa', 0), (2, 'cash', 0), "
          "(3, 'Check', 0), (4, 'Barter', 1)"},
         [](auto &c, EntryBox box) { return FillPaymentMethodCombo(c, box); }, addNew,
         {{"cash", 2}, {"Check", 3}, {"Visa", 1}}},
        {"tax codes",
         {"DELETE FROM SalesTaxCode",
          "INSERT INTO SalesTaxCode (PKey, TaxCode, InActive) VALUES (1, 'Tax', 0), (2, 'non', 0), "
          "(3, 'Out', 0), (4, 'Abc', 1)"},
         [](auto &c, EntryBox box) { return FillTaxCodeCombo(c, box); }, addNew,
         {{"non", 2}, {"Out", 3}, {"Tax", 1}}},
        {"comments, by key",
         {"DELETE FROM Comments",
          "INSERT INTO Comments (PKey, Comments, Inactive) VALUES (3, 'Alpha', 0), (1, 'charlie', 0), "
          "(2, 'Bravo', 0), (4, 'Hidden', 1)"},
         [](auto &c, EntryBox box) { return FillCommentsCombo(c, box); }, {kAddNew, kLongSeparator},
         {{"charlie", 1}, {"Bravo", 2}, {"Alpha", 3}}},
        {"customer types, by full name",
         {"DELETE FROM CustomerType",
          "INSERT INTO CustomerType (PKey, CustomerType, FullName, Inactive) VALUES (1, 'a', 'Retail', 0), "
          "(2, 'b', 'wholesale', 0), (3, 'c', 'Export', 0), (4, 'd', '  ', 0), (5, 'e', 'Gone', 1)"},
         [](auto &c, EntryBox box) { return FillCustomerTypeCombo(c, box); }, addNew,
         {{"Export", 3}, {"Retail", 1}, {"wholesale", 2}}},
        {"customer types without <Add new>", {},
         [](auto &c, EntryBox box) { return FillCustomerTypeCombo(c, box, true); }, {},
         {{"Export", 3}, {"Retail", 1}, {"wholesale", 2}}},
        {"vendor types, by own name",
         {"DELETE FROM VendorType",
          "INSERT INTO VendorType (PKey, VendorType, FullName, Inactive) VALUES (1, 'c', 'Alpha', 0), "
          "(2, 'a', 'Charlie', 0), (3, 'B', 'bravo', 0), (4, 'd', ' ', 0), (5, 'A0', 'Gone', 1)"},
         [](auto &c, EntryBox box) { return FillVendorTypeCombo(c, box); }, addNew,
         {{"Charlie", 2}, {"bravo", 3}, {"Alpha", 1}}},
        {"job types, by own name",
         {"DELETE FROM JobType",
          "INSERT INTO JobType (PKey, JobType, FullName, Inactive) VALUES (1, 'c', 'Alpha', 0), "
          "(2, 'a', 'Charlie', 0), (3, 'B', 'bravo', 0), (5, 'A0', 'Gone', 1)"},
         [](auto &c, EntryBox box) { return FillJobTypeCombo(c, box); }, addNew,
         {{"Charlie", 2}, {"bravo", 3}, {"Alpha", 1}}},
        {"status, by code",
         {"DELETE FROM Status",
          "INSERT INTO Status (StatusCode, StatusName) VALUES (2, 'Alpha'), (0, 'Open'), (1, 'closed'), "
          "(3, 'Bravo')"},
         [](auto &c, EntryBox box) { return FillStatusCombo(c, box); }, {},
         {{"Open", 0}, {"closed", 1}, {"Alpha", 2}, {"Bravo", 3}}},
        {"item kinds, by key",
         {"DELETE FROM ItemType", "INSERT INTO ItemType (PKey, iType) VALUES (2, 'Alpha'), (1, 'Zulu'), (3, 'mike')"},
         [](auto &c, EntryBox box) { return FillItemTypeCombo(c, box); }, {},
         {{"Zulu", 1}, {"Alpha", 2}, {"mike", 3}}},
        {"items",
         {"DELETE FROM Product",
          "INSERT INTO Product (ProductKey, FullName, ProductName, InvDescription, ProdType, HoldSales) VALUES "
          "(1, 'Widget', 'W', 'w', 2, 0), (2, 'bolt', 'B', 'b', 1, 0), (3, 'Anchor', 'A', 'a', 2, 0)"},
         [](auto &c, EntryBox box) { return FillItemCombo(c, box); }, addNew,
         {{"Anchor", 3}, {"bolt", 2}, {"Widget", 1}}},
        {"padded items", {}, [&width](auto &c, EntryBox box) { return FillItemComboPadded(c, box, width); },
         addNew, {{"Anchor ", 3}, {"bolt ", 2}, {"Widget ", 1}}, true},
        {"padded items of a kind", {},
         [&width](auto &c, EntryBox box) { return FillItemComboPadded(c, box, width, 2); }, addNew,
         {{"Anchor ", 3}, {"Widget ", 1}}, true},
        {"item list", {}, [&width](auto &c, EntryBox box) { return FillItemList(c, box, width); }, addNew,
         {{"Anchor ", 3}, {"bolt ", 2}, {"Widget ", 1}}, true},
        {"groups",
         {"UPDATE Customer SET KeyCode = 'west' WHERE CustomerKey = 1",
          "UPDATE Customer SET KeyCode = 'East' WHERE CustomerKey = 2",
          "UPDATE Customer SET KeyCode = 'Central' WHERE CustomerKey = 3"},
         [](auto &c, EntryBox box) { return FillGroupCombo(c, box, "Customer", "<All>"); }, {"<All>"},
         {{"Central", 0}, {"East", 0}, {"west", 0}}},
        {"salespeople",
         {"DELETE FROM Invoice",
          "INSERT INTO Invoice (InvNomer, Salesperson) VALUES ('1', 'tom'), ('2', 'Ann'), ('3', 'Bob'), "
          "('4', 'tom'), ('5', ' ')"},
         [](auto &c, EntryBox box) { return FillSalespersonCombo(c, box); }, {""},
         {{"Ann", 0}, {"Bob", 0}, {"tom", 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &sql : c.rows)
            run(sql);
        // Every case is checked twice, once in a combo and once in a list widget, from the same
        // rows.
        for (const bool list : {false, true}) {
            QComboBox combo;
            QListWidget listBox;
            const EntryBox box = list ? EntryBox(&listBox) : EntryBox(&combo);
            // On failure, the first database error is printed.
            ASSERT_TRUE(c.fill(db(), box)) << db().errors().value(0).description.toStdString();
            ASSERT_EQ(box.count(), c.heading.size() + c.entries.size()) << (list ? "list" : "combo");
            for (int i = 0; i < c.heading.size(); ++i) {
                EXPECT_EQ(box.text(i), c.heading[i]);
                // Heading entries, whatever their text, always carry key 0.
                EXPECT_EQ(box.itemData(i), 0);
            }
            for (int i = 0; i < c.entries.size(); ++i) {
                // Entries start right after the heading, whose size differs from case to case.
                const int at = int(c.heading.size()) + i;
                if (c.padded)
                    EXPECT_TRUE(box.text(at).startsWith(c.entries[i].text)) << box.text(at).toStdString();
                else
                    EXPECT_EQ(box.text(at), c.entries[i].text);
                EXPECT_EQ(box.itemData(at), c.entries[i].key) << c.entries[i].text.toStdString();
            }
        }
    }
}

// Each filler states the query it runs, so that a window sends it ahead with
// its other reads before the filler runs: on a server the filler runs just
// that query, with those values (on a file nothing is recorded).
TEST_F(FillersTest, EachFillerRunsTheQueryItStates)
{
    QComboBox combo;
    int width = 0;
    // Each entry pairs the step a Read function states with a call of the matching filler on the
    // same combo.
    const struct
    {
        const char *name;
        tiz::db::BatchStep stated;
        std::function<bool()> fill;
    } fillers[] = {
        { "terms", TermsComboRead(), [&] { return FillTermsCombo(db(), &combo); } },
        { "ship via", ShipViaComboRead(), [&] { return FillShipViaCombo(db(), &combo); } },
        { "payment methods", PaymentMethodComboRead(), [&] { return FillPaymentMethodCombo(db(), &combo); } },
        { "tax codes", TaxCodeComboRead(), [&] { return FillTaxCodeCombo(db(), &combo); } },
        { "comments", CommentsComboRead(), [&] { return FillCommentsCombo(db(), &combo); } },
        { "locations", LocationComboRead(0), [&] { return FillLocationCombo(db(), &combo, 0, false); } },
        { "locations but one", LocationComboRead(3), [&] { return FillLocationCombo(db(), &combo, 3, true); } },
        { "location list", LocationListRead(), [&] { return FillLocationList(db(), &combo); } },
        { "tax items", TaxItemComboRead(), [&] { return FillTaxItemCombo(db(), &combo, width); } },
        { "salespersons", SalespersonComboRead(), [&] { return FillSalespersonCombo(db(), &combo); } },
        { "groups", GroupComboRead("Invoice"), [&] { return FillGroupCombo(db(), &combo, "Invoice", {}); } },
        { "status", StatusComboRead(), [&] { return FillStatusCombo(db(), &combo); } },
        { "templates", TemplateComboRead("Invoice"), [&] { return FillTemplateCombo(db(), &combo, "Invoice"); } },
        { "order templates", TemplateComboRead("POrder"),
          [&] { return FillTemplateCombo(db(), &combo, "POrder"); } },
    };
    // Templates exist: no built-in is added on the way.
    run("INSERT INTO Template (FormName, TemplateName, Inactive) VALUES ('Invoice', 'Own', 0), ('POrder', 'Own', 0)");
    for (const auto &filler : fillers) {
        SCOPED_TRACE(filler.name);
        bool filled = false;
        const std::vector<tiz::db::BatchStep> ran
            = tiz::core::RememberedReads::during(db(), [&] { filled = filler.fill(); });
        EXPECT_TRUE(filled);
        // Any engine other than Postgres must record nothing, and its check ends here.
        if (db().engine() != tiz::db::Engine::Postgres) {
            EXPECT_TRUE(ran.empty());
            continue;
        }
        // Exactly one query must run. Its SQL must equal the stated text, and its values are
        // compared one by one as text.
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0].sql, filler.stated.sql);
        ASSERT_EQ(ran[0].values.size(), filler.stated.values.size());
        for (qsizetype i = 0; i < ran[0].values.size(); ++i)
            EXPECT_EQ(ran[0].values[i].toText(), filler.stated.values[i].toText());
    }
}
