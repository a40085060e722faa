#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace tiz::lists {

// One numbered sort entry of a picker's popup: its name and first caption.
struct PickerSortEntry
{
    const char *name;
    const char *caption;
};

// The popup the pickers share ("mnuView"): the sort direction
// ("mnuSorting"), the numbered sort entries (1, 2, ... in order), a
// separator and the filter ("mnuFilter"). The window may add more entries.
QMenu *buildPickerPopup(QWidget *window, const QList<PickerSortEntry> &entries,
    std::function<void()> sorting, std::function<void(int)> sort, std::function<void()> filter);

// Shows the sort direction on the popup's "mnuSorting" entry: its check and
// its caption ("Sort Descending" / "Sort Ascending").
void showPickerSortDirection(QAction *sorting, bool descending);

} // namespace tiz::lists
