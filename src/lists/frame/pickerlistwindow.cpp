/*
 * Adds what a picker has of its own to the shared list window: a bar whose five record buttons
 * come before the window's, a popup over the rows holding the sort and filter entries, and a load
 * given to ListLoad as picker steps. Its menu hooks read and set entries of that popup (mnuView)
 * by name, so buildPopup has to run before any sort or filter command reaches them.
 */
#include "lists/frame/pickerlistwindow.h"

#include "core/windows/applymainfont.h"
#include "lists/frame/listload.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <iterator>
#include <vector>

namespace tiz::lists {

namespace {

const FrameButton kRecordButtons[] = {
    { "cmdNew", "New", "New " },
    { "cmdEdit", "Edit", "Edit record" },
    { "cmdDelete", "Delete", "Delete " },
    { "cmdFind", "Find", "Find" },
    { "cmdFilter", "Filter", "Filter" },
};

} // namespace

PickerListWindow::PickerListWindow(QWidget *window, const QColor &filterOff)
    : ListWindow(window, { nullptr, false }, filterOff)
{
}

QAction *PickerListWindow::popupEntry(const QString &name) const
{
    return mnuView->findChild<QAction *>(name);
}

QWidget *PickerListWindow::buildBar(std::span<const FrameButton> own)
{
    // The shared buttons are copied first, then the window's own are added in the order given.
    std::vector<FrameButton> rows(std::begin(kRecordButtons), std::end(kRecordButtons));
    rows.insert(rows.end(), own.begin(), own.end());
    return m_frame.buildBar(rows);
}

void PickerListWindow::buildPopup(const QList<PickerSortEntry> &entries)
{
    mnuView = buildPickerPopup(
        m_frame.window(), entries, [this] { mnuSorting_Click(); }, [this](int number) { mnuSort_Click(number); },
        [this] { cmdFilter_Click(); });
    m_frame.popUpOverRows(mnuView);
}

bool PickerListWindow::loadRows(db::Connection &db, const std::function<void()> &applyColumns)
{
    // The steps are given in load order: criteria, then filter state and sort, then the rows, then
    // the rows shown.
    return ListLoad::runPickerSteps(db,
        { [this] { return readCriteria(); },
            [this] {
                paintFilterState();
                readSort();
            },
            [this] { return openRows(); },
            [this, &applyColumns] {
                // The model gets the recordset before applyColumns, which lays out the columns the
                // model now shows.
                m_frame.model()->setRecordset(m_rows.get());
                applyColumns();
                m_rows->moveFirst(); // the rest of the rows may still be coming
                Module1::ApplyMainFont(m_frame.window());
            } });
}

bool PickerListWindow::entryChecked(const QString &name) const
{
    return popupEntry(name)->isChecked();
}

void PickerListWindow::checkEntry(const QString &name, bool checked)
{
    popupEntry(name)->setChecked(checked);
}

void PickerListWindow::showSortDirection(bool descending)
{
    showPickerSortDirection(popupEntry(QStringLiteral("mnuSorting")), descending);
}

} // namespace tiz::lists
