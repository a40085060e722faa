#include "lists/frame/dockedlistwindow.h"

#include "lists/frame/listcriteria.h"
#include "platform/grid/drawingheld.h"
#include "platform/grid/gridview.h"

#include <QKeyEvent>
#include <QWidget>

namespace tiz::lists {

namespace {

// The filter button while no criteria hold.
const QColor kDockedFilterOff(0xC0, 0xC0, 0xC0);

} // namespace

DockedListWindow::DockedListWindow(QWidget *window)
    : ListWindow(window, { window, true }, kDockedFilterOff)
{
}

void DockedListWindow::nameAfter(const QString &listName, const QString &caption)
{
    mbListName = listName;
    m_frame.window()->setWindowTitle(caption);
}

bool DockedListWindow::openAndShowRows(db::Connection &db, const std::function<void()> &showRows)
{
    // A shown list draws its grid once, as loaded, not after each step of
    // the load (rows let go, new rows, columns, widths).
    const grid::DrawingHeld held(DataGrid1);
    if (!ListCriteria::openDroppingBadCriteria(db, mbFilterCondition, [this] { return openRows(); },
            [this] { paintFilterState(); }))
        return false;
    ListLoad::showDockedRows(m_frame, m_rows.get(), showRows);
    mbLoaded = true;
    return true;
}

bool DockedListWindow::takesKeyPress(QKeyEvent *event, std::int32_t &chosenKey)
{
    return m_frame.closesOnEscape(event, chosenKey) || handleKey(event->key());
}

bool DockedListWindow::takesEvent(QObject *watched, QEvent *event, bool keysRun)
{
    // Moving over the rows with the right button held pops up the main
    // window's list menu; the event goes on.
    if (m_frame.popsUpOverRows(watched, event, [this] { return m_menus.entry(QStringLiteral("mnuInvoice")); }))
        return false;
    return keysRun && event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)->key());
}

} // namespace tiz::lists
