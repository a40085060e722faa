// Line entry: items by code and through the picker, groups, tax, quantity
// and the stock check.
#include "documents/frame/lines/saleslines.h"

#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/windows/detaillines.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/itemcatalogue.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/linepolicy.h"
#include "documents/frame/lines/stockcheck.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QScopeGuard>
#include <stdexcept>

namespace tiz::documents {

// A code typed into ProductCode: an empty cell clears the line, an unknown code clears the rest of
// the line but keeps the text, and a known item, looked up by code or by name, fills the line,
// expands a group and is checked against stock.
void SalesLines::enterCode(int row)
{
    LineGroups groups(m_editor.rsD);
    // On a group line, the lines that follow it are removed first, with a question when the policy
    // asks for one. A refusal puts the product's name back into ProductCode and the line stays as
    // it was.
    if (groups.isGroupLine(row) && !confirmGroupOverwrite(row, true))
        return;
    const QString typed = Module1::FieldText(lineValue(row, "ProductCode")).toText().trimmed();
    const QString unlistedTaxable = QString::fromLatin1(policy().unlistedTaxable);
    // This is null when the policy has no received column, and then the zeroing below is skipped.
    const char *received = policy().receivedColumn;
    if (typed.isEmpty()) {
        groups.clear(row, unlistedTaxable, policy().unlistedKeepsType, policy().unlistedClearsDescription);
        if (received) {
            // An emptied line keeps no received quantity: both the policy's received column and
            // Received go to 0.
            setLineValue(row, received, 0);
            setLineValue(row, "Received", 0);
        }
        return;
    }
    const std::optional<LineItem> item = catalogue().byCodeOrName(typed, policy().checksStock);
    if (!item) {
        // An item not in the list keeps its text; the save offers to add it.
        groups.clear(row, unlistedTaxable, policy().unlistedKeepsType, policy().unlistedClearsDescription);
        // Only the policy's received column is zeroed here. Received keeps its value, unlike the
        // empty-code case above.
        if (received)
            setLineValue(row, received, 0);
        return;
    }
    // Typing an item on hold takes it silently; only the picker warns.
    fillItem(row, *item);
    // The item just read is passed in, so the check can use its stock flags and on-hand figure.
    // checkStock looks the code up again only when the current line's code is not this item's full
    // name.
    checkStock(column(policy().quantityColumn), &*item);
}

// Returns true once the lines following the group line have been removed, and false when the
// answer is anything but Yes. Without asksGroupDelete no question is put and the removal always
// happens. A failed name lookup throws with the connection's first error.
bool SalesLines::confirmGroupOverwrite(int row, bool codeTyped)
{
    if (policy().asksGroupDelete
        && ui::msgBox(groupDeleteQuestion(), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
               QStringLiteral("Delete"))
            != ui::vbYes) {
        // From the picker nothing has been written to the line yet, so a refusal just returns
        // false.
        if (!codeTyped)
            return false;
        // A typed code has already replaced the cell's text, so the name of the product still held
        // in ProductKey is written back.
        const auto key
            = std::int32_t(Module1::NumOrZero(Module1::FieldNum(lineValue(row, "ProductKey"))));
        const std::optional<QString> name = Module1::GetProductName(m_editor.connection(), key);
        if (!name)
            throw std::runtime_error(
                m_editor.connection().errors().value(0).description.toStdString());
        setLineValue(row, "ProductCode", *name);
        return false;
    }
    // The scope guard sets mbLoaded to true on every exit, including a throw from removeFollowing.
    // It sets true rather than the earlier value.
    m_editor.mbLoaded = false;
    const auto restore = qScopeGuard([this] { m_editor.mbLoaded = true; });
    LineGroups(m_editor.rsD).removeFollowing(row);
    return true;
}

// This overload fills from the document's own catalogue, with no prefix on component names.
void SalesLines::fillItem(int row, const LineItem &item)
{
    fillItem(row, item, catalogue(), QString());
}

// Writes the item into the row. A group item also gets its components, taken from the catalogue
// given, inserted after it, each with componentPrefix put before its full name.
void SalesLines::fillItem(
    int row, const LineItem &item, const ItemCatalogue &items, const QString &componentPrefix)
{
    LineGroups groups(m_editor.rsD, policy().numberColumn);
    groups.fill(row, item);
    const char *received = policy().receivedColumn;
    if (received) {
        // A line received now: nothing ordered, nothing received before.
        setLineValue(row, "Quantity", 0);
        setLineValue(row, "Received", 0);
        setLineValue(row, received, 1);
    }
    if (policy().costColumn)
        setLineValue(row, policy().costColumn, item.cost);
    // A plain item ends here; only groups go on to expansion and row locks.
    if (!item.isGroup())
        return;
    QList<LineItem> components = items.components(item.key);
    for (LineItem &component : components)
        component.fullName.prepend(componentPrefix);
    // expand answers the row that closes the inserted block. The header's document number goes in
    // with the components.
    const int closing
        = groups.expand(row, item, components, m_editor.header(m_editor.numberColumn()));
    if (received)
        // The block's quantities are received ones.
        for (int at = row; at <= closing; ++at) {
            setLineValue(at, received, lineValue(at, "Quantity"));
            setLineValue(at, "Quantity", 0);
        }
    applyRowLocks(closing);
}

// Returns the policy with priceSource swapped for pickedPriceSource when one is set, so picked
// items can be priced from another source than typed ones. Otherwise it returns an unchanged copy.
LinePolicy SalesLines::pickedPolicy() const
{
    LinePolicy picked = policy();
    if (picked.pickedPriceSource)
        picked.priceSource = picked.pickedPriceSource;
    return picked;
}

void SalesLines::taxCommitted(int row)
{
    // "N", "n" and a cleared cell read as not taxable; anything else as taxable.
    const QString flag = Module1::FieldText(lineValue(row, "Taxable")).toText().trimmed();
    // The flag is trimmed first, so " n " becomes "N", while "x" or "yes" becomes "Y".
    const bool no = flag.isEmpty() || flag.compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0;
    setLineValue(row, "Taxable", no ? QStringLiteral("N") : QStringLiteral("Y"));
}

void SalesLines::quantityCommitted(int row)
{
    LineGroups groups(m_editor.rsD);
    const double quantity
        = Module1::NumOrZero(Module1::FieldNum(lineValue(row, policy().quantityColumn)));
    // A receipt's group keeps its received components as typed: its
    // quantities are not the ordered ones the group scales.
    if (groups.isGroupLine(row) && quantity != mbOldQuantity && !policy().receivedColumn) {
        m_editor.mbLoaded = false;
        const auto restore = qScopeGuard([this] { m_editor.mbLoaded = true; });
        groups.rescale(row, mbOldQuantity);
    }
    // CheckStock reads its line from currentLine(), not from a row argument, so the edited row is
    // made current first.
    m_editor.rsD.setCurrentRow(row);
    CheckStock(column(policy().quantityColumn));
}

void SalesLines::CheckStock(int column)
{
    checkStock(column, nullptr);
}

// Does nothing unless the policy checks stock and there is a current line. The warning only
// informs; the quantity stays as entered.
void SalesLines::checkStock(int column, const LineItem *entered)
{
    if (!policy().checksStock)
        return;
    const int row = currentLine();
    if (row < 0)
        return;
    const QString code = Module1::FieldText(lineValue(row, "ProductCode")).toText();
    // The catalogue is kept in a local because StockCheck holds only a reference to it.
    const ItemCatalogue items = catalogue();
    const StockCheck check(items);
    // The quantity is read from the given column, which need not be the policy's quantity column.
    const tiz::Value quantity = m_editor.rsD.valueAt(row, column);
    // A group's expansion may leave another line current: then it is looked up.
    const bool enteredHere = entered && code.trimmed() == entered->fullName;
    const std::optional<QString> warning
        = enteredHere ? check.warning(*entered, quantity) : check.warning(code, quantity);
    if (warning)
        ui::msgBox(*warning, ui::vbInformation, StockCheck::kTitle);
}

// Opens the item picker and fills the current line from the choice. When the grid sits on its
// empty last line or has no lines, a new line is used instead. Repaints stay off from the pick to
// the end, and the guard turns them back on on every path.
void SalesLines::cmdProduct_Click()
{
    const QString picker = QStringLiteral("CustomerListN");
    const bool fromSource = policy().picksFromSourceLocation;
    const auto headerLocation = std::int32_t(
        Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("Warehouse")))));
    // Items are taken from the source location: without one there is nothing to list.
    if (fromSource && headerLocation <= 0)
        return;
    if (!core::RecordPickers::isInstalled(picker)) {
        ui::msgBox(QStringLiteral("The item list is not available yet."));
        return;
    }
    db::Recordset &lines = m_editor.rsD;
    grid::GridView *grid = m_editor.grdDataGrid;
    grid::RecordsetModel *model = m_editor.m_lines;
    // The top row and the new-row state are read before the picker runs, so afterwards the grid
    // can scroll back and the right line is taken.
    const int top = rowTop();
    const int viewRow = model->currentRow();
    const bool onNewRow
        = lines.recordCount() == 0 || (viewRow >= 0 && model->isNewRowLine(viewRow));
    int row = currentLine();

    core::PickerRequest request;
    request.picker = picker;
    request.regim = QLatin1String(policy().pickerRegim);
    // parent is the current line's product key, or -1 when there is no current line or it has no
    // key.
    request.parent = row < 0 || lineValue(row, "ProductKey").isEmptyOrNull()
        ? -1
        : std::int32_t(Module1::NumOrZero(lineValue(row, "ProductKey")));
    request.documentKind = QLatin1String(
        policy().pickerParent ? policy().pickerParent : policy().editorKind);
    // From a source location: the header location when the location combo is visible or there is
    // no current line, else the line's Warehouse. Otherwise mbLineLocation when ItemLocation is
    // non-zero, else the header Warehouse; with ItemLocation 0 and Warehouse 3 the picker gets 3.
    if (fromSource)
        request.location = m_editor.cmbWarehouse->isVisibleTo(&m_editor) || row < 0
            ? headerLocation
            : std::int32_t(Module1::NumOrZero(Module1::FieldNum(lineValue(row, "Warehouse"))));
    else
        request.location = Module1::NumOrZero(m_editor.header(QStringLiteral("ItemLocation"))) != 0
            ? mbLineLocation
            : headerLocation;
    request.owner = &m_editor;
    const core::PickerResult chosen = core::RecordPickers::pick(request);

    grid->setUpdatesEnabled(false);
    const auto showGrid = qScopeGuard([grid] { grid->setUpdatesEnabled(true); });
    // Only a positive key counts as picked; an empty result, 0 or a negative key counts as none.
    const bool picked = chosen && *chosen > 0;
    // This policy's picker leaves the lines, the change flag and the focus
    // alone when nothing was picked.
    if (fromSource && !picked)
        return;
    // Picked items are priced by pickedPolicy, and a group's components come from this same
    // catalogue.
    const LinePolicy pricing = pickedPolicy();
    const ItemCatalogue pickedItems(m_editor.connection(), pricing);
    // The document counts as changed only when a line was added or filled:
    // a picker closed without a choice on a line changes nothing.
    bool changed = false;
    try {
        // The empty last line takes a line even when nothing was picked.
        if (onNewRow) {
            changed = true;
            Module1::InsertDetailLines(lines, 1, true);
            row = lines.recordCount() - 1;
            setLineValue(row, policy().numberColumn, m_editor.header(m_editor.numberColumn()));
        }
        if (chosen && *chosen > 0 && row >= 0) {
            // A group line is taken only after confirmGroupOverwrite removed its following lines.
            // A refusal leaves item empty, so nothing is filled.
            const bool take
                = !LineGroups(lines).isGroupLine(row) || confirmGroupOverwrite(row, false);
            const std::optional<LineItem> item = take ? pickedItems.byKey(*chosen) : std::nullopt;
            if (item) {
                // An item on hold is still taken after the message.
                if (item->holdSales)
                    ui::msgBox(QStringLiteral("This Product is placed on inactivite status!"));
                if (fromSource)
                    m_editor.SetChanged(true);
                changed = true;
                fillItem(row, *item, pickedItems, QString::fromLatin1(policy().pickedComponentPrefix));
                // The line that is current after filling is remembered, since a group's expansion
                // may have moved it off row.
                rememberRow(currentLine());
                checkStock(column(policy().quantityColumn), &*item);
                m_editor.RecalcTotals();
                // The grid scrolls back to the top row read before the picker opened.
                scrollBack(top);
            }
        }
    } catch (const std::exception &error) {
        // After a reported error, the focus, current cell and change flag below are still set.
        report(error);
    }
    if (!fromSource)
        grid->setFocus(Qt::OtherFocusReason);
    // The current cell goes to ProductCode of the recordset's current row, when there is one.
    if (lines.currentRow() >= 0)
        grid->setCurrentIndex(model->index(lines.currentRow(), column("ProductCode")));
    if (changed)
        m_editor.SetChanged(true);
}

} // namespace tiz::documents
