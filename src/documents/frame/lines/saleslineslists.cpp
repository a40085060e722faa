// Cell buttons, F4 and the floating lists over the grid (tax flag, line
// location, line vendor) with the warranty date picker.
#include "documents/frame/lines/saleslines.h"

#include "controls/calendar.h"
#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/stocklists.h"
#include "core/windows/placement/controlplacement.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/linepolicy.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/clock.h"
#include "platform/ui/dialogs.h"

#include <QHeaderView>
#include <QListWidget>
#include <QScopeGuard>
#include <stdexcept>

namespace tiz::documents {

namespace {

    // Throws with the connection's first error description, so a failed fill or name lookup stops
    // before anything is written to the line.
    [[noreturn]] void raise(db::Connection &connection)
    {
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    }

} // namespace

// Sends a cell button click to the handler for its column; columns are compared in this order and
// the first match wins. The job column matches only when the policy names one. Errors are
// reported, and the document is marked changed after every click, whichever branch ran.
void SalesLines::buttonClicked(int row, int column)
{
    try {
        if (column == this->column("ProductCode") || column == this->column("Description")) {
            cmdProduct_Click();
            m_editor.grdDataGrid->setFocus(Qt::OtherFocusReason);
        } else if (column == this->column("Taxable")) {
            showTaxList(row, column);
        } else if (column == this->column(policy().locationColumn)) {
            showLocationList(row, column);
        } else if (column == this->column("Vendor")) {
            showVendorList(row, column);
        } else if (policy().jobColumn && column == this->column(policy().jobColumn)) {
            pickJob(row);
        } else if (column == this->column("Warranty")) {
            pickWarranty(row, column);
        }
    } catch (const std::exception &error) {
        report(error);
    }
    m_editor.SetChanged(true);
}

void SalesLines::toggleTax(int row)
{
    // The flag is upper-cased first: "n" or "N" turns into "Y", and anything else, an empty cell
    // included, turns into "N".
    const QString flag = Module1::FieldText(lineValue(row, "Taxable")).toText().toUpper();
    setLineValue(
        row, "Taxable", flag == QStringLiteral("N") ? QStringLiteral("Y") : QStringLiteral("N"));
    m_editor.RecalcAfterLineEdit(row);
    m_editor.grdDataGrid->setFocus(Qt::OtherFocusReason);
}

void SalesLines::addOneToQuantity(int row)
{
    const char *quantity = policy().quantityColumn;
    // An existing quantity of 2.5 becomes 3.5.
    const double more = Module1::NumOrZero(Module1::FieldNum(lineValue(row, quantity))) + 1;
    // When discountQuantityRefused refuses, the quantity is left unchanged and the stock check and
    // recalculation are skipped.
    if (discountQuantityRefused(row, more))
        return;
    setLineValue(row, quantity, more);
    CheckStock(column(quantity));
    m_editor.RecalcAfterLineEdit(row);
    m_editor.grdDataGrid->setFocus(Qt::OtherFocusReason);
}

// Places a floating list just under the row's cell. Its left edge is the column's left moved left
// by leftShift twips and clamped at 0; its width is the column's plus extraWidth twips; its height
// is rows times the row height. A negative row takes row 0's height.
void SalesLines::placeList(
    QListWidget *list, int row, int column, int leftShift, int extraWidth, int rows)
{
    grid::GridView *grid = m_editor.grdDataGrid;
    const int rowHeight = grid->rowHeight(qMax(0, row));
    // The lists are children of the grid: positions are within it.
    const int top = grid->viewport()->y() + grid->rowViewportPosition(row) + rowHeight;
    const int left = grid->viewport()->x() + grid->columnViewportPosition(column)
        - grid->twipsToPixels(leftShift);
    list->setGeometry(qMax(0, left), top,
        grid->columnWidth(column) + grid->twipsToPixels(extraWidth), rows * rowHeight);
    // Shown, raised above the grid's other children and focused, so typing goes to the list.
    list->show();
    list->raise();
    list->setFocus(Qt::OtherFocusReason);
}

void SalesLines::closeList(QListWidget *list)
{
    list->hide();
    m_editor.grdDataGrid->setFocus(Qt::OtherFocusReason);
}

// Keys for an open list: Return and Enter act as a double-click on it, and any list other than
// List1 and ListWarehouse is taken as the vendor list. Escape closes it. Other keys return false,
// leaving them to the caller.
bool SalesLines::listKey(QListWidget *list, int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (list == m_editor.List1)
            List1_DblClick();
        else if (list == m_editor.ListWarehouse)
            ListWarehouse_DblClick();
        else
            ListVendor_DblClick();
        return true;
    case Qt::Key_Escape:
        closeList(list);
        return true;
    default:
        return false;
    }
}

// For example, the tax list is as wide as the column plus 200 twips and is not shifted left.
void SalesLines::showTaxList(int row, int column)
{
    // Three rows high: "Yes", "No" and a margin.
    placeList(m_editor.List1, row, column, 0, 200, 3);
}

// Shared by the location and vendor lists. It does nothing for a row out of range or a line
// without a positive ProductKey, and a failed fill throws. The list sits 900 twips left of the
// column, 1200 twips wider and five rows high, with the entry matching the line's selected column
// chosen.
void SalesLines::showProductList(QListWidget *list, int row, int column, const char *selected,
    const std::function<bool(std::int32_t product)> &fill)
{
    if (row < 0 || row >= m_editor.rsD.recordCount())
        return;
    const double key = Module1::NumOrZero(Module1::FieldNum(lineValue(row, "ProductKey")));
    if (key <= 0)
        return;
    if (!fill(std::int32_t(key)))
        raise(m_editor.connection());
    placeList(list, row, column, 900, 1200, 5);
    modFunctions::SelectListItem(list, lineValue(row, selected));
}

void SalesLines::showLocationList(int row, int column)
{
    // With allLocations every location is listed; otherwise only the product's locations, through
    // showProductList. Both select by the line's Warehouse key.
    if (policy().allLocations) {
        if (row < 0 || row >= m_editor.rsD.recordCount())
            return;
        if (!Module1::FillLocationList(m_editor.connection(), m_editor.ListWarehouse))
            raise(m_editor.connection());
        placeList(m_editor.ListWarehouse, row, column, 900, 1200, 5);
        modFunctions::SelectListItem(m_editor.ListWarehouse, lineValue(row, "Warehouse"));
        return;
    }
    showProductList(m_editor.ListWarehouse, row, column, "Warehouse", [this](std::int32_t product) {
        return Module1::FillOnHandList(m_editor.connection(), m_editor.ListWarehouse, product, false);
    });
}

void SalesLines::showVendorList(int row, int column)
{
    // The vendors come for the line's product, with the entry matching VendorK selected.
    showProductList(m_editor.ListVendor, row, column, "VendorK", [this](std::int32_t product) {
        return Module1::FillVendorStockList(m_editor.connection(), m_editor.ListVendor, product);
    });
}

// The customer or job the line is bought for, through the customer picker.
void SalesLines::pickJob(int row)
{
    if (row < 0 || row >= m_editor.rsD.recordCount())
        return;
    // The picker opens on the line's Customer key; no result leaves the line untouched.
    const core::PickerResult chosen = core::RecordPickers::pickMasterData(
        QStringLiteral("Customer"), std::int32_t(Module1::NumOrZero(Module1::FieldNum(lineValue(row, "Customer")))),
        &m_editor, QStringLiteral("customer list"));
    if (!chosen)
        return;
    const std::optional<QString> name = Module1::GetCustomerName(m_editor.connection(), *chosen);
    // The name is looked up before writing, so a failure leaves both Customer and the job column
    // as they were.
    if (!name)
        raise(m_editor.connection());
    setLineValue(row, "Customer", *chosen);
    setLineValue(row, policy().jobColumn, *name);
    m_editor.SetChanged(true);
}

// Shows a modal calendar under the Warranty cell, 1800 twips to its left. It starts at the line's
// date, or today for an empty cell, and writes back only when accepted.
void SalesLines::pickWarranty(int row, int column)
{
    if (row < 0 || row >= m_editor.rsD.recordCount())
        return;
    grid::GridView *grid = m_editor.grdDataGrid;
    Calendar picker(&m_editor);
    const tiz::Value warranty = lineValue(row, "Warranty");
    picker.setTekDate(warranty.isEmptyOrNull() ? tiz::Value(ui::clock().now().date()) : warranty);
    const QRect cell = grid->visualRect(m_editor.m_lines->index(row, column));
    picker.move(grid->viewport()->mapToGlobal(
        QPoint(cell.left() - grid->twipsToPixels(1800), cell.bottom() + 1)));
    if (picker.showModal())
        setLineValue(row, "Warranty", tiz::Value(picker.TekDate()));
}

// Writes the flag chosen in List1: "No" gives "N" and any other entry "Y". Without a current line
// or a selected entry the list just closes.
void SalesLines::List1_DblClick()
{
    const int row = currentLine();
    QListWidgetItem *chosen = m_editor.List1->currentItem();
    if (row < 0 || !chosen) {
        closeList(m_editor.List1);
        return;
    }
    const int top = rowTop();
    setLineValue(row, "Taxable",
        chosen->text() == QStringLiteral("No") ? QStringLiteral("N") : QStringLiteral("Y"));
    m_editor.SetChanged(true);
    grid::GridView *grid = m_editor.grdDataGrid;
    // Repaints are off while the line is recalculated, made current again and scrolled back to the
    // top row read earlier.
    grid->setUpdatesEnabled(false);
    m_editor.RecalcAfterLineEdit(row);
    m_editor.rsD.setCurrentRow(row);
    scrollBack(top);
    grid->setUpdatesEnabled(true);
    closeList(m_editor.List1);
}

void SalesLines::ListVendor_DblClick()
{
    QListWidget *list = m_editor.ListVendor;
    const int row = currentLine();
    try {
        if (row >= 0 && list->currentRow() >= 0) {
            // Entry 0 clears the vendor: VendorK becomes 0 and Vendor empty. Other entries carry
            // their key in Qt::UserRole, and the name is looked up before either field is written.
            if (list->currentRow() == 0) {
                setLineValue(row, "VendorK", 0);
                setLineValue(row, "Vendor", QString());
            } else {
                const auto key = std::int32_t(list->currentItem()->data(Qt::UserRole).toInt());
                const std::optional<QString> name
                    = Module1::GetVendorName(m_editor.connection(), key);
                if (!name)
                    raise(m_editor.connection());
                setLineValue(row, "VendorK", key);
                setLineValue(row, "Vendor", *name);
            }
            m_editor.SetChanged(true);
        }
    } catch (const std::exception &error) {
        report(error);
    }
    // The list closes in every case, after an error too.
    closeList(list);
}

// Entries from index 2 on are locations keyed in Qt::UserRole. Index 1 only reselects the line's
// location, and index 0 opens the location editor to add one.
void SalesLines::ListWarehouse_DblClick()
{
    QListWidget *list = m_editor.ListWarehouse;
    const int row = currentLine();
    const int chosen = list->currentRow();
    if (row < 0 || chosen < 0) {
        closeList(list);
        return;
    }
    db::Connection &connection = m_editor.connection();
    try {
        if (chosen >= 2) {
            const auto key = std::int32_t(list->currentItem()->data(Qt::UserRole).toInt());
            const std::optional<QString> name = Module1::GetLocationName(connection, key);
            if (!name)
                raise(connection);
            setLineValue(row, "Warehouse", key);
            setLineValue(row, policy().locationColumn, *name);
        } else if (chosen == 1) {
            // Nothing is written to the line here, yet the document is still marked changed below.
            modFunctions::SelectListItem(list, lineValue(row, "Warehouse"));
        } else {
            core::AddNewRequest request;
            request.editor = QStringLiteral("frmWarehouse");
            const core::AddNewResult added = core::AddNewEditors::open(request);
            // A cancelled editor hides the list and returns without marking a change or giving
            // focus back to the grid.
            if (!added.saved) {
                list->hide();
                return;
            }
            if (!Module1::FillLocationList(connection, list))
                raise(connection);
            // A saved location without a positive key leaves Warehouse as it was, and the name
            // below is then read for that key.
            if (added.key > 0)
                setLineValue(row, "Warehouse", added.key);
            modFunctions::SelectListItem(list, lineValue(row, "Warehouse"));
            const std::optional<QString> name = Module1::GetLocationName(
                connection, std::int32_t(Module1::NumOrZero(lineValue(row, "Warehouse"))));
            if (!name)
                raise(connection);
            setLineValue(row, policy().locationColumn, *name);
        }
        m_editor.SetChanged(true);
    } catch (const std::exception &error) {
        report(error);
    }
    closeList(list);
}

} // namespace tiz::documents
