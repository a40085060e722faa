/*
 * Implements the commands every list window shares on top of its ListFrame: the grid and navigator
 * under a bar, header-click and menu sorting, filter, find and help. Each command stores the
 * list's state through ListCriteria or ListState and then calls the window's own reload(). The
 * pure virtual hooks let docked lists and pickers supply their load and their menu, while m_rows
 * holds the open recordset that find, the printed preview, hasRow and currentKey read. An empty
 * criteriaSection() makes the filter and group commands return without acting.
 */
#include "lists/frame/listwindow.h"

#include "core/connection/database.h"
#include "core/files/helpcontents.h"
#include "core/settings/modini.h"
#include "lists/frame/listcriteria.h"
#include "lists/frame/listload.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/print/pagedisplaylist.h"
#include "platform/ui/dialogs.h"
#include "preview/window/pagelistpreview.h"

#include <QWidget>

namespace tiz::lists {

ListWindow::ListWindow(QWidget *window, ListFrame::Options options, const QColor &filterOff)
    : m_frame(window, options)
    , m_filterOff(filterOff)
{
}

ListWindow::~ListWindow() = default;

void ListWindow::buildRows(QWidget *bar)
{
    DataGrid1 = m_frame.buildGrid([this](int column) { DataGrid1_HeadClick(column); },
        [this] { DataGrid1_DblClick(); });
    // The navigator gets a getter rather than the pointer, so it reads whatever recordset m_rows
    // holds after each reload replaces it.
    QWidget *navigator = m_frame.buildNavigator([this] { return m_rows.get(); });
    m_frame.layOut(bar, navigator);
}

void ListWindow::DataGrid1_HeadClick(int column)
{
    // The click sorts by the clicked column, whatever the view lists.
    if (!ListCriteria::storeHeadClick(mbListName, m_rows.get(), column))
        return;
    // Nothing reloads unless the new sort was stored; a docked list reloads through the frame so
    // its scroll position survives, a picker reloads plainly.
    if (m_frame.isDocked())
        m_frame.reloadKeepingScroll([this] { reload(); });
    else
        reload();
}

void ListWindow::mnuSorting_Click()
{
    // The entry's check mark, read after the click, gives the direction: checked stores
    // descending.
    if (ListCriteria::storeDescending(mbListName, entryChecked(QStringLiteral("mnuSorting"))))
        reload();
}

void ListWindow::cmdFilter_Click()
{
    const QString section = criteriaSection();
    if (section.isEmpty())
        return;
    // runFilter is given the condition member and two callbacks, reload then paintFilterState, so
    // the filter button follows the condition the filter leaves.
    const auto how = m_frame.isDocked() ? ListCriteria::Reload::ReadingStored : ListCriteria::Reload::TakingChosen;
    ListCriteria::runFilter(filter(), section, mbFilterCondition, how, [this] { reload(); },
        [this] { paintFilterState(); });
}

void ListWindow::cmdFind_Click()
{
    // With no rows open Find does nothing; m_findOnEmpty, set by sayNoMatchOnFind, decides whether
    // a search without a match says so.
    if (m_rows)
        ListCommands::findFromDialog(*m_rows, m_findOnEmpty);
}

void ListWindow::cmdHelp_Click()
{
    core::openHelp(m_frame.window()->windowTitle());
}

bool ListWindow::readCriteria()
{
    return ListCriteria::readStored(filter(), criteriaSection(), mbFilterCondition);
}

void ListWindow::paintFilterState()
{
    // An empty condition counts as unfiltered: the button takes m_filterOff and mnuFilter is
    // unchecked.
    const bool filtered = !mbFilterCondition.isEmpty();
    m_frame.paintFilterButton(filtered, m_filterOff);
    checkEntry(QStringLiteral("mnuFilter"), filtered);
}

ListState ListWindow::readSortState()
{
    ListState state(modINI::MainSettingsPath(), mbListName);
    showSortDirection(state.descending());
    return state;
}

void ListWindow::groupChosen(const QComboBox &group)
{
    const QString section = criteriaSection();
    // Choices made while mbLoaded is false are ignored.
    if (!mbLoaded || section.isEmpty())
        return;
    if (ListCriteria::storeGroupChoice(section, group))
        reload();
}

bool ListWindow::storeSort(int number, const QString &field)
{
    ListState state(modINI::MainSettingsPath(), mbListName);
    QString error;
    if (!state.headClick(number, field, &error)) {
        showError(error);
        return false;
    }
    return reload();
}

bool ListWindow::reread(const std::function<void()> &showRows)
{
    // Errors left from earlier calls are cleared first, so a failed open shows only its own.
    connection()->clearErrors();
    if (!openRows()) {
        Module1::ShowConnectionErrors(*connection());
        return false;
    }
    // The model is pointed at the new recordset before showRows, so anything showRows lays out
    // sees the fresh fields.
    m_frame.model()->setRecordset(m_rows.get());
    showRows();
    return true;
}

void ListWindow::previewPrintedList()
{
    // The rows are read again keeping the current row number, and the pages are built only after
    // that reload.
    ListCommands::reloadKeepingRowNumber(m_rows, [this] { return reload(); }, [this] {
        print::PageDisplayList pages;
        if (buildPrintedList(pages))
            preview::showPageList(pages, m_frame.window()->windowTitle(), m_frame.window());
    });
}

core::EditorResult ListWindow::openRecordEditor(core::EditorRequest request)
{
    request.owner = m_frame.window();
    const core::EditorResult result = core::RecordEditors::open(request);
    // This overwrites mbNeedSave, so it tells only whether the latest edit saved.
    mbNeedSave = result.needSave;
    return result;
}

bool ListWindow::deleteConfirmed(const QString &name, int helpContext) const
{
    // Default button 2 makes No the default; only Yes returns true.
    return ui::msgBox(QStringLiteral("Are you sure you want to delete this record?"),
               ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Delete ") + name, helpContext)
        == ui::vbYes;
}

bool ListWindow::hasRow() const
{
    return ListLoad::hasRow(m_rows.get());
}

std::int32_t ListWindow::currentKey() const
{
    return ListLoad::currentKey(m_rows.get());
}

} // namespace tiz::lists
