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

// The frame installs the relay on the buttons and the grid as it builds
// them, after this constructor.
DockedListWindow::DockedListWindow(QWidget *window)
    : ListWindow(window, { &m_relay, true }, kDockedFilterOff)
    , m_relay(*this)
{
    window->installEventFilter(&m_relay);
}

bool DockedListWindow::KeyRelay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list.m_frame.window())
        return event->type() == QEvent::KeyPress && m_list.takesKeyPress(static_cast<QKeyEvent *>(event));
    return m_list.takesEvent(watched, event);
}

bool DockedListWindow::keysRunOn(const QObject *) const
{
    return true;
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

bool DockedListWindow::takesKeyPress(QKeyEvent *event)
{
    return m_frame.closesOnEscape(event, pbInvKey) || handleKey(event->key());
}

bool DockedListWindow::takesEvent(QObject *watched, QEvent *event)
{
    // Moving over the rows with the right button held pops up the main
    // window's list menu; the event goes on.
    if (m_frame.popsUpOverRows(watched, event, [this] { return m_menus.entry(QStringLiteral("mnuInvoice")); }))
        return false;
    return event->type() == QEvent::KeyPress && keysRunOn(watched) && handleKey(static_cast<QKeyEvent *>(event)->key());
}

} // namespace tiz::lists
