/*
 * Builds a company database with its views and two extra locations, a hand-set clock, and a
 * customer picker that answers from a queue the test fills. It also gives helpers that insert
 * items, receipts and sold lines, open adjustment windows, type into their grid, pick combo
 * entries and read back what a save stored. SetUp installs the clock and picker, and TearDown
 * removes both. Tests open windows only after SetUp and let them go before TearDown.
 */
#pragma once

#include "core/editors/recordpickers.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "support/companydatabasetest.h"
#include "support/manualclock.h"
#include "support/qstringprinter.h"
#include "support/scriptedresponder.h"
#include "support/temporaryappfolder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <deque>
#include <memory>

namespace tiz::test {

// An item's stock flags.
struct ItemFlags
{
    // Stored by addItem as 1 or 0 in the NonStock and NonDepleting columns.
    bool nonStock = false;
    bool nonDepleting = false;
};

// A company database with its views, locations North (2) and South (3), a
// hand-set clock and adjustment windows on it that are never shown. The
// customer picker answers from a queue the test fills.
class AdjustmentFixture : public CompanyDatabaseTest
{
protected:
    AdjustmentFixture() : CompanyDatabaseTest(Views::With) {}

    void SetUp() override
    {
        CompanyDatabaseTest::SetUp();
        // If the base setup failed, the clock, locations and picker are left out, so nothing runs
        // against a half-built database.
        if (HasFatalFailure())
            return;
        ui::setClock(&clock);
        run(QStringLiteral("INSERT INTO Warehouse (PKey, FullName) VALUES (2, 'North'), (3, 'South')"));
        // Every request is recorded, even one that finds the queue empty. Picks are taken front
        // first, and an empty queue gives a default-constructed result.
        core::RecordPickers::install(QStringLiteral("CustomerListN"), [this](const core::PickerRequest &request) {
            pickerRequests.push_back(request);
            if (picks.empty())
                return core::PickerResult {};
            const core::PickerResult chosen = picks.front();
            picks.pop_front();
            return chosen;
        });
    }
    void TearDown() override
    {
        // The installed picker captures this fixture, so it is replaced with an empty one before
        // the fixture goes away.
        core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
        ui::setClock(nullptr);
    }

    // Adjustment `key` (a new one for a negative key), on `connection` or
    // the test's own.
    std::unique_ptr<documents::frmAdjust> open(std::int64_t key = -1, db::Connection *connection = nullptr)
    {
        // A null connection means the test's own database, as in the default open().
        auto window = std::make_unique<documents::frmAdjust>(connection ? *connection : db());
        window->pbReceiverKey = key;
        // The default key of -1 opens a new adjustment, while a stored key such as
        // window->pbReceiverKey reopens that one. Only new windows get a preset number; stored
        // ones start with an empty one.
        window->pbNew = key < 0;
        window->pbReceiverNomer = key < 0 ? QStringLiteral("novyireceiverdlja") : QString();
        // EXPECT rather than ASSERT, so the window is still returned; the failure shows the last
        // prompt the responder saw.
        EXPECT_TRUE(window->Form_Load()) << responder.lastPrompt().toStdString();
        return window;
    }

    std::int64_t addItem(const QString &name, double cost, const QString &department = QString(), int kind = 2,
                         ItemFlags flags = {})
    {
        // Returns the new ProductKey. An empty department is stored as NULL in KeyCode, which is
        // the column the department tests filter on.
        return insert(QStringLiteral("INSERT INTO Product (ProductName, FullName, InvDescription, ProdType, YourCost, "
                                     "KeyCode, NonStock, NonDepleting) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      { name, name, name + QStringLiteral(" described"), kind, cost,
                        department.isEmpty() ? Value::null() : Value(department), flags.nonStock ? 1 : 0,
                        flags.nonDepleting ? 1 : 0 },
                      QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }
    // A receipt row of `quantity` at `location`.
    void receive(std::int64_t item, double quantity, int location = 1, int status = 0, std::int64_t transfer = 0,
                 const QString &number = QStringLiteral("R1"))
    {
        // Costs is always 1. A nonzero `transfer` ties the row to an Invoice key, as the filter
        // tests do with 51.
        run(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ToDayReceiv, Costs, Warehouse, "
                           "Status, Transfer) VALUES (?, ?, ?, 1, ?, ?, ?)"),
            { number, Value(static_cast<long long>(item)), quantity, location, status,
              Value(static_cast<long long>(transfer)) });
    }
    // A sold line of `quantity` at `location`; `document` -3 for the lines
    // of work orders and transfers.
    void sell(std::int64_t item, double quantity, int location = 1, int status = 0, std::int64_t document = 1,
              const QString &number = QStringLiteral("I1"))
    {
        // `document` goes into InvKey, so -3 marks work-order and transfer lines, and the default
        // 1 marks a plain sale.
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvNomer, InvKey, ProductKey, Quantity, Warehouse, Status) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            { number, Value(static_cast<long long>(document)), Value(static_cast<long long>(item)), quantity, location,
              status });
    }

    // The grid row of an item; -1 when it is not listed.
    static int rowOf(const documents::frmAdjust &window, const QString &item)
    {
        const db::Recordset &rows = window.rsD;
        // Matches on FullName and returns the first match, so among repeated names the earliest
        // row wins.
        for (int row = 0; row < rows.recordCount(); ++row)
            if (rows.valueAt(row, rows.fieldIndex(QStringLiteral("FullName"))).toText() == item)
                return row;
        return -1;
    }
    static Value cell(const documents::frmAdjust &window, const QString &item, const char *column)
    {
        const int row = rowOf(window, item);
        EXPECT_GE(row, 0) << item.toStdString();
        return window.rsD.valueAt(row, window.rsD.fieldIndex(QLatin1String(column)));
    }
    // Text typed into a cell of the grid, as the user commits it.
    static bool type(documents::frmAdjust &window, const QString &item, const char *column, const QString &text)
    {
        grid::RecordsetModel *model = window.grid()->recordsetModel();
        const int row = rowOf(window, item);
        EXPECT_GE(row, 0) << item.toStdString();
        // Goes through the grid's model with EditRole, the same path a committed edit takes. The
        // result is whether the model accepted the text.
        return model->setData(model->index(row, model->columnOf(QLatin1String(column))), text, Qt::EditRole);
    }
    // Chooses the entry with this item data in a combo, as a click does.
    static void choose(documents::frmAdjust &window, QComboBox *combo, int key)
    {
        const int index = combo->findData(key);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // Every combo other than cmbWarehouse is treated as the department combo.
        if (combo == window.cmbWarehouse)
            window.cmbWarehouse_Click();
        else
            window.cmbDepartment_Click();
    }
    static void chooseText(documents::frmAdjust &window, QComboBox *combo, const QString &text)
    {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        window.cmbDepartment_Click();
    }

    // The stored rows of an adjustment in key order, each its written columns joined by "|".
    QStringList storedRows(const QString &number)
    {
        // The order of these 16 columns fixes the "|" positions that tests read: 1 is ToDayReceiv,
        // 6 is Warehouse and 15 is ProductKey. For example, a count row reads "W|-3|2.5|...|W
        // described|<key>".
        db::Statement rows = db().prepare(QStringLiteral(
            "SELECT ProductCode, ToDayReceiv, ReceivPrice, UnitPrice, Costs, Extention, Warehouse, Customer, Taxable, "
            "Quantity, Received, POrdKey, POrdDetKey, ItemType, Description, ProductKey FROM ReceiverDetail "
            "WHERE ReceiverNomer = ? ORDER BY RecDetKey"));
        EXPECT_TRUE(rows.exec({ number }));
        QStringList result;
        while (rows.next()) {
            QStringList row;
            // This count must match the selected columns.
            for (int i = 0; i < 16; ++i)
                row << rows.value(i).toText();
            result << row.join(QLatin1Char('|'));
        }
        return result;
    }
    QList<std::int64_t> storedKeys(const QString &number)
    {
        QList<std::int64_t> keys;
        for (const QString &key :
             column(QStringLiteral("SELECT RecDetKey FROM ReceiverDetail WHERE ReceiverNomer = ? ORDER BY RecDetKey"),
                    { number }))
            keys << key.toLongLong();
        return keys;
    }
    // The Stock view's figure of one item.
    double stockOnHand(std::int64_t item)
    {
        // The Stock view keeps the item key in CustomerKey.
        return scalar(QStringLiteral("SELECT On_Hand FROM Stock WHERE CustomerKey = ?"),
                      { Value(static_cast<long long>(item)) })
            .toDouble();
    }

    TemporaryAppFolder folder;
    ScriptedResponder responder;
    ManualClock clock;
    // Filled by tests. Each picker call removes at most one entry.
    std::deque<core::PickerResult> picks;
    std::vector<core::PickerRequest> pickerRequests;
};

}  // namespace tiz::test
