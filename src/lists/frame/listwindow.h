#pragma once

#include "core/editors/recordeditors.h"
#include "lists/engine/liststate.h"
#include "lists/filter/sqlcondition.h"
#include "lists/frame/listcommands.h"
#include "lists/frame/listframe.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class Filter;
class QComboBox;
class QPushButton;
class QWidget;

namespace tiz::print {
class PageDisplayList;
}

namespace tiz::lists {

// What the docked lists and the pickers have alike: their frame and rows,
// the list's state that tests and the main window read, and the commands
// that work the same on every list (sort, filter, find, help), each storing
// the list's state and reading the rows again through the window's load.
// The window inherits it after its widget class.
class ListWindow
{
public:
    virtual ~ListWindow();
    ListWindow(const ListWindow &) = delete;
    ListWindow &operator=(const ListWindow &) = delete;

    // Set by the opener: the kind of list (its mode), the party whose rows
    // a picker lists (-1 all), the row to position on and then the chosen
    // key (-1 none), whether Select chooses; the number or name an editor
    // saved last and whether it saved.
    QString regim;
    std::int32_t pbCustomer = -1;
    std::int32_t pbInvKey = -1;
    bool pbSelect = false;
    QString pbInvNomer;
    bool mbNeedSave = false;

    // State (read by tests and the main window).
    QString mbListName;
    SqlCondition mbFilterCondition;
    QString mbSortString;
    bool mbLoaded = false;
    db::Recordset *rsList() const { return m_rows.get(); }
    QString query() const { return m_query; }

    // Null: the program's connection / the shared filter dialog. Set
    // before the load.
    void setConnection(db::Connection *connection) { m_frame.setConnection(connection); }
    void setFilter(Filter *filter) { m_frame.setFilter(filter); }

    // A header click sorts by the clicked column (or turns the direction
    // round); a docked list keeps its first visible column.
    void DataGrid1_HeadClick(int column);
    // The Sorting entry: checked is descending.
    void mnuSorting_Click();
    // Filter: a docked list reads the criteria it stored, a picker takes
    // those just chosen as they are.
    void cmdFilter_Click();
    void cmdFind_Click();
    void cmdHelp_Click();
    virtual void DataGrid1_DblClick() = 0;

    // The printed list of the rows as they stand; false without one.
    virtual bool buildPrintedList(print::PageDisplayList &pages) const = 0;

    QPushButton *button(const QString &name) const { return m_frame.button(name); }
    grid::GridView *DataGrid1 = nullptr;

protected:
    // `filterOff`: the filter button's colour while no criteria hold.
    ListWindow(QWidget *window, ListFrame::Options options, const QColor &filterOff);

    // The window's load; false when it failed (shown).
    virtual bool reload() = 0;
    // Opens the rows of the list's query in m_rows.
    virtual bool openRows() = 0;
    // The entries of the window's menu (the main window's list menu, or
    // the picker's popup) by name, and the sort direction shown on them.
    virtual bool entryChecked(const QString &name) const = 0;
    virtual void checkEntry(const QString &name, bool checked) = 0;
    virtual void showSortDirection(bool descending) = 0;
    // The settings section the criteria are stored in; empty while the
    // list knows no kind (its commands then do nothing).
    virtual QString criteriaSection() const { return mbListName; }

    // Under the bar: the grid, the paging buttons, laid out.
    void buildRows(QWidget *bar);
    // Find says so when nothing matches.
    void sayNoMatchOnFind() { m_findOnEmpty = ListCommands::OnEmpty::SayNoMatch; }

    bool readCriteria();
    // Shows whether criteria hold: the filter button and entry.
    void paintFilterState();
    // The list's stored sort, its direction shown.
    ListState readSortState();
    // A group chosen in `group` is stored as the group criterion.
    void groupChosen(const QComboBox &group);
    // Stores sort number `number` by `field` and loads again.
    bool storeSort(int number, const QString &field);
    // Reads the rows again with the same query and shows them
    // (`showRows`); the connection's errors are shown on failure.
    bool reread(const std::function<void()> &showRows);
    // The printed list of the rows as they are read again, in the preview.
    void previewPrintedList();
    // Opens the record editor `request` names over the window; mbNeedSave
    // tells whether it saved.
    core::EditorResult openRecordEditor(core::EditorRequest request);
    // Asks before a delete of the record `name`.
    bool deleteConfirmed(const QString &name, int helpContext = 0) const;

    bool hasRow() const;
    std::int32_t currentKey() const;
    Filter &filter() const { return m_frame.filter(); }
    db::Connection *connection() const { return m_frame.connection(); }
    void showError(const QString &text) const { showListError(text); }

    ListFrame m_frame;
    std::unique_ptr<db::Recordset> m_rows;
    QString m_query;

private:
    QColor m_filterOff;
    ListCommands::OnEmpty m_findOnEmpty = ListCommands::OnEmpty::Silent;
};

} // namespace tiz::lists
