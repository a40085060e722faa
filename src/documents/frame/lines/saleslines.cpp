// Line entry: wiring, the grid's cell events and the row change.
#include "documents/frame/lines/saleslines.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "core/windows/detaillines.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/itemcatalogue.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/linepolicy.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

namespace tiz::documents {

// The editor is the QObject parent, so this object is deleted with the editor and m_editor never
// outlives it.
SalesLines::SalesLines(DocumentEditor &editor)
    : QObject(&editor)
    , m_editor(editor)
{
}

SalesLines::~SalesLines() = default;

void SalesLines::install()
{
    grid::GridView *grid = m_editor.grdDataGrid;
    grid::RecordsetModel *model = m_editor.m_lines;
    // The empty last line takes a new line (the picker appends one there).
    model->setNewRowLine(true);
    // The grid's edit, button and double-click signals and the model's commit and row signals are
    // the only ways cell edits reach this class.
    connect(grid, &grid::GridView::editStarted, this, &SalesLines::editStarted);
    connect(grid, &grid::GridView::buttonClicked, this, &SalesLines::buttonClicked);
    connect(grid, &QAbstractItemView::doubleClicked, this, &SalesLines::gridDoubleClicked);
    connect(model, &grid::RecordsetModel::cellAboutToBeCommitted, this,
        &SalesLines::cellAboutToBeCommitted);
    connect(model, &grid::RecordsetModel::cellCommitted, this, &SalesLines::cellCommitted);
    connect(model, &grid::RecordsetModel::currentRowChanged, this, &SalesLines::rowChanged);
    // The grid itself is filtered for key presses (F2, F4, F7), and its viewport for mouse moves
    // with the right button held.
    grid->installEventFilter(this);
    grid->viewport()->installEventFilter(this);
    connect(m_editor.cmdProducts, &QPushButton::clicked, this, &SalesLines::cmdProduct_Click);
    connect(m_editor.cmdNewItem, &QPushButton::clicked, this, &SalesLines::cmdAdd_Click);
    connect(m_editor.cmdInsert, &QPushButton::clicked, this, &SalesLines::cmdInsert_Click);
    connect(m_editor.cmdFind, &QPushButton::clicked, this, &SalesLines::cmdFind_Click);
    connect(m_editor.cmdDelete, &QPushButton::clicked, this, &SalesLines::cmdDelete_Click);
    connect(m_editor.List1, &QListWidget::itemDoubleClicked, this, &SalesLines::List1_DblClick);
    connect(m_editor.ListWarehouse, &QListWidget::itemDoubleClicked, this,
        &SalesLines::ListWarehouse_DblClick);
    connect(m_editor.ListVendor, &QListWidget::itemDoubleClicked, this,
        &SalesLines::ListVendor_DblClick);
    // Each floating list hides itself when it loses the focus.
    for (QListWidget *list : { m_editor.List1, m_editor.ListWarehouse, m_editor.ListVendor })
        list->installEventFilter(this);
}

// The pointer is cached together with the pbRegim it was found for, so a changed editor kind is
// picked up on the next call. A kind with no policy falls back to the sales row; e.g. "Transfer"
// gives the stock-move row, and an unknown kind gives the invoice row.
const LinePolicy &SalesLines::policy() const
{
    if (!m_policy || m_policyKind != m_editor.pbRegim) {
        const LinePolicy *own = linePolicyFor(m_editor.pbRegim);
        m_policy = own ? own : &salesLinePolicy();
        m_policyKind = m_editor.pbRegim;
    }
    return *m_policy;
}

// A new catalogue is made on each call, bound to the editor's connection and the current policy.
ItemCatalogue SalesLines::catalogue() const
{
    return ItemCatalogue(m_editor.connection(), policy());
}

int SalesLines::column(const char *field) const
{
    return m_editor.rsD.fieldIndex(QLatin1String(field));
}

tiz::Value SalesLines::lineValue(int row, const char *field) const
{
    return m_editor.rsD.valueAt(row, column(field));
}

bool SalesLines::setLineValue(int row, const char *field, const tiz::Value &value)
{
    return m_editor.rsD.setValueAt(row, column(field), value);
}

// Gives -1 while the lines recordset is closed, so callers can test for a current line before
// reading it.
int SalesLines::currentLine() const
{
    return m_editor.rsD.isOpen() ? m_editor.rsD.currentRow() : -1;
}

void SalesLines::report(const std::exception &error)
{
    // The override cursor is restored first so that a wait cursor is not left over the message
    // box.
    QApplication::restoreOverrideCursor();
    ui::msgBox(QString::fromUtf8(error.what()));
}

bool SalesLines::eventFilter(QObject *watched, QEvent *event)
{
    auto *list = qobject_cast<QListWidget *>(watched);
    // Returning false after hiding lets the list still handle its own focus-out.
    if (list && event->type() == QEvent::FocusOut) {
        list->hide();
        return false;
    }
    if (list && event->type() == QEvent::KeyPress)
        return listKey(list, static_cast<QKeyEvent *>(event)->key());
    // gridKey returns false for keys it does not handle, so those keys reach the grid as usual.
    if (watched == m_editor.grdDataGrid && event->type() == QEvent::KeyPress)
        return gridKey(static_cast<QKeyEvent *>(event)->key());
    if (watched == m_editor.grdDataGrid->viewport() && event->type() == QEvent::MouseMove
        && (static_cast<QMouseEvent *>(event)->buttons() & Qt::RightButton)) {
        // Holding the right button over the lines opens the "&Edit" menu.
        if (QMenu *menu = editMenu())
            menu->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        // The mouse move is consumed even when no "&Edit" menu exists.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

QMenu *SalesLines::editMenu() const
{
    // Only top-level menu bar actions whose text is exactly "&Edit" and that own a menu are
    // matched; nullptr when there is none.
    const auto bars = m_editor.findChildren<QMenuBar *>();
    for (QMenuBar *bar : bars)
        for (QAction *action : bar->actions())
            if (action->menu() && action->text() == QStringLiteral("&Edit"))
                return action->menu();
    return nullptr;
}

void SalesLines::editStarted(int row, int column)
{
    // The quantity the line held before this edit is kept in mbOldQuantity, with a blank or
    // non-numeric value counted as 0.
    if (column == this->column(policy().quantityColumn))
        mbOldQuantity
            = Module1::NumOrZero(Module1::FieldNum(lineValue(row, policy().quantityColumn)));
}

void SalesLines::cellAboutToBeCommitted(int row, int column, const QString &text, bool *cancel)
{
    const db::Recordset &lines = m_editor.rsD;
    const QString field = lines.column(column).name;
    auto is = [&field](const char *name) {
        return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    // The row and code-first rules are tested first, so a refused cell is never checked for number
    // or size.
    if (newRowRefused(row) || refusedWithoutCode(row, field)) {
        *cancel = true;
        return;
    }
    // numericColumns is split on single blanks, e.g. the receiver's "ToDayReceiv ReceivPrice
    // Quantity Received" leaves UnitPrice unchecked there. Without that list, the quantity column,
    // UnitPrice and Extention are numeric.
    const bool numeric = policy().numericColumns
        ? QString::fromLatin1(policy().numericColumns)
              .split(QLatin1Char(' '))
              .contains(field, Qt::CaseInsensitive)
        : is(policy().quantityColumn) || is("UnitPrice") || is("Extention");
    if (numeric) {
        // Not a number: the edit is dropped without a word.
        if (!Module1::IsNumeric(tiz::Value(text)))
            *cancel = true;
        else if (is(policy().quantityColumn) && discountQuantityRefused(row, Module1::NumOrZero(tiz::Value(text))))
            *cancel = true;
        // Numeric columns end here and are never size-checked.
        return;
    }
    // A nullptr message turns a column's size check off; the description is unchecked when the
    // policy sets descriptionLimited to false.
    const std::pair<const char *, const char *> sized[]
        = { { "ProductCode", policy().codeTooLong },
              { "Description", policy().descriptionLimited ? "Too large Product Description" : nullptr } };
    for (auto [name, message] : sized) {
        const bool code = qstrcmp(name, "ProductCode") == 0;
        // A policy's codeLimit replaces the column size for the code. With the stock-move policy,
        // a 51-character code is refused with "Too large Product Name". With the invoice row
        // (limit 0) the column's defined size applies, and a size of 0 means no check.
        const int size = code && policy().codeLimit > 0 ? policy().codeLimit : lines.column(column).definedSize;
        if (message && is(name) && size > 0 && text.size() > size) {
            ui::msgBox(QString::fromLatin1(message), ui::vbExclamation);
            *cancel = true;
            return;
        }
    }
    // The tax flag takes one character at most; longer text is dropped without a message.
    if (is("Taxable") && text.size() > 1)
        *cancel = true;
}

void SalesLines::cellCommitted(int row, int column)
{
    // The current row's screen position is taken before any change, so scrollBack can put the
    // edited line back where it was.
    const int top = rowTop();
    m_editedRow = row;
    bool restructured = false;
    try {
        // A line typed into the empty last line belongs to this document too.
        if (Module1::FieldText(lineValue(row, policy().numberColumn)).toText().isEmpty())
            setLineValue(row, policy().numberColumn, m_editor.header(m_editor.numberColumn()));
        if (column == this->column("ProductCode")) {
            // Only a group's block moves other lines: an item typed over a
            // plain line changes that line alone (a line added or a kind
            // changed still takes the whole pass, and so does a failure).
            const bool wasGroup = LineGroups(m_editor.rsD).isGroupLine(row);
            // Set before enterCode so that an exception from it still leads to the full
            // recalculation below.
            restructured = true;
            enterCode(row);
            restructured = wasGroup || LineGroups(m_editor.rsD).isGroupLine(row);
            // Once a code is in, the locks of a code-first line are worked out again, which frees
            // the cells that waited for it.
            if (policy().codeFirst)
                applyRowLocks(row);
        } else if (column == this->column("Taxable")) {
            taxCommitted(row);
        } else if (column == this->column(policy().quantityColumn)) {
            restructured = LineGroups(m_editor.rsD).isGroupLine(row);
            quantityCommitted(row);
        }
        // The document is marked changed only when the edit went through without an exception.
        m_editor.SetChanged(true);
    } catch (const std::exception &error) {
        report(error);
    }
    // The totals are recalculated even after a failure, so they match whatever the lines now hold.
    totalsAfterEdit(row, restructured);
    if (m_editor.rsD.recordCount() > 0 && m_editor.rsD.currentRow() < 0 && !m_editor.rsD.isEOF())
        m_editor.rsD.setCurrentRow(0);
    // The edited row becomes current again when it still exists; entering a code can add or remove
    // lines around it.
    if (m_editedRow >= 0 && m_editedRow < m_editor.rsD.recordCount())
        m_editor.rsD.setCurrentRow(m_editedRow);
    scrollBack(top);
}

void SalesLines::totalsAfterEdit(int row, bool restructured)
{
    // One line's values moved: the totals follow by its difference; lines
    // added, removed or rescaled need the whole pass.
    if (restructured)
        m_editor.RecalcTotals();
    else
        m_editor.RecalcAfterLineEdit(row);
}

// Only policies with discountTakenOnce set refuse a quantity, and of the shown ones only the
// invoice row sets it. Rows outside the recordset are not checked, and DiscountItem::takenOnce
// decides from the line's ItemType and the new quantity.
bool SalesLines::discountQuantityRefused(int row, double quantity) const
{
    if (!policy().discountTakenOnce || row < 0 || row >= m_editor.rsD.recordCount()
        || DiscountItem::takenOnce(int(Module1::NumOrZero(lineValue(row, "ItemType"))), quantity))
        return false;
    const QString item = Module1::FieldText(lineValue(row, "ProductCode")).toText().trimmed();
    ui::msgBox(DiscountItem::takenOnceRule(item)
            + QStringLiteral(" Add a line of \"%1\" for each further time it is given.").arg(item),
        ui::vbExclamation);
    return true;
}

// Only code-first policies (transfer and work order) guard the tax, quantity, price and amount
// cells. Such a cell is refused on a row not yet stored and on a row whose code is only blanks.
// For example, a line made by "&New item" holds the code " " and stays locked until a real code is
// typed.
bool SalesLines::refusedWithoutCode(int row, const QString &field) const
{
    if (!policy().codeFirst)
        return false;
    bool guarded = false;
    for (const char *name : { "Taxable", policy().quantityColumn, "UnitPrice", "Extention" })
        guarded = guarded || field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    if (!guarded)
        return false;
    const bool stored = row >= 0 && row < m_editor.rsD.recordCount();
    return !stored || Module1::FieldText(lineValue(row, "ProductCode")).toText().trimmed().isEmpty();
}

// A new row right after a blank line (the line last current) is not started.
bool SalesLines::newRowRefused(int row) const
{
    // This applies only to blankRowStops policies, and only when the edit is on the grid's new-row
    // line.
    const int count = m_editor.rsD.recordCount();
    if (!policy().blankRowStops || !m_editor.m_lines->isNewRowLine(row))
        return false;
    // With 3 lines, a last current row of 2 and a remembered text that is all blanks, the new row
    // is refused. With one line, or when a blank line other than the last was current, it is
    // allowed.
    return count >= 2 && mbRowText.trimmed().isEmpty() && mbRowPosition == count - 1;
}

void SalesLines::rememberRow(int row)
{
    if (row < 0 || row >= m_editor.rsD.recordCount())
        return;
    // Code and description are joined, so the line counts as blank only when both are empty or
    // blanks.
    mbRowText = Module1::FieldText(lineValue(row, "ProductCode")).toText()
        + Module1::FieldText(lineValue(row, "Description")).toText();
    mbRowPosition = row;
}

void SalesLines::rowChanged(int row)
{
    // Row moves are ignored while mbLoaded is false (cmdDelete_Click clears it) and on the new-row
    // line.
    if (!m_editor.mbLoaded || row < 0 || m_editor.m_lines->isNewRowLine(row))
        return;
    rememberRow(row);
    const double location = Module1::NumOrZero(Module1::FieldNum(lineValue(row, "Warehouse")));
    // A blank, zero or negative Warehouse counts as location 1.
    mbLineLocation = location > 0 ? std::int32_t(location) : 1;
    applyRowLocks(row);
}

void SalesLines::applyRowLocks(int row)
{
    grid::RecordsetModel *model = m_editor.m_lines;
    if (row < 0 || row >= m_editor.rsD.recordCount())
        return;
    if (!LineGroups(m_editor.rsD).isClosingLine(row)) {
        // Earlier overrides are cleared first, because a row that was a closing line or had no
        // code may no longer be one.
        model->clearCellOverrides(row);
        // A line without an item takes no amounts before its code.
        for (const char *field : { "Taxable", policy().quantityColumn, "UnitPrice", "Extention" })
            if (refusedWithoutCode(row, QLatin1String(field)))
                model->setCellLocked(row, column(field), true);
        return;
    }
    // A closing line sums its block: only its description is typed.
    const bool all = policy().closingLocksAll;
    // When closingLocksAll is false, the closing line's tax cell keeps its button and stays
    // unlocked, and so does its amount; the code, quantity and price are locked either way.
    for (const char *field : { "ProductCode", "Description", "Taxable" })
        if (all || qstrcmp(field, "Taxable") != 0)
            model->setCellButton(row, column(field), false);
    for (const char *field : { "ProductCode", "Taxable", "Quantity", "UnitPrice", "Extention" })
        if (all || (qstrcmp(field, "Taxable") != 0 && qstrcmp(field, "Extention") != 0))
            model->setCellLocked(row, column(field), true);
}

int SalesLines::rowTop() const
{
    const QModelIndex current = m_editor.grdDataGrid->currentIndex();
    // The position is in viewport pixels, and 0 when no cell is current.
    return current.isValid() ? m_editor.grdDataGrid->rowViewportPosition(current.row()) : 0;
}

void SalesLines::scrollBack(int top)
{
    Module1::ScrollGridTo(m_editor.grdDataGrid, top);
}

void SalesLines::gridDoubleClicked(const QModelIndex &index)
{
    // For these policies, a double-click on the code opens the picker and one on the tax flag
    // flips it. Other double-clicks do nothing.
    if (policy().doubleClickTogglesTax) {
        const int row = currentLine();
        if (index.column() == column("ProductCode"))
            cmdProduct_Click();
        else if (index.column() == column("Taxable") && row >= 0)
            toggleTax(row);
        return;
    }
    // Otherwise a double-click on the tax cell takes the entry current in List1, if it has one.
    if (index.column() == column("Taxable") && m_editor.List1->currentItem())
        List1_DblClick();
}

bool SalesLines::gridKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        cmdAdd_Click();
        return true;
    case Qt::Key_F7:
        cmdFind_Click();
        return true;
    case Qt::Key_F4:
        break;
    default:
        return false;
    }
    const QModelIndex current = m_editor.grdDataGrid->currentIndex();
    if (!current.isValid())
        return true;
    const int at = current.column();
    const int row = currentLine();
    if (at == column("ProductCode") || (policy().doubleClickTogglesTax && at == column("Description")))
        cmdProduct_Click();
    else if (at == column("Taxable") && row >= 0)
        toggleTax(row);
    else if (at == column(policy().quantityColumn) && row >= 0)
        addOneToQuantity(row);
    else if (at > column("Extention") && m_editor.m_lines->hasButton(current.row(), at))
        buttonClicked(current.row(), at);
    return true;
}

} // namespace tiz::documents
