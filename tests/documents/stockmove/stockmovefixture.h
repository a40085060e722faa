/*
 * Test fixture for the work-order and transfer editors: it seeds a company database with
 * locations, items, components, orders, lines, received rows and customers through SQL inserts,
 * then opens a DocumentEditor in a chosen mode and drives it without showing it. Cells are typed
 * through the grid's recordset model, modal questions are answered in advance through the
 * responder, and customer picks come from an installed picker lambda that records each request in
 * asked. SetUp registers the stock-move kinds after the base setup. TearDown clears the picker and
 * add-new handlers that tests may install, then runs the base teardown.
 */
#pragma once

#include "documents/frame/documenteditor.h"

#include "core/editors/recordpickers.h"
#include "core/fillers/addneweditors.h"
#include "core/windows/dialogs/dlgyesno.h"
#include "documents/frame/editorfixture.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/db/statement.h"

#include <QComboBox>

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <memory>

namespace tiz::test {

// A line as typed: the item's code, quantity, price and key.
struct OrderLine
{
    const char *code;
    double quantity;
    double price;
    // Written to the line's ProductKey by setLines.
    std::int64_t item;
};

// A company database with work orders and transfers open in editors that
// are never shown; cells are typed through the grid's model.
class StockMoveTest : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Runs after the base setup, so every test starts with the work-order and transfer kinds
        // registered.
        documents::registerStockMoveKinds();
    }

    void TearDown() override
    {
        // An empty handler replaces whatever a test installed under these names. The picker lambda
        // from pickerAnswers captures this, so it must not outlive the fixture.
        core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
        core::AddNewEditors::install(QStringLiteral("ProduDet"), {});
        core::AddNewEditors::install(QStringLiteral("frmWarehouse"), {});
        EditorFixture::TearDown();
    }

    // A negative key, the default, opens a new order (pbNew). Any other key is passed as text in
    // pbInvKey and loads that stored order. manufacture is copied to pbManufacture before
    // Form_Load runs.
    std::unique_ptr<documents::DocumentEditor> openOrder(const char *kind, std::int64_t key = -1,
                                                         bool manufacture = false)
    {
        auto editor = std::make_unique<documents::DocumentEditor>(db());
        editor->pbRegim = QLatin1String(kind);
        editor->pbInvKey = QString::number(key);
        editor->pbNew = key < 0;
        editor->pbManufacture = manufacture;
        // EXPECT rather than ASSERT, so the editor is still returned for inspection when loading
        // fails; the message carries the responder's last prompt.
        EXPECT_TRUE(editor->Form_Load()) << kind << " " << responder.lastPrompt().toStdString();
        return editor;
    }

    static documents::StockMoveHeader &header(documents::DocumentEditor &editor) { return *documents::StockMoveHeader::of(editor); }
    static documents::AssemblyEntry &assembly(documents::DocumentEditor &editor)
    {
        return documents::StockMoveHeader::of(editor)->assembly();
    }
    // The window became active again (a picker closed, the user came back).
    static void activate(documents::DocumentEditor &editor)
    {
        // sendEvent delivers the event synchronously, so the editor's activation handling has
        // finished when this returns.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&editor, &activation);
    }
    static bool shown(documents::DocumentEditor &editor, const char *name)
    {
        QWidget *w = editor.control(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        // isVisibleTo is measured against the editor, so it works even though the editor is never
        // shown. A missing control fails the expectation and counts as hidden.
        return w && w->isVisibleTo(&editor);
    }

    std::int64_t addLocation(const QString &name, const QStringList &address = {})
    {
        // QStringList::value returns an empty string past the end, so a two-line address stores
        // empty Address3 and Address4; all four columns are always bound.
        QList<Value> values { name };
        for (int i = 0; i < 4; ++i)
            values << Value(address.value(i));
        return insert(QStringLiteral("INSERT INTO Warehouse (FullName, Address1, Address2, Address3, Address4,"
                                     " InActive) VALUES (?, ?, ?, ?, ?, 0)"),
                      values, QStringLiteral("Warehouse"), QStringLiteral("PKey"));
    }

    struct Item
    {
        const char *code;      // bar code (ProductCode)
        const char *fullName;  // also the item name
        int prodType;
        double salesPrice;
        double cost;
    };
    // The full name fills ProductName and FullName, and InvDescription becomes "about " plus the
    // name; the new ProductKey is returned.
    std::int64_t addItem(const Item &item)
    {
        const QString name = QString::fromUtf8(item.fullName);
        return insert(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription,"
                                     " ProdType, TaxInv, SalesPrice, YourCost, HoldSales, NonStock, NonDepleting)"
                                     " VALUES (?, ?, ?, ?, ?, 1, ?, ?, 0, 0, 0)"),
                      { QString::fromUtf8(item.code), name, name, QStringLiteral("about ") + name, item.prodType,
                        item.salesPrice, item.cost },
                      QStringLiteral("Product"), QStringLiteral("ProductKey"));
    }
    void addComponent(std::int64_t group, std::int64_t component, double quantity)
    {
        run(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"),
            { Value(static_cast<long long>(group)), Value(static_cast<long long>(component)), quantity });
    }

    // A stored order header: its number, kind, destination key and produced-row key.
    std::int64_t addOrder(const QString &number, int txnType, const Value &termPkey, const Value &ordKey)
    {
        // The source warehouse is fixed at 1, the status at 0 and the date at a constant, so only
        // the number, kind, TermPkey and OrdKey vary between orders.
        return insert(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Warehouse, TermPkey, OrdKey, Status,"
                                     " Date) VALUES (?, ?, 1, ?, ?, 0, ?)"),
                      { number, txnType, termPkey, ordKey, Value(QDate(2026, 3, 4)) }, QStringLiteral("Invoice"),
                      QStringLiteral("InvKey"));
    }
    void addLine(const QString &number, const QString &code, double quantity, double price)
    {
        // InvKey -3 and ProductKey -1 are fixed, so lines are tied to their order only through
        // InvNomer. Extention is quantity times price: 2 at 5 stores 10.
        run(QStringLiteral("INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Taxable,"
                           " Quantity, UnitPrice, Extention, ProductKey, ItemType, Warehouse, Status)"
                           " VALUES (-3, ?, ?, ?, 'N', ?, ?, ?, -1, 2, 1, 0)"),
            { number, code, QStringLiteral("line ") + code, quantity, price, quantity * price });
    }
    // A received row: the produced assembly ("m") or a transfer's arrival ("t").
    std::int64_t addReceived(const QString &marker, std::int64_t product, const QString &code, double quantity,
                             double price, std::int64_t location, std::int64_t customer, std::int64_t transfer,
                             const QString &serial = {})
    {
        // Status 0 and ItemType 12 are fixed. transfer is stored in the Transfer column, and the
        // description is "made " plus the code.
        return insert(QStringLiteral("INSERT INTO ReceiverDetail (ReceiverNomer, ProductKey, ProductCode,"
                                     " Description, ToDayReceiv, UnitPrice, Serial, Warehouse, Customer, Status,"
                                     " ItemType, Transfer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 12, ?)"),
                      { marker, Value(static_cast<long long>(product)), code, QStringLiteral("made ") + code,
                        quantity, price, serial, Value(static_cast<long long>(location)),
                        Value(static_cast<long long>(customer)), Value(static_cast<long long>(transfer)) },
                      QStringLiteral("ReceiverDetail"), QStringLiteral("RecDetKey"));
    }
    std::int64_t addCustomer(const QString &fullName)
    {
        // CustomNomer is the first six characters of the name, so "Builder Bob" stores "Builde".
        return insert(QStringLiteral("INSERT INTO Customer (CustomNomer, FullName, CompanyName) VALUES (?, ?, ?)"),
                      { fullName.left(6), fullName, fullName }, QStringLiteral("Customer"),
                      QStringLiteral("CustomerKey"));
    }

    // The question about a typed name: "New Location"/"New Item" (yes),
    // "Quick Add" (add) or closed (neither).
    enum class Answer { Yes, QuickAdd, Close };
    // Registers the handler for the next modal dialog. It checks both captions, clicks the button
    // for the answer (Close clicks cmdCancel), and returns the dialog's resulting code.
    void answerQuestion(Answer answer, const char *yesCaption)
    {
        responder.answerModal([answer, yesCaption](QDialog &dialog) {
            auto &question = static_cast<dlgYesNo &>(dialog);
            EXPECT_EQ(question.cmdYes->text(), QLatin1String(yesCaption));
            EXPECT_EQ(question.cmdOnlyAdd->text(), QStringLiteral("Quick Add"));
            QPushButton *button = answer == Answer::Yes       ? question.cmdYes
                                  : answer == Answer::QuickAdd ? question.cmdOnlyAdd
                                                               : question.cmdCancel;
            button->click();
            return question.result();
        });
    }

    static grid::RecordsetModel &model(documents::DocumentEditor &editor)
    {
        return *editor.grdDataGrid->recordsetModel();
    }
    static int col(documents::DocumentEditor &editor, const char *field)
    {
        return editor.rsD.fieldIndex(QLatin1String(field));
    }
    // Types a cell as the user would; false when the edit was refused.
    static bool type(documents::DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        const int c = col(editor, field);
        // editStarted is called for the cell before setData, so the lines handler knows which cell
        // is being edited when the text arrives. setData's result reports whether the model took
        // the text.
        editor.lines()->editStarted(row, c);
        return model(editor).setData(model(editor).index(row, c), text);
    }
    static Value cell(documents::DocumentEditor &editor, int row, const char *field)
    {
        return editor.rsD.valueAt(row, col(editor, field));
    }
    // The picker answers with this key (nothing for 0) and keeps what it was asked.
    void pickerAnswers(int key)
    {
        // A key of 0 or less gives an empty result, as if nothing was chosen. Every request is
        // appended to asked, so a test can count the calls and check what was asked.
        core::RecordPickers::install(QStringLiteral("CustomerListN"), [this, key](const core::PickerRequest &r) {
            asked.push_back(r);
            return key > 0 ? core::PickerResult(key) : core::PickerResult();
        });
    }
    // The grid's lines from the first, as typed (item, quantity, price).
    static void setLines(documents::DocumentEditor &e, const std::vector<OrderLine> &lines)
    {
        // Values go straight into the recordset, bypassing the model's edit handling. Rows are
        // appended only when the lines outnumber the records, and rows beyond the given lines are
        // left as they are.
        db::Recordset &rows = e.rsD;
        auto set = [&rows](int row, const char *column, const Value &value) {
            // ASSERT_TRUE inside the lambda returns only from the lambda, so a failed column is
            // reported and the remaining columns are still set.
            ASSERT_TRUE(rows.setValueAt(row, rows.fieldIndex(QLatin1String(column)), value)) << column;
        };
        for (size_t i = 0; i < lines.size(); ++i) {
            const int row = int(i);
            if (row >= rows.recordCount())
                rows.insertNew(rows.recordCount());
            const OrderLine &l = lines[i];
            set(row, "ProductCode", QString::fromUtf8(l.code));
            set(row, "Description", QStringLiteral("part ") + QString::fromUtf8(l.code));
            set(row, "Taxable", QStringLiteral("N"));
            set(row, "Quantity", l.quantity);
            set(row, "UnitPrice", l.price);
            set(row, "ItemType", 2);
            set(row, "ProductKey", Value(static_cast<long long>(l.item)));
        }
        // Totals are recomputed once, after all the rows are written.
        e.RecalcTotals();
    }
    static void chooseDestination(documents::DocumentEditor &e, const char *name)
    {
        QComboBox *combo = header(e).cmbWarehouseD;
        const int index = combo->findText(QLatin1String(name));
        // The name must be found at index 2 or later in the list.
        ASSERT_GE(index, 2) << name;
        combo->setCurrentIndex(index);
        // Setting the index does not run the header's handler, so it is called explicitly to copy
        // the destination into the order.
        header(e).cmbWarehouseD_Click();
    }
    static bool save(documents::DocumentEditor &e)
    {
        // Marks the order changed first so the update has something to save. Success means the
        // editor is no longer new and the update button is disabled afterwards.
        e.SetChanged(true);
        e.cmdUpdate_Click();
        return !e.pbNew && !e.cmdUpdate->isEnabled();
    }
    struct Row
    {
        std::vector<Value> values;
        const Value &operator[](size_t i) const { return values[i]; }
    };
    std::vector<Row> rows(const QString &sql, const QList<Value> &values = {})
    {
        // A statement that fails to prepare or execute is reported and yields an empty result,
        // because next() finds no rows.
        db::Statement s = db().prepare(sql);
        EXPECT_TRUE(s.isValid() && s.exec(values)) << sql.toStdString();
        std::vector<Row> out;
        while (s.next()) {
            Row r;
            s.readRow(r.values);
            out.push_back(r);
        }
        return out;
    }
    // Requests collected by the picker installed in pickerAnswers. Each test gets a fresh fixture,
    // so the list starts empty.
    std::vector<core::PickerRequest> asked;
};

}  // namespace tiz::test
