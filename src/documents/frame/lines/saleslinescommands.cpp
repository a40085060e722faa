// The line commands: "&New item", "&Insert", "&Find" and "&Delete".
#include "documents/frame/lines/saleslines.h"

#include "core/values/fieldvalues.h"
#include "core/windows/detaillines.h"
#include "core/windows/dialogs/find.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/linegroups.h"
#include "documents/frame/lines/linepolicy.h"
#include "platform/db/statements/datatype.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QScopeGuard>

namespace tiz::documents {

namespace {

    // Number columns are searched as the lines show money: "0.00".
    QString searchText(const db::Recordset &lines, int row, int column)
    {
        const tiz::Value value = lines.valueAt(row, column);
        // The column types up to Double in DataType's order count as numbers, so 12.5 is searched
        // as "12.50" and a blank as "0.00".
        if (int(lines.column(column).type) <= int(db::DataType::Double))
            return QString::number(Module1::NumOrZero(Module1::FieldNum(value)), 'f', 2);
        return Module1::FieldText(value).toText();
    }

} // namespace

void SalesLines::cmdAdd_Click()
{
    db::Recordset &lines = m_editor.rsD;
    try {
        // A failed addNew is reported with the first of the recordset's errors.
        if (!lines.addNew())
            throw std::runtime_error(lines.errors().value(0).description.toStdString());
        const int row = lines.currentRow();
        // The code and description are set to a blank rather than left empty. On code-first
        // policies, that blank code keeps the amount cells locked until a code is typed.
        setLineValue(row, "ProductCode", QStringLiteral(" "));
        setLineValue(row, "Description", QStringLiteral(" "));
        setLineValue(row, "Taxable", QStringLiteral("Y"));
        setLineValue(row, policy().numberColumn, m_editor.header(m_editor.numberColumn()));
        grid::GridView *grid = m_editor.grdDataGrid;
        grid->setFocus(Qt::OtherFocusReason);
        // The first cell of the new line (Home) becomes current.
        int first = 0;
        // The first column not hidden becomes current, which skips hidden key columns.
        while (first < m_editor.m_lines->columnCount() && grid->isColumnHidden(first))
            ++first;
        grid->setCurrentIndex(m_editor.m_lines->index(row, first));
        m_editor.mbLineAdded = true;
    } catch (const std::exception &error) {
        report(error);
    }
}

void SalesLines::cmdInsert_Click()
{
    db::Recordset &lines = m_editor.rsD;
    grid::GridView *grid = m_editor.grdDataGrid;
    const int top = rowTop();
    const int position = currentLine();
    grid->setUpdatesEnabled(false);
    // The guard turns grid updates back on even when the insert throws.
    const auto showGrid = qScopeGuard([grid] { grid->setUpdatesEnabled(true); });
    try {
        Module1::InsertDetailLines(lines, 1, false);
        // The blank line stands where the current line stood.
        const int blank = position >= 0 ? position : lines.recordCount() - 1;
        setLineValue(blank, policy().numberColumn, m_editor.header(m_editor.numberColumn()));
        lines.setCurrentRow(blank);
    } catch (const std::exception &error) {
        report(error);
    }
    scrollBack(top);
    // The document is marked changed even if the insert failed.
    m_editor.SetChanged(true);
}

void SalesLines::cmdFind_Click()
{
    Find &find = Find::instance();
    if (!find.ask() || find.mbSearch.trimmed().isEmpty())
        return;
    db::Recordset &lines = m_editor.rsD;
    // Both sides are upper-cased, so the search ignores case and matches any part of a cell.
    const QString wanted = find.mbSearch.toUpper();
    const int remembered = currentLine();
    const int count = lines.recordCount();
    // From the next line on; from the first when on the last. No wrapping.
    const int start = remembered < 0 || remembered >= count - 1 ? 0 : remembered + 1;
    for (int row = start; row < count; ++row) {
        // Every column but the first (the document key).
        for (int column = 1; column < lines.fieldCount(); ++column) {
            if (searchText(lines, row, column).toUpper().contains(wanted)) {
                lines.setCurrentRow(row);
                m_editor.grdDataGrid->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    // When nothing matches, the line that was current is selected again and a beep is the only
    // sign.
    if (remembered >= 0)
        lines.setCurrentRow(remembered);
    QApplication::beep();
}

void SalesLines::cmdDelete_Click()
{
    db::Recordset &lines = m_editor.rsD;
    const int row = currentLine();
    if (row < 0 || lines.recordCount() == 0)
        return;
    // Clearing mbLoaded keeps rowChanged from reacting to the row moves the deletion makes; the
    // guard sets it back on every way out, including a No answer.
    m_editor.mbLoaded = false;
    const auto restore = qScopeGuard([this] { m_editor.mbLoaded = true; });
    grid::GridView *grid = m_editor.grdDataGrid;
    try {
        LineGroups groups(lines);
        int next = row;
        if (policy().deletesBlock && (groups.isGroupLine(row) || groups.isClosingLine(row))) {
            // The question defaults to No, so pressing Enter keeps the block.
            if (policy().asksGroupDelete
                && ui::msgBox(groupDeleteQuestion(), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2,
                       QStringLiteral("Delete"))
                    != ui::vbYes)
                return;
            // On a group line, the lines after it in its block go first and then the group line
            // itself. On a closing line, removePreceding gives the row to move to.
            if (groups.isGroupLine(row)) {
                groups.removeFollowing(row);
                lines.setCurrentRow(row);
                lines.deleteCurrent();
            } else {
                next = groups.removePreceding(row);
            }
        } else {
            lines.deleteCurrent();
        }
        // The line after the deleted ones, or the last line.
        if (lines.recordCount() > 0)
            lines.setCurrentRow(qMin(next, lines.recordCount() - 1));
        // Grid updates are off while the totals are recalculated and are turned back on in the
        // catch as well.
        grid->setUpdatesEnabled(false);
        m_editor.RecalcTotals();
        grid->setUpdatesEnabled(true);
        m_editor.SetChanged(true);
    } catch (const std::exception &error) {
        grid->setUpdatesEnabled(true);
        report(error);
    }
}

} // namespace tiz::documents
