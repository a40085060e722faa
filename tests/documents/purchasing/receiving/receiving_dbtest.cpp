#include "documents/frame/editorfixture.h"
#include "documents/frame/pageoptionscheck.h"

#include "core/connection/companysettings.h"
#include "core/editors/recordpickers.h"
#include "core/settings/modini.h"
#include "core/stock/itemcosts.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenttraits.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/party/partyheader.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/receipt/posreceipt.h"
#include "documents/purchasing/receiving/receiverkind.h"
#include "documents/purchasing/receiving/receivingcommands.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "core/values/decimals/money.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"
#include "templates/designer/frmnewproperties.h"
#include "templates/options/frmscreenoptions.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <cmath>

using tiz::Value;
using tiz::documents::DocumentEditor;
using tiz::core::ItemCosts;

namespace {

Value key(std::int64_t k)
{
    return Value(static_cast<long long>(k));
}

struct ReceiptLineInput
{
    const char *code;
    double received;
    double price;
    std::int64_t productKey;
};

class ReceivingDbTest : public tiz::test::EditorFixture
{
protected:
    const int m_amountDecimals = Module1::gAmountDecimals;
    const QString m_amountFormat = Module1::gAmountFormat;

    void SetUp() override
    {
        EditorFixture::SetUp();
        tiz::documents::installReceivingEditor({});
    }
    void TearDown() override
    {
        Module1::gAmountDecimals = m_amountDecimals;
        Module1::gAmountFormat = m_amountFormat;
        EditorFixture::TearDown();
    }

    // A case's amount decimals; the company's come back when the test ends.
    static void useAmountDecimals(int decimals)
    {
        Module1::gAmountDecimals = decimals;
        Module1::gAmountFormat = Module1::DecimalsFormat(decimals);
    }

    std::unique_ptr<DocumentEditor> openReceipt(std::int64_t receiptKey = -1)
    {
        return open(QStringLiteral("Receiver"), receiptKey);
    }

    std::int64_t addVendor(const QString &number, bool hold = false, bool printNotes = false)
    {
        return insert(QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName, CompanyName, Salesperson, Comments,"
                                     " PrintNotesInv, Hold) VALUES (?, ?, ?, 'Sam', 'vendor notes', ?, ?)"),
                      { number, number, QStringLiteral("Co ") + number, printNotes ? 1 : 0, hold ? 1 : 0 },
                      QStringLiteral("Vendor"), QStringLiteral("VendorKey"));
    }

    std::int64_t addItem(const QString &name, double cost = 1, const QString &method = QStringLiteral("Manual"),
                         double percent = 0, double salesPrice = 99)
    {
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, PODescription,"
                                     " InvDescription, YourCost, ListPrice, SalesPrice, MethodSales, PercentSales,"
                                     " TaxPO, TaxInv, ProdType, NonStock, NonDepleting, PrefVendorKey)"
                                     " VALUES (?, ?, ?, 'buy text', 'sales text', ?, 0, ?, ?, ?, 1, 0, 2, 0, 0, 77)"),
                      { name, name, name, cost, salesPrice, method, percent }, QStringLiteral("Product"),
                      QStringLiteral("ProductKey"));
    }

    // A stock row of another document for the item.
    void addStockRow(std::int64_t item, double received, double costs, int status = 0, int transfer = 0,
                     const QString &number = QStringLiteral("OLD"))
    {
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Status,"
                           " Transfer) VALUES (?, ?, ?, ?, ?, ?)"),
            { number, key(item), received, costs, status, transfer });
    }

    static void setLine(DocumentEditor &e, int row, const char *column, const Value &value)
    {
        ASSERT_TRUE(e.rsD.setValueAt(row, e.rsD.fieldIndex(QLatin1String(column)), value)) << column;
    }

    static void setLines(DocumentEditor &e, const std::vector<ReceiptLineInput> &lines)
    {
        tiz::db::Recordset &rows = e.rsD;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i);
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const ReceiptLineInput &l = lines[i];
            setLine(e, row, "ProductCode", QString::fromUtf8(l.code));
            setLine(e, row, "Description", QStringLiteral("line ") + QString::fromUtf8(l.code));
            setLine(e, row, "Taxable", QStringLiteral("N"));
            setLine(e, row, "ToDayReceiv", l.received);
            setLine(e, row, "ReceivPrice", l.price);
            setLine(e, row, "ItemType", 0);
            setLine(e, row, "ProductKey", key(l.productKey));
        }
        while (rows.recordCount() > int(lines.size())) {
            rows.setCurrentRow(rows.recordCount() - 1);
            rows.deleteCurrent();
        }
        e.RecalcTotals();
    }

    // A purchase order of `total`, `paid` on it by payment VP1.
    std::int64_t prepaidOrder(const QString &number, std::int64_t vendor, double total, double paid)
    {
        const std::int64_t order = insert(QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor, Total, BalanceDue)"
                                                         " VALUES (?, ?, ?, ?)"),
                                          { number, key(vendor), total, total - paid }, QStringLiteral("POrder"),
                                          QStringLiteral("POrdKey"));
        run(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount, Status)"
                           " VALUES ('VP1', 'POrder', ?, ?, ?, 0)"),
            { key(order), number, paid });
        return order;
    }

    // What a receipt or purchase order owes, stored and as its balance view sums it.
    struct Owed
    {
        const char *table, *keyColumn, *view;
        std::int64_t key;
        double owed;
    };
    void expectOwed(const std::vector<Owed> &documents)
    {
        for (const Owed &d : documents) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(d.table)).arg(d.key).toStdString());
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE InvKey = ?").arg(QLatin1String(d.view)),
                                    { key(d.key) })
                                 .toDouble(),
                             d.owed);
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT BalanceDue FROM %1 WHERE %2 = ?")
                                        .arg(QLatin1String(d.table), QLatin1String(d.keyColumn)),
                                    { key(d.key) })
                                 .toDouble(),
                             d.owed);
        }
    }

    static bool save(DocumentEditor &e)
    {
        e.SetChanged(true);
        e.cmdUpdate_Click();
        return !e.cmdUpdate->isEnabled();
    }

    QStringList storedLines(const QString &number)
    {
        QStringList lines;
        tiz::db::Statement rows = db().prepare(QStringLiteral(
            "SELECT ProductCode, ToDayReceiv, ReceivPrice, Costs, Extention, ProductKey, ItemType, Warehouse,"
            " Status, Transfer FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"));
        EXPECT_TRUE(rows.exec({ number }));
        while (rows.next()) {
            QStringList fields;
            for (int c = 0; c < 10; ++c) {
                const Value v = rows.value(c);
                fields << (v.isEmptyOrNull() ? QStringLiteral("~")
                           : v.isNumber()    ? QString::number(v.toDouble())
                                             : v.toText());
            }
            lines << fields.join(QLatin1Char('|'));
        }
        return lines;
    }

    // Every row a receipt's save may write.
    QStringList footprint()
    {
        QStringList rows;
        rows << column(QStringLiteral("SELECT ReceiverKey || ':' || ReceiverNomer || ':' || COALESCE(Total, 0)"
                                      " FROM Receiver ORDER BY ReceiverKey"));
        rows << column(QStringLiteral("SELECT RecDetKey || ':' || ReceiverNomer || ':' || COALESCE(ToDayReceiv, 0)"
                                      " FROM ReceiverDetail ORDER BY RecDetKey"));
        rows << column(QStringLiteral("SELECT PKey || ':' || COALESCE(ReceiverNomer, '-') FROM LastNum"));
        rows << column(QStringLiteral("SELECT ProductKey || ':' || FullName || ':' || COALESCE(YourCost, 0) || ':'"
                                      " || COALESCE(PrefVendorKey, 0) FROM Product ORDER BY ProductKey"));
        rows << column(QStringLiteral("SELECT PayDetKey || ':' || Payment || ':' || InvKey FROM PaymentDetailVen"
                                      " ORDER BY PayDetKey"));
        return rows;
    }

    double itemValue(std::int64_t item, const char *column)
    {
        return scalar(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(QLatin1String(column)),
                      { key(item) })
            .toDouble();
    }

    void refuse(const char *table, const char *event)
    {
        if (db().engine() == tiz::db::Engine::Sqlite) {
            run(QStringLiteral("CREATE TRIGGER refuse_it BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(QLatin1String(event), QLatin1String(table)));
            return;
        }
        run(QStringLiteral("CREATE FUNCTION refuse_it() RETURNS trigger AS $$"
                           " BEGIN RAISE EXCEPTION 'refused'; END $$ LANGUAGE plpgsql"));
        run(QStringLiteral("CREATE TRIGGER refuse_it BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_it()")
                .arg(QLatin1String(event), QLatin1String(table)));
    }
};

// A new receipt: the proposed number, received today, one blank line, its
// window's captions and names, nothing to save yet.
TEST_F(ReceivingDbTest, NewReceiptDefaults)
{
    // Only the first tax's rate and switches come from the section.
    const QString ini = modINI::MainSettingsPath();
    for (auto [name, value] : { std::pair { "TaxRate", "7.5" }, { "CalcTax", "1" }, { "TaxShipping", "1" },
                                { "CalcTax2", "1" }, { "TaxRate2", "3" } })
        ASSERT_TRUE(modINI::PutProfileValue(ini, QStringLiteral("Receiver"), QLatin1String(name), QLatin1String(value)));
    auto e = openReceipt();
    EXPECT_EQ(e->header(QStringLiteral("TaxRate")).toDouble(), 7.5);
    EXPECT_EQ(e->header(QStringLiteral("CalcTax")).toDouble(), 1);
    EXPECT_EQ(e->header(QStringLiteral("TaxShipping")).toDouble(), 1);
    EXPECT_EQ(e->header(QStringLiteral("CalcTax2")).toDouble(), 0);
    EXPECT_EQ(e->header(QStringLiteral("TaxRate2")).toDouble(), 0);
    EXPECT_EQ(e->windowTitle(), QStringLiteral("Receiving "));
    EXPECT_EQ(e->lblCaption->text(), QStringLiteral("Item Receipt"));
    EXPECT_FALSE(Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText().trimmed().isEmpty());
    const QDate today = tiz::ui::clock().now().date();
    EXPECT_EQ(e->header(QStringLiteral("Date")).toDateTime().date(), today);
    EXPECT_EQ(e->header(QStringLiteral("DateReceived")).toDateTime().date(), today);
    EXPECT_EQ(e->header(QStringLiteral("Warehouse")).toDouble(), 0);
    ASSERT_EQ(e->rsD.recordCount(), 1);
    EXPECT_EQ(e->rsD.fieldCount(), 23);
    EXPECT_EQ(e->control(QStringLiteral("txtVendorNomer")), e->txtCustomNomer);
    EXPECT_EQ(e->control(QStringLiteral("txtFields(23)")), e->txtFields[32]);
    EXPECT_TRUE(e->cmdPaid->isHidden());
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    // The built-in template switches the line locations and serials off.
    EXPECT_EQ(e->header(QStringLiteral("ItemLocation")).toDouble(), 0);
    EXPECT_EQ(e->header(QStringLiteral("Serialized")).toDouble(), 0);
}

// A receipt saves whole: header, lines (a typed code that is an item takes
// its key and kind 2), the last number used, and the items' new cost, list
// price, vendor and sales price; the stock views count the received lines.
TEST_F(ReceivingDbTest, SaveStoresReceiptAndCostsItems)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t item = addItem(QStringLiteral("A100"), 2, QStringLiteral("% Markup from Cost"), 20);
    addStockRow(item, 10, 2.0);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, { { "A100", 10, 3.0, -1 } });
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedLines(number), QStringList { QStringLiteral("A100|10|3|3|30|%1|2|1|0|0").arg(item) });
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText(), number);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(), 30);
    EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 2.5);
    EXPECT_DOUBLE_EQ(itemValue(item, "ListPrice"), 3);
    EXPECT_DOUBLE_EQ(itemValue(item, "SalesPrice"), 3);
    EXPECT_EQ(itemValue(item, "PrefVendorKey"), double(vendor));
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"), { key(item) }).toDouble(),
                     20);
    EXPECT_FALSE(e->pbNew);
    EXPECT_TRUE(e->pbNeedSave);
    EXPECT_EQ(e->pbInvNomer, number);
}

// A line saved with no location stands at the company's own: reopened, its
// Location cell names it as the company is named (Our Company while it has
// no name).
TEST_F(ReceivingDbTest, ALineAtTheCompanysLocationShowsItAsTheCompanyIsNamed)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t item = addItem(QStringLiteral("A100"));
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, { { "A100", 1, 3.0, -1 } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const std::int64_t receipt = e->pbInvKey.toLongLong();
    ASSERT_EQ(scalar(QStringLiteral("SELECT Warehouse FROM ReceiverDetail WHERE ProductKey = ?"), { key(item) })
                  .toInteger(), 1);
    for (const char *name : { "", "Acme & Sons" }) {
        SCOPED_TRACE(name);
        run(QStringLiteral("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1"),
            { *name ? Value(name) : Value::null() });
        auto reopened = openReceipt(receipt);
        ASSERT_GE(reopened->rsD.recordCount(), 1);
        EXPECT_EQ(reopened->rsD.valueAt(0, reopened->rsD.fieldIndex(QStringLiteral("WarehouseName"))).toText(),
                  *name ? QString::fromUtf8(name) : QStringLiteral("Our Company"));
    }
}

struct CostCase
{
    const char *name;
    const char *method;
    double percent;
    double receivedBefore, costBefore;
    int statusBefore, transferBefore;
    double received, price;
    bool withVendor;
    double cost, salesPrice;
    bool vendorSet;
};

// The average over the item's counted stock rows and the sales price by
// the item's method.
TEST_F(ReceivingDbTest, ItemCostsTable)
{
    const CostCase cases[] = {
        { "average", "Manual", 0, 10, 2.0, 0, 0, 10, 3.0, true, 2.5, 99, true },
        { "markup", "% Markup from Cost", 20, 10, 2.0, 0, 0, 10, 3.0, true, 2.5, 3.0, true },
        { "list discount", "Discount from List", 10, 10, 2.0, 0, 0, 10, 3.0, true, 2.5, 2.7, true },
        { "margin", "Margin from Cost", 50, 10, 2.0, 0, 0, 10, 3.0, true, 2.5, 5.0, true },
        { "margin of all", "Margin from Cost", 100, 10, 2.0, 0, 0, 10, 3.0, true, 2.5, 99, true },
        // All of it returned: nothing left to average, the cost (1) stays,
        // and the price is what its method makes of that cost.
        { "all returned", "Manual", 0, 10, 2.0, 0, 0, -10, 3.0, true, 1, 99, true },
        { "all returned, markup", "% Markup from Cost", 50, 10, 2.0, 0, 0, -10, 3.0, true, 1, 1.5, true },
        { "voided receipt", "Manual", 0, 10, 2.0, 2, 0, 10, 3.0, true, 3.0, 99, true },
        { "transfer row", "Manual", 0, 10, 2.0, 0, 5, 10, 3.0, true, 3.0, 99, true },
        { "adjustment row", "Manual", 0, -5, 2.0, 0, 0, 10, 3.0, true, 4.0, 99, true },
        { "no vendor", "Manual", 0, 10, 2.0, 0, 0, 10, 3.0, false, 2.5, 99, false },
    };
    const std::int64_t vendor = addVendor(QStringLiteral("V9"));
    int n = 0;
    for (const CostCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("C%1").arg(++n);
        const std::int64_t item = addItem(name, 1, QLatin1String(c.method), c.percent);
        addStockRow(item, c.receivedBefore, c.costBefore, c.statusBefore, c.transferBefore);
        const QString number = QStringLiteral("R%1").arg(n);
        addStockRow(item, c.received, c.price, 0, 0, number);
        ASSERT_TRUE(ItemCosts::update(db(), { { item, Value(c.price) } },
                                      c.withVendor ? key(vendor) : Value()));
        EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), c.cost);
        EXPECT_DOUBLE_EQ(itemValue(item, "SalesPrice"), c.salesPrice);
        EXPECT_DOUBLE_EQ(itemValue(item, "ListPrice"), c.price);
        EXPECT_EQ(itemValue(item, "PrefVendorKey"), c.vendorSet ? double(vendor) : 77.0);
    }
}

// An item on several lines is costed once; its last line gives the list price.
TEST_F(ReceivingDbTest, ItemOnSeveralLinesTakesTheLastPrice)
{
    const std::int64_t item = addItem(QStringLiteral("B1"));
    addStockRow(item, 1, 2.0, 0, 0, QStringLiteral("R"));
    addStockRow(item, 3, 4.0, 0, 0, QStringLiteral("R"));
    ASSERT_TRUE(ItemCosts::update(db(), { { item, Value(2.0) }, { item, Value(4.5) } }, Value()));
    EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 3.5);
    EXPECT_DOUBLE_EQ(itemValue(item, "ListPrice"), 4.5);
}

// A receipt of four items, one of them on two lines, saved from its
// window: each item takes the average of all its counted rows, its own
// last line's price as list price, the receipt's vendor and the sales
// price its own method makes. Worked out by hand:
// - A (manual price 99): 4 at 2.00 before (2 more at 5.00 on a voided
//   receipt do not count), 6 at 3.00 and 2 at 4.00 now: 34 / 12 =
//   2.83333; listed at 4.00, its last line's.
// - B (50 % markup): 10 at 1.00 before, 10 at 2.00 now: 1.50, sold at 2.25.
// - C (10 % off list): 5 at 4.00, none before: 4.00, sold at 3.60.
// - D (20 % margin): 6 at 3.00 before (5 arrived by a transfer do not
//   count), 4 at 8.00 now: 50 / 10 = 5.00, sold at 6.25.
TEST_F(ReceivingDbTest, EachItemOfAReceiptIsCostedFromAllItsOwnRows)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t a = addItem(QStringLiteral("MA"));
    const std::int64_t b = addItem(QStringLiteral("MB"), 1, QStringLiteral("% Markup from Cost"), 50);
    const std::int64_t c = addItem(QStringLiteral("MC"), 1, QStringLiteral("Discount from List"), 10);
    const std::int64_t d = addItem(QStringLiteral("MD"), 1, QStringLiteral("Margin from Cost"), 20);
    addStockRow(a, 4, 2.0);
    addStockRow(a, 2, 5.0, 2);
    addStockRow(b, 10, 1.0);
    addStockRow(d, 6, 3.0);
    addStockRow(d, 5, 9.0, 0, 5);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, { { "MA", 6, 3.0, a }, { "MC", 5, 4.0, c }, { "MB", 10, 2.0, b }, { "MA", 2, 4.0, a },
                   { "MD", 4, 8.0, d } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    struct Expected
    {
        const char *name;
        std::int64_t item;
        double cost, list, sales;
    };
    const Expected expected[] = {
        { "A", a, 2.83333, 4, 99 },
        { "B", b, 1.5, 2, 2.25 },
        { "C", c, 4, 4, 3.6 },
        { "D", d, 5, 8, 6.25 },
    };
    for (const Expected &x : expected) {
        SCOPED_TRACE(x.name);
        EXPECT_DOUBLE_EQ(itemValue(x.item, "YourCost"), x.cost);
        EXPECT_DOUBLE_EQ(itemValue(x.item, "ListPrice"), x.list);
        EXPECT_DOUBLE_EQ(itemValue(x.item, "SalesPrice"), x.sales);
        EXPECT_EQ(itemValue(x.item, "PrefVendorKey"), double(vendor));
    }
}

// Refused numbers write nothing: blank, another receipt's or adjustment's,
// and the markers of work-order and transfer rows in any case.
TEST_F(ReceivingDbTest, RefusedNumbersWriteNothing)
{
    run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType, Vendor) VALUES ('ADJ-1', 4, 0)"));
    const std::int64_t item = addItem(QStringLiteral("N1"));
    const QString taken = QStringLiteral("Sorry, but this Item Receipt Number already exists.\r"
                                         " Try to use a different Number.");
    const std::pair<const char *, QString> cases[] = {
        { "  ", QStringLiteral("You must enter a Item Receipt Number") },
        { "ADJ-1", taken },
        { "m", taken },
        { "T", taken },
    };
    for (auto [number, message] : cases) {
        SCOPED_TRACE(number);
        const QStringList before = footprint();
        auto e = openReceipt();
        setLines(*e, { { "N1", 1, 1.0, item } });
        e->txtFields[1]->setText(QString::fromLatin1(number));
        EXPECT_FALSE(save(*e));
        EXPECT_EQ(responder.lastPrompt(), message);
        if (message == taken) {
            EXPECT_EQ(responder.messages().last().title, QStringLiteral("Item Receipt Number"));
        }
        EXPECT_EQ(footprint(), before);
        EXPECT_TRUE(e->pbNew);
    }
}

// A stored receipt of three lines saved with two deletes the last row; with
// four it adds one; rows are reused in key order. The last number used is
// written by the first save only.
TEST_F(ReceivingDbTest, ResaveRewritesLinesAndKeepsLastNum)
{
    const std::int64_t a = addItem(QStringLiteral("L1")), b = addItem(QStringLiteral("L2")),
                       c = addItem(QStringLiteral("L3")), d = addItem(QStringLiteral("L4"));
    auto e = openReceipt();
    setLines(*e, { { "L1", 1, 1.0, a }, { "L2", 2, 1.0, b }, { "L3", 3, 1.0, c } });
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    ASSERT_TRUE(save(*e));
    const QStringList keys = column(
        QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"), { number });
    ASSERT_EQ(keys.size(), 3);
    run(QStringLiteral("UPDATE LastNum SET ReceiverNomer = 'ELSE'"));
    const std::int64_t stored = e->pbInvKey.toLongLong();
    setLines(*e, { { "L2", 2, 1.0, b }, { "L3", 3, 1.0, c } });
    ASSERT_TRUE(save(*e));
    EXPECT_EQ(column(QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"),
                     { number }),
              keys.mid(0, 2));
    EXPECT_EQ(storedLines(number), (QStringList { QStringLiteral("L2|2|1|1|2|%1|2|1|0|0").arg(b),
                                                  QStringLiteral("L3|3|1|1|3|%1|2|1|0|0").arg(c) }));
    setLines(*e, { { "L1", 1, 1.0, a }, { "L2", 2, 1.0, b }, { "L3", 3, 1.0, c }, { "L4", 4, 1.0, d } });
    ASSERT_TRUE(save(*e));
    EXPECT_EQ(storedLines(number).size(), 4);
    EXPECT_EQ(e->pbInvKey.toLongLong(), stored);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).toText(), QStringLiteral("ELSE"));
}

// A re-save costs every line's item again, also one whose line it leaves
// as it was: an item whose cost was changed elsewhere gets the receipts'
// average back, and every item takes the receipt's vendor.
TEST_F(ReceivingDbTest, ResaveCostsTheItemOfEveryLine)
{
    const std::int64_t first = addVendor(QStringLiteral("V1")), second = addVendor(QStringLiteral("V2"));
    const std::int64_t a = addItem(QStringLiteral("K1"), 1, QStringLiteral("% Markup from Cost"), 50),
                       b = addItem(QStringLiteral("K2"));
    addStockRow(a, 2, 1.0);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(first)));
    setLines(*e, { { "K1", 2, 3.0, a }, { "K2", 4, 5.0, b } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(itemValue(a, "YourCost"), 2);
    EXPECT_DOUBLE_EQ(itemValue(b, "YourCost"), 5);
    // Changed meanwhile elsewhere; the re-save leaves K1's line as it was.
    run(QStringLiteral("UPDATE Product SET YourCost = 42, ListPrice = 43, SalesPrice = 44, PrefVendorKey = 77"
                       " WHERE ProductKey = ?"),
        { key(a) });
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(second)));
    setLines(*e, { { "K1", 2, 3.0, a }, { "K2", 4, 7.0, b } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(itemValue(a, "YourCost"), 2);
    EXPECT_DOUBLE_EQ(itemValue(a, "ListPrice"), 3);
    EXPECT_DOUBLE_EQ(itemValue(a, "SalesPrice"), 3);
    EXPECT_DOUBLE_EQ(itemValue(b, "YourCost"), 7);
    EXPECT_DOUBLE_EQ(itemValue(b, "ListPrice"), 7);
    EXPECT_EQ(itemValue(a, "PrefVendorKey"), double(second));
    EXPECT_EQ(itemValue(b, "PrefVendorKey"), double(second));
    // Changed elsewhere with no line of the receipt changed at all.
    run(QStringLiteral("UPDATE Product SET YourCost = 42 WHERE ProductKey = ?"), { key(b) });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(itemValue(b, "YourCost"), 7);
    EXPECT_DOUBLE_EQ(itemValue(a, "YourCost"), 2);
}

// An item whose list price alone was changed elsewhere (its cost, sales
// price and vendor as the receipt gives them) takes the receipt's price back
// on a re-save that changes no line.
TEST_F(ReceivingDbTest, ResaveWritesTheListPriceChangedElsewhereBack)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t item = addItem(QStringLiteral("L1"));
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, { { "L1", 2, 5.0, item } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    ASSERT_DOUBLE_EQ(itemValue(item, "ListPrice"), 5);
    run(QStringLiteral("UPDATE Product SET ListPrice = 43 WHERE ProductKey = ?"), { key(item) });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_DOUBLE_EQ(itemValue(item, "ListPrice"), 5);
    EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 5);
    EXPECT_DOUBLE_EQ(itemValue(item, "SalesPrice"), 99);  // a manual price stays
    EXPECT_EQ(itemValue(item, "PrefVendorKey"), double(vendor));
}

// Items that hold the figures the receipt gives them are not written again:
// with every item write refused, such a re-save still succeeds.
TEST_F(ReceivingDbTest, ResaveLeavesItemsThatHoldTheirFiguresUnwritten)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t a = addItem(QStringLiteral("H1"), 1, QStringLiteral("Margin from Cost"), 20);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, { { "H1", 3, 1.7, a } });
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    refuse("Product", "UPDATE");
    setLine(*e, 0, "Description", QStringLiteral("described again"));
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Description FROM ReceiverDetail WHERE ProductKey = ?"), { key(a) }).toText(),
              QStringLiteral("described again"));
    EXPECT_DOUBLE_EQ(itemValue(a, "YourCost"), 1.7);
    EXPECT_DOUBLE_EQ(itemValue(a, "SalesPrice"), 2.125);
}

// A receipt given another number takes its stored lines along.
TEST_F(ReceivingDbTest, RenumberedReceiptMovesItsLines)
{
    const std::int64_t a = addItem(QStringLiteral("M1"));
    auto e = openReceipt();
    setLines(*e, { { "M1", 2, 1.0, a } });
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    ASSERT_TRUE(save(*e));
    e->setHeader(QStringLiteral("ReceiverNomer"), QStringLiteral("NEW-7"));
    ASSERT_EQ(e->txtFields[1]->text(), QStringLiteral("NEW-7"));
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_TRUE(storedLines(number).isEmpty());
    EXPECT_EQ(storedLines(QStringLiteral("NEW-7")).size(), 1);
    EXPECT_EQ(e->rsD.recordCount(), 1);
}

// The order's prepayments move after Yes, the balance running down; after
// No they stay and the question comes again.
TEST_F(ReceivingDbTest, OrderPrepaymentsMoveAfterYes)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V2"));
    const std::int64_t order = insert(QStringLiteral("INSERT INTO POrder (POrdNomer, Vendor) VALUES ('PO-5', ?)"),
                                      { key(vendor) }, QStringLiteral("POrder"), QStringLiteral("POrdKey"));
    for (auto [number, paid] : { std::pair { "P1", 100.0 }, { "P2", 50.0 } })
        run(QStringLiteral("INSERT INTO PaymentDetailVen (PaymentNomer, Payment, InvKey, InvNomer, PaidAmount)"
                           " VALUES (?, 'POrder', ?, 'PO-5', ?)"),
            { QString::fromLatin1(number), key(order), paid });
    const std::int64_t item = addItem(QStringLiteral("P100"));
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    e->setHeader(QStringLiteral("POrdKey"), key(order));
    e->setHeader(QStringLiteral("POrdNomer"), QStringLiteral("PO-5"));
    setLines(*e, { { "P100", 4, 100.0, item } });
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    responder.answerMessage(tiz::ui::vbNo);
    ASSERT_TRUE(save(*e));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("You have Payment # P1;P2; to Purchase Order number PO-5\r"
                                                     " Want to transfer it on Receiving List number%1 ?")
                                          .arg(number));
    EXPECT_EQ(count(QStringLiteral("PaymentDetailVen WHERE Payment = 'POrder'")), 2);
    responder.answerMessage(tiz::ui::vbYes);
    ASSERT_TRUE(save(*e));
    EXPECT_EQ(column(QStringLiteral("SELECT Payment || ':' || InvNomer FROM PaymentDetailVen ORDER BY PayDetKey")),
              (QStringList { QStringLiteral("Receive:") + number, QStringLiteral("Receive:") + number }));
    const QStringList balances
        = column(QStringLiteral("SELECT BalanceDue FROM PaymentDetailVen WHERE InvKey = ? ORDER BY PayDetKey"),
                 { key(e->pbInvKey.toLongLong()) });
    ASSERT_EQ(balances.size(), 2);
    EXPECT_DOUBLE_EQ(balances[0].toDouble(), 400);
    EXPECT_DOUBLE_EQ(balances[1].toDouble(), 300);
    // The moved payments count as paid on the receipt: its vendor stays.
    EXPECT_FALSE(e->cmdCustomer->isEnabled());
}

// A receipt that takes its prepaid purchase order's payment stores what is
// still owed on it, and the order its whole total again: both as the
// balance views sum their applications.
TEST_F(ReceivingDbTest, AReceiptThatTakesTheOrdersPrepaymentStoresBothBalances)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V3"));
    const std::int64_t order = prepaidOrder(QStringLiteral("PO-6"), vendor, 60, 15);
    const std::int64_t item = addItem(QStringLiteral("P40"));
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    e->setHeader(QStringLiteral("POrdKey"), key(order));
    e->setHeader(QStringLiteral("POrdNomer"), QStringLiteral("PO-6"));
    setLines(*e, { { "P40", 4, 10.0, item } });
    responder.answerMessage(tiz::ui::vbYes);
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const std::int64_t receipt = e->pbInvKey.toLongLong();
    expectOwed({ { "Receiver", "ReceiverKey", "ReceivPay", receipt, 25 }, { "POrder", "POrdKey", "POrderPay", order, 60 } });
    EXPECT_DOUBLE_EQ(Module1::NumOrZero(e->header(QStringLiteral("BalanceDue"))), 25);
}

// Two clerks make a receipt from the same prepaid purchase order. The
// second clerk's question is open while the first answers Yes and saves;
// the second Yes finds nothing left on the order, says so and moves
// nothing: the first receipt keeps the payment, every balance stays true.
TEST_F(ReceivingDbTest, AnOrdersPrepaymentMovesToOneReceiptOnly)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V4"));
    const std::int64_t order = prepaidOrder(QStringLiteral("PO-7"), vendor, 32, 30);
    const std::int64_t item = addItem(QStringLiteral("P8"));
    const std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    std::unique_ptr<DocumentEditor> receipts[2];
    for (int clerk = 0; clerk < 2; ++clerk) {
        receipts[clerk] = open(QStringLiteral("Receiver"), -1, clerk == 0 ? otherClerk.get() : nullptr);
        DocumentEditor &e = *receipts[clerk];
        ASSERT_TRUE(e.party()->takeParty(std::int32_t(vendor)));
        e.setHeader(QStringLiteral("POrdKey"), key(order));
        e.setHeader(QStringLiteral("POrdNomer"), QStringLiteral("PO-7"));
        e.setHeader(QStringLiteral("ReceiverNomer"), QStringLiteral("R-%1").arg(clerk + 1));
        setLines(e, { { "P8", 4, 8.0, item } });
    }
    responder.answerMessageAfter(
        [&] {
            responder.answerMessage(tiz::ui::vbYes);
            EXPECT_TRUE(save(*receipts[0])) << responder.lastPrompt().toStdString();
        },
        tiz::ui::vbYes);
    ASSERT_TRUE(save(*receipts[1])) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("The payments of Purchase Order number PO-7 were transferred meanwhile"
                                                     " by another user: nothing was left to transfer on Receiving List"
                                                     " number R-2."));
    const std::int64_t first = receipts[0]->pbInvKey.toLongLong();
    const std::int64_t second = receipts[1]->pbInvKey.toLongLong();
    EXPECT_EQ(column(QStringLiteral("SELECT Payment || ':' || InvNomer FROM PaymentDetailVen")),
              QStringList { QStringLiteral("Receive:R-1") });
    expectOwed({ { "Receiver", "ReceiverKey", "ReceivPay", first, 2 },
                 { "Receiver", "ReceiverKey", "ReceivPay", second, 32 },
                 { "POrder", "POrdKey", "POrderPay", order, 32 } });
}

// Two clerks change one stored receipt: the first retypes a price and
// saves, the second takes a line off and saves. The second is told, in the
// program's words alone, what the first changed (the price at its own
// places), nothing is stored and the window keeps the line taken off; her
// next Save stores her receipt over the first clerk's change.
TEST_F(ReceivingDbTest, TheSecondOfTwoClerksChangingOneReceiptIsToldWhatTheFirstChangedAndKeepsHers)
{
    const std::int64_t a = addItem(QStringLiteral("RA")), b = addItem(QStringLiteral("RB"));
    std::int64_t receipt = 0;
    QString number;
    {
        auto storing = openReceipt();
        setLines(*storing, { { "RA", 3, 2.0, a }, { "RB", 5, 1.0, b } });
        ASSERT_TRUE(save(*storing)) << responder.lastPrompt().toStdString();
        receipt = storing->pbInvKey.toLongLong();
        number = Module1::FieldText(storing->header(QStringLiteral("ReceiverNomer"))).toText().trimmed();
    }
    const std::unique_ptr<tiz::db::Connection> otherClerk = database.openAnother();
    ASSERT_TRUE(otherClerk && otherClerk->isOpen());
    auto first = open(QStringLiteral("Receiver"), receipt, otherClerk.get());
    auto second = openReceipt(receipt);
    setLine(*first, 0, "ReceivPrice", 3.6667);
    ASSERT_TRUE(save(*first)) << responder.lastPrompt().toStdString();
    const QStringList afterFirst = storedLines(number);

    // The line taken off through the window's own Delete.
    ASSERT_TRUE(second->rsD.setCurrentRow(1));
    second->cmdDelete->click();
    ASSERT_EQ(second->rsD.recordCount(), 1);
    const qsizetype shownBefore = responder.messages().size();
    EXPECT_FALSE(save(*second));
    ASSERT_EQ(responder.messages().size(), shownBefore + 1);
    const QString told = responder.lastPrompt();
    EXPECT_TRUE(told.startsWith(QStringLiteral("Another user saved this ")) && told.contains(QStringLiteral(" after you opened it:\n")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Line 1 (RA), Receiving Price: 2 when you opened it, 3.6667 now")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Row cannot be located"))) << told.toStdString();
    EXPECT_EQ(storedLines(number), afterFirst);
    EXPECT_EQ(second->rsD.recordCount(), 1);
    EXPECT_TRUE(second->cmdUpdate->isEnabled());

    ASSERT_TRUE(save(*second)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(responder.messages().size(), shownBefore + 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedLines(number), (QStringList { QStringLiteral("RA|3|2|2|6|%1|2|1|0|0").arg(a) }));
}

// A cost update that fails leaves nothing written: no header, no lines, no
// last number, no added item; the receipt stays new and can be saved again.
TEST_F(ReceivingDbTest, FailingCostUpdateWritesNothing)
{
    const std::int64_t item = addItem(QStringLiteral("F1"));
    auto e = openReceipt();
    setLines(*e, { { "F1", 2, 5.0, item } });
    refuse("Product", "UPDATE");
    const QStringList before = footprint();
    EXPECT_FALSE(save(*e));
    EXPECT_EQ(footprint(), before);
    EXPECT_TRUE(e->pbNew);
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(e->rsD.recordCount(), 1);
    // Once the items can be written the same receipt saves whole.
    run(db().engine() == tiz::db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER refuse_it")
                                                 : QStringLiteral("DROP TRIGGER refuse_it ON Product"));
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedLines(number).size(), 1);
    EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 5);
}

// Choosing another vendor drops the order link; the same vendor keeps it. A
// vendor on hold is named and taken; its notes come only when it says so.
TEST_F(ReceivingDbTest, VendorChoice)
{
    const std::int64_t first = addVendor(QStringLiteral("V3"));
    const std::int64_t held = addVendor(QStringLiteral("V4"), true, true);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(first)));
    e->setHeader(QStringLiteral("POrdKey"), 12);
    e->setHeader(QStringLiteral("POrdNomer"), QStringLiteral("PO-12"));
    e->setHeader(QStringLiteral("Comments"), QStringLiteral("mine"));
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(first)));
    EXPECT_EQ(e->header(QStringLiteral("POrdKey")).toDouble(), 12);
    EXPECT_EQ(e->header(QStringLiteral("Comments")).toText(), QStringLiteral("mine"));
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(held)));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("This Vendor is placed on inactivite status!"));
    EXPECT_EQ(e->header(QStringLiteral("Vendor")).toDouble(), double(held));
    EXPECT_EQ(e->header(QStringLiteral("POrdKey")).toDouble(), -1);
    EXPECT_EQ(e->header(QStringLiteral("POrdNomer")).toText(), QString());
    EXPECT_EQ(e->header(QStringLiteral("Salesperson")).toText(), QStringLiteral("Sam"));
    EXPECT_EQ(e->header(QStringLiteral("Comments")).toText(), QStringLiteral("vendor notes"));
    EXPECT_EQ(e->txtCustomNomer->text(), QStringLiteral("V4"));
}

// The party button opens the vendor picker, and a screen reader announces
// it for what it opens.
TEST_F(ReceivingDbTest, VendorButtonIsAnnouncedAsTheVendorList)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V5"));
    std::vector<tiz::core::PickerRequest> asked;
    tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), [&asked, vendor](const tiz::core::PickerRequest &r) {
        asked.push_back(r);
        return tiz::core::PickerResult(std::int32_t(vendor));
    });
    auto e = openReceipt();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(e->cmdCustomer);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Vendor list"));
    e->cmdCustomer->click();
    tiz::core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().regim, QStringLiteral("Vendor"));
    EXPECT_EQ(e->txtCustomNomer->text(), QStringLiteral("V5"));
}

// A stored receipt opens as stored (no recalculation), also with a Null vendor.
TEST_F(ReceivingDbTest, StoredReceiptOpensAsStored)
{
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total, SubTotal) VALUES ('S-1', NULL, 55, 50)"),
        {}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductCode, ToDayReceiv, ReceivPrice, Costs,"
                       " Extention, Transfer) VALUES ('S-1', 'X', 1, 10, 9.5, 9.5, 0)"));
    auto e = openReceipt(receipt);
    EXPECT_FALSE(e->loadFailed());
    EXPECT_EQ(e->header(QStringLiteral("Total")).toDouble(), 55);
    EXPECT_EQ(e->rsD.valueAt(0, e->rsD.fieldIndex(QStringLiteral("Costs"))).toDouble(), 9.5);
    EXPECT_TRUE(e->txtCustomNomer->text().isEmpty());
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
}

// The menu's Preview shows the stored receipt in its fixed layout.
TEST_F(ReceivingDbTest, MenuPreviewOpensTheFixedLayout)
{
    QList<std::pair<QString, QList<std::int32_t>>> fixed;
    tiz::layouts::setFixedLayoutPreviewOpener(
        [&fixed](QWidget *, const QString &kind, const QList<std::int32_t> &keys, bool) {
            fixed.append({ kind, keys });
        });
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total, SubTotal) VALUES ('S-2', 4, 55, 50)"),
        {}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    auto e = openReceipt(receipt);
    QAction *preview = nullptr;
    for (QAction *menu : e->findChildren<QMenuBar *>().value(0)->actions())
        if (menu->menu())
            for (QAction *entry : menu->menu()->actions())
                if (entry->text() == QLatin1String("Previe&w"))
                    preview = entry;
    ASSERT_NE(preview, nullptr);
    preview->trigger();
    ASSERT_EQ(fixed.size(), 1);
    EXPECT_EQ(fixed[0].first, QStringLiteral("Receiver"));
    EXPECT_EQ(fixed[0].second, QList<std::int32_t>({ std::int32_t(receipt) }));
    tiz::layouts::setFixedLayoutPreviewOpener({});
}

// "View current" of the receipts list previews the current receipt through
// its editor, which loads without ever being shown and is released after.
TEST_F(ReceivingDbTest, ViewCurrentOfTheListPreviewsThroughTheHiddenEditor)
{
    tiz::documents::installReceivingEditor([this] { return &db(); });
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total, SubTotal, TxnType) VALUES ('S-7', 4, 55, 50, 0)"),
        {}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    QList<std::pair<QString, QList<std::int32_t>>> fixed;
    QPointer<QWidget> previewedBy;
    bool shown = true;
    tiz::layouts::setFixedLayoutPreviewOpener(
        [&](QWidget *parent, const QString &kind, const QList<std::int32_t> &keys, bool) {
            fixed.append({ kind, keys });
            previewedBy = parent;
            shown = parent && parent->isVisible();
        });
    Filter filter;
    filter.pbFilterIni = false;
    InvoiceList1 list;
    list.regim = QStringLiteral("Receiver");
    list.setConnection(&db());
    list.setFilter(&filter);
    ASSERT_TRUE(list.LoadList()) << responder.lastPrompt().toStdString();
    tiz::db::Recordset &rows = *list.rsList();
    ASSERT_EQ(rows.recordCount(), 1);
    rows.setCurrentRow(0);
    list.cmdViewInv_Click();
    tiz::layouts::setFixedLayoutPreviewOpener({});
    tiz::documents::installReceivingEditor({});
    ASSERT_EQ(fixed.size(), 1) << responder.lastPrompt().toStdString();
    EXPECT_EQ(fixed[0].first, QStringLiteral("Receiver"));
    EXPECT_EQ(fixed[0].second, QList<std::int32_t>({ std::int32_t(receipt) }));
    EXPECT_FALSE(shown);
    EXPECT_TRUE(previewedBy.isNull()) << "the editor is released";
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// The File menu as the receipt has it: its own captions, no "Save As Html",
// and "P&rint" prints the stored receipt through the chosen template (none
// chosen: "Select Template", nothing opens).
TEST_F(ReceivingDbTest, FileMenuPrintsThroughTheChosenTemplate)
{
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total, SubTotal) VALUES ('S-4', 4, 55, 50)"),
        {}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    auto e = openReceipt(receipt);
    QStringList shown;
    QAction *print = nullptr;
    QMenu *file = e->findChildren<QMenuBar *>().value(0)->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    for (QAction *entry : file->actions()) {
        if (entry->isVisible())
            shown << entry->text();
        if (entry->text() == QLatin1String("P&rint"))
            print = entry;
        // Not even hidden: no key or assistive tool reaches a command the receipt lacks.
        EXPECT_NE(entry->text(), QStringLiteral("Save As Html"));
    }
    EXPECT_EQ(shown, (QStringList { QStringLiteral("&Save"), QStringLiteral("&Page Options"),
                                    QStringLiteral("Previe&w"), QStringLiteral("P&rint"), QStringLiteral("E&mail"),
                                    QStringLiteral("&Close") }));
    ASSERT_NE(print, nullptr);

    QList<tiz::preview::PrintRequest> requests;
    tiz::preview::setTemplatePreviewOpener(
        [&requests](const tiz::preview::PrintRequest &request, tiz::preview::PreviewShow, QWidget *) {
            requests << request;
        });
    const std::int32_t chosen = e->cmbTemplate->currentData().toInt();
    ASSERT_GT(chosen, 0);
    print->trigger();
    e->cmbTemplate->setCurrentIndex(0);
    responder.answerMessage(tiz::ui::vbOK);
    print->trigger();
    tiz::preview::setTemplatePreviewOpener({});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, QStringLiteral("Receiver"));
    EXPECT_EQ(requests[0].templateKey, chosen);
    ASSERT_EQ(requests[0].records.size(), 1);
    EXPECT_EQ(requests[0].records[0].key, std::int32_t(receipt));
    EXPECT_EQ(requests[0].records[0].name, QStringLiteral("S-4"));
    EXPECT_EQ(responder.lastPrompt(), QStringLiteral("Select Template"));
}

// Page Options opens the kind's print options once, over the editor's own
// captions, and what they store is the kind's section.
TEST_F(ReceivingDbTest, PageOptionsOpenThePrintOptionsOfTheKind)
{
    const std::int64_t receipt = insert(
        QStringLiteral("INSERT INTO Receiver (ReceiverNomer, Vendor, Total, SubTotal) VALUES ('S-3', 4, 55, 50)"),
        {}, QStringLiteral("Receiver"), QStringLiteral("ReceiverKey"));
    auto e = openReceipt(receipt);
    tiz::test::expectPageOptionsStoreTaxRate(*e, responder, QStringLiteral("Receiver Options"), QStringLiteral("Receiver"));
}

// A typed code that is an item fills the line as the picker does, with the
// item's sales description and price, its cost as the receipt's price and
// its kind; a code in no item row leaves nothing received. The line's cost
// follows at once.
TEST_F(ReceivingDbTest, TypedCodeFillsTheLine)
{
    const std::int64_t item = addItem(QStringLiteral("T100"), 4.5);
    auto e = openReceipt();
    tiz::db::Recordset &rows = e->rsD;
    auto value = [&rows](const char *column) { return rows.valueAt(0, rows.fieldIndex(QLatin1String(column))); };
    setLine(*e, 0, "ProductCode", QStringLiteral("T100"));
    e->lines()->cellCommitted(0, rows.fieldIndex(QStringLiteral("ProductCode")));
    EXPECT_EQ(value("ProductKey").toInteger(), item);
    EXPECT_EQ(value("Description").toText(), QStringLiteral("sales text"));
    EXPECT_EQ(value("Taxable").toText(), QStringLiteral("N"));
    EXPECT_EQ(value("UnitPrice").toDouble(), 99);
    EXPECT_EQ(value("ReceivPrice").toDouble(), 4.5);
    EXPECT_EQ(value("ToDayReceiv").toDouble(), 1);
    EXPECT_EQ(value("Quantity").toDouble(), 0);
    EXPECT_EQ(value("ItemType").toDouble(), 2);
    EXPECT_EQ(value("Costs").toDouble(), 4.5);
    EXPECT_EQ(e->header(QStringLiteral("Total")).toDouble(), 4.5);
    setLine(*e, 0, "ProductCode", QStringLiteral("NOT-AN-ITEM"));
    e->lines()->cellCommitted(0, rows.fieldIndex(QStringLiteral("ProductCode")));
    EXPECT_EQ(value("ProductKey").toDouble(), -1);
    EXPECT_EQ(value("ToDayReceiv").toDouble(), 0);
    EXPECT_EQ(value("Taxable").toText(), QStringLiteral("Y"));
    EXPECT_EQ(value("ProductCode").toText(), QStringLiteral("NOT-AN-ITEM"));
    EXPECT_EQ(e->header(QStringLiteral("Total")).toDouble(), 0);
}

// A group item typed into a receipt brings its components as received
// lines (nothing ordered, no price of their own) and its closing line; a new
// received quantity of the group line leaves the components as they are.
TEST_F(ReceivingDbTest, GroupLinesAreReceived)
{
    const std::int64_t group = addItem(QStringLiteral("G1"), 10);
    run(QStringLiteral("UPDATE Product SET ProdType = 7 WHERE ProductKey = ?"), { key(group) });
    const std::int64_t first = addItem(QStringLiteral("G1-A"), 2), second = addItem(QStringLiteral("G1-B"), 3);
    for (auto [component, quantity] : { std::pair { first, 2.0 }, { second, 3.0 } })
        run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"),
            { key(group), key(component), quantity });
    auto e = openReceipt();
    tiz::db::Recordset &rows = e->rsD;
    auto value = [&rows](int row, const char *column) {
        return rows.valueAt(row, rows.fieldIndex(QLatin1String(column)));
    };
    setLine(*e, 0, "ProductCode", QStringLiteral("G1"));
    e->lines()->cellCommitted(0, rows.fieldIndex(QStringLiteral("ProductCode")));
    ASSERT_EQ(rows.recordCount(), 4);
    const std::tuple<double, double, double, double> expected[] = {
        // item type, received, ordered, price (the components have none of their own)
        { 7, 1, 0, 10 }, { 2, 2, 0, 0 }, { 2, 3, 0, 0 }, { 77, 0, 0, 0 },
    };
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        const auto [type, received, ordered, price] = expected[row];
        EXPECT_EQ(value(row, "ItemType").toDouble(), type);
        EXPECT_EQ(value(row, "ToDayReceiv").toDouble(), received);
        EXPECT_EQ(value(row, "Quantity").toDouble(), ordered);
        EXPECT_EQ(Module1::NumOrZero(Module1::FieldNum(value(row, "ReceivPrice"))), price);
    }
    EXPECT_EQ(e->header(QStringLiteral("Total")).toDouble(), 10);
    const int received = rows.fieldIndex(QStringLiteral("ToDayReceiv"));
    e->lines()->editStarted(0, received);
    setLine(*e, 0, "ToDayReceiv", 2);
    e->lines()->cellCommitted(0, received);
    EXPECT_EQ(value(0, "Quantity").toDouble(), 0);
    EXPECT_EQ(value(1, "ToDayReceiv").toDouble(), 2);
    EXPECT_EQ(e->header(QStringLiteral("Total")).toDouble(), 20);
}

// The cell checks: numbers only in the quantity and price columns, without
// a word; an item name of more than 50 characters is refused with a message.
TEST_F(ReceivingDbTest, CellChecks)
{
    auto e = openReceipt();
    const tiz::db::Recordset &rows = e->rsD;
    const std::tuple<const char *, QString, bool, QString> cases[] = {
        { "ToDayReceiv", QStringLiteral("x"), true, QString() },
        { "ReceivPrice", QStringLiteral("1,5x"), true, QString() },
        { "Received", QStringLiteral("abc"), true, QString() },
        { "ToDayReceiv", QStringLiteral("12"), false, QString() },
        { "ProductCode", QString(51, QLatin1Char('A')), true, QStringLiteral("Too large Product Name") },
        { "ProductCode", QString(50, QLatin1Char('A')), false, QString() },
    };
    for (const auto &[column, text, refused, message] : cases) {
        SCOPED_TRACE(column);
        const int before = int(responder.messages().size());
        bool cancel = false;
        e->lines()->cellAboutToBeCommitted(0, rows.fieldIndex(QLatin1String(column)), text, &cancel);
        EXPECT_EQ(cancel, refused);
        if (message.isEmpty()) {
            EXPECT_EQ(int(responder.messages().size()), before);
        } else {
            EXPECT_EQ(responder.lastPrompt(), message);
        }
    }
}

// "Op&tions" opens the screen options of the chosen template, or of a new
// one when "<Add new>" is chosen; the receipt then recalculates.
TEST_F(ReceivingDbTest, OptionsOpenChosenOrNewTemplate)
{
    auto e = openReceipt();
    auto *commands = e->findChild<tiz::documents::ReceivingCommands *>();
    ASSERT_NE(commands, nullptr);
    QList<std::pair<bool, std::int32_t>> opened;
    auto record = [&opened](QDialog &dialog) {
        auto &options = static_cast<tiz::templates::frmScreenOptions &>(dialog);
        opened << std::pair { options.pbNew, options.pbKey };
        return 0;
    };
    const std::int32_t chosen = e->cmbTemplate->currentData().toInt();
    ASSERT_GT(chosen, 0);
    responder.answerModal(record);
    commands->cmdOptions_Click();
    e->cmbTemplate->setCurrentIndex(0);
    responder.answerModal(record);
    commands->cmdOptions_Click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], (std::pair { false, chosen }));
    EXPECT_EQ(opened[1], (std::pair { true, -1 }));
    // Cancelled: the receipt is unchanged and shows its template again.
    EXPECT_FALSE(e->cmdUpdate->isEnabled());
    EXPECT_EQ(e->cmbTemplate->currentData().toInt(), chosen);
}

// The template button opens the print-template designer on the chosen
// template, in the receipt's own section; without one nothing opens.
TEST_F(ReceivingDbTest, TemplateOpensTheDesignerOnTheChosenTemplate)
{
    auto e = openReceipt();
    const std::int32_t chosen = e->cmbTemplate->currentData().toInt();
    ASSERT_GT(chosen, 0);
    QList<std::pair<std::int32_t, QString>> opened;
    responder.answerModal([&opened](QDialog &dialog) {
        auto *designer = qobject_cast<tiz::templates::frmNewProperties *>(&dialog);
        EXPECT_NE(designer, nullptr);
        if (designer)
            opened << std::pair { designer->pbKey, designer->mbCurrent_Form };
        return int(QDialog::Rejected);
    });
    e->cmdTemplate->click();
    e->cmbTemplate->setCurrentIndex(0);
    e->cmdTemplate->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], (std::pair { chosen, QStringLiteral("Receiver") }));
}

// A discount item in receipts: its line takes its percent of the line above
// it, and a receipt's save leaves the item's percent as it is, so the next
// receipt and a credit take the same 5 %. The discount lands on the line it
// discounts (12.30 less 0.62: a unit costs 11.68) and its own line keeps no
// amount. Each receipt stores its line amounts as they are shown, and they
// add up to its total.
TEST_F(ReceivingDbTest, ADiscountItemKeepsItsPercentThroughReceipts)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    addItem(QStringLiteral("A12"), 10);
    const std::int64_t discount = addItem(QStringLiteral("PCT5"), -5);
    run(QStringLiteral("UPDATE Product SET ProdType = 8 WHERE ProductKey = ?"), { key(discount) });
    const struct
    {
        const char *received;
        double total;
    } receipts[] = { { "1", 11.68 }, { "1", 11.68 }, { "-1", -11.68 } };
    for (const auto &r : receipts) {
        SCOPED_TRACE(r.received);
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        tiz::grid::RecordsetModel &model = *e->grdDataGrid->recordsetModel();
        auto typeCell = [&](int row, const char *column, const QString &text) {
            const int c = e->rsD.fieldIndex(QLatin1String(column));
            e->lines()->editStarted(row, c);
            ASSERT_TRUE(model.setData(model.index(row, c), text)) << column;
        };
        typeCell(0, "ProductCode", QStringLiteral("A12"));
        typeCell(0, "ToDayReceiv", QString::fromLatin1(r.received));
        typeCell(0, "ReceivPrice", QStringLiteral("12.30"));
        typeCell(1, "ProductCode", QStringLiteral("PCT5"));
        ASSERT_EQ(e->rsD.recordCount(), 2);
        const int amount = e->rsD.fieldIndex(QStringLiteral("Extention"));
        EXPECT_EQ(e->rsD.valueAt(1, amount).toDouble(), 0);
        EXPECT_EQ(e->rsD.valueAt(0, amount).toDouble(), r.total);
        EXPECT_EQ(e->rsD.valueAt(0, e->rsD.fieldIndex(QStringLiteral("Costs"))).toDouble(), 11.68);
        EXPECT_EQ(e->txtFields[17]->text().toDouble(), r.total);
        const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                  r.total);
        const QStringList amounts = column(
            QStringLiteral("SELECT Extention FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"), { number });
        ASSERT_EQ(amounts.size(), 2);
        EXPECT_EQ(amounts[1].toDouble(), 0);
        EXPECT_EQ(tiz::core::Money::fromDouble(amounts[0].toDouble()) + tiz::core::Money::fromDouble(amounts[1].toDouble()),
                  tiz::core::Money::fromDouble(r.total));
        EXPECT_EQ(itemValue(discount, "YourCost"), -5);
    }
}

// A receipt's line amounts are stored as they are shown, at the amount
// decimals, and add up to its total; the landed unit costs keep five
// places. Six lines of 10.00 with 5.03 of shipping: 10.8383333 a unit, the
// two units of the fifth place the costs lack on the first two lines (never
// 10.83835 on the last); the cents go one at a time to the lines that lost
// the most; 7 x 0.145 is 1.02, and a unit still costs 0.145.
TEST_F(ReceivingDbTest, ReceiptLinesStoreTheirAmountsAsShown)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t item = addItem(QStringLiteral("S1"), 1);
    auto e = openReceipt();
    ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
    setLines(*e, std::vector<ReceiptLineInput>(6, { "S1", 1, 10.0, item }));
    e->txtFields[14]->selectAll();
    e->txtFields[14]->insert(QStringLiteral("5.03"));
    const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    const QString lines = QStringLiteral("SELECT %1 FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey");
    QList<double> amounts, costs;
    for (const QString &a : column(lines.arg(QStringLiteral("Extention")), { number }))
        amounts << a.toDouble();
    for (const QString &c : column(lines.arg(QStringLiteral("Costs")), { number }))
        costs << c.toDouble();
    EXPECT_EQ(amounts, (QList<double> { 10.84, 10.84, 10.84, 10.84, 10.84, 10.83 }));
    EXPECT_EQ(costs, (QList<double> { 10.83834, 10.83834, 10.83833, 10.83833, 10.83833, 10.83833 }));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(), 65.03);

    setLines(*e, { { "S1", 7, 0.145, item } });
    e->txtFields[14]->selectAll();
    e->txtFields[14]->insert(QStringLiteral("0"));
    ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
    EXPECT_EQ(column(lines.arg(QStringLiteral("Extention")), { number }), QStringList { Value(1.02).toText() });
    EXPECT_EQ(column(lines.arg(QStringLiteral("Costs")), { number }), QStringList { Value(0.145).toText() });
    EXPECT_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(), 1.02);
}

// Many lines whose amounts round the same way, with a discount or shipping
// spread over them: every item keeps the landed cost its share gives it,
// the last line's too, its price follows that cost, and the register sells
// it at that price. The amounts stored add up to the total, each within a
// unit of its cost times its quantity.
TEST_F(ReceivingDbTest, TheLastLinesItemKeepsItsShareOfTheReceipt)
{
    const struct
    {
        const char *name;
        int lines;
        double price, discount, shipping;
        int decimals;
        double total, cost, salesPrice, sold;
    } cases[] = {
        { "200 halves less 1.00", 200, 0.5, -1, 0, 2, 99, 0.495, 0.7425, 0.74 },
        { "ten units less 4 at whole units", 10, 1, -4, 0, 0, 6, 0.6, 0.9, 1 },
        { "thirty halves with 0.45 shipping", 30, 0.5, 0, 0.45, 2, 15.45, 0.515, 0.7725, 0.77 },
    };
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useAmountDecimals(c.decimals);
        ++n;
        const std::int64_t many = addItem(QStringLiteral("M%1").arg(n));
        const std::int64_t last = addItem(QStringLiteral("Z%1").arg(n), 1, QStringLiteral("% Markup from Cost"), 50);
        std::vector<ReceiptLineInput> lines(size_t(c.lines - 1), { "M", 1, c.price, many });
        lines.push_back({ "Z", 1, c.price, last });
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        setLines(*e, lines);
        for (auto [box, amount] : { std::pair { 12, c.discount }, std::pair { 14, c.shipping } }) {
            e->txtFields[box]->selectAll();
            e->txtFields[box]->insert(QString::number(amount));
        }
        const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                         c.total);
        tiz::db::Statement rows = db().prepare(
            QStringLiteral("SELECT Costs, Extention FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"));
        ASSERT_TRUE(rows.exec({ number }));
        tiz::core::Money sum;
        const tiz::core::Money unit = tiz::core::Money::fromDouble(c.decimals == 0 ? 1 : 0.01);
        int stored = 0;
        while (rows.next()) {
            SCOPED_TRACE(stored);
            ++stored;
            EXPECT_DOUBLE_EQ(rows.value(0).toDouble(), c.cost);
            const tiz::core::Money amount = tiz::core::Money::fromDouble(rows.value(1).toDouble());
            const tiz::core::Money costed = tiz::core::Money::fromDouble(c.cost);
            EXPECT_LT(amount > costed ? amount - costed : costed - amount, unit);
            EXPECT_EQ(amount, amount.rounded(c.decimals));
            sum += amount;
        }
        EXPECT_EQ(stored, c.lines);
        EXPECT_EQ(sum, tiz::core::Money::fromDouble(c.total));
        EXPECT_DOUBLE_EQ(itemValue(many, "YourCost"), c.cost);
        EXPECT_DOUBLE_EQ(itemValue(last, "YourCost"), c.cost);
        EXPECT_DOUBLE_EQ(itemValue(last, "SalesPrice"), c.salesPrice);

        tiz::documents::frmPOS screen(db());
        ASSERT_TRUE(screen.Form_Load()) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(screen.AddItem(1, std::int32_t(last)));
        tiz::db::Recordset &sold = screen.receipt().rows();
        ASSERT_EQ(sold.recordCount(), 1);
        EXPECT_DOUBLE_EQ(sold.valueAt(0, tiz::documents::PosReceipt::Extention).toDouble(), c.sold);
    }
}

// A receipt's lines as typed: `times` lines of `line`, then `last`.
struct LandedLine
{
    const char *code;
    double received, price;
    bool taxed;
};
std::vector<LandedLine> repeatedLines(const LandedLine &line, int times, const LandedLine &last)
{
    std::vector<LandedLine> lines(size_t(times), line);
    lines.push_back(last);
    return lines;
}
// Figures in runs: each value as many times as its run says.
std::vector<double> runsOf(std::initializer_list<std::pair<double, int>> runs)
{
    std::vector<double> figures;
    for (const auto &[value, times] : runs)
        figures.insert(figures.end(), size_t(times), value);
    return figures;
}

// Every unit lands at its share of what the receipt costs, at 0, 2 and 3
// amount decimals: two taxed lines (10 x 10.00 and 1 x 0.35) with 5.00 off
// and 8.375 % tax take the tax in proportion to what they cost as bought,
// so the small item costs its share (0.3604285, not a negative cost) and
// its markup price follows; at whole units its line shows nothing, yet its
// unit still costs its share. A large quantity at a small price keeps its
// five places, so the next line keeps its own price. Six everyday lines
// with 10 % off and 7.50 of shipping each land within a unit of the fifth
// place of their share, the last one's too. 199 lines at 0.07 and one at
// 0.01 with 95 % off: the rounding of the costs is taken up by 98 of the
// 199 lines (0.00351 for a share of 0.0035151), never by the last, which
// costs its share of 0.0005; at whole units the lines show nothing, so
// there is nothing to take 95 % of, and each unit costs its price. No cost
// is below 0; every amount stored is its quantity times its cost within a
// unit, and they add up to the total.
TEST_F(ReceivingDbTest, EveryUnitLandsAtItsShareOfTheReceipt)
{
    const std::vector<LandedLine> taxed { { "BIG", 10, 10, true }, { "SMALL", 1, 0.35, true } };
    const std::vector<LandedLine> large { { "LBL", 10000, 0.0123, false }, { "ONE", 1, 1, false } };
    const std::vector<LandedLine> everyday { { "BOLT", 3, 12.99, false }, { "DRILL", 1, 45, false },
                                             { "WASHER", 10, 0.89, false }, { "GLUE", 5, 3.1, false },
                                             { "SAW", 1, 19.95, false }, { "TAPE", 2, 7.25, false } };
    const std::vector<LandedLine> many = repeatedLines({ "M", 1, 0.07, false }, 199, { "Z", 1, 0.01, false });
    const struct
    {
        const char *name;
        int decimals;
        std::vector<LandedLine> lines;
        double discount, taxRate, discountPercent, shipping;
        double total;
        std::vector<double> costs, amounts;
        double lastSalesPrice;  // the last item's, 50 % over its cost
    } cases[] = {
        { "discount and tax", 2, taxed, -5, 8.375, 0, 0, 103.34, { 10.29796, 0.36042 }, { 102.98, 0.36 }, 0.54063 },
        { "discount and tax at 3 places", 3, taxed, -5, 8.375, 0, 0, 103.336, { 10.29756, 0.36041 }, { 102.976, 0.36 },
          0.54062 },
        { "discount and tax at whole units", 0, taxed, -5, 8.375, 0, 0, 103, { 10.29895, 0.36047 }, { 103, 0 },
          0.54071 },
        { "large quantity", 2, large, 0, 0, 0, 0, 124, { 0.0123, 1 }, { 123, 1 }, 1.5 },
        { "large quantity at whole units", 0, large, 0, 0, 0, 0, 124, { 0.0123, 1 }, { 123, 1 }, 1.5 },
        { "large quantity at 3 places", 3, large, 0, 0, 0, 0, 124, { 0.0123, 1 }, { 123, 1 }, 1.5 },
        { "everyday lines", 2, everyday, 0, 0, 10, 7.5, 136.04,
          { 12.37333, 42.86374, 0.84775, 2.95284, 19.00293, 6.90582 }, { 37.12, 42.86, 8.48, 14.77, 19, 13.81 },
          10.35873 },
        { "everyday lines at 3 places", 3, everyday, 0, 0, 10, 7.5, 136.038,
          { 12.37315, 42.86311, 0.84774, 2.95279, 19.00265, 6.90572 }, { 37.12, 42.863, 8.477, 14.764, 19.003, 13.811 },
          10.35858 },
        // The shipping box shows 8 at whole units.
        { "everyday lines at whole units", 0, everyday, 0, 0, 10, 7.5, 138,
          { 12.44427, 43.10951, 0.85261, 2.96977, 19.11188, 6.94542 }, { 38, 43, 9, 15, 19, 14 }, 10.41813 },
        { "many lines at 95 % off", 2, many, 0, 0, 95, 0, 0.7,
          runsOf({ { 0.00351, 98 }, { 0.00352, 101 }, { 0.0005, 1 } }), runsOf({ { 0.01, 70 }, { 0, 130 } }),
          0.00075 },
        { "many lines at 95 % off at 3 places", 3, many, 0, 0, 95, 0, 0.697, runsOf({ { 0.0035, 199 }, { 0.0005, 1 } }),
          runsOf({ { 0.004, 100 }, { 0.003, 99 }, { 0, 1 } }), 0.00075 },
        { "many lines at 95 % off at whole units", 0, many, 0, 0, 95, 0, 0,
          runsOf({ { 0.07, 199 }, { 0.01, 1 } }), runsOf({ { 0, 200 } }), 0.015 },
    };
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useAmountDecimals(c.decimals);
        ++n;
        // One item a code.
        std::vector<std::int64_t> items;
        std::vector<QByteArray> codes;
        QHash<QString, std::int64_t> byCode;
        for (const LandedLine &l : c.lines) {
            const QString code = QStringLiteral("%1-%2").arg(QLatin1String(l.code)).arg(n);
            if (!byCode.contains(code))
                byCode.insert(code, addItem(code, 1, QStringLiteral("% Markup from Cost"), 50));
            items.push_back(byCode.value(code));
            codes.push_back(code.toUtf8());
        }
        std::vector<ReceiptLineInput> inputs;
        for (size_t i = 0; i < c.lines.size(); ++i)
            inputs.push_back({ codes[i].constData(), c.lines[i].received, c.lines[i].price, items[i] });
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        setLines(*e, inputs);
        for (size_t i = 0; i < c.lines.size(); ++i)
            setLine(*e, int(i), "Taxable", QString::fromLatin1(c.lines[i].taxed ? "Y" : "N"));
        e->chkFields[0]->setChecked(c.taxRate != 0);
        std::vector<std::pair<int, double>> boxes { { 12, c.discount }, { 15, c.taxRate } };
        if (c.discountPercent != 0)
            boxes.push_back({ 11, c.discountPercent });
        if (c.shipping != 0)
            boxes.push_back({ 14, c.shipping });
        for (auto [box, amount] : boxes) {
            e->txtFields[box]->selectAll();
            e->txtFields[box]->insert(QString::number(amount));
        }
        e->RecalcTotals();
        const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                         c.total);
        tiz::db::Statement rows = db().prepare(QStringLiteral(
            "SELECT Costs, Extention, ToDayReceiv FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"));
        ASSERT_TRUE(rows.exec({ number }));
        std::vector<double> costs, amounts;
        tiz::core::Money sum;
        const tiz::core::Money unit = tiz::core::Money::fromDouble(std::pow(10.0, -c.decimals));
        while (rows.next()) {
            costs.push_back(rows.value(0).toDouble());
            amounts.push_back(rows.value(1).toDouble());
            EXPECT_GE(costs.back(), 0) << costs.size();
            const tiz::core::Money amount = tiz::core::Money::fromDouble(amounts.back());
            const tiz::core::Money costed = tiz::core::Money::fromDouble(costs.back() * rows.value(2).toDouble());
            EXPECT_LT(amount > costed ? amount - costed : costed - amount, unit) << costs.size();
            sum += amount;
        }
        EXPECT_EQ(costs, c.costs);
        EXPECT_EQ(amounts, c.amounts);
        EXPECT_EQ(sum, tiz::core::Money::fromDouble(c.total));
        // Each item's cost is what its lines cost on average, at five places.
        double quantity = 0, value = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            quantity += c.lines[i].received;
            value += c.lines[i].received * c.costs[i];
            if (i + 1 == items.size() || items[i] != items[i + 1]) {
                EXPECT_DOUBLE_EQ(itemValue(items[i], "YourCost"), std::round(value / quantity * 100000) / 100000) << i;
                quantity = value = 0;
            }
        }
        EXPECT_DOUBLE_EQ(itemValue(items.back(), "SalesPrice"), c.lastSalesPrice);
    }
}

// A receipt typed into the editor as a clerk types it: each line's code,
// quantity and price in their cells, then the header's boxes.
struct TypedReceiptLine
{
    const char *code, *received, *price;
};

class ReceiptTyping
{
public:
    explicit ReceiptTyping(DocumentEditor &e) : m_e(e) {}

    void cell(int row, const char *column, const QString &text)
    {
        tiz::grid::RecordsetModel &model = *m_e.grdDataGrid->recordsetModel();
        const int c = m_e.rsD.fieldIndex(QLatin1String(column));
        m_e.lines()->editStarted(row, c);
        ASSERT_TRUE(model.setData(model.index(row, c), text)) << column;
    }
    void lines(const std::vector<TypedReceiptLine> &lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            cell(int(i), "ProductCode", QString::fromLatin1(lines[i].code));
            cell(int(i), "ToDayReceiv", QString::fromLatin1(lines[i].received));
            cell(int(i), "ReceivPrice", QString::fromLatin1(lines[i].price));
        }
    }
    void box(int index, const char *text)
    {
        m_e.txtFields[index]->selectAll();
        m_e.txtFields[index]->insert(QString::fromLatin1(text));
    }

private:
    DocumentEditor &m_e;
};

// Each unit costs its share of the receipt within a unit of the fifth
// place, at 0, 2 and 3 amount decimals; the shares were worked out as
// fractions apart from the program. A tax typed with "Calc Tax" off, or
// "Tax shipping" with no line taxed, lands on every line as the shipping
// does (the 0.50 item no longer costs 4.00). A price's five places stand
// past the amounts' two or none (1.23456, not 1.23; 0.35, not 0), and the
// item's markup price follows. The rounding of costs never lands on one
// line (0.01004 for a share of 0.01004, not 0.05456; 1.0016 after 39,411
// units, not 0.57). The costs are worth what the receipt landed within half
// a unit of the fifth place of its largest line, and the amounts stored
// add up to its total.
TEST_F(ReceivingDbTest, EachUnitCostsItsExactShareAtEveryAmountDecimals)
{
    const struct
    {
        const char *name;
        int decimals;
        std::vector<TypedReceiptLine> lines;
        const char *shipping, *tax, *rate;  // empty: left as it is
        bool calcTax, taxShipping;
        double total, landed;        // what the receipt's goods landed at, exactly
        std::vector<double> shares;  // per unit
    } cases[] = {
        { "a typed tax and no taxed line", 2, { { "FIVE", "100", "5" }, { "HALF", "2", "0.5" } }, "", "7", "", false,
          false, 508, 508, { 5.0698602794, 0.5069860279 } },
        { "a typed tax at whole units", 0, { { "FIVE", "100", "5" }, { "HALF", "2", "0.5" } }, "", "7", "", false,
          false, 508, 508, { 5.0698602794, 0.5069860279 } },
        { "a typed tax at 3 places", 3, { { "FIVE", "100", "5" }, { "HALF", "2", "0.5" } }, "", "7", "", false, false,
          508, 508, { 5.0698602794, 0.5069860279 } },
        { "tax shipping and no taxed line", 2, { { "TINY", "3", "0.002" }, { "TWENTY", "10", "20" } }, "40", "",
          "8.375", true, true, 243.36, 243.356, { 0.0024334870, 24.3348699539 } },
        { "tax shipping at whole units", 0, { { "TINY", "3", "0.002" }, { "TWENTY", "10", "20" } }, "40", "", "8.375",
          true, true, 243, 243.006, { 0.0024299871, 24.2998710039 } },
        { "tax shipping at 3 places", 3, { { "TINY", "3", "0.002" }, { "TWENTY", "10", "20" } }, "40", "", "8.375",
          true, true, 243.356, 243.356, { 0.0024334870, 24.3348699539 } },
        { "five places at two", 2, { { "FINE", "1", "1.23456" } }, "", "", "", false, false, 1.23, 1.23456,
          { 1.23456 } },
        { "five places of seven units", 2, { { "FINE", "7", "1.23456" } }, "", "", "", false, false, 8.64, 8.64192,
          { 1.23456 } },
        { "a price below the whole unit", 0, { { "PART", "1", "0.35" } }, "", "", "", false, false, 0, 0.35,
          { 0.35 } },
        { "a price below the whole unit at 3 places", 3, { { "PART", "1", "0.35" } }, "", "", "", false, false, 0.35,
          0.35, { 0.35 } },
        { "a small line after a large one", 2, { { "THIRD", "9999", "0.33333" }, { "CENT", "1", "0.01" } }, "12.34",
          "", "", false, false, 3345.32, 3345.31667, { 0.3345641197, 0.0100370240 } },
        // The shipping box shows 12.
        { "a small line after a large one at whole units", 0,
          { { "THIRD", "9999", "0.33333" }, { "CENT", "1", "0.01" } }, "12.34", "", "", false, false, 3345, 3344.97667,
          { 0.3345301164, 0.0100360039 } },
        { "a small line after a large one at 3 places", 3,
          { { "THIRD", "9999", "0.33333" }, { "CENT", "1", "0.01" } }, "12.34", "", "", false, false, 3345.317,
          3345.31667, { 0.3345641197, 0.0100370240 } },
        { "one unit after 39,411", 2, { { "MANY", "39411", "0.12347" }, { "ONE", "1", "1" } }, "7.77", "", "", false,
          false, 4874.85, 4874.84617, { 0.1236671126, 1.0015964410 } },
        { "one unit after 39,411 at whole units", 0, { { "MANY", "39411", "0.12347" }, { "ONE", "1", "1" } }, "7.77",
          "", "", false, false, 4875, 4875.07617, { 0.1236729473, 1.0016436973 } },
    };
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useAmountDecimals(c.decimals);
        ++n;
        std::vector<std::int64_t> items;
        std::vector<QByteArray> codes;
        std::vector<TypedReceiptLine> typed = c.lines;
        for (TypedReceiptLine &l : typed) {
            codes.push_back(QStringLiteral("%1-%2").arg(QLatin1String(l.code)).arg(n).toLatin1());
            items.push_back(addItem(QString::fromLatin1(codes.back()), 1, QStringLiteral("% Markup from Cost"), 100));
            l.code = codes.back().constData();
        }
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        ReceiptTyping typing(*e);
        typing.lines(typed);
        e->chkFields[0]->setChecked(c.calcTax);
        e->chkFields[1]->setChecked(c.taxShipping);
        for (auto [box, text] : { std::pair { 14, c.shipping }, std::pair { 15, c.rate }, std::pair { 16, c.tax } }) {
            if (*text)
                typing.box(box, text);
        }
        const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                         c.total);
        tiz::db::Statement rows = db().prepare(QStringLiteral(
            "SELECT Costs, Extention, ToDayReceiv FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"));
        ASSERT_TRUE(rows.exec({ number }));
        tiz::core::Money amounts;
        double landed = 0, largest = 0;
        size_t i = 0;
        for (; rows.next(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_LT(i, c.shares.size());
            const double cost = rows.value(0).toDouble();
            const double received = rows.value(2).toDouble();
            EXPECT_LT(std::fabs(cost - c.shares[i]), 0.00001) << cost;
            EXPECT_DOUBLE_EQ(cost, std::round(cost * 100000) / 100000);
            EXPECT_DOUBLE_EQ(itemValue(items[i], "YourCost"), cost);
            EXPECT_DOUBLE_EQ(itemValue(items[i], "SalesPrice"), 2 * cost);
            const tiz::core::Money amount = tiz::core::Money::fromDouble(rows.value(1).toDouble());
            EXPECT_EQ(amount, amount.rounded(c.decimals));
            amounts += amount;
            landed += cost * received;
            largest = std::max(largest, received);
        }
        EXPECT_EQ(i, c.shares.size());
        EXPECT_EQ(amounts, tiz::core::Money::fromDouble(c.total));
        EXPECT_LE(std::fabs(landed - c.landed), largest * 0.000005 + 1e-9) << landed;
    }
}

// A unit bought for less than the amounts show at whole units costs what
// it was bought for: its markup price follows, and the register sells it
// at that price as its amounts show it (1 at whole units, not 0).
TEST_F(ReceivingDbTest, TheRegisterSellsAUnitAtThePriceItsExactCostGives)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const struct
    {
        int decimals;
        double sold;
    } cases[] = { { 0, 1 }, { 2, 0.7 }, { 3, 0.7 } };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.decimals);
        useAmountDecimals(c.decimals);
        const QString code = QStringLiteral("PART%1").arg(++n);
        const std::int64_t item = addItem(code, 1, QStringLiteral("% Markup from Cost"), 100);
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        const QByteArray typedCode = code.toLatin1();
        ReceiptTyping(*e).lines({ { typedCode.constData(), "1", "0.35" } });
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 0.35);
        EXPECT_DOUBLE_EQ(itemValue(item, "SalesPrice"), 0.7);
        tiz::documents::frmPOS screen(db());
        ASSERT_TRUE(screen.Form_Load()) << responder.lastPrompt().toStdString();
        ASSERT_TRUE(screen.AddItem(1, std::int32_t(item)));
        tiz::db::Recordset &sold = screen.receipt().rows();
        ASSERT_EQ(sold.recordCount(), 1);
        EXPECT_DOUBLE_EQ(sold.valueAt(0, tiz::documents::PosReceipt::Extention).toDouble(), c.sold);
    }
}

// A vendor's discount given as a line of a fixed-amount discount item is
// shared by the goods as the header's discount is: W 10 x 10.00, 10.00 off,
// V 5 x 4.00 (110 in all) cost 110/120 of their prices (9.16667 and
// 3.66667 within a unit of the fifth place), the goods are worth the
// receipt's 110, and the discount line keeps no cost or amount of its own.
TEST_F(ReceivingDbTest, ADiscountLineIsSharedByTheGoodsItDiscounts)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t off = addItem(QStringLiteral("OFF"), 0);
    run(QStringLiteral("UPDATE Product SET ProdType = 8, MethodSales = 'Fixed Amount' WHERE ProductKey = ?"), { key(off) });
    int n = 0;
    for (const int decimals : { 2, 0, 3 }) {
        SCOPED_TRACE(decimals);
        useAmountDecimals(decimals);
        ++n;
        const QByteArray w = QStringLiteral("W%1").arg(n).toLatin1(), v = QStringLiteral("V%1").arg(n).toLatin1();
        const std::int64_t wItem = addItem(QString::fromLatin1(w), 1, QStringLiteral("% Markup from Cost"), 100);
        const std::int64_t vItem = addItem(QString::fromLatin1(v), 1, QStringLiteral("% Markup from Cost"), 100);
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        ReceiptTyping(*e).lines({ { w.constData(), "10", "10" }, { "OFF", "1", "-10" }, { v.constData(), "5", "4" } });
        const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number }).toDouble(),
                         110.0);
        const QStringList lines = storedLines(number);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[1].section(QLatin1Char('|'), 3, 4), QStringLiteral("0|0"));
        EXPECT_EQ(lines[1].section(QLatin1Char('|'), 6, 6), QStringLiteral("101"));
        const double wCost = itemValue(wItem, "YourCost"), vCost = itemValue(vItem, "YourCost");
        EXPECT_LT(std::fabs(wCost - 9.1666666667), 0.00001) << wCost;
        EXPECT_LT(std::fabs(vCost - 3.6666666667), 0.00001) << vCost;
        EXPECT_DOUBLE_EQ(itemValue(wItem, "SalesPrice"), 2 * wCost);
        EXPECT_NEAR(10 * wCost + 5 * vCost, 110, 10 * 0.000005);
        EXPECT_NEAR(scalar(QStringLiteral("SELECT SUM(ToDayReceiv * Costs) FROM ReceiverDetail WHERE ReceiverNomer = ?"),
                           { number })
                        .toDouble(),
                    110, 10 * 0.000005);
        tiz::core::Money amounts;
        for (const QString &l : lines)
            amounts += tiz::core::Money::fromDouble(l.section(QLatin1Char('|'), 4, 4).toDouble());
        EXPECT_EQ(amounts, tiz::core::Money::fromDouble(110.0));
    }
}

// Returning all of an item on a receipt leaves nothing on hand to average:
// its cost and the markup price made from it stay what they were.
TEST_F(ReceivingDbTest, ReturningAllOfAnItemKeepsItsCost)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    const std::int64_t item = addItem(QStringLiteral("RET"), 1, QStringLiteral("% Markup from Cost"), 50);
    for (const double received : { 10.0, -10.0 }) {
        SCOPED_TRACE(received);
        auto e = openReceipt();
        ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
        setLines(*e, { { "RET", received, 2.0, item } });
        ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
        EXPECT_DOUBLE_EQ(itemValue(item, "YourCost"), 2);
        EXPECT_DOUBLE_EQ(itemValue(item, "SalesPrice"), 3);
        EXPECT_DOUBLE_EQ(itemValue(item, "ListPrice"), 2);
    }
}

}  // namespace

namespace {

// The vendor's bill, worked by hand and typed into the editor's cells and
// boxes at 2, 0 and 3 amount decimals, then saved: each line's own discount
// line comes first, the receipt's "Discount %" and tax after it on what each
// line then comes to. 10 x 10.00 with a 20 % discount line under it and
// 10 x 10.00, 10 % off the receipt: 7.20 and 9.00 a unit (72 and 90, the
// receipt 162); 10 % tax on both: 8.80 and 11.00 (tax 18 on the 180 net);
// 80 % off the line and 80 % off the receipt: 0.40 and 2.00, no cost below
// 0. A discount line marked taxed under an untaxed line takes nothing off
// the tax: 10 on the 100 taxed, not 5. The editor shows what the save
// stores, and each item's cost and markup price follow its unit.
TEST_F(ReceivingDbTest, EachLinesOwnDiscountComesBeforeTheReceiptsDiscountAndTax)
{
    const std::int64_t vendor = addVendor(QStringLiteral("V1"));
    for (const int percent : { 20, 80, 50 }) {
        const std::int64_t item = addItem(QStringLiteral("PCT%1").arg(percent), -percent);
        run(QStringLiteral("UPDATE Product SET ProdType = 8 WHERE ProductKey = ?"), { key(item) });
    }
    const struct
    {
        const char *name;
        const char *firstTaxed, *discount, *discountPrice, *discountTaxed, *secondReceived, *secondPrice,
            *secondTaxed;
        const char *discountPercent, *rate;  // empty: no rate, "Calc Tax" off
        double tax, total;
        double costs[2];
    } cases[] = {
        { "10 % off after the line's 20 %", "N", "PCT20", "-20", "N", "10", "10", "N", "10", "", 0, 162, { 7.2, 9 } },
        { "tax after the line's 20 %", "Y", "PCT20", "-20", "Y", "10", "10", "Y", "", "10", 18, 198, { 8.8, 11 } },
        { "80 % off after the line's 80 %", "N", "PCT80", "-80", "N", "10", "10", "N", "80", "", 0, 24, { 0.4, 2 } },
        { "a taxed discount under an untaxed line", "N", "PCT50", "-50", "Y", "1", "100", "Y", "", "10", 10, 160,
          { 5, 110 } },
    };
    int n = 0;
    for (const int decimals : { 2, 0, 3 }) {
        useAmountDecimals(decimals);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << decimals << " places");
            ++n;
            const QByteArray a = QStringLiteral("A%1").arg(n).toLatin1(), b = QStringLiteral("B%1").arg(n).toLatin1();
            const std::int64_t items[2] = {
                addItem(QString::fromLatin1(a), 1, QStringLiteral("% Markup from Cost"), 100),
                addItem(QString::fromLatin1(b), 1, QStringLiteral("% Markup from Cost"), 100),
            };
            auto e = openReceipt();
            ASSERT_TRUE(e->party()->takeParty(std::int32_t(vendor)));
            ReceiptTyping typing(*e);
            typing.lines({ { a.constData(), "10", "10" }, { c.discount, "1", c.discountPrice },
                           { b.constData(), c.secondReceived, c.secondPrice } });
            for (const auto &[row, taxed] : { std::pair { 0, c.firstTaxed }, std::pair { 1, c.discountTaxed },
                                              std::pair { 2, c.secondTaxed } })
                typing.cell(row, "Taxable", QString::fromLatin1(taxed));
            e->chkFields[0]->setChecked(*c.rate != 0);
            if (*c.rate)
                typing.box(15, c.rate);
            if (*c.discountPercent)
                typing.box(11, c.discountPercent);
            EXPECT_DOUBLE_EQ(e->txtFields[16]->text().toDouble(), c.tax);
            EXPECT_DOUBLE_EQ(e->txtFields[17]->text().toDouble(), c.total);
            const QString number = Module1::FieldText(e->header(QStringLiteral("ReceiverNomer"))).toText();
            ASSERT_TRUE(save(*e)) << responder.lastPrompt().toStdString();
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Tax FROM Receiver WHERE ReceiverNomer = ?"), { number })
                                 .toDouble(),
                             c.tax);
            EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Total FROM Receiver WHERE ReceiverNomer = ?"), { number })
                                 .toDouble(),
                             c.total);
            const QStringList lines = storedLines(number);
            ASSERT_EQ(lines.size(), 3);
            // Code, received, price, cost, amount.
            const double amounts[3] = { 10 * c.costs[0], 0,
                                        QString::fromLatin1(c.secondReceived).toDouble() * c.costs[1] };
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                EXPECT_DOUBLE_EQ(lines[i].section(QLatin1Char('|'), 3, 3).toDouble(), i == 1 ? 0 : c.costs[i / 2]);
                EXPECT_DOUBLE_EQ(lines[i].section(QLatin1Char('|'), 4, 4).toDouble(), amounts[i]);
            }
            for (int i = 0; i < 2; ++i) {
                EXPECT_DOUBLE_EQ(itemValue(items[i], "YourCost"), c.costs[i]) << i;
                EXPECT_DOUBLE_EQ(itemValue(items[i], "SalesPrice"), 2 * c.costs[i]) << i;
            }
        }
    }
}

}  // namespace
