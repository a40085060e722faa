#include "documents/stockmove/stockmovefixture.h"

#include "core/connection/companysettings.h"
#include "core/editors/recordeditors.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>

using tiz::Value;
using tiz::documents::DocumentEditor;

namespace {

class StockMoveHeaderTest : public tiz::test::StockMoveTest
{
protected:
    static QString headerText(DocumentEditor &editor, const char *column)
    {
        return editor.header(QLatin1String(column)).toText();
    }
};

// A new order of either kind: its number, today, the first location as
// the source, no destination, one blank line, nothing to save; the
// built-in template's controls (a transfer's after it became active).
TEST_F(StockMoveHeaderTest, NewOrdersOfBothKinds)
{
    struct Case
    {
        const char *kind;
        const char *prefix;
        const char *caption;
        int txnType;
        bool assembly;  // the assembly boxes and the customer show
        bool source;    // the source location combo shows
    };
    const Case cases[] = {
        { "WorkOrder", "wo", "Work Order", 2, true, false },
        { "Transfer", "tr", "Transfer Order", 3, false, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        auto e = openOrder(c.kind);
        if (QLatin1String(c.kind) == QLatin1String("Transfer"))
            activate(*e);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1\\d{6}$").arg(QLatin1String(c.prefix)))
                        .match(headerText(*e, "InvNomer"))
                        .hasMatch())
            << headerText(*e, "InvNomer").toStdString();
        EXPECT_EQ(e->header(QStringLiteral("Date")).toDateTime().date(), tiz::ui::clock().now().date());
        EXPECT_EQ(e->header(QStringLiteral("Warehouse")).toInteger(), 1);
        EXPECT_EQ(e->header(QStringLiteral("TxnType")).toInteger(), c.txnType);
        EXPECT_EQ(e->pbManufacture, c.assembly);
        EXPECT_EQ(header(*e).mbDestLocationKey, 0);
        EXPECT_TRUE(header(*e).cmbWarehouseD->currentText().isEmpty());
        EXPECT_EQ(assembly(*e).mbAssemblyKey, 0);
        ASSERT_EQ(e->rsD.recordCount(), 1);
        EXPECT_TRUE(cell(*e, 0, "ProductCode").toText().trimmed().isEmpty());
        EXPECT_FALSE(e->cmdUpdate->isEnabled());
        EXPECT_EQ(e->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(e->label(51)->text(), QLatin1String(c.caption));
        EXPECT_FALSE(e->label(51)->font().bold());
        for (const char *name : { "txtProductNomer", "txtProductName", "txtQuantity", "txtPrice", "txtTotal",
                                  "txtSerial", "txtCustomNomer", "cmdCustomer", "lblLabels(55)" })
            EXPECT_EQ(shown(*e, name), c.assembly) << name;
        EXPECT_EQ(shown(*e, "cmbWarehouse"), c.source);
        EXPECT_EQ(shown(*e, "cmbSalesPerson"), c.assembly);
        EXPECT_TRUE(shown(*e, "cmbWarehouseD"));
        for (const char *name : { "lblLabels(26)", "txtFields(25)", "txtFields(28)" })
            EXPECT_EQ(shown(*e, name), !c.assembly) << name;
        EXPECT_FALSE(shown(*e, "txtFields(32)"));  // the date required
    }
}

// A stored transfer shows the destination its goods arrived at (its first
// arriving row), not TermPkey, and is a transfer whatever the opener said.
TEST_F(StockMoveHeaderTest, StoredTransferShowsWhereItsGoodsArrived)
{
    const std::int64_t hall = addLocation(QStringLiteral("Hall"));
    const std::int64_t yard = addLocation(QStringLiteral("Yard"));
    const std::int64_t job = addCustomer(QStringLiteral("Builder Bob"));
    const std::int64_t key = addOrder(QStringLiteral("tr000007"), 3, Value(static_cast<long long>(hall)), Value());
    addLine(QStringLiteral("tr000007"), QStringLiteral("A"), 2, 5);
    addReceived(QStringLiteral("t"), 1, QStringLiteral("A"), 2, 5, yard, job, key);
    addReceived(QStringLiteral("t"), 1, QStringLiteral("A"), 2, 5, hall, -1, key);
    for (const char *opener : { "Transfer", "WorkOrder" }) {
        SCOPED_TRACE(opener);
        auto e = openOrder(opener, key, QLatin1String(opener) == QLatin1String("WorkOrder"));
        EXPECT_EQ(e->pbRegim, QStringLiteral("Transfer"));
        EXPECT_FALSE(e->pbManufacture);
        EXPECT_EQ(e->header(QStringLiteral("TxnType")).toInteger(), 3);
        EXPECT_EQ(header(*e).mbDestLocationKey, yard);
        EXPECT_EQ(header(*e).cmbWarehouseD->currentText(), QStringLiteral("Yard"));
        EXPECT_EQ(e->header(QStringLiteral("TermPkey")).toInteger(), hall);
        EXPECT_EQ(e->pbCustomer, job);
        EXPECT_EQ(e->rsD.recordCount(), 1);
        EXPECT_EQ(e->header(QStringLiteral("SubTotal")).toDouble(), 10);
        EXPECT_FALSE(e->cmdUpdate->isEnabled());
    }
}

// A stored work order shows its assembly from the produced row its OrdKey
// names; one whose key is Null or 0 (brought in from elsewhere) opens
// without an assembly.
TEST_F(StockMoveHeaderTest, StoredWorkOrderShowsItsAssembly)
{
    const QString keptFormat = Module1::gPriceFormat;
    const auto restore = qScopeGuard([keptFormat] { Module1::gPriceFormat = keptFormat; });
    Module1::gPriceFormat = QStringLiteral("0.000");
    const std::int64_t shop = addLocation(QStringLiteral("Shop"));
    const std::int64_t job = addCustomer(QStringLiteral("Kitchen Co"));
    const std::int64_t produced
        = addReceived(QStringLiteral("m"), 9, QStringLiteral("TABLE"), 3, 12.5, shop, job, 0, QStringLiteral("SN-4"));
    struct Case
    {
        const char *number;
        Value ordKey;
        bool hasAssembly;
    };
    const Case cases[] = {
        { "wo000001", Value(static_cast<long long>(produced)), true },
        { "wo000002", Value(), false },
        { "wo000003", Value(0), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        const std::int64_t key = addOrder(QLatin1String(c.number), 2, Value(), c.ordKey);
        addLine(QLatin1String(c.number), QStringLiteral("LEG"), 4, 2);
        auto e = openOrder("WorkOrder", key, true);
        EXPECT_FALSE(e->loadFailed());
        EXPECT_TRUE(e->isLoaded());
        EXPECT_TRUE(e->pbManufacture);
        EXPECT_EQ(e->rsD.recordCount(), 1);
        if (c.hasAssembly) {
            EXPECT_EQ(assembly(*e).mbAssemblyKey, 9);
            EXPECT_EQ(header(*e).txtProductNomer->text(), QStringLiteral("TABLE"));
            EXPECT_EQ(header(*e).txtProductName->text(), QStringLiteral("made TABLE"));
            EXPECT_EQ(header(*e).txtQuantity->text(), QStringLiteral("3"));
            EXPECT_EQ(header(*e).txtPrice->text(), QStringLiteral("12.500"));
            EXPECT_EQ(header(*e).txtSerial->text(), QStringLiteral("SN-4"));
            EXPECT_EQ(header(*e).mbDestLocationKey, shop);
            EXPECT_EQ(header(*e).cmbWarehouseD->currentText(), QStringLiteral("Shop"));
            EXPECT_EQ(e->pbCustomer, job);
        } else {
            EXPECT_EQ(assembly(*e).mbAssemblyKey, 0);
            EXPECT_TRUE(header(*e).txtProductNomer->text().isEmpty());
            EXPECT_EQ(header(*e).mbDestLocationKey, 0);
            EXPECT_EQ(e->pbCustomer, -1);
        }
        EXPECT_FALSE(e->cmdUpdate->isEnabled());
    }
}

// A stored work order's lines name their locations as the user knows them:
// a line at the company's own location by the company's name ("Our
// Company" while it has none), never by the name that location is stored
// under; a line at another location by its name. The keys stay as stored.
TEST_F(StockMoveHeaderTest, StoredWorkOrderLinesNameTheirLocations)
{
    const std::int64_t shop = addLocation(QStringLiteral("Shop"));
    const std::int64_t key = addOrder(QStringLiteral("wo000007"), 2, Value(), Value());
    addLine(QStringLiteral("wo000007"), QStringLiteral("LEG"), 4, 2);
    addLine(QStringLiteral("wo000007"), QStringLiteral("TOP"), 1, 20);
    run(QStringLiteral("UPDATE InvoiceDetail SET Warehouse = ? WHERE ProductCode = 'TOP'"),
        { Value(static_cast<long long>(shop)) });
    for (const char *company : { "", "Tarvel Works" }) {
        SCOPED_TRACE(company);
        run(QStringLiteral("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1"), { QString::fromUtf8(company) });
        auto e = openOrder("WorkOrder", key, true);
        ASSERT_TRUE(e->isLoaded());
        ASSERT_EQ(e->rsD.recordCount(), 2);
        const int column = e->lineModel()->columnOf(QStringLiteral("Location"));
        ASSERT_GE(column, 0);
        const auto shown = [&](int row) {
            return e->lineModel()->data(e->lineModel()->index(row, column), Qt::DisplayRole).toString();
        };
        EXPECT_EQ(shown(0), *company ? QString::fromUtf8(company) : QStringLiteral("Our Company"));
        EXPECT_EQ(shown(1), QStringLiteral("Shop"));
        const int warehouse = e->rsD.fieldIndex(QStringLiteral("Warehouse"));
        EXPECT_EQ(e->rsD.valueAt(0, warehouse).toInteger(), 1);
        EXPECT_EQ(e->rsD.valueAt(1, warehouse).toInteger(), shop);
        EXPECT_FALSE(e->cmdUpdate->isEnabled());
    }
}

// Choosing a destination copies its address and key into the order;
// clearing the text sets TermPkey 0 while the destination stays.
TEST_F(StockMoveHeaderTest, DestinationCopiesItsAddress)
{
    const std::int64_t depot = addLocation(QStringLiteral("Depot"), { "1 Road", "Unit 2", "Town", "Shire" });
    auto e = openOrder("Transfer");
    QComboBox *destination = header(*e).cmbWarehouseD;
    destination->setCurrentIndex(destination->findText(QStringLiteral("Depot")));
    header(*e).cmbWarehouseD_Click();
    EXPECT_EQ(header(*e).mbDestLocationKey, depot);
    EXPECT_EQ(e->header(QStringLiteral("TermPkey")).toInteger(), depot);
    const char *const lines[] = { "1 Road", "Unit 2", "Town", "Shire" };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(headerText(*e, QStringLiteral("ShipTo%1").arg(i + 1).toLatin1().constData()), QLatin1String(lines[i]));
        EXPECT_EQ(e->txtFields[25 + i]->text(), QLatin1String(lines[i]));
    }
    EXPECT_TRUE(e->cmdUpdate->isEnabled());

    destination->setEditText(QString());
    emit destination->lineEdit()->editingFinished();
    EXPECT_EQ(e->header(QStringLiteral("TermPkey")).toInteger(), 0);
    EXPECT_EQ(header(*e).mbDestLocationKey, depot);
}

// A destination typed that is not in the list: "Quick Add" makes the
// location and chooses it; closing the question clears the text.
TEST_F(StockMoveHeaderTest, TypedDestinationQuickAddOrClose)
{
    auto e = openOrder("WorkOrder");
    QComboBox *destination = header(*e).cmbWarehouseD;
    answerQuestion(Answer::Close, "New Location");
    destination->setEditText(QStringLiteral("Loft"));
    emit destination->lineEdit()->editingFinished();
    EXPECT_EQ(count(QStringLiteral("Warehouse WHERE FullName = 'Loft'")), 0);
    EXPECT_TRUE(destination->currentText().isEmpty());
    EXPECT_EQ(header(*e).mbDestLocationKey, 0);

    answerQuestion(Answer::QuickAdd, "New Location");
    destination->setEditText(QStringLiteral("Annex"));
    emit destination->lineEdit()->editingFinished();
    const Value added = scalar(QStringLiteral("SELECT PKey FROM Warehouse WHERE FullName = 'Annex'"));
    ASSERT_FALSE(added.isEmptyOrNull());
    EXPECT_EQ(header(*e).mbDestLocationKey, added.toInteger());
    EXPECT_EQ(e->header(QStringLiteral("TermPkey")).toInteger(), added.toInteger());
    EXPECT_EQ(destination->currentText(), QStringLiteral("Annex"));
    EXPECT_TRUE(e->cmdUpdate->isEnabled());
}

// The status colours of these kinds: 0 the tooltip colour, 1 light green,
// 2 light red; another code keeps the colour before it.
TEST_F(StockMoveHeaderTest, StatusColours)
{
    auto e = openOrder("WorkOrder");
    const QColor tooltip = e->cmbStatus->palette().color(QPalette::ToolTipBase);
    struct Case
    {
        int code;
        QColor colour;
    };
    const Case cases[] = { { 2, QColor(0xFF, 0xC0, 0xC0) }, { 3, QColor(0xFF, 0xC0, 0xC0) },
                           { 1, QColor(0xC0, 0xFF, 0xC0) }, { 0, tooltip } };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const int index = e->cmbStatus->findData(c.code);
        ASSERT_GE(index, 0);
        e->cmbStatus->setCurrentIndex(index);
        emit e->cmbStatus->activated(index);
        EXPECT_EQ(e->header(QStringLiteral("Status")).toInteger(), c.code);
        EXPECT_EQ(e->cmbStatus->palette().color(QPalette::Base), c.colour);
    }
}

// A template that shows the assembly on a transfer shows it only until the
// editor is next active: each activation hides it again.
TEST_F(StockMoveHeaderTest, EachActivationOfATransferHidesTheAssembly)
{
    auto e = openOrder("Transfer");
    for (int round = 0; round < 2; ++round) {
        for (QWidget *w : std::initializer_list<QWidget *> { header(*e).txtProductNomer, header(*e).txtQuantity,
                                                             e->txtCustomNomer, header(*e).cmbCustomer })
            w->show();
        e->setWindowTitle(QStringLiteral("something else"));
        activate(*e);
        for (const char *name : { "txtProductNomer", "txtQuantity", "txtCustomNomer", "cmbCustomer", "lblLabels(55)" })
            EXPECT_FALSE(shown(*e, name)) << name << " round " << round;
        EXPECT_EQ(e->windowTitle(), QStringLiteral("Transfer Order"));
        EXPECT_EQ(e->label(2)->text(), QStringLiteral("Destination Location"));
        EXPECT_EQ(qobject_cast<QLabel *>(e->control(QStringLiteral("lblLabels(25)")))->text(),
                  QStringLiteral("Source Location"));
        EXPECT_EQ(e->property("helpContext").toInt(), 1100);
    }
    // A work order's activation leaves its assembly where it is.
    auto w = openOrder("WorkOrder");
    activate(*w);
    EXPECT_TRUE(shown(*w, "txtProductNomer"));
}

// The customer picker's choice shows the customer's full name and changes
// nothing else of the order.
TEST_F(StockMoveHeaderTest, PickingACustomerShowsItsNameOnly)
{
    const std::int64_t customer = addCustomer(QStringLiteral("Acme Works"));
    auto e = openOrder("WorkOrder");
    pickerAnswers(int(customer));
    QStringList before;
    for (const char *column : { "ShipTo1", "Warehouse", "TermPkey", "Salesperson", "Terms", "Notes" })
        before << headerText(*e, column);
    e->cmdCustomer->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].regim, QStringLiteral("Customer"));
    EXPECT_EQ(e->header(QStringLiteral("Customer")).toInteger(), customer);
    EXPECT_EQ(e->txtCustomNomer->text(), QStringLiteral("Acme Works"));
    QStringList after;
    for (const char *column : { "ShipTo1", "Warehouse", "TermPkey", "Salesperson", "Terms", "Notes" })
        after << headerText(*e, column);
    EXPECT_EQ(after, before);
    EXPECT_EQ(e->pbCustomer, -1);
}

}  // namespace

namespace {

// "InvoiceO" opens this editor: a transfer for the transfer mode, a work
// order for the work-order mode and for a manufacture, whatever was stored.
TEST_F(StockMoveHeaderTest, OpenedThroughTheRecordEditors)
{
    tiz::documents::installStockMoveEditors([this] { return &db(); });
    const auto uninstall = qScopeGuard([] {
        tiz::core::RecordEditors::install(QStringLiteral("InvoiceO"), {});
    });
    ASSERT_TRUE(tiz::core::RecordEditors::isInstalled(QStringLiteral("InvoiceO")));
    struct Case
    {
        const char *regim;
        bool manufacture;
        const char *kind;
    };
    const Case cases[] = { { "Transfer", false, "Transfer Order" },
                           { "WorkOrder", false, "Work Order" },
                           { "WorkOrder", true, "Work Order" } };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.regim) + (c.manufacture ? " manufacture" : ""));
        QString shownTitle;
        responder.answerModal([&shownTitle](QDialog &dialog) {
            shownTitle = dialog.windowTitle();
            return int(QDialog::Rejected);
        });
        tiz::core::EditorRequest request;
        request.editor = QStringLiteral("InvoiceO");
        request.regim = QLatin1String(c.regim);
        request.manufacture = c.manufacture;
        const tiz::core::EditorResult result = tiz::core::RecordEditors::open(request);
        EXPECT_FALSE(result.needSave);
        EXPECT_EQ(shownTitle, QLatin1String(c.kind));
    }
}

}  // namespace
