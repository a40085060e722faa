#include "documents/purchasing/adjustment/adjustmentfixture.h"

#include "core/editors/recordeditors.h"
#include "documents/purchasing/adjustment/adjustmenteditorinstaller.h"

#include "controls/calendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using tiz::Value;
using tiz::documents::frmAdjust;
using tiz::test::ItemFlags;

namespace {

class AdjustmentDbTest : public tiz::test::AdjustmentFixture
{
protected:
    // The header of the adjustment numbered `number`: TxnType, Total,
    // Warehouse, Terms, TermsKey, Statement, Date.
    QStringList storedHeader(const QString &number)
    {
        tiz::db::Statement row = db().prepare(QStringLiteral(
            "SELECT TxnType, Total, Warehouse, Terms, TermsKey, Statement, Date FROM Receiver WHERE ReceiverNomer = ?"));
        EXPECT_TRUE(row.exec({ number }));
        QStringList values;
        if (row.next())
            for (int i = 0; i < 7; ++i)
                values << row.value(i).toText();
        return values;
    }
};

// A new adjustment proposes the first free number after the last receipt
// number, today's date, "<All locations>" and every inventory part by
// name with its stock on hand; nothing is to be saved yet.
TEST_F(AdjustmentDbTest, ANewAdjustmentListsEveryInventoryPartWithItsStock)
{
    run(QStringLiteral("UPDATE LastNum SET ReceiverNomer = '0000007'"));
    run(QStringLiteral("INSERT INTO Receiver (ReceiverNomer, TxnType) VALUES ('0000008', 0)"));
    const std::int64_t bolt = addItem(QStringLiteral("Bolt"), 0.5);
    addItem(QStringLiteral("Anchor"), 3);
    addItem(QStringLiteral("Labour"), 20, QString(), 1);
    receive(bolt, 40);
    sell(bolt, 15);
    auto window = open();
    EXPECT_EQ(window->txtFields[1]->text(), QStringLiteral("0000009"));
    EXPECT_EQ(window->txtFields[1]->maxLength(), 20);
    EXPECT_EQ(window->header(QStringLiteral("Date")).toDateTime().date(), clock.now().date());
    EXPECT_EQ(window->header(QStringLiteral("DateReceived")).toDateTime().date(), clock.now().date());
    EXPECT_EQ(window->cmbWarehouse->currentText(), QStringLiteral("<All locations>"));
    EXPECT_TRUE(window->cmbDepartment->isEnabled());
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
    ASSERT_EQ(window->rsD.recordCount(), 2);
    EXPECT_EQ(window->rsD.valueAt(0, 1).toText(), QStringLiteral("Anchor"));
    EXPECT_EQ(cell(*window, QStringLiteral("Bolt"), "On_Hand").toDouble(), 25);
    EXPECT_EQ(cell(*window, QStringLiteral("Anchor"), "On_Hand").toDouble(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Adjustment"));
    EXPECT_EQ(window->label(13)->text(), QStringLiteral("Total Value of Adjustment"));
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// Enter in a header box moves on to the next box and saves nothing; no
// button is the window's default, drawn as the one an Enter presses.
TEST_F(AdjustmentDbTest, EnterInAHeaderBoxMovesOnAndNeverSaves)
{
    addItem(QStringLiteral("Bolt"), 0.5);
    auto window = open();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto stored = [this] { return scalar(QStringLiteral("SELECT COUNT(*) FROM Receiver")).toInteger(); };
    const std::int64_t before = stored();
    QLineEdit *number = window->txtFields[1];
    number->setFocus();
    number->selectAll();
    QTest::keyClicks(number, QStringLiteral("A-12"));
    ASSERT_TRUE(window->cmdUpdate->isEnabled());
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(stored(), before) << "Enter in the number box saved the adjustment";
    EXPECT_TRUE(window->isVisible());
    EXPECT_NE(window->focusWidget(), number) << "Enter left the keys in the number box";
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
    for (const QPushButton *button : window->findChildren<QPushButton *>()) {
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    window->hide();
}

// Received 15 at 2.50 (the item's cost), sold 5: each count's difference
// and value, and what the save stores. A difference at the item's cost
// leaves it 2.50 for the next count.
TEST_F(AdjustmentDbTest, EachCountStoresItsDifferenceAtTheItemsCost)
{
    const std::int64_t item = addItem(QStringLiteral("W"), 2.5);
    receive(item, 15);
    run(QStringLiteral("UPDATE ReceiverDetail SET Costs = 2.5 WHERE ProductKey = ?"),
        { Value(static_cast<long long>(item)) });
    sell(item, 5);
    struct Case
    {
        const char *count;
        const char *difference;  // as the grid shows it
        double value;
        const char *row;  // the stored row; empty: none
    };
    const QString key = QString::number(item);
    const Case cases[] = {
        { "12", "2", 5, "W|2|2.5|2.5|2.5|5|1|0|N|0|0|0|0|2|W described|" },
        { "7", "-3", -7.5, "W|-3|2.5|2.5|2.5|-7.5|1|0|N|0|0|0|0|2|W described|" },
        { "10", "0", 0, "" },
        { "x", "", 0, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        auto window = open();
        const QString number = window->txtFields[1]->text();
        ASSERT_TRUE(type(*window, QStringLiteral("W"), "NewQuantity", QLatin1String(c.count)));
        EXPECT_EQ(cell(*window, QStringLiteral("W"), "Difference").toText(), QLatin1String(c.difference));
        EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), c.value);
        EXPECT_TRUE(window->cmdUpdate->isEnabled());
        ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
        EXPECT_TRUE(window->pbNeedSave);
        EXPECT_EQ(window->pbReceiverNomer, number);
        EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverKey FROM Receiver WHERE ReceiverNomer = ?"), { number })
                      .toInteger(),
                  window->pbReceiverKey);
        const QStringList expected
            = *c.row ? QStringList { QLatin1String(c.row) + key } : QStringList {};
        EXPECT_EQ(storedRows(number), expected);
        const QStringList header = storedHeader(number);
        ASSERT_EQ(header.size(), 7);
        EXPECT_EQ(header[0], QStringLiteral("4"));
        EXPECT_DOUBLE_EQ(header[1].toDouble(), c.value);
        EXPECT_EQ(header[6], clock.now().date().toString(Qt::ISODate));
        // The next count starts from 10 again.
        run(QStringLiteral("DELETE FROM ReceiverDetail WHERE ReceiverNomer = ?"), { number });
    }
    // Adjustments are never recorded as the last receipt number.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ReceiverNomer FROM LastNum")).isEmptyOrNull());
    EXPECT_TRUE(responder.messages().isEmpty()) << responder.lastPrompt().toStdString();
}

// A count with a decimal place against a stock of 15: the grid shows each
// figure at its places (not the doubles' -2.9000000000000004), and the
// difference is stored as shown.
TEST_F(AdjustmentDbTest, ACountWithPlacesShowsAndStoresItsDifferenceAtItsPlaces)
{
    const std::int64_t item = addItem(QStringLiteral("W"), 2.5);
    receive(item, 15);
    auto window = open();
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(type(*window, QStringLiteral("W"), "NewQuantity", QStringLiteral("12.1")));
    tiz::grid::RecordsetModel *model = window->grid()->recordsetModel();
    const int row = rowOf(*window, QStringLiteral("W"));
    const auto shown = [&](const char *column) {
        return model->data(model->index(row, model->columnOf(QLatin1String(column))), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(shown("On_Hand"), QStringLiteral("15"));
    EXPECT_EQ(shown("NewQuantity"), QStringLiteral("12.1"));
    EXPECT_EQ(shown("Difference"), QStringLiteral("-2.9"));
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), -7.25);
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    const QStringList rows = storedRows(number);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].section(QLatin1Char('|'), 1, 1), QStringLiteral("-2.9"));
    EXPECT_DOUBLE_EQ(rows[0].section(QLatin1Char('|'), 5, 5).toDouble(), -7.25);

    // Reopened, the stored difference shows as it was stored.
    auto stored = open(window->pbReceiverKey);
    tiz::grid::RecordsetModel *storedModel = stored->grid()->recordsetModel();
    EXPECT_EQ(storedModel
                  ->data(storedModel->index(rowOf(*stored, QStringLiteral("W")), storedModel->columnOf(QStringLiteral("Difference"))),
                         Qt::DisplayRole)
                  .toString(),
              QStringLiteral("-2.9"));
}

// The counted figure is the stock views' figure: voided rows, the arrivals
// and departures of transfers and the items' stock flags count as they do
// there. A voided receipt of 10 counted as 0 leaves nothing to adjust.
TEST_F(AdjustmentDbTest, OnHandIsTheStockViewsFigure)
{
    run(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType) VALUES (50, 'wo1', 2), (51, 'tr1', 3)"));
    struct Case
    {
        const char *item;
        ItemFlags flags;
        double expected;
    };
    const Case cases[] = {
        { "Voided", {}, 3 }, { "Moved", {}, 2 }, { "Used", {}, 6 },
        { "NonStock", { true, false }, -2 }, { "NonDepleting", { false, true }, 9 },
    };
    std::map<QString, std::int64_t> keys;
    for (const Case &c : cases) {
        const std::int64_t item = addItem(QLatin1String(c.item), 1, QString(), 2, c.flags);
        keys[QLatin1String(c.item)] = item;
        receive(item, 5);
        sell(item, 2);
    }
    receive(keys["Voided"], 10, 1, 2);             // a voided receipt
    sell(keys["Voided"], 7, 1, 3);                 // a returned sale
    receive(keys["Moved"], 6, 2, 0, 51);           // a transfer's arrival
    sell(keys["Moved"], 1, 1, 0, -3, QStringLiteral("tr1"));  // and its departure
    sell(keys["Moved"], 1, 1, 0, 1);
    sell(keys["Used"], 3, 1, 0, -3, QStringLiteral("wo1"));   // a work order's component
    receive(keys["Used"], 6, 1, 0, 0, QStringLiteral("m"));   // its produced assembly
    sell(keys["NonDepleting"], 4);
    receive(keys["NonDepleting"], 4);
    sell(keys["Voided"], 0, 1, 0, 1);
    auto window = open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_DOUBLE_EQ(cell(*window, QLatin1String(c.item), "On_Hand").toDouble(), c.expected);
        EXPECT_DOUBLE_EQ(stockOnHand(keys[QLatin1String(c.item)]), c.expected);
    }
    // Counted as none, the voided receipt leaves nothing to adjust but the 3.
    ASSERT_TRUE(type(*window, QStringLiteral("Voided"), "NewQuantity", QStringLiteral("0")));
    EXPECT_DOUBLE_EQ(cell(*window, QStringLiteral("Voided"), "Difference").toDouble(), -3);
}

// An item's Adjust text is the count it starts with: its difference is
// there as soon as the list is.
TEST_F(AdjustmentDbTest, AStartingCountHasItsDifferenceAtLoad)
{
    const std::int64_t item = addItem(QStringLiteral("W"), 2);
    run(QStringLiteral("UPDATE Product SET Adjust = '5' WHERE ProductKey = ?"), { Value(static_cast<long long>(item)) });
    receive(item, 3);
    auto window = open();
    EXPECT_EQ(cell(*window, QStringLiteral("W"), "NewQuantity").toText(), QStringLiteral("5"));
    EXPECT_EQ(cell(*window, QStringLiteral("W"), "Difference").toDouble(), 2);
    EXPECT_DOUBLE_EQ(window->header(QStringLiteral("Total")).toDouble(), 4);
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
}

// The customer or job is named on the adjustment and copied into its rows;
// the memo and the date chosen are stored with it.
TEST_F(AdjustmentDbTest, TheCustomerOrJobGoesIntoTheRows)
{
    const std::int64_t item = addItem(QStringLiteral("W"), 1);
    const std::int64_t customer = insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName) VALUES ('C1', 'Carla:Kitchen')"),
                                         {}, QStringLiteral("Customer"), QStringLiteral("CustomerKey"));
    auto window = open();
    picks.push_back(std::int32_t(customer));
    window->cmdCustomer_Click();
    ASSERT_EQ(pickerRequests.size(), 1u);
    EXPECT_EQ(pickerRequests[0].regim, QStringLiteral("Customer"));
    EXPECT_EQ(window->txtCustomNomer->text(), QStringLiteral("Carla:Kitchen"));
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    window->txtFields[21]->setText(QStringLiteral("Shelf count"));
    emit window->txtFields[21]->textEdited(QStringLiteral("Shelf count"));
    ASSERT_TRUE(type(*window, QStringLiteral("W"), "NewQuantity", QStringLiteral("4")));
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedHeader(number).value(4), QString::number(customer));
    EXPECT_EQ(storedHeader(number).value(5), QStringLiteral("Shelf count"));
    EXPECT_EQ(storedRows(number).value(0).section(QLatin1Char('|'), 7, 7), QString::number(customer));
    // Reopened: the party box names the customer again.
    auto again = open(window->pbReceiverKey);
    EXPECT_EQ(again->txtCustomNomer->text(), QStringLiteral("Carla:Kitchen"));
    (void)item;
}

// The date picker opens on the adjustment's date; the day chosen is the
// adjustment's date, and a picker closed without a day changes nothing.
TEST_F(AdjustmentDbTest, TheDatePickerSetsTheDate)
{
    addItem(QStringLiteral("W"), 1);
    auto window = open();
    QDate shown;
    responder.answerModal([&shown](QDialog &dialog) {
        auto &picker = static_cast<Calendar &>(dialog);
        shown = picker.TekDate();
        return int(QDialog::Rejected);
    });
    window->Command1_Click();
    EXPECT_EQ(shown, clock.now().date());
    EXPECT_FALSE(window->cmdUpdate->isEnabled());
    responder.answerModal([](QDialog &dialog) {
        auto &picker = static_cast<Calendar &>(dialog);
        picker.setTekDate(Value(QDate(2026, 1, 15)));
        picker.flag = true;
        return int(QDialog::Accepted);
    });
    window->Command1_Click();
    EXPECT_EQ(window->header(QStringLiteral("Date")).toDateTime().date(), QDate(2026, 1, 15));
    EXPECT_TRUE(window->cmdUpdate->isEnabled());
    const QString number = window->txtFields[1]->text();
    ASSERT_TRUE(window->cmdUpdate_Click()) << responder.lastPrompt().toStdString();
    EXPECT_EQ(storedHeader(number).value(6), QStringLiteral("2026-01-15"));
}

// "&Close" after a change asks first; No keeps the window and its count.
TEST_F(AdjustmentDbTest, ClosingAChangedCountAsksFirst)
{
    addItem(QStringLiteral("W"), 1);
    auto window = open();
    ASSERT_TRUE(type(*window, QStringLiteral("W"), "NewQuantity", QStringLiteral("4")));
    responder.answerMessage(tiz::ui::vbNo);
    window->cmdClose_Click();
    EXPECT_EQ(responder.messages().size(), 1);
    EXPECT_TRUE(window->rsD.isOpen());
    EXPECT_EQ(cell(*window, QStringLiteral("W"), "NewQuantity").toText(), QStringLiteral("4"));
    responder.answerMessage(tiz::ui::vbYes);
    window->cmdClose_Click();
    EXPECT_FALSE(window->pbNeedSave);
    EXPECT_EQ(count(QStringLiteral("Receiver")), 0);
}

// The document list opens the window through the editors' registry and
// hears of the save with the number and key.
TEST_F(AdjustmentDbTest, TheDocumentListOpensTheAdjustment)
{
    addItem(QStringLiteral("W"), 1);
    tiz::documents::installAdjustmentEditor([this] { return &db(); });
    ASSERT_TRUE(tiz::core::RecordEditors::isInstalled(QStringLiteral("frmAdjust")));
    responder.answerModal([](QDialog &dialog) {
        auto &window = static_cast<frmAdjust &>(dialog);
        type(window, QStringLiteral("W"), "NewQuantity", QStringLiteral("3"));
        return window.cmdUpdate_Click() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    tiz::core::EditorRequest request;
    request.editor = QStringLiteral("frmAdjust");
    request.regim = QStringLiteral("Adjustment");
    request.number = QStringLiteral("novyireceiverdlja");
    const tiz::core::EditorResult result = tiz::core::RecordEditors::open(request);
    tiz::core::RecordEditors::install(QStringLiteral("frmAdjust"), {});
    EXPECT_TRUE(result.needSave);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ReceiverNomer FROM Receiver WHERE ReceiverKey = ?"), { result.key }).toText(),
              result.name);
    EXPECT_EQ(storedRows(result.name).size(), 1);
}

}  // namespace
