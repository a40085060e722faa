/*
 * Builds sales-line test data and drives an invoice editor's line grid without ever showing it.
 * Items, group components and received stock go straight into the Product, ProductSet and
 * ReceiverDetail tables, and open() from the editor fixture then loads a new invoice on the same
 * database. Cells are typed by calling editStarted on the editor's lines and then setData on the
 * grid's recordset model. Cells are read back from rsD by field name. pickerAnswers scripts the
 * CustomerListN picker, and TearDown puts an empty one back.
 */
#pragma once

#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"

#include "core/editors/recordpickers.h"
#include "documents/frame/editorfixture.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"

#include <memory>

namespace tiz::test {

// A company database with views, items to sell and a new invoice open in an
// editor that is never shown; cells are typed through the grid's model.
class LinesFixture : public EditorFixture
{
protected:
    void TearDown() override
    {
        // Installs an empty picker for CustomerListN, so a key scripted by pickerAnswers ends with
        // this test; only then does the editor fixture reset the clock and the template text.
        core::RecordPickers::install(QStringLiteral("CustomerListN"), {});
        EditorFixture::TearDown();
    }

    // One Product row as addItem writes it; hold, nonStock and nonDepleting default to false, and
    // every flag is stored as 0 or 1.
    struct Item
    {
        const char *code; // bar code (ProductCode)
        const char *name; // ProductName
        const char *fullName;
        const char *description;
        int prodType;
        bool taxable;
        double price;
        bool hold = false;
        bool nonStock = false;
        bool nonDepleting = false;
    };
    int addItem(const Item &item)
    {
        // Returns the new row's ProductKey, which insert looks up through the table and key column
        // names passed last.
        return int(insert(
            QStringLiteral(
                "INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, "
                "ProdType, TaxInv, SalesPrice, HoldSales, NonStock, NonDepleting) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { Value(QString::fromUtf8(item.code)), Value(QString::fromUtf8(item.name)),
                Value(QString::fromUtf8(item.fullName)), Value(QString::fromUtf8(item.description)),
                item.prodType, item.taxable ? 1 : 0, item.price, item.hold ? 1 : 0,
                item.nonStock ? 1 : 0, item.nonDepleting ? 1 : 0 },
            QStringLiteral("Product"), QStringLiteral("ProductKey")));
    }
    void addComponent(int group, int component, double quantity)
    {
        // Makes `component` a member of `group` with `quantity`; rows go in call order, which need
        // not match the components' key order.
        run(QStringLiteral(
                "INSERT INTO ProductSet (ProductGroup, Component, Quantity) VALUES (?, ?, ?)"),
            { group, component, quantity });
    }
    void receive(int product, double quantity)
    {
        // Writes `quantity` into both ToDayReceiv and Quantity, with zero cost, status and
        // transfer; this is the on-hand stock the stock checks compare against.
        run(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Quantity, Costs, "
                           "Status, Transfer) "
                           "VALUES (?, ?, ?, 0, 0, 0)"),
            { product, quantity, quantity });
    }

    std::unique_ptr<documents::DocumentEditor> openInvoice() { return open(); }
    static grid::RecordsetModel &model(documents::DocumentEditor &editor)
    {
        return *editor.grdDataGrid->recordsetModel();
    }
    static int col(documents::DocumentEditor &editor, const char *field)
    {
        // The rsD index also serves as the model column in type() and in flag checks, so the grid
        // and the recordset share column order.
        return editor.rsD.fieldIndex(QLatin1String(field));
    }
    // Types a cell as the user would; false when the edit was refused.
    static bool type(
        documents::DocumentEditor &editor, int row, const char *field, const QString &text)
    {
        const int c = col(editor, field);
        // Starts the edit before setData, as a user's keystroke would, so the lines treat the
        // change as a typed edit; the result is setData's accept or refuse.
        editor.lines()->editStarted(row, c);
        return model(editor).setData(model(editor).index(row, c), text);
    }
    static Value cell(documents::DocumentEditor &editor, int row, const char *field)
    {
        return editor.rsD.valueAt(row, col(editor, field));
    }
    static QString text(documents::DocumentEditor &editor, int row, const char *field)
    {
        return cell(editor, row, field).toText();
    }
    static double number(documents::DocumentEditor &editor, int row, const char *field)
    {
        return cell(editor, row, field).toDouble();
    }
    // The picker answers with this key (nothing for 0).
    void pickerAnswers(int key)
    {
        core::RecordPickers::install(
            QStringLiteral("CustomerListN"), [key](const core::PickerRequest &) {
                // A key of 0 or below gives an empty result, which the tests use as a cancelled
                // picker.
                return key > 0 ? core::PickerResult(key) : core::PickerResult();
            });
    }
};

} // namespace tiz::test
