#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/settings/modini.h"
#include "core/fillers/pickhandlers.h"

#include "core/coretestdatabase.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"
#include "support/combotexts.h"

#include <QComboBox>
#include <QListWidget>

using namespace Module1;
using tiz::core::AddNewEditors;
using tiz::core::AddNewRequest;
using tiz::core::AddNewResult;

namespace {

QList<int> keys(const QComboBox &combo)
{
    QList<int> result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemData(i).toInt();
    return result;
}

class FillersTest : public tiz::test::CoreDatabaseTest
{
protected:
    int key(const QString &sql) { return int(scalar(sql).toInteger()); }
    tiz::test::TemporaryAppFolder folder;
};

}  // namespace

TEST_F(FillersTest, KeyedBoxesStartWithAddNewAndTheSeparator)
{
    run("INSERT INTO Customer (FullName, Hold) VALUES ('Bea', 0), ('Al', 0), ('Held', 1), (NULL, 0)");
    QComboBox combo;
    ASSERT_TRUE(FillCustomerCombo(db(), &combo));
    // A Null name shows as an empty entry (where the engine sorts Null).
    QStringList shown = tiz::test::comboTexts(combo);
    EXPECT_EQ(shown.removeAll(""), 1);
    EXPECT_EQ(shown, (QStringList{"<Add new>", "______________________", "Al", "Bea"}));
    const int al = key("SELECT CustomerKey FROM Customer WHERE FullName = 'Al'");
    EXPECT_EQ(keys(combo).mid(0, 2), (QList<int>{0, 0}));
    EXPECT_EQ(combo.itemData(combo.findText("Al")).toInt(), al);

    ASSERT_TRUE(FillCustomerCombo(db(), &combo, al));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("Al"));

    QListWidget list;
    ASSERT_TRUE(FillCustomerList(db(), &list));
    EXPECT_EQ(list.count(), 5);

    ASSERT_TRUE(FillCommentsCombo(db(), &combo));
    EXPECT_EQ(combo.itemText(1), QString(31, '_'));
}

TEST_F(FillersTest, CommentsAndItemKindsStayInKeyOrderAfterAnEdit)
{
    // An edited row keeps its place on both engines.
    run("UPDATE Comments SET Comments = 'All work is done!' WHERE PKey = (SELECT MIN(PKey) FROM Comments)");
    QComboBox combo;
    ASSERT_TRUE(FillCommentsCombo(db(), &combo));
    EXPECT_EQ(tiz::test::comboTexts(combo).mid(2), column("SELECT Comments FROM Comments ORDER BY PKey"));

    run("UPDATE ItemType SET iType = 'Labour' WHERE PKey = 1");
    ASSERT_TRUE(FillItemTypeCombo(db(), &combo));
    EXPECT_EQ(tiz::test::comboTexts(combo), column("SELECT iType FROM ItemType ORDER BY PKey"));
    EXPECT_EQ(tiz::test::comboTexts(combo).first(), "Labour");
}

TEST_F(FillersTest, EveryRowIsListedBeyondTheOldLimit)
{
    ASSERT_TRUE(db().beginTransaction());
    tiz::db::Statement insert = db().prepare("INSERT INTO Vendor (FullName) VALUES (?)");
    for (int i = 0; i < 32005; ++i)
        ASSERT_TRUE(insert.exec({QStringLiteral("V%1").arg(i, 6, 10, QChar('0'))}));
    ASSERT_TRUE(db().commitTransaction());
    QComboBox combo;
    ASSERT_TRUE(FillVendorCombo(db(), &combo));
    EXPECT_EQ(combo.count(), 32005 + 2);
}

TEST_F(FillersTest, LocationsTypesAndStatus)
{
    run("INSERT INTO Warehouse (PKey, FullName, Inactive) VALUES (2, 'Back', 0), (3, 'Old', 1)");
    QComboBox combo;
    ASSERT_TRUE(FillLocationCombo(db(), &combo, 0, true));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<All locations>", "_Company", "Back"}));
    ASSERT_TRUE(FillLocationCombo(db(), &combo, 1, false));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<Add new>", "______________________", "Back"}));

    run("INSERT INTO CustomerType (CustomerType, FullName) VALUES ('b', 'B'), ('a', '  ')");
    ASSERT_TRUE(FillCustomerTypeCombo(db(), &combo, true));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("  "));
    EXPECT_FALSE(tiz::test::comboTexts(combo).contains("<Add new>"));

    ASSERT_TRUE(FillStatusCombo(db(), &combo));
    EXPECT_EQ(combo.count(), count("Status"));
    EXPECT_EQ(combo.itemData(0).toInt(), 0);

    run("DELETE FROM ItemType");
    ASSERT_TRUE(FillItemTypeCombo(db(), &combo));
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
    ASSERT_TRUE(FillItemComboPadded(db(), &combo, width, 2));
    EXPECT_EQ(width, 10);
    EXPECT_TRUE(tiz::test::comboTexts(combo).contains(QString("Bolt") + QString(12, ' ') + "  steel"));
    EXPECT_TRUE(tiz::test::comboTexts(combo).contains(QString("Named only") + "  x"));

    QListWidget list;
    ASSERT_TRUE(FillItemList(db(), &list, width, 0));
    EXPECT_EQ(list.findItems(QString("State tax") + " " + " tax", Qt::MatchExactly).size(), 1);

    ASSERT_TRUE(FillTaxItemCombo(db(), &combo, width));
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(2), QString("8.25% State tax") + QString(2, ' '));
    EXPECT_GE(width, 10);
}

TEST_F(FillersTest, GroupsAndFiles)
{
    run("INSERT INTO Customer (FullName, KeyCode) VALUES ('a', 'East'), ('b', 'East'), ('c', ' '), ('d', 'West')");
    QComboBox combo;
    ASSERT_TRUE(FillGroupCombo(db(), &combo, "Customer", "<All>"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"<All>", "East", "West"}));
    ASSERT_TRUE(FillGroupComboBlank(db(), &combo, "Customer"));
    EXPECT_EQ(tiz::test::comboTexts(combo), (QStringList{"", "East", "West"}));
    EXPECT_FALSE(FillGroupCombo(db(), &combo, "Customer; DROP TABLE Vendor", ""));
    EXPECT_TRUE(db().hasTable("Vendor"));

    QComboBox files;
    files.addItem("kept");
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), QStringList{"kept"});
    folder.writeFile("Invoice.tpl", "x");
    folder.writeFile("Label.TPL", "x");
    folder.writeFile("notes.txt", "x");
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), (QStringList{"Invoice", "Label"}));
    // Only ".tpl" counts: a longer extension or a name merely ending in
    // "tpl" is another kind of file.
    folder.writeFile("Old.xtpl", "x");
    folder.writeFile("Memotpl", "x");
    FillFileCombo(&files, "tpl");
    EXPECT_EQ(tiz::test::comboTexts(files), (QStringList{"Invoice", "Label"}));
}

TEST_F(FillersTest, SelectComboItem)
{
    QComboBox combo;
    combo.setEditable(true);
    run("INSERT INTO PaymentTerms (PaymentTerm) VALUES ('Net 30')");
    ASSERT_TRUE(FillTermsCombo(db(), &combo));
    const int net30 = key("SELECT PKey FROM PaymentTerms");
    tiz::Value word("abc");
    EXPECT_EQ(SelectComboItem(&combo, word), 0);
    EXPECT_EQ(word, tiz::Value(0));
    EXPECT_EQ(combo.currentText(), "");
    EXPECT_EQ(SelectComboItem(&combo, net30), 2);
    EXPECT_EQ(SelectedItemData(&combo), net30);
    EXPECT_EQ(SelectComboItem(&combo, 999), -1);
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(SelectedItemData(&combo), 0);
}

TEST_F(FillersTest, RestoreGroupFilter)
{
    QComboBox combo;
    combo.addItems({"<All>", "East", "West"});
    const QString settings = modINI::MainSettingsPath();
    modINI::PutProfileValue(settings, "CustList", "chkGroup", "1");
    modINI::PutProfileValue(settings, "CustList", "cmbGroup", "=");
    modINI::PutProfileValue(settings, "CustList", "txtGroup", " West ");
    RestoreGroupFilter("CustList", &combo);
    EXPECT_EQ(combo.currentIndex(), 2);
    modINI::PutProfileValue(settings, "CustList", "txtGroup", "North");
    RestoreGroupFilter("CustList", &combo);
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(FillersTest, PickTermsFollowsTheAddNewProtocol)
{
    run("INSERT INTO PaymentTerms (PaymentTerm) VALUES ('Net 30')");
    const int net30 = key("SELECT PKey FROM PaymentTerms");
    QComboBox combo;
    combo.setEditable(true);
    ASSERT_TRUE(FillTermsCombo(db(), &combo));
    std::int32_t stored = net30;

    // The separator re-selects the terms chosen before.
    combo.setCurrentIndex(1);
    EXPECT_EQ(PickTerms(db(), &combo, stored, ""), net30);
    EXPECT_EQ(combo.currentIndex(), 2);

    // An editor that is not there says so and nothing changes.
    {
        tiz::test::ScriptedResponder responder;
        responder.answerMessage(tiz::ui::vbOK);
        combo.setCurrentIndex(0);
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
    AddNewEditors::install("frmPaymentTerms", [&](const AddNewRequest &request) {
        askedName = request.name;
        db().execute("INSERT INTO PaymentTerms (PaymentTerm) VALUES (?)", {request.name});
        return AddNewResult{true, std::int32_t(db().scalar("SELECT MAX(PKey) FROM PaymentTerms").toInteger()), {}};
    });
    combo.setCurrentIndex(0);
    const std::int32_t added = PickTerms(db(), &combo, stored, "Net 60");
    EXPECT_EQ(askedName, "Net 60");
    EXPECT_GT(added, net30);
    EXPECT_EQ(stored, added);
    EXPECT_EQ(combo.currentText(), "Net 60");
    AddNewEditors::install("frmPaymentTerms", {});

    // Any other entry gives its key at once.
    combo.setCurrentIndex(2);
    EXPECT_EQ(PickTerms(db(), &combo, stored, ""), combo.itemData(2).toInt());
}
