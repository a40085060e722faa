// The master-data picker: picking through the registry of pickers, the
// sort numbers, the price columns by the calling document, the items of a
// location, delete through the docked list's checks.

#include "core/editors/recordpickers.h"
#include "core/settings/modini.h"
#include "lists/filter/filter.h"
#include "lists/pickers/customerlistn.h"
#include "lists/pickers/pickermode.h"
#include "listsdatabase.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QAbstractItemModelTester>
#include <QCloseEvent>
#include <QMap>
#include <QPushButton>

using namespace tiz;

namespace {

// Fixture for the picker. SetUp seeds three customers and two items, Bolt of type 2 and Kit of
// type 12, each with sales, list and cost prices. open() loads a CustomerListN in select mode for
// a regim and a calling document. installOn() puts a picker behind the registry so that pick() can
// be driven through the responder.
class CustomerListNDb : public tiz::test::ListsDatabaseTest
{
protected:
    void SetUp() override
    {
        ListsDatabaseTest::SetUp();
        for (const char *name : { "Adams", "Baker", "Carter" })
            run("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)",
                { Value(name), Value(name), Value(QString(name) + " Ltd") });
        run("INSERT INTO Product (ProductName, FullName, ProductCode, InvDescription, SalesPrice, "
            "YourCost, ListPrice, ProdType) VALUES ('Bolt', 'Bolt', 'Bolt', 'A bolt', 2, 1, 1.5, 2)");
        run("INSERT INTO Product (ProductName, FullName, ProductCode, InvDescription, SalesPrice, "
            "YourCost, ListPrice, ProdType) VALUES ('Kit', 'Kit', 'Kit', 'A kit', 9, 5, 6, 12)");
        // Here the shared filter is given the test's connection before any picker loads.
        filter.setConnection(&db());
    }

    // parent names the calling document, which decides the price columns. A failed Form_Load
    // prints the first database error, and the picker is still returned.
    std::unique_ptr<CustomerListN> open(const QString &regim, const QString &parent = {})
    {
        auto picker = std::make_unique<CustomerListN>();
        picker->regim = regim;
        picker->pbParent = parent;
        picker->pbSelect = true;
        picker->setConnection(&db());
        picker->setFilter(&filter);
        filter.pbFilterIni = false;
        EXPECT_TRUE(picker->Form_Load()) << db().errors().value(0).description.toStdString();
        return picker;
    }

    // Looks up the customer's key by full name; the seeded names are unique.
    int key(const QString &name)
    {
        return int(scalar("SELECT CustomerKey FROM Customer WHERE FullName = ?", { Value(name) })
                .toInteger());
    }

    // The opener builds its own picker from the request, using the request's key as the starting
    // pbInvKey, and runs it modally. It returns the key only when a row was chosen and the key is
    // at least 1. A failed load, a close, or the -1 of an empty list all give an empty result.
    void installOn()
    {
        // The installed opener uses the program's connection; the picker
        // here is driven through a responder on the test's own.
        core::RecordPickers::install("CustomerListN", [this](const core::PickerRequest &request) {
            CustomerListN picker;
            picker.setConnection(&db());
            picker.setFilter(&filter);
            picker.regim = request.regim;
            picker.pbSelect = true;
            picker.pbInvKey = request.parent;
            if (!picker.Form_Load())
                return core::PickerResult();
            ui::execModal(picker);
            return picker.wasChosen() && picker.pbInvKey >= 1 ? core::PickerResult(picker.pbInvKey)
                                                              : core::PickerResult();
        });
    }

    tiz::test::TemporaryAppFolder folder;
    tiz::test::ScriptedResponder answers;
    Filter filter;
};

} // namespace

// The caller passes Baker's key and Select returns it unchanged. Close and closing by the frame
// both return no value.
TEST_F(CustomerListNDb, PickingReturnsTheChosenKeyOrNothing)
{
    installOn();
    const int baker = key("Baker");
    // Select on the row the caller positioned on.
    answers.answerModal([](QDialog &dialog) {
        auto &picker = static_cast<CustomerListN &>(dialog);
        picker.Form_Activate();
        QAbstractItemModelTester tester(
            picker.DataGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        picker.button("cmdSelect")->click();
        return dialog.result();
    });
    // The third field is the key the picker starts on; it goes into pbInvKey.
    EXPECT_EQ(core::RecordPickers::pick({ "CustomerListN", "Customer", baker, nullptr }), baker);

    // Close, and closing by the frame, choose nothing.
    answers.answerModal([](QDialog &dialog) {
        static_cast<CustomerListN &>(dialog).cmdClose_Click();
        return dialog.result();
    });
    EXPECT_EQ(core::RecordPickers::pick({ "CustomerListN", "Customer", baker, nullptr }),
        std::nullopt);
    answers.answerModal([](QDialog &dialog) {
        dialog.close();
        return dialog.result();
    });
    EXPECT_EQ(core::RecordPickers::pick({ "CustomerListN", "Customer", baker, nullptr }),
        std::nullopt);
    // Removes the opener so the registry keeps no lambda referring to this fixture.
    core::RecordPickers::install("CustomerListN", {});

    // Select on an empty list picks -1; the frame keeps the caller's value.
    run("DELETE FROM Customer");
    // With no rows, Select sets pbInvKey to -1 on a picker opened without the registry.
    auto picker = open("Customer");
    picker->cmdSelect_Click();
    EXPECT_EQ(picker->pbInvKey, -1);
    // Closing by the frame keeps the caller's 42 and records no choice.
    auto framed = open("Vendor");
    framed->pbInvKey = 42;
    framed->close();
    EXPECT_EQ(framed->pbInvKey, 42);
    EXPECT_FALSE(framed->wasChosen());
}

// For each mode and each number from 0 to 18, the stored number with a blank field name is turned
// into a field by the mode's sortField. The query orders by that field when the view has it, and
// by CustomerKey otherwise, including when sortField gives an empty field.
TEST_F(CustomerListNDb, StoredSortNumbersGoThroughTheTableAndNeverNameAMissingColumn)
{
    // The picker reads the program's main settings file, not the fixture folder's file.
    const QString path = modINI::MainSettingsPath();
    for (const char *regim : { "Customer", "Vendor", "Product" }) {
        for (int number = 0; number <= 18; ++number) {
            const auto *mode = lists::findPickerMode(regim);
            modINI::PutProfileValue(path, mode->listName, "SortKey", QString::number(number));
            modINI::PutProfileValue(path, mode->listName, "SortString", QString());
            auto picker = open(regim);
            ASSERT_TRUE(picker->mbLoaded) << regim << " " << number;
            const QString field = mode->sortField(number);
            EXPECT_EQ(picker->mbSortString, field);
            // A field the view lacks orders by the key instead of failing.
            const bool listed = !field.isEmpty() && picker->rsList()->fieldIndex(field) >= 0;
            EXPECT_TRUE(picker->query().endsWith(" ORDER BY " + (listed ? field : "CustomerKey")))
                << picker->query().toStdString();
        }
    }
    // The docked list's field wins over the number.
    modINI::PutProfileValue(path, "CustomerList", "SortKey", "3");
    // When the docked CustomerList section names a field, the picker uses that field and its
    // order. CompanyName descending puts Carter Ltd first, whatever sort number 3 would give.
    modINI::PutProfileValue(path, "CustomerList", "SortString", "CompanyName");
    modINI::PutProfileValue(path, "CustomerList", "SortOrder", "Desc");
    auto picker = open("Customer");
    EXPECT_EQ(picker->rsList()->value("FullName").toText(), "Carter");
    // A header click sorts by the clicked column; a second one turns it round.
    const int fullName = picker->rsList()->fieldIndex("FullName");
    // The first click on FullName still shows Carter first and the second shows Adams, so the two
    // clicks give opposite orders.
    picker->DataGrid1_HeadClick(fullName);
    EXPECT_EQ(picker->rsList()->value("FullName").toText(), "Carter");
    picker->DataGrid1_HeadClick(fullName);
    EXPECT_EQ(picker->rsList()->value("FullName").toText(), "Adams");
}

// Each calling document shows its own prices: an invoice shows sales prices, a purchase order
// shows list and cost, a receiver shows list only, and no document shows all three.
TEST_F(CustomerListNDb, PriceColumnsFollowTheCallingDocument)
{
    struct Case
    {
        const char *parent;
        bool sales, list, cost;
    };
    const Case cases[] = { { "Invoice", true, false, false }, { "POrder", false, true, true },
        { "Receiver", false, true, false }, { "", true, true, true } };
    for (const Case &c : cases) {
        auto picker = open("Product", c.parent);
        // A column counts as shown when its grid settings are not hidden.
        const auto shown = [&](const char *field) {
            return !picker->DataGrid1->recordsetModel()
                        ->columnSettings(picker->rsList()->fieldIndex(field))
                        .hidden;
        };
        EXPECT_EQ(shown("SalesPrice"), c.sales) << c.parent;
        EXPECT_EQ(shown("ListPrice"), c.list) << c.parent;
        EXPECT_EQ(shown("YourCost"), c.cost) << c.parent;
    }
}

// pbType 12 limits the item picker to items of that type, so only Kit is listed and the Filter
// button is disabled. The picker is built by hand because open() cannot set pbType.
TEST_F(CustomerListNDb, TypeLimitAndItemsOnALocation)
{
    auto kits = std::make_unique<CustomerListN>();
    kits->regim = "Product";
    kits->pbType = 12;
    kits->setConnection(&db());
    kits->setFilter(&filter);
    ASSERT_TRUE(kits->Form_Load());
    EXPECT_EQ(kits->rsList()->recordCount(), 1);
    EXPECT_EQ(kits->rsList()->value("FullName").toText(), "Kit");
    EXPECT_FALSE(kits->button("cmdFilter")->isEnabled());

    run("INSERT INTO Warehouse (FullName) VALUES ('Back room')");
    const int room = int(scalar("SELECT PKey FROM Warehouse WHERE FullName = 'Back room'").toInteger());
    const int bolt = int(scalar("SELECT ProductKey FROM Product WHERE FullName = 'Bolt'").toInteger());
    run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse) "
        "VALUES ('r1', ?, 5, ?)",
        { Value(bolt), Value(room) });
    // A sale with no status counts; a cancelled one (2) does not.
    run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse) VALUES ('i1', ?, 2, ?)",
        { Value(bolt), Value(room) });
    run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse, Status) "
        "VALUES ('i2', ?, 3, ?, 2)",
        { Value(bolt), Value(room) });
    // In ProductW mode with pbLocation, Bolt is the only row. It was received 5 and sold 2 in the
    // room, and the cancelled 3 is left out, so 3 remain there. Kit has no movements there and is
    // absent.
    auto here = std::make_unique<CustomerListN>();
    here->regim = "ProductW";
    here->pbLocation = room;
    here->setConnection(&db());
    here->setFilter(&filter);
    ASSERT_TRUE(here->Form_Load()) << db().errors().value(0).description.toStdString();
    ASSERT_EQ(here->rsList()->recordCount(), 1);
    EXPECT_EQ(here->rsList()->value("FullName").toText(), "Bolt");
    EXPECT_DOUBLE_EQ(here->rsList()->value("On_Location").toDouble(), 3.0);
    // The title names the location.
    EXPECT_EQ(here->windowTitle(), "Items on the Location: Back room");
}

// Items received 10 and sold 3 in one room: the picker's items on the
// room count them by the stock flags as the stock view does, so a
// non-depleting item has 10 there and on hand, a non-stock one, which
// receives nothing, -3.
TEST_F(CustomerListNDb, ItemsOnALocationCountByTheStockFlags)
{
    run("INSERT INTO Warehouse (FullName) VALUES ('Back room')");
    const Value room = scalar("SELECT PKey FROM Warehouse WHERE FullName = 'Back room'");
    // Each case is one item with its NonStock and NonDepleting flags and the quantity expected in
    // the room. Every item gets the same receipt of 10 and sale of 3, both with status 0.
    struct Case
    {
        const char *name;
        int nonStock, nonDepleting;
        double onLocation;
    };
    const Case cases[] = {
        { "Stocked", 0, 0, 7 },
        { "Pass", 0, 1, 10 },
        { "Service", 1, 0, -3 },
    };
    for (const Case &c : cases) {
        run("INSERT INTO Product (ProductName, FullName, ProductCode, ProdType, NonStock, NonDepleting) "
            "VALUES (?, ?, ?, 2, ?, ?)",
            { Value(c.name), Value(c.name), Value(c.name), Value(c.nonStock), Value(c.nonDepleting) });
        const Value item = scalar("SELECT ProductKey FROM Product WHERE FullName = ?", { Value(c.name) });
        run("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Warehouse, Status) "
            "VALUES ('r1', ?, 10, ?, 0)",
            { item, room });
        run("INSERT INTO InvoiceDetail (InvNomer, ProductKey, Quantity, Warehouse, Status) VALUES ('i1', ?, 3, ?, 0)",
            { item, room });
    }
    auto here = std::make_unique<CustomerListN>();
    here->regim = "ProductW";
    here->pbLocation = int(room.toInteger());
    here->setConnection(&db());
    here->setFilter(&filter);
    ASSERT_TRUE(here->Form_Load()) << db().errors().value(0).description.toStdString();
    // Rows are keyed by name because the order of the location list is not relied on.
    QMap<QString, double> listed;
    for (int r = 0; r < here->rsList()->recordCount(); ++r)
        listed.insert(here->rsList()->valueAt(r, here->rsList()->fieldIndex("FullName")).toText(),
                      here->rsList()->valueAt(r, here->rsList()->fieldIndex("On_Location")).toDouble());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(listed.contains(c.name));
        EXPECT_DOUBLE_EQ(listed.value(c.name), c.onLocation);
        EXPECT_DOUBLE_EQ(scalar("SELECT On_Hand FROM Stock WHERE FullName = ?", { Value(c.name) }).toDouble(),
                         c.onLocation);
    }
}

// Delete in the picker goes through the docked list's checks, with every message answered Yes. An
// invoice naming Adams blocks his delete, and the refusal gives the invoice number. After Next,
// Baker, who has no documents, is deleted and the list drops to two rows.
TEST_F(CustomerListNDb, DeleteUsesTheListChecks)
{
    const int adams = key("Adams");
    run("INSERT INTO Invoice (InvNomer, Customer, TxnType) VALUES ('0000007', ?, 0)",
        { Value(adams) });
    auto picker = open("Customer");
    answers.setDefaultMessageAnswer(ui::vbYes);
    picker->cmdDelete_Click();
    EXPECT_TRUE(answers.lastPrompt().contains("0000007")) << answers.lastPrompt().toStdString();
    EXPECT_EQ(count("Customer WHERE CustomerKey = ?", { Value(adams) }), 1);
    // Next moves from the first row, Adams, to Baker.
    picker->button("cmdNext")->click();
    const int baker = key("Baker");
    picker->cmdDelete_Click();
    EXPECT_EQ(count("Customer WHERE CustomerKey = ?", { Value(baker) }), 0);
    EXPECT_EQ(picker->rsList()->recordCount(), 2);
}

// Refresh returns to the current row number, so row 1 of three stays row 1. With Carter deleted
// outside the list, only two rows remain, so row 2 can no longer be current.
TEST_F(CustomerListNDb, RefreshGoesBackToTheRowNumberWhileTheRowsReachIt)
{
    auto picker = open("Customer");
    ASSERT_EQ(picker->rsList()->recordCount(), 3);
    picker->rsList()->setCurrentRow(1);
    picker->cmdRefresh_Click();
    EXPECT_EQ(picker->rsList()->recordCount(), 3);
    EXPECT_EQ(picker->rsList()->currentRow(), 1);

    picker->rsList()->setCurrentRow(2);
    run("DELETE FROM Customer WHERE FullName = 'Carter'");
    picker->cmdRefresh_Click();
    ASSERT_EQ(picker->rsList()->recordCount(), 2);
    EXPECT_NE(picker->rsList()->currentRow(), 2);
}
