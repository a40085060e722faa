/*
 * Tests the purchase-order editor against a live database through the PurchaseOrderTest fixture: a
 * new order's defaults, vendor and item lookups, totals and taxes, refused saves, saving and
 * saving again, reuse of stored line rows, receipt links, output commands, menus and tool tips.
 * Helpers in the test class write stored orders, tax items and receipts straight into the tables,
 * and a trigger pair makes line inserts fail on demand. Most tests open an editor with openOrder,
 * drive its controls or its line recordset rsD, call save, and then read the tables back. Prompts
 * are caught by the fixture's responder, so a test counts and reads messages instead of answering
 * dialogs.
 */
#include "documents/purchasing/order/purchaseorderfixture.h"
#include "documents/frame/pageoptionscheck.h"

#include "controls/statusline.h"
#include "core/editors/recordeditors.h"
#include "core/fillers/addneweditors.h"
#include "core/files/urlopener.h"
#include "core/settings/globals.h"
#include "core/values/fieldvalues.h"
#include "core/settings/modini.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/purchasing/order/reorderlines.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "platform/db/statement.h"
#include "layouts/preview/fixedlayoutpagesource.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "platform/print/fixedpitchmeasurer.h"
#include "preview/window/previewopener.h"
#include "templates/options/frmscreenoptions.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <map>
#include <tuple>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::test::OrderLine;

namespace {

// Adds table-level helpers to the fixture. They write rows directly with SQL, outside any editor,
// so a test can set up stored orders, tax items and receipts before it opens the window it checks.
class PurchaseOrderDbTest : public tiz::test::PurchaseOrderTest
{
protected:
    // A stored order with one line per code (quantity 1, price 2).
    std::int64_t addStoredOrder(const QString &number, const QStringList &codes, std::int64_t vendor = 1)
    {
        // The header goes in with Status 0 and location 1. insert returns the generated POrdKey,
        // which the line rows below need in order to point back at their header.
        const std::int64_t key = insert(
            QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Status, Warehouse) VALUES (?, ?, 0, 1)"),
            { number, Value(static_cast<long long>(vendor)) }, QStringLiteral("POrder"), QStringLiteral("POrdKey"));
        // Each code becomes one line row with quantity 1, price 2 and extension 2, ProductKey -1
        // (tied to no item row) and ItemType 2, described as "line " plus the code. Tests that
        // need a real item link change ProductKey afterwards with UPDATE.
        for (const QString &code : codes)
            run(QStringLiteral("INSERT INTO POrderDetail (POrdNomer, POrdKey, ProductCode, Description, Taxable,"
                               " Quantity, UnitPrice, Extention, ProductKey, ItemType, Warehouse, Status)"
                               " VALUES (?, ?, ?, ?, 'N', 1, 2, 2, -1, 2, 1, 0)"),
                { number, Value(static_cast<long long>(key)), code, QStringLiteral("line ") + code });
        // Callers pass this key to openOrder to reopen the stored order, or compare it with the
        // keys that print and editor requests carry.
        return key;
    }

    // Makes every POrderDetail insert fail, so a save can write its header and then fail on its
    // first line. Only allowLineInserts lifts the refusal.
    void refuseLineInserts()
    {
        // SQLite triggers can abort straight from their body with RAISE(ABORT), so a single
        // statement is enough there.
        if (db().engine() == tiz::db::Engine::Sqlite) {
            run(QStringLiteral("CREATE TRIGGER refuse_pline BEFORE INSERT ON POrderDetail"
                               " BEGIN SELECT RAISE(ABORT, 'line refused'); END"));
            return;
        }
        // On the other engine a trigger must call a function, so a plpgsql function that raises
        // the error is created first and the trigger below runs it for each inserted row.
        run(QStringLiteral("CREATE FUNCTION refuse_pline() RETURNS trigger AS $$"
                           " BEGIN RAISE EXCEPTION 'line refused'; END $$ LANGUAGE plpgsql"));
        run(QStringLiteral("CREATE TRIGGER refuse_pline BEFORE INSERT ON POrderDetail"
                           " FOR EACH ROW EXECUTE FUNCTION refuse_pline()"));
    }
    // Drops the trigger under the syntax each engine needs: SQLite names only the trigger, while
    // the other engine also names its table.
    void allowLineInserts()
    {
        run(db().engine() == tiz::db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER refuse_pline")
                                                     : QStringLiteral("DROP TRIGGER refuse_pline ON POrderDetail"));
    }

    // A tax item is a Product row of ProdType 10 whose SalesPrice holds the rate.
    // AddedTaxItemGivesItsStoredRate checks that the item editor's request also carries kind 10.
    std::int64_t addTaxItem(const QString &name, double rate)
    {
        return insert(QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, SalesPrice, HoldSales)"
                                     " VALUES (?, ?, 10, ?, 0)"),
                      { name, name, rate }, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }

    // A new order of Acme's with one taxable line of 123.40 and the named
    // "calculate tax" boxes ticked.
    std::unique_ptr<DocumentEditor> openTaxedOrder(std::initializer_list<const char *> calcTaxBoxes)
    {
        // The vendor is added here so every taxed order has one. Save refuses an order without a
        // vendor name, as RefusalsWriteNothing shows.
        const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
        addItem(QStringLiteral("A"), 1);
        auto e = openOrder();
        chooseVendor(*e, vendor);
        // One line for item A of 2 at 61.70, which gives the 123.40 taxable base that the rate
        // tests below work from.
        setLines(*e, { { "A", 2, 61.70, 2, -1 } });
        // Marking the line taxable directly in rsD makes the tax amounts depend on the ticked
        // boxes alone.
        e->rsD.setValueAt(0, e->rsD.fieldIndex(QStringLiteral("Taxable")), QStringLiteral("Y"));
        // A box already ticked is left alone, because clicking it would clear it and switch that
        // tax off.
        for (const char *name : calcTaxBoxes) {
            QCheckBox *box = named<QCheckBox>(*e, name);
            EXPECT_NE(box, nullptr) << name;
            if (box && !box->isChecked())
                box->click();
        }
        return e;
    }

    // Adds up the item's OnOrde quantity across all of its OnOrder rows. ReceiptsFollowTheirLines
    // compares these sums before and after a save to show that received quantities stay attached
    // to the right item.
    double onOrder(std::int64_t item)
    {
        return scalar(QStringLiteral("SELECT SUM(OnOrde) FROM OnOrder WHERE ProductKey = ?"),
                      { Value(static_cast<long long>(item)) })
            .toDouble();
    }

    // The receipt number is "R" followed by the date text, so the two receipts of one test get
    // different numbers. The date is parsed as ISO text into the receipt's DateReceived.
    void addReceipt(std::int64_t orderKey, double total, const QString &date)
    {
        run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, POrdKey, Total, DateReceived, Vendor, Status)"
                           " VALUES (?, ?, ?, ?, 1, 0)"),
            { QStringLiteral("R%1").arg(date), Value(static_cast<long long>(orderKey)), total,
              Value(QDate::fromString(date, Qt::ISODate)) });
    }

    // Every receipt line goes under the receipt number 'R'. Only its POrdDetKey link to an order
    // line and its item matter to the tests that read it.
    void addReceiptLine(std::int64_t orderLine, std::int64_t item, double quantity)
    {
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, POrdDetKey, ProductKey, ToDayReceiv,"
                           " Status, Transfer) VALUES ('R', ?, ?, ?, 0, 0)"),
            { Value(static_cast<long long>(orderLine)), Value(static_cast<long long>(item)), quantity });
    }
};

// A new order: the proposed number, today's date, the company's ship-to
// lines, the tax values of the section, no location, no vendor, one blank
// taxable line, the first purchase-order template, nothing to save yet.
TEST_F(PurchaseOrderDbTest, NewOrderDefaults)
{
    // UPDATE changes nothing in an empty table, so a company row is made first when none exists.
    if (scalar(QStringLiteral("SELECT COUNT(*) FROM Company")).toInteger() == 0)
        run(QStringLiteral("INSERT INTO Company (CompanyName) VALUES ('Us')"));
    run(QStringLiteral("UPDATE Company SET ShippAddress1 = 'Dock 4', ShippAddress2 = '1 Quay',"
                       " ShippAddress3 = 'Harbour', ShippAddress4 = 'Portsea'"));
    // These settings are written into the POrder section of the main settings file before the
    // editor opens, so the new order reads them as its tax defaults.
    const QString ini = modINI::MainSettingsPath();
    for (auto [key, value] : { std::pair { "TaxRate", "7.5" }, { "CalcTax", "1" }, { "TaxShipping2", "1" } })
        ASSERT_TRUE(modINI::PutProfileValue(ini, QStringLiteral("POrder"), QLatin1String(key), QLatin1String(value)));
    // openOrder with no key opens a new order, whose fields start from the defaults checked below.
    auto e = openOrder();
    // A new order carries this marker string as its number until its first save. The header's
    // POrdNomer already holds the proposed number, as the next check shows.
    EXPECT_EQ(e->pbInvNomer, QStringLiteral("novayanakladnaya"));
    EXPECT_FALSE(Module1::FieldText(e->header(QStringLiteral("POrdNomer"))).toText().trimmed().isEmpty());
    EXPECT_EQ(e->header(QStringLiteral("Date")).toDateTime().date(), tiz::ui::clock().now().date());
    // These are the four ship-to lines the company row was given above, in order.
    const char *const shipTo[] = { "Dock 4", "1 Quay", "Harbour", "Portsea" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(e->header(QStringLiteral("ShipTo%1").arg(i + 1)).toText(), QLatin1String(shipTo[i]));
    EXPECT_EQ(e->header(QStringLiteral("TaxRate")).toDouble(), 7.5);
    EXPECT_EQ(e->header(QStringLiteral("TaxRate2")).toDouble(), 7.5);  // the first rate stands for both
    EXPECT_EQ(e->header(QStringLiteral("CalcTax")).toDouble(), 1);
    EXPECT_EQ(e->header(QStringLiteral("TaxShipping2")).toDouble(), 1);
    EXPECT_EQ(e->header(QStringLiteral("Warehouse")).toDouble(), 0);
    EXPECT_TRUE(e->cmbWarehouse->currentText().isEmpty());
    EXPECT_TRUE(named<QLineEdit>(*e, "txtVendorNomer")->text().isEmpty());
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_EQ(e->rsD.valueAt(0, e->rsD.fieldIndex(QStringLiteral("Taxable"))).toText(), QStringLiteral("Y"));
    // Index 2 is the first template in the list. Index 0 means no template: OutputCommands gets
    // "Select Template" on Print with it, and the Options test gets a new template.
    EXPECT_EQ(e->cmbTemplate->currentIndex(), 2);
    // Nothing has been edited yet, so Save stays disabled.
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    // The order's own control names: the balance box, the received box, the vendor button.
    EXPECT_EQ(named<QLineEdit>(*e, "txtFields(19)"), e->txtFields[18]);
    // The control names the form uses do not always match txtFields slots. Here the name
    // txtFields(18) belongs to the received box, while txtFields(19) is slot 18.
    EXPECT_EQ(named<QLineEdit>(*e, "txtFields(18)"), e->txtReceived);
    EXPECT_EQ(named<QPushButton>(*e, "cmdVendor"), e->cmdCustomer);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Purchase Order"));
    // The bill-to lines show; the received date only holds its value.
    for (const char *box : { "txtFields(27)", "txtFields(28)", "txtFields(29)", "txtFields(30)", "txtFields(31)" })
        EXPECT_FALSE(named<QLineEdit>(*e, box)->isHidden()) << box;
    // The received date box is hidden but still holds the header value.
    EXPECT_TRUE(named<QLineEdit>(*e, "txtFields(25)")->isHidden());
    EXPECT_EQ(e->label(10)->objectName(), QStringLiteral("lblLabels(7)"));
    EXPECT_EQ(named<QCheckBox>(*e, "chkFields(3)")->text(), QStringLiteral("To be emailed"));
    // Unsaved changes disable the outputs, not the payments of the stored order.
    e->SetChanged(true);
    EXPECT_FALSE(e->cmdPrint->isEnabled());
    EXPECT_TRUE(e->cmdPaid->isEnabled());
}

// Choosing a vendor copies its address block, discount, salesperson, terms
// and (when it says so) its notes; an inactive vendor is named and taken.
TEST_F(PurchaseOrderDbTest, VendorChoiceFillsTheHeader)
{
    // line4 through postal fill the vendor's billing columns. balance goes into CurrBalance and
    // becomes the number the header's DiscountProc must equal. billAddress4, billAddress5 and
    // comments are the header text each case must produce.
    struct Case
    {
        const char *line4, *city, *state, *country, *postal;
        double balance;
        bool printNotes, hold;
        const char *billAddress4, *billAddress5, *comments;
    };
    const Case cases[] = {
        { "Unit 2", "Leeds", "YK", "UK", "LS1", 5, false, false, "Unit 2, Leeds", "YK UK LS1", "" },
        { " ", "Leeds", "", "", "", 0, true, false, "Leeds", "  ", "pay on time" },
        { "Unit 2", "  ", "", "UK", "", 12.5, false, true, "Unit 2", " UK ", "" },
    };
    // Every case inserts its own vendor, with number and name made from the balance, and opens a
    // fresh order, so no case sees another case's choice.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.billAddress4);
        // Every case shares the same first three address lines, terms 7 and notes. Only the
        // columns that the cases vary, plus the print-notes and hold flags, are bound.
        const std::int64_t vendor = insert(
            QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, BillingAddress1, BillingAddress2,"
                           " BillingAddress3, BillingAddress4, BillingCity, BillingState, BillingCountry,"
                           " BillingPostalCode, CurrBalance, PrintNotesSt, Comments, Hold, Salesperson, Terms)"
                           " VALUES (?, ?, 'Acme Ltd', 'Acme', 'Mill Lane', 'Bay 3', ?, ?, ?, ?, ?, ?, ?,"
                           " 'pay on time', ?, 'Ann', 7)"),
            { QStringLiteral("V%1").arg(c.balance), QStringLiteral("Acme %1").arg(c.balance),
              QString::fromLatin1(c.line4), QString::fromLatin1(c.city), QString::fromLatin1(c.state),
              QString::fromLatin1(c.country), QString::fromLatin1(c.postal), c.balance, c.printNotes ? 1 : 0,
              c.hold ? 1 : 0 },
            QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
        auto e = openOrder();
        const int asked = responder.messages().size();
        chooseVendor(*e, vendor);
        // Only a vendor on hold adds a prompt, and that prompt does not stop the choice: the
        // header still takes the vendor.
        ASSERT_EQ(responder.messages().size(), asked + (c.hold ? 1 : 0));
        if (c.hold) {
            EXPECT_EQ(responder.messages().last().prompt, QStringLiteral("This Vendor is placed on inactivite status!"));
        }
        EXPECT_EQ(e->header(QStringLiteral("Vendor")).toInteger(), vendor);
        EXPECT_EQ(e->header(QStringLiteral("BillAddress1")).toText(), QStringLiteral("Acme"));
        EXPECT_EQ(e->header(QStringLiteral("BillAddress3")).toText(), QStringLiteral("Bay 3"));
        EXPECT_EQ(e->header(QStringLiteral("BillAddress4")).toText(), QLatin1String(c.billAddress4));
        EXPECT_EQ(e->header(QStringLiteral("BillAddress5")).toText(), QLatin1String(c.billAddress5));
        // The header's discount percent takes the number stored in the vendor's CurrBalance
        // column, 5, 0 or 12.5 here.
        EXPECT_EQ(e->header(QStringLiteral("DiscountProc")).toDouble(), c.balance);
        EXPECT_EQ(e->header(QStringLiteral("Salesperson")).toText(), QStringLiteral("Ann"));
        EXPECT_EQ(e->header(QStringLiteral("TermPkey")).toDouble(), 7);
        // The vendor's notes are copied only when PrintNotesSt is set; otherwise Comments stays
        // empty.
        EXPECT_EQ(Module1::FieldText(e->header(QStringLiteral("Comments"))).toText(), QLatin1String(c.comments));
        EXPECT_EQ(named<QLineEdit>(*e, "txtVendorNomer")->text(), QStringLiteral("V%1").arg(c.balance));
        // Choosing a vendor counts as an edit, so Save becomes enabled.
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
    }
}

// An item entered by code takes its purchase description, tax flag and
// price; a group of two components becomes four lines whose closing line
// carries their sum; a code in no item row keeps its text.
TEST_F(PurchaseOrderDbTest, LinesTakePurchaseValues)
{
    // Items A and B become the group's components: A taxable at 2.5, B not taxable at 4. G is made
    // with type 7, which is what makes entering it expand into its components.
    const std::int64_t a = addItem(QStringLiteral("A"), 2.5, 2, true);
    const std::int64_t b = addItem(QStringLiteral("B"), 4, 2, false);
    const std::int64_t g = addItem(QStringLiteral("G"), 0, 7, true);
    // Each component is linked into group G with quantity 1.
    for (std::int64_t component : { a, b })
        run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, 1)"),
            { Value(static_cast<long long>(g)), Value(static_cast<long long>(component)) });
    auto e = openOrder();
    tiz::db::Recordset &lines = e->rsD;
    // Reads a cell of the line recordset by column name, to keep the checks short.
    auto cell = [&lines](int row, const char *column) { return lines.valueAt(row, lines.fieldIndex(QLatin1String(column))); };
    const int code = lines.fieldIndex(QStringLiteral("ProductCode"));
    lines.setValueAt(0, code, QStringLiteral("G"));
    // cellCommitted is the editor's reaction to a finished cell edit. It looks the code up and
    // replaces the one row with the group's four.
    e->lines()->cellCommitted(0, code);
    ASSERT_EQ(lines.recordCount(), 4);
    // Expansion worked through: a group header row, a row for each component with its purchase
    // description, price and tax flag, then a closing "* Subtotal *" row of ItemType 77. That row
    // carries G's description and an extension of 2.5 + 4 = 6.5.
    EXPECT_EQ(cell(0, "Description").toText(), QStringLiteral("  *****"));
    EXPECT_EQ(cell(1, "Description").toText(), QStringLiteral("buy A"));
    EXPECT_EQ(cell(1, "UnitPrice").toDouble(), 2.5);
    EXPECT_EQ(cell(1, "Taxable").toText(), QStringLiteral("Y"));
    EXPECT_EQ(cell(2, "Description").toText(), QStringLiteral("buy B"));
    EXPECT_EQ(cell(2, "UnitPrice").toDouble(), 4);
    EXPECT_EQ(cell(2, "Taxable").toText(), QStringLiteral("N"));
    EXPECT_EQ(cell(3, "ProductCode").toText(), QStringLiteral("* Subtotal *"));
    EXPECT_EQ(cell(3, "ItemType").toDouble(), 77);
    EXPECT_EQ(cell(3, "Extention").toDouble(), 6.5);
    EXPECT_EQ(cell(3, "Description").toText(), QStringLiteral("buy G"));
    EXPECT_EQ(cell(3, "POrdNomer").toText(), e->header(QStringLiteral("POrdNomer")).toText());

    // "&Delete" on the group line removes that line only, without a question.
    lines.setCurrentRow(0);
    const int asked = responder.messages().size();
    e->lines()->cmdDelete_Click();
    EXPECT_EQ(responder.messages().size(), asked);
    EXPECT_EQ(lines.recordCount(), 3);

    // A code in no item row: its text stays, the item goes, the kind stays.
    lines.setValueAt(0, lines.fieldIndex(QStringLiteral("ItemType")), 5);
    lines.setValueAt(0, code, QStringLiteral("NOPE"));
    // NOPE matches no item. The row keeps the typed code but loses its item link (ProductKey -1),
    // description, quantity and price, while its taxable flag and kind stay.
    e->lines()->cellCommitted(0, code);
    EXPECT_EQ(cell(0, "ProductCode").toText(), QStringLiteral("NOPE"));
    EXPECT_EQ(cell(0, "ProductKey").toDouble(), -1);
    EXPECT_EQ(Module1::FieldText(cell(0, "Description")).toText(), QString());
    EXPECT_EQ(cell(0, "Taxable").toText(), QStringLiteral("Y"));
    EXPECT_EQ(cell(0, "Quantity").toDouble(), 0);
    EXPECT_EQ(cell(0, "UnitPrice").toDouble(), 0);
    EXPECT_EQ(cell(0, "ItemType").toDouble(), 5);

    bool cancel = false;
    // A 51-character code is refused before it is committed: the cancel flag comes back set and
    // the user sees the length prompt.
    e->lines()->cellAboutToBeCommitted(0, code, QString(51, QLatin1Char('x')), &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(responder.messages().last().prompt, QStringLiteral("Too large Product Code"));
}

// The totals: a percent discount at two decimals; shipping as the box shows
// it ("1,250.00") taxed; Total = SubTotal + Shipping + Tax + Tax2.
TEST_F(PurchaseOrderDbTest, Totals)
{
    // Discount worked through: 10.01 at 12.5 % is 1.25125, which rounds to 1.25 and is stored
    // negative. SubTotal is 10.01 - 1.25 = 8.76.
    auto e = openOrder();
    setLines(*e, { { "A", 1, 10.01, 2, -1 } });
    e->setHeader(QStringLiteral("DiscountProc"), 12.5);
    e->RecalcTotals();
    EXPECT_EQ(e->header(QStringLiteral("Discount")).toDouble(), -1.25);
    EXPECT_DOUBLE_EQ(e->header(QStringLiteral("SubTotal")).toDouble(), 8.76);

    // A second order keeps the tax case apart from the discount above.
    auto t = openOrder();
    setLines(*t, { { "A", 1, 100, 2, -1 } });
    t->rsD.setValueAt(0, t->rsD.fieldIndex(QStringLiteral("Taxable")), QStringLiteral("Y"));
    t->setHeader(QStringLiteral("TaxRate"), 10);
    t->setHeader(QStringLiteral("CalcTax"), 1);
    t->setHeader(QStringLiteral("TaxShipping"), 1);
    t->setHeader(QStringLiteral("Tax2"), 3);
    // The shipping box is typed into rather than set through the header, so the box's own parsing
    // of the grouped figure "1,250.00" is what gets tested.
    t->txtFields[14]->selectAll();
    QTest::keyClicks(t->txtFields[14], QStringLiteral("1,250.00"));  // typed, as the box shows amounts
    t->RecalcTotals();
    // Tax worked through: (100 taxable + 1250 shipping, taxed because TaxShipping is set) at 10 %
    // = 135. Tax2 is given as 3, so Total is 1488.
    EXPECT_DOUBLE_EQ(t->header(QStringLiteral("Tax")).toDouble(), 135);  // 125.00 of it on the shipping
    EXPECT_DOUBLE_EQ(t->header(QStringLiteral("Total")).toDouble(), 100 + 1250 + 135 + 3);
    EXPECT_DOUBLE_EQ(t->header(QStringLiteral("BalanceDue")).toDouble(), 100 + 1250 + 135 + 3);
}

// A tax item chosen beside a tax gives it its key and rate.
TEST_F(PurchaseOrderDbTest, TaxItemGivesTheRate)
{
    // A tax item at 8.25 % is inserted directly, and its generated key is what the combo's entry
    // data must carry.
    const std::int64_t stateTax = insert(
        QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType, SalesPrice, HoldSales)"
                       " VALUES ('State', 'State', 10, 8.25, 0)"),
        {}, QStringLiteral("Product"), QStringLiteral("ProductKey"));
    auto e = openOrder();
    setLines(*e, { { "A", 1, 100, 2, -1 } });
    e->rsD.setValueAt(0, e->rsD.fieldIndex(QStringLiteral("Taxable")), QStringLiteral("Y"));
    // The second tax must be switched on for the chosen rate to produce an amount: 100 taxable at
    // 8.25 % gives a Tax2 of 8.25.
    e->setHeader(QStringLiteral("CalcTax2"), 1);
    QComboBox *combo = named<QComboBox>(*e, "cmbTax(2)");
    ASSERT_NE(combo, nullptr);
    // Entries before index 2 carry no tax item. Index 0 is the one that adds a new item, as
    // AddedTaxItemGivesItsStoredRate shows.
    const int entry = combo->findData(int(stateTax));
    ASSERT_GE(entry, 2);
    combo->setCurrentIndex(entry);
    // Setting the index alone does not apply a choice. The editor acts on activated, the signal a
    // user's pick sends, so the test emits it.
    emit combo->activated(entry);
    EXPECT_EQ(e->header(QStringLiteral("TaxCode2")).toInteger(), stateTax);
    EXPECT_DOUBLE_EQ(e->header(QStringLiteral("TaxRate2")).toDouble(), 8.25);
    EXPECT_DOUBLE_EQ(e->header(QStringLiteral("Tax2")).toDouble(), 8.25);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
}

// A tax item whose rate has more decimals than its entry shows: both taxes
// take the item's stored rate, and Save stores the rates and the taxes
// computed with them.
TEST_F(PurchaseOrderDbTest, ChosenTaxItemsKeepTheirStoredRatesThroughSave)
{
    // Each rate has three decimals, so two-decimal rounding would change the taxes. The expected
    // amounts below tell the stored rate apart from a rounded one.
    const std::int64_t county = addTaxItem(QStringLiteral("County"), 8.375);
    const std::int64_t city = addTaxItem(QStringLiteral("City"), 4.125);
    // The order's two "calculate tax" boxes.
    auto e = openTaxedOrder({ "chkFields(0)", "chkFields(2)" });
    const struct
    {
        const char *combo;
        std::int64_t item;
        const char *rateBox;
        const char *shownRate;
    } choices[] = { { "cmbTax(1)", county, "txtFields(15)", "8.375" },
                    { "cmbTax(2)", city, "txtFields(24)", "4.125" } };
    // Each choice is applied the way a user would make it, by index and then activated, and its
    // rate box must show the full stored rate.
    for (const auto &choice : choices) {
        QComboBox *combo = named<QComboBox>(*e, choice.combo);
        ASSERT_NE(combo, nullptr) << choice.combo;
        const int entry = combo->findData(int(choice.item));
        ASSERT_GE(entry, 2) << choice.combo;
        combo->setCurrentIndex(entry);
        emit combo->activated(entry);
        // The rate box shows the rate the order takes.
        EXPECT_EQ(named<QLineEdit>(*e, choice.rateBox)->text(), QLatin1String(choice.shownRate)) << choice.combo;
    }
    // A successful first save clears pbNew. The prompt is printed only if it stays set, so a
    // failing save explains itself.
    save(*e);
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    tiz::db::Statement row = db().prepare(QStringLiteral(
        "SELECT TaxCode, TaxRate, Tax, TaxCode2, TaxRate2, Tax2, SubTotal, Total, BalanceDue, CalcTax, CalcTax2"
        " FROM POrder WHERE POrdKey = ?"));
    // pbInvKey holds the key the save assigned, and reading it back checks that the editor took
    // the stored row's key.
    const std::int64_t key = e->pbInvKey.toLongLong();
    ASSERT_TRUE(row.exec({ Value(static_cast<long long>(key)) }) && row.next());
    EXPECT_EQ(row.value(0).toInteger(), county);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 8.375);
    // 123.40 at 8.375 % is 10.33475, to the cent 10.33 (at 8.38 %: 10.34).
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 10.33);
    EXPECT_EQ(row.value(3).toInteger(), city);
    EXPECT_DOUBLE_EQ(row.value(4).toDouble(), 4.125);
    // 123.40 at 4.125 % is 5.09025, to the cent 5.09 (at 4.13 %: 5.10).
    EXPECT_DOUBLE_EQ(row.value(5).toDouble(), 5.09);
    EXPECT_DOUBLE_EQ(row.value(6).toDouble(), 123.40);
    // 123.40 + 10.33 + 5.09 = 138.82. With nothing paid, BalanceDue is the same.
    EXPECT_DOUBLE_EQ(row.value(7).toDouble(), 138.82);  // 123.40 + 10.33 + 5.09
    EXPECT_DOUBLE_EQ(row.value(8).toDouble(), 138.82);
    EXPECT_TRUE(row.value(9).toBool());
    EXPECT_TRUE(row.value(10).toBool());

    // Opened again, the order shows its items and rates and keeps its taxes.
    auto again = openOrder(key);
    for (const auto &choice : choices) {
        EXPECT_EQ(named<QComboBox>(*again, choice.combo)->currentData().toInt(), int(choice.item)) << choice.combo;
        EXPECT_EQ(named<QLineEdit>(*again, choice.rateBox)->text(), QLatin1String(choice.shownRate)) << choice.combo;
    }
    EXPECT_DOUBLE_EQ(again->header(QStringLiteral("Tax")).toDouble(), 10.33);
    EXPECT_DOUBLE_EQ(again->header(QStringLiteral("Tax2")).toDouble(), 5.09);
}

// A tax item added through "<Add new>" gives the tax its stored rate too.
TEST_F(PurchaseOrderDbTest, AddedTaxItemGivesItsStoredRate)
{
    // Filled in by the replacement editor hook once the combo asks for a new item. It must be
    // above zero for the later checks to mean anything.
    std::int64_t added = 0;
    // The item editor saves the new item as its user fills it in.
    tiz::core::AddNewEditors::install(QStringLiteral("ProduDet"), [&](const tiz::core::AddNewRequest &request) {
        EXPECT_EQ(request.itemKind, 10);
        added = addTaxItem(QStringLiteral("Harbor"), 7.0625);
        return tiz::core::AddNewResult { true, std::int32_t(added), QStringLiteral("Harbor") };
    });
    // Clears the hook when the test ends, even after a failed ASSERT, so later tests get the
    // normal editor.
    struct Uninstall
    {
        ~Uninstall() { tiz::core::AddNewEditors::install(QStringLiteral("ProduDet"), {}); }
    } uninstall;
    auto e = openTaxedOrder({ "chkFields(0)" });
    QComboBox *combo = named<QComboBox>(*e, "cmbTax(1)");
    // Index 0 is "<Add new>". Activating it runs the hook above, and the combo then selects the
    // added item.
    combo->setCurrentIndex(0);
    emit combo->activated(0);
    ASSERT_GT(added, 0);
    EXPECT_EQ(combo->currentData().toInt(), int(added));
    EXPECT_EQ(named<QLineEdit>(*e, "txtFields(15)")->text(), QStringLiteral("7.0625"));
    save(*e);
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    tiz::db::Statement row =
        db().prepare(QStringLiteral("SELECT TaxCode, TaxRate, Tax, Total FROM POrder WHERE POrdKey = ?"));
    ASSERT_TRUE(row.exec({ Value(e->pbInvKey.toLongLong()) }) && row.next());
    EXPECT_EQ(row.value(0).toInteger(), added);
    EXPECT_DOUBLE_EQ(row.value(1).toDouble(), 7.0625);
    // 123.40 at 7.0625 % is 8.7151..., to the cent 8.72 (at 7.06 %: 8.71).
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 8.72);
    EXPECT_DOUBLE_EQ(row.value(3).toDouble(), 132.12);  // 123.40 + 8.72
}

// Each refusal shows its text, keeps the order open and unsaved, and
// writes nothing.
TEST_F(PurchaseOrderDbTest, RefusalsWriteNothing)
{
    // One vendor and a stored order numbered P1 are shared by the cases. P1 is what the
    // duplicate-number case types in.
    const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    addStoredOrder(QStringLiteral("P1"), { QStringLiteral("A") });
    struct Case
    {
        // edit breaks one thing in an otherwise valid order. prompt and title are the expected
        // message, where %1 stands for the caption of label 11. focused names the control that
        // must hold focus after the refusal.
        std::function<void(DocumentEditor &)> edit;
        const char *prompt;
        const char *title;  // nullptr: the application's
        const char *focused;
    };
    // The cases cover a blank number, a cleared vendor name, a number already stored, and text in
    // a numeric box.
    const Case cases[] = {
        { [](DocumentEditor &e) { e.txtFields[1]->setText(QStringLiteral(" ")); }, "You must enter a POrder Nomer",
          nullptr, "txtFields(1)" },
        { [](DocumentEditor &e) { e.txtCustomNomer->clear(); }, "You must enter a  Vendor name", nullptr,
          "txtFields(1)" },
        { [](DocumentEditor &e) { e.setHeader(QStringLiteral("POrdNomer"), QStringLiteral("P1")); },
          "Sorry, but this POrder Number already exists.\r Try to use a different Number.", "POrder Number",
          "txtFields(1)" },
        { [](DocumentEditor &e) {
              e.txtFields[11]->selectAll();
              QTest::keyClicks(e.txtFields[11], QStringLiteral("ten"));
          },
          "The %1  must be numeric", "%1", "txtFields(11)" },
    };
    // A snapshot of the stored data, taken once. Every refusal must leave it as it was.
    const QStringList before = footprint();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prompt);
        auto e = openOrder();
        // The window is shown so focus can move, which lets the focused-control check mean
        // something.
        e->show();
        chooseVendor(*e, vendor);
        setLines(*e, { { "A", 2, 3, 2, -1 } });
        c.edit(*e);
        const int asked = responder.messages().size();
        save(*e);
        // Each refusal gives exactly one prompt. A second prompt would mean the save went on after
        // refusing.
        ASSERT_EQ(responder.messages().size(), asked + 1);
        // The numeric refusal names the box by its label's caption.
        auto withCaption = [&e](const char *text) { return QString::fromUtf8(text).replace(QStringLiteral("%1"), e->label(11)->text()); };
        EXPECT_EQ(responder.messages().last().prompt, withCaption(c.prompt));
        if (c.title) {
            EXPECT_EQ(responder.messages().last().title, withCaption(c.title));
        }
        EXPECT_EQ(e->focusWidget() ? e->focusWidget()->objectName() : QString(), QString::fromLatin1(c.focused));
        // A refused save leaves the order new and Save still enabled, so the user can correct it
        // and press Save again.
        EXPECT_TRUE(e->pbNew);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(footprint(), before);
        e->hide();
    }
}

// A new order is stored whole, read back, and saved again as a stored
// order; LastNum takes the number at the first save only.
TEST_F(PurchaseOrderDbTest, SaveAndSaveAgainReadEveryValueBack)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    const std::int64_t a = addItem(QStringLiteral("A"), 1);
    const std::int64_t b = addItem(QStringLiteral("B"), 1);
    // Setting the global user key before the first save lets the stored row be checked for it, in
    // the UserKey column.
    Module1::gUserKey = 3;
    auto e = openOrder();
    chooseVendor(*e, vendor);
    e->setHeader(QStringLiteral("FOB"), QStringLiteral("Origin"));
    setLines(*e, { { "A", 2, 3, 2, -1 }, { "B", 1, 4.5, 1, -1 } });
    e->RecalcTotals();
    // First save worked through: lines of 2 x 3 = 6 and 1 x 4.5 = 4.5 give a SubTotal, Total and
    // BalanceDue of 10.5.
    save(*e);
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    // A stored order still reports pbNeedSave after its first save. That is what the second save
    // below relies on.
    EXPECT_TRUE(e->pbNeedSave);
    const QString number = e->pbInvNomer;
    const std::int64_t key = e->pbInvKey.toLongLong();
    ASSERT_GT(key, 0);
    // LastNum records the number at a first save. The second save is checked against a changed
    // value.
    EXPECT_EQ(scalar(QStringLiteral("SELECT POrdNomer FROM LastNum")).toText(), number);
    tiz::db::Statement row = db().prepare(QStringLiteral(
        "SELECT POrdNomer, Vendor, Warehouse, UserKey, FOB, SubTotal, Total, BalanceDue, BillAddress1, DateEdit"
        " FROM POrder WHERE POrdKey = ?"));
    ASSERT_TRUE(row.exec({ Value(static_cast<long long>(key)) }) && row.next());
    EXPECT_EQ(row.value(0).toText(), number);
    EXPECT_EQ(row.value(1).toInteger(), vendor);
    // A header saved without a location is stored at location 1.
    EXPECT_EQ(row.value(2).toInteger(), 1);  // no location: location 1
    EXPECT_EQ(row.value(3).toInteger(), 3);
    EXPECT_EQ(row.value(4).toText(), QStringLiteral("Origin"));
    EXPECT_DOUBLE_EQ(row.value(5).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(row.value(6).toDouble(), 10.5);
    EXPECT_DOUBLE_EQ(row.value(7).toDouble(), 10.5);
    EXPECT_EQ(row.value(8).toText(), QString());
    EXPECT_FALSE(row.value(9).isEmptyOrNull());
    const QList<std::int64_t> keys = lineKeys(number);
    ASSERT_EQ(keys.size(), 2);
    // Each stored line is joined with "|" as storedLines builds it, starting with the line key and
    // the code. Here the keys come back in the order the lines were entered, with each item's key
    // filled in.
    EXPECT_EQ(storedLines(number),
              (QStringList { QStringLiteral("%1|A|line A|N|2|3|6|%2|2|1|0|0").arg(keys[0]).arg(a),
                             QStringLiteral("%1|B|line B|N|1|4.5|4.5|%2|1|1|0|0").arg(keys[1]).arg(b) }));
    // The editor reads the order back.
    EXPECT_EQ(e->rsD.recordCount(), 2);
    EXPECT_EQ(named<QLineEdit>(*e, "txtVendorNomer")->text(), QStringLiteral("V1"));

    // Overwriting LastNum lets the check after the second save show that a save of a stored order
    // leaves it alone.
    run(QStringLiteral("UPDATE LastNum SET POrdNomer = 'ZZ'"));
    e->rsD.setValueAt(1, e->rsD.fieldIndex(QStringLiteral("Quantity")), 3);
    e->RecalcTotals();
    save(*e);
    EXPECT_EQ(scalar(QStringLiteral("SELECT POrdNomer FROM LastNum")).toText(), QStringLiteral("ZZ"));
    EXPECT_EQ(lineKeys(number), keys);
    // Second save worked through: B's quantity goes to 3, so its extension is 13.5 and the Total
    // is 6 + 13.5 = 19.5. The line keys are unchanged, so the stored rows were rewritten, not
    // replaced.
    EXPECT_EQ(storedLines(number).last(), QStringLiteral("%1|B|line B|N|3|4.5|13.5|%2|1|1|0|0").arg(keys[1]).arg(b));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM POrder WHERE POrdKey = ?"),
                            { Value(static_cast<long long>(key)) }).toDouble(), 19.5);

    // An order saved without lines keeps one empty line row.
    auto empty = openOrder();
    chooseVendor(*empty, vendor);
    save(*empty);
    ASSERT_FALSE(empty->pbNew);
    EXPECT_EQ(lineKeys(empty->pbInvNomer).size(), 1);
}

// A line saved with no location stands at the company's own: reopened, its
// Location cell names it as the company is named (Our Company while it has
// no name).
TEST_F(PurchaseOrderDbTest, ALineAtTheCompanysLocationShowsItAsTheCompanyIsNamed)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Vend"));
    addItem(QStringLiteral("A"), 1);
    auto e = openOrder();
    chooseVendor(*e, vendor);
    setLines(*e, { { "A", 2, 3, 2, -1 } });
    e->RecalcTotals();
    save(*e);
    ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
    const std::int64_t key = e->pbInvKey.toLongLong();
    ASSERT_EQ(scalar(QStringLiteral("SELECT Warehouse FROM POrderDetail WHERE POrdNomer = ?"), { e->pbInvNomer })
                  .toInteger(), 1);
    // The first pass stores a NULL location name, the second a real one. The reopened line must
    // show "Our Company" for NULL and the stored name otherwise.
    for (const char *name : { "", "Acme & Sons" }) {
        SCOPED_TRACE(name);
        run(QStringLiteral("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1"),
            { *name ? Value(name) : Value::null() });
        // Each pass reopens the order, so the name is read fresh from the location row.
        auto reopened = openOrder(key);
        ASSERT_GE(reopened->rsD.recordCount(), 1);
        EXPECT_EQ(reopened->rsD.valueAt(0, reopened->rsD.fieldIndex(QStringLiteral("WarehouseName"))).toText(),
                  *name ? QString::fromUtf8(name) : QStringLiteral("Our Company"));
    }
}

// Four stored rows, two lines left: the first two rows take them in order,
// the other two go.
TEST_F(PurchaseOrderDbTest, FewerLinesKeepTheFirstRows)
{
    addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    for (const char *code : { "A", "B", "C", "D" })
        addItem(QLatin1String(code), 1);
    // Four stored lines, A to D, whose keys are captured before the edit.
    const std::int64_t key = addStoredOrder(QStringLiteral("P4"), { QStringLiteral("A"), QStringLiteral("B"),
                                                                    QStringLiteral("C"), QStringLiteral("D") });
    const QList<std::int64_t> before = lineKeys(QStringLiteral("P4"));
    auto e = openOrder(key);
    // Deleting row 0 (A) moves C to row 1, so the second delete removes C and leaves B and D.
    e->rsD.setCurrentRow(0);
    e->rsD.deleteCurrent();
    e->rsD.setCurrentRow(1);
    e->rsD.deleteCurrent();
    save(*e);
    // A successful save of a stored order leaves Save disabled, so a still-enabled button means
    // the save failed and the prompt is printed.
    ASSERT_FALSE(e->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    // B and D are rewritten into the first two row keys in order. The rows that held C and D are
    // deleted.
    EXPECT_EQ(lineKeys(QStringLiteral("P4")), before.mid(0, 2));
    EXPECT_EQ(column(QStringLiteral("SELECT ProductCode FROM POrderDetail WHERE POrdNomer = 'P4' ORDER BY POrdDetKey")),
              (QStringList { QStringLiteral("B"), QStringLiteral("D") }));
}

// Receipts stay with their items: a receipt of line 2 follows it when line 1
// is deleted; a receipt of a removed line names no line.
TEST_F(PurchaseOrderDbTest, ReceiptsFollowTheirLines)
{
    addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    const std::int64_t a = addItem(QStringLiteral("A"), 1);
    const std::int64_t b = addItem(QStringLiteral("B"), 1);
    addItem(QStringLiteral("C"), 1);
    const std::int64_t key = addStoredOrder(QStringLiteral("P7"), { QStringLiteral("A"), QStringLiteral("B"),
                                                                    QStringLiteral("C") });
    // Lines A and B are tied to real items with quantities 5 and 3, so they count toward what is
    // on order. Line C keeps ProductKey -1.
    run(QStringLiteral("UPDATE POrderDetail SET ProductKey = ?, Quantity = 5 WHERE ProductCode = 'A'"),
        { Value(static_cast<long long>(a)) });
    run(QStringLiteral("UPDATE POrderDetail SET ProductKey = ?, Quantity = 3 WHERE ProductCode = 'B'"),
        { Value(static_cast<long long>(b)) });
    const QList<std::int64_t> rows = lineKeys(QStringLiteral("P7"));
    // Receipt lines: 2 of B, against B's line row, and 1 against C's row with no item.
    addReceiptLine(rows[1], b, 2);
    addReceiptLine(rows[2], -1, 1);
    // B was ordered 3 and received 2, so 1 is on order.
    const double onOrderB = onOrder(b);
    EXPECT_EQ(onOrderB, 1);
    auto e = openOrder(key);
    e->rsD.setCurrentRow(0);
    // Rows are deleted through the editor's command, so the editor's own handling of removed lines
    // applies.
    e->lines()->cmdDelete_Click();  // line A
    // After A goes, C sits at row 1.
    e->rsD.setCurrentRow(1);
    e->lines()->cmdDelete_Click();  // line C
    save(*e);
    ASSERT_FALSE(e->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    // B, the only line left, is rewritten into the first row key. B's receipt must follow it
    // there, and A's on-order quantity must go with A.
    EXPECT_EQ(lineKeys(QStringLiteral("P7")), rows.mid(0, 1));
    EXPECT_EQ(onOrder(b), onOrderB);
    EXPECT_EQ(onOrder(a), 0);
    // The receipt of B now names the first row key, and the receipt of the removed line C names 0,
    // no line.
    EXPECT_EQ(column(QStringLiteral("SELECT POrdDetKey FROM ReceiverDetail ORDER BY RecDetKey")),
              (QStringList { QString::number(rows[0]), QStringLiteral("0") }));
}

// A renumbered order takes its lines with it.
TEST_F(PurchaseOrderDbTest, RenumberedOrderMovesItsLines)
{
    addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    addItem(QStringLiteral("A"), 1);
    addItem(QStringLiteral("B"), 1);
    const std::int64_t key = addStoredOrder(QStringLiteral("P1"), { QStringLiteral("A"), QStringLiteral("B") });
    const QList<std::int64_t> before = lineKeys(QStringLiteral("P1"));
    auto e = openOrder(key);
    // Changing the number in the header is the whole edit. The lines must move with it and keep
    // their keys.
    e->setHeader(QStringLiteral("POrdNomer"), QStringLiteral("P9"));
    save(*e);
    ASSERT_FALSE(e->cmdUpdate->isEnabled()) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(lineKeys(QStringLiteral("P1")).isEmpty());
    EXPECT_EQ(lineKeys(QStringLiteral("P9")), before);
    EXPECT_EQ(e->pbInvNomer, QStringLiteral("P9"));
}

// A failure after the header row was written leaves nothing stored; the
// order stays as it was before Save, still to be saved.
TEST_F(PurchaseOrderDbTest, FaultAfterTheHeaderLeavesNothing)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    addItem(QStringLiteral("A"), 1);
    auto e = openOrder();
    chooseVendor(*e, vendor);
    setLines(*e, { { "A", 2, 3, 2, -1 } });
    const QString number = e->header(QStringLiteral("POrdNomer")).toText();
    // Snapshot of the stored data before the failing save. After the trigger refuses the line
    // insert, the header written before it must be gone as well.
    const QStringList before = footprint();
    refuseLineInserts();
    save(*e);
    EXPECT_EQ(footprint(), before);
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(e->header(QStringLiteral("POrdNomer")).toText(), number);
    // The failed save does not leave the location 1 it would have stored in the header: the header
    // still reads 0.
    EXPECT_EQ(e->header(QStringLiteral("Warehouse")).toDouble(), 0);
    EXPECT_EQ(e->rsD.recordCount(), 1);
    // With the trigger removed, the same window saves on the second try and stores its one line.
    allowLineInserts();
    save(*e);
    EXPECT_FALSE(e->pbNew);
    EXPECT_EQ(lineKeys(number).size(), 1);
}

// The received box sums every receipt of the order; DateReceived takes the
// latest receipt date, and keeps its stored value without receipts.
TEST_F(PurchaseOrderDbTest, ReceivedBoxSumsTheReceipts)
{
    addVendor(QStringLiteral("V1"), QStringLiteral("Acme"));
    const std::int64_t key = addStoredOrder(QStringLiteral("P3"), { QStringLiteral("A") });
    // A second stored order that gets no receipts. Both orders get the same stored DateReceived.
    const std::int64_t quiet = addStoredOrder(QStringLiteral("P5"), { QStringLiteral("A") });
    run(QStringLiteral("UPDATE POrder SET DateReceived = ?"), { Value(QDate(2025, 12, 1)) });
    // Receipts of 10 and 15.5, the later-dated one entered first, so the date must come from
    // comparing dates and not from insert order.
    addReceipt(key, 10, QStringLiteral("2026-02-07"));
    addReceipt(key, 15.5, QStringLiteral("2026-01-05"));
    auto e = openOrder(key);
    // 10 + 15.5 = 25.50, shown with two decimals.
    EXPECT_EQ(named<QLineEdit>(*e, "txtFields(18)")->text(), QStringLiteral("25.50"));
    EXPECT_EQ(e->header(QStringLiteral("DateReceived")).toDateTime().date(), QDate(2026, 2, 7));
    // Once the order has receipts, the vendor can no longer be changed, and the status line says
    // why.
    EXPECT_FALSE(named<QPushButton>(*e, "cmdVendor")->isEnabled());
    EXPECT_TRUE(e->statusLine()->Stext().contains(QStringLiteral("You already have received under this POrder")));
    auto none = openOrder(quiet);
    // Without receipts, the stored DateReceived is kept and the vendor stays changeable.
    EXPECT_EQ(none->header(QStringLiteral("DateReceived")).toDateTime().date(), QDate(2025, 12, 1));
    EXPECT_TRUE(named<QPushButton>(*none, "cmdVendor")->isEnabled());
}

// Print and Preview need a vendor; Print needs a template.
TEST_F(PurchaseOrderDbTest, OutputCommands)
{
    // Every template print or preview goes through this opener, so the test collects requests
    // instead of opening a viewer.
    QList<tiz::preview::PrintRequest> opened;
    tiz::preview::setTemplatePreviewOpener(
        [&opened](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) {
            opened << request;
        });
    // Stored with vendor 0, the case where Print does nothing.
    const std::int64_t key = addStoredOrder(QStringLiteral("0000012"), { QStringLiteral("A") }, 0);
    auto e = openOrder(key);
    const int asked = responder.messages().size();
    e->cmdPrint->click();
    // With no vendor, Print gives neither a prompt nor a request.
    EXPECT_EQ(responder.messages().size(), asked);  // no vendor: nothing
    run(QStringLiteral("UPDATE POrder SET Vendor = 4"));
    // The order is reopened so the editor reads the vendor set by UPDATE.
    e = openOrder(key);
    e->cmbTemplate->setCurrentIndex(0);
    e->cmdPrint->click();
    ASSERT_EQ(responder.messages().size(), asked + 1);
    EXPECT_EQ(responder.messages().last().prompt, QStringLiteral("Select Template"));
    EXPECT_EQ(responder.messages().last().title, QStringLiteral("Print"));
    // With a template chosen, one request reaches the opener, naming the kind, the order's key and
    // number, and the template's key from the combo data.
    e->cmbTemplate->setCurrentIndex(2);
    e->cmdPrint->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, QStringLiteral("POrder"));
    EXPECT_EQ(opened[0].records.value(0).key, key);
    EXPECT_EQ(opened[0].records.value(0).name, QStringLiteral("0000012"));
    EXPECT_EQ(opened[0].templateKey, e->cmbTemplate->itemData(2).toInt());
    tiz::preview::setTemplatePreviewOpener({});
}

// Preview under "Simple" shows the stored order in its fixed layout; under
// "Template" in its own template.
TEST_F(PurchaseOrderDbTest, PreviewUnderSimpleOpensTheFixedLayout)
{
    // Collects calls to the fixed-layout preview. Preview must pass print = false.
    QList<std::pair<QString, QList<std::int32_t>>> fixed;
    tiz::layouts::setFixedLayoutPreviewOpener(
        [&fixed](QWidget *, const QString &kind, const QList<std::int32_t> &keys, bool print) {
            EXPECT_FALSE(print);
            fixed.append({ kind, keys });
        });
    int templated = 0;
    tiz::preview::setTemplatePreviewOpener(
        [&templated](const tiz::preview::PrintRequest &, tiz::preview::PreviewShow, QWidget *) { ++templated; });
    const std::int64_t key = addStoredOrder(QStringLiteral("0000012"), { QStringLiteral("A") }, 0);
    run(QStringLiteral("UPDATE POrder SET Vendor = 4"));
    auto e = openOrder(key);
    // A stored order opens with Simple selected, the mode that uses the fixed layout.
    ASSERT_TRUE(e->optSimple->isChecked());
    const int asked = responder.messages().size();
    e->cmdPreview->click();
    ASSERT_EQ(fixed.size(), 1);
    EXPECT_EQ(fixed[0].first, QStringLiteral("POrder"));
    EXPECT_EQ(fixed[0].second, QList<std::int32_t>({ std::int32_t(key) }));
    EXPECT_EQ(responder.messages().size(), asked);
    // Under Template, Preview goes to the template opener, and the fixed-layout opener is not
    // called again.
    e->optTemplate->setChecked(true);
    e->cmdPreview->click();
    EXPECT_EQ(fixed.size(), 1);
    EXPECT_EQ(templated, 1);
    tiz::layouts::setFixedLayoutPreviewOpener({});
    tiz::preview::setTemplatePreviewOpener({});
}

// The captions the editor hands to print on closing read as printed text:
// the printed order keeps its title, not the name of the field the order's
// editor shows in the title's place, and "Paid Amount:" without the
// editor's access-key mark.
TEST_F(PurchaseOrderDbTest, ThePrintedOrderKeepsItsTitleAndPlainCaptionsAfterTheEditor)
{
    const std::int64_t key = addStoredOrder(QStringLiteral("P-9"), { QStringLiteral("A") }, 0);
    // The measurer sizes text with fixed widths, so positions on the page come out the same each
    // time.
    const tiz::print::FixedPitchMeasurer measurer { 100, 240 };
    // Lays out the stored order in its fixed layout and maps each text's page position to its
    // text. Two layouts can then be compared at the same spot.
    const auto printed = [&] {
        tiz::layouts::FixedLayoutPageSource pages(db(), measurer);
        EXPECT_TRUE(pages.load(QStringLiteral("POrder"), { std::int32_t(key) }, QSizeF(12240, 15840)));
        std::map<std::pair<double, double>, QString> texts;
        for (const tiz::print::PageTextItem &item : pages.displayList().texts())
            texts[{ item.left, item.top }] = item.text;
        return texts;
    };
    const auto before = printed();
    // Title and number, at the head of the page, the margins included.
    const std::pair<double, double> titleAt { 700 + 8000, 700 + 405 };
    ASSERT_EQ(before.count(titleAt), 1u);
    auto e = openOrder(key);
    // Closing the editor hands its captions to print. The layout taken afterwards must still show
    // the same title at that spot.
    e->cmdClose_Click();
    e.reset();
    const auto after = printed();
    ASSERT_EQ(after.count(titleAt), 1u);
    EXPECT_EQ(after.at(titleAt), before.at(titleAt));
    QStringList shown;
    for (const auto &[at, text] : after)
        shown << text;
    EXPECT_TRUE(shown.contains(QStringLiteral("Paid Amount:"))) << shown.join(QLatin1Char('|')).toStdString();
    for (const QString &text : shown) {
        // No caption may keep an access-key "&", and none may show a field name in the title's
        // place.
        EXPECT_FALSE(text.contains(QLatin1Char('&'))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("InvKey"))) << text.toStdString();
    }
}

// Page Options opens the kind's print options once, over the editor's own
// captions, and what they store is the kind's section.
TEST_F(PurchaseOrderDbTest, PageOptionsOpenThePrintOptionsOfTheKind)
{
    const std::int64_t key = addStoredOrder(QStringLiteral("0000013"), { QStringLiteral("A") }, 0);
    auto e = openOrder(key);
    // The shared helper opens Page Options on this editor and checks that the options dialog opens
    // once and stores under the POrder section.
    tiz::test::expectPageOptionsStoreTaxRate(*e, responder, QStringLiteral("POrder Options"), QStringLiteral("POrder"));
}

// "Paid Amount" and "Received" open the applied-documents viewer on this
// order: its payments and its receipts.
TEST_F(PurchaseOrderDbTest, PaidAndReceivedOpenTheViewerOnTheOrder)
{
    const std::int64_t key = addStoredOrder(QStringLiteral("0000012"), { QStringLiteral("A") }, 0);
    run(QStringLiteral("UPDATE POrder SET Vendor = 4"));
    QList<tiz::core::EditorRequest> requests;
    // Replaces the viewer editor so each button's request can be read instead of opening a window.
    // It is cleared again right after the clicks.
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), [&requests](const tiz::core::EditorRequest &r) {
        requests << r;
        return tiz::core::EditorResult {};
    });
    auto e = openOrder(key);
    e->cmdPaid->click();
    e->cmdShipped->click();
    tiz::core::RecordEditors::install(QStringLiteral("PaymentInv"), {});
    ASSERT_EQ(requests.size(), 2);
    // Paid opens the viewer on the order's payments and Received on its receipts, each for this
    // order's key, number and vendor 4.
    EXPECT_EQ(requests[0].regim, QStringLiteral("PaymentVenOrd"));
    EXPECT_EQ(requests[1].regim, QStringLiteral("Received"));
    for (const tiz::core::EditorRequest &r : requests) {
        EXPECT_EQ(r.key, key);
        EXPECT_EQ(r.number, QStringLiteral("0000012"));
        EXPECT_EQ(r.party, 4);
    }
}

// From the dashboard's reorder list: the rows of the current row's vendor,
// or the current row alone when it names none.
TEST_F(PurchaseOrderDbTest, ReorderListGivesTheLines)
{
    // A reorder list built from literal rows: A and C have preferred vendor V1, and B has none.
    tiz::db::Recordset reorder;
    ASSERT_TRUE(reorder.open(db(), QStringLiteral(
        "SELECT 'A' AS ItemName, 2.5 AS ListPrice, 4 AS Reord, 'V1' AS PrefVendor, 'buy A' AS PODescription"
        " UNION ALL SELECT 'B', 1, 2, '', 'buy B'"
        " UNION ALL SELECT 'C', 3, 1, 'V1', 'buy C'")));
    struct Case
    {
        int current;
        QStringList codes;
    };
    // With row 0 current, every row of V1 is taken: A and C. With row 1 current, B has no vendor
    // and is taken alone.
    const Case cases[] = { { 0, { QStringLiteral("A"), QStringLiteral("C") } }, { 1, { QStringLiteral("B") } } };
    for (const Case &c : cases) {
        reorder.setCurrentRow(c.current);
        auto e = openOrder();
        // take fills the order's lines from the list. It counts as an edit, so Save becomes
        // enabled.
        tiz::documents::ReorderLines::take(*e, reorder);
        QStringList codes;
        for (int row = 0; row < e->rsD.recordCount(); ++row)
            codes << e->rsD.valueAt(row, e->rsD.fieldIndex(QStringLiteral("ProductCode"))).toText();
        EXPECT_EQ(codes, c.codes);
        EXPECT_TRUE(e->cmdUpdate->isEnabled());
    }
    reorder.setCurrentRow(0);
    auto e = openOrder();
    tiz::documents::ReorderLines::take(*e, reorder);
    // Each line is list price times reorder quantity: 2.5 x 4 + 3 x 1 = 13.
    EXPECT_DOUBLE_EQ(e->header(QStringLiteral("SubTotal")).toDouble(), 2.5 * 4 + 3 * 1);
    EXPECT_EQ(e->rsD.valueAt(1, e->rsD.fieldIndex(QStringLiteral("Description"))).toText(), QStringLiteral("buy C"));
}

}  // namespace

namespace {

// A group whose closing line was deleted owns no lines below it: typing an
// item over its group line removes nothing else. A whole group loses its
// members and closing line, and nothing after them. Saved, the lines read
// back as shown.
TEST_F(PurchaseOrderDbTest, ReplacingAGroupLineRemovesOnlyItsOwnLines)
{
    // KIT-B, made with type 7, is a group of 2 WIDGET and 3 OIL. Typing it into a line expands it
    // into four rows.
    const std::int64_t widget = addItem(QStringLiteral("WIDGET"), 2);
    const std::int64_t oil = addItem(QStringLiteral("OIL"), 3);
    const std::int64_t kit = addItem(QStringLiteral("KIT-B"), 0, 7);
    for (auto [component, quantity] : { std::pair { widget, 2 }, std::pair { oil, 3 } })
        run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"),
            { Value(static_cast<long long>(kit)), Value(static_cast<long long>(component)), quantity });
    const std::int64_t vendor = addVendor(QStringLiteral("V1"), QStringLiteral("Parts"));
    // In one case the group's closing line is deleted before OIL is typed over the group line; in
    // the other the group stays whole. expected lists the lines that must remain, as code x
    // quantity.
    const struct
    {
        bool closingDeleted;
        QStringList expected;  // code x quantity, in order
    } cases[] = {
        { true, { "OIL x1", "WIDGET x2", "OIL x3", "WIDGET x7" } },
        { false, { "OIL x1", "WIDGET x7" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.closingDeleted ? "closing line deleted" : "whole group");
        auto e = openOrder();
        chooseVendor(*e, vendor);
        tiz::db::Recordset &lines = e->rsD;
        const int code = lines.fieldIndex(QStringLiteral("ProductCode"));
        const int quantity = lines.fieldIndex(QStringLiteral("Quantity"));
        // Lists the lines as "code xquantity", the form expected uses.
        auto shown = [&lines, code, quantity] {
            QStringList list;
            for (int row = 0; row < lines.recordCount(); ++row)
                list << QStringLiteral("%1 x%2").arg(lines.valueAt(row, code).toText()).arg(lines.valueAt(row, quantity).toDouble());
            return list;
        };
        lines.setValueAt(0, code, QStringLiteral("KIT-B"));
        e->lines()->cellCommitted(0, code);
        ASSERT_EQ(lines.recordCount(), 4);
        ASSERT_EQ(shown().mid(0, 3), (QStringList { "KIT-B x1", "WIDGET x2", "OIL x3" }));
        ASSERT_EQ(lines.valueAt(3, code).toText(), QStringLiteral("* Subtotal *"));
        // Without its closing line, the group owns no rows below it.
        if (c.closingDeleted) {
            lines.setCurrentRow(3);
            e->lines()->cmdDelete_Click();
        }
        const int last = lines.recordCount();
        // A WIDGET line of 7 is added at the end, below the group, so the check can show that the
        // replacement stops at the group's own rows.
        lines.insertNew(last);
        lines.setValueAt(last, code, QStringLiteral("WIDGET"));
        e->lines()->cellCommitted(last, code);
        lines.setValueAt(last, quantity, 7);
        // The replacement asks whether to delete the group. The answer is set to Yes before the
        // edit so the prompt goes ahead.
        responder.answerMessage(tiz::ui::vbYes);
        const int asked = responder.messages().size();
        lines.setValueAt(0, code, QStringLiteral("OIL"));
        // Typing OIL over the group line. With the closing line gone, only row 0 changes: OIL x1,
        // WIDGET x2, OIL x3, WIDGET x7. With the group whole, its two members and the closing line
        // go too, leaving OIL x1 and WIDGET x7.
        e->lines()->cellCommitted(0, code);
        ASSERT_EQ(responder.messages().size(), asked + 1);
        EXPECT_EQ(responder.messages().last().prompt,
                  QStringLiteral("Delete this group and all of its member items from the transaction?"));
        EXPECT_EQ(shown(), c.expected);
        const QString number = e->header(QStringLiteral("POrdNomer")).toText();
        save(*e);
        ASSERT_FALSE(e->pbNew) << responder.lastPrompt().toStdString();
        QStringList stored;
        // The second field of a stored line is the code and the fifth is the quantity, rebuilt
        // into the same form for the comparison.
        for (const QString &line : storedLines(number)) {
            const QStringList fields = line.split(QLatin1Char('|'));
            stored << QStringLiteral("%1 x%2").arg(fields.value(1), fields.value(4));
        }
        EXPECT_EQ(stored, c.expected);
    }
}

// "Op&tions" edits the chosen screen template, or a new one of the kind when
// none is chosen; cancelled, the order shows its template again and is
// unchanged.
TEST_F(PurchaseOrderDbTest, OptionsOpenTheChosenOrANewScreenTemplate)
{
    auto e = openOrder();
    const std::int32_t chosen = e->cmbTemplate->currentData().toInt();
    ASSERT_GT(chosen, 0);
    QList<std::tuple<QString, bool, std::int32_t>> opened;
    // Records how each template dialog was opened (kind, new or not, key) and cancels it.
    auto record = [&opened](QDialog &dialog) {
        auto &options = dynamic_cast<tiz::templates::frmScreenOptions &>(dialog);
        opened << std::tuple { options.pbRegim, options.pbNew, options.pbKey };
        return int(QDialog::Rejected);
    };
    responder.answerModal(record);
    // With a template chosen, Options opens that template. Cancelling it leaves the order
    // unchanged, so Save stays disabled.
    e->cmdSettingPro->click();
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    // Index 0 chooses no template, so the next Options opens a new template of the kind, with key
    // -1.
    e->cmbTemplate->setCurrentIndex(0);
    responder.answerModal(record);
    e->cmdSettingPro->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], (std::tuple { QStringLiteral("POrder"), false, chosen }));
    EXPECT_EQ(opened[1], (std::tuple { QStringLiteral("POrder"), true, -1 }));
    // After the cancel, the combo goes back to the template chosen before.
    EXPECT_EQ(e->cmbTemplate->currentData().toInt(), chosen);
    for (const auto &message : responder.messages())
        EXPECT_FALSE(message.prompt.contains(QStringLiteral("not available"))) << message.prompt.toStdString();
}

// The File menu reads "Page &Options" and "&Print", and "&Print" prints as
// the button does.
TEST_F(PurchaseOrderDbTest, FileMenuPrintsTheOrder)
{
    QList<tiz::preview::PrintRequest> opened;
    tiz::preview::setTemplatePreviewOpener(
        [&opened](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) {
            opened << request;
        });
    const std::int64_t key = addStoredOrder(QStringLiteral("0000012"), { QStringLiteral("A") }, 4);
    auto e = openOrder(key);
    QStringList file;
    QAction *print = nullptr;
    // Finds the File menu in the editor's menu bar, and its Print entry, by their captions.
    for (QAction *menu : e->findChildren<QMenuBar *>().value(0)->actions())
        if (menu->text() == QLatin1String("&File"))
            for (QAction *entry : menu->menu()->actions()) {
                file << entry->text();
                if (entry->text() == QLatin1String("&Print"))
                    print = entry;
            }
    EXPECT_TRUE(file.contains(QStringLiteral("Page &Options"))) << file.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(file.contains(QStringLiteral(" &Page Options")));
    EXPECT_FALSE(file.contains(QStringLiteral("P&rint")));
    ASSERT_NE(print, nullptr);
    // Triggering the menu entry must produce one print request for this order and the current
    // template, as the button does.
    print->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].kind, QStringLiteral("POrder"));
    EXPECT_EQ(opened[0].records.value(0).key, key);
    EXPECT_EQ(opened[0].templateKey, e->cmbTemplate->currentData().toInt());
    tiz::preview::setTemplatePreviewOpener({});
}

// The order's commands and boxes carry their tool tips.
TEST_F(PurchaseOrderDbTest, ToolTips)
{
    auto e = openOrder();
    const std::pair<const char *, const char *> tips[] = {
        { "cmdUpdate", "Save order in the database" },
        { "cmdSettingPro", "Customize your order" },
        { "cmdNewItem", "Add row, F2" },
        { "cmdProducts", "Products list,  F4" },
        { "cmdFind", "Find, F7" },
        { "txtFields(1)", "Unique number" },
        { "txtFields(3)", "Date of document" },
        { "txtFields(26)", "You expect deriving the products" },
    };
    // Each control is looked up by its form name, so a missing control fails here before its tip
    // is read.
    for (auto [name, tip] : tips) {
        QWidget *control = e->control(QLatin1String(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->toolTip(), QLatin1String(tip)) << name;
    }
    // The notes and the group boxes by the columns they show.
    EXPECT_EQ(e->txtFields[21]->toolTip(), QStringLiteral("Its not for print"));
    EXPECT_EQ(e->txtFields[20]->toolTip(), QStringLiteral("Classification of the Porders"));
}

// Help › "&Overview" of every document editor opens the program's help file.
TEST_F(PurchaseOrderDbTest, HelpOverviewOpensTheHelpFile)
{
    QList<QUrl> opened;
    // Opening the help file goes through this handler, so no viewer starts and the test collects
    // the URLs asked for.
    tiz::core::UrlOpener::setHandler([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    // Writes the help file into the test folder. The check below matches the end of the opened
    // file's path.
    folder.writeFile("kelmot.chm", "help");
    // Registers the stock-move kinds before the loop opens each kind's editor by name.
    tiz::documents::registerStockMoveKinds();
    const QStringList kinds { "Invoice", "Estimate", "Order", "SaleReceipt", "WorkOrder", "Transfer", "POrder" };
    for (const QString &kind : kinds) {
        SCOPED_TRACE(kind.toStdString());
        auto e = open(kind);
        QAction *overview = nullptr;
        for (QAction *entry : e->findChildren<QAction *>())
            if (entry->text() == QLatin1String("&Overview"))
                overview = entry;
        ASSERT_NE(overview, nullptr);
        const int before = int(opened.size());
        const int asked = responder.messages().size();
        overview->trigger();
        ASSERT_EQ(opened.size(), before + 1);
        EXPECT_TRUE(opened.last().toLocalFile().endsWith(QStringLiteral("/kelmot.chm")));
        // Opening help must not raise a prompt in any of the kinds.
        EXPECT_EQ(responder.messages().size(), asked) << responder.lastPrompt().toStdString();
    }
    tiz::core::UrlOpener::setHandler({});
}

}  // namespace
