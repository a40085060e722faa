#pragma once

#include "lists/frame/listload.h"
#include "lists/frame/listwindow.h"
#include "lists/frame/menuentries.h"

#include <QObject>
#include <cstdint>

class QEvent;
class QKeyEvent;
class QObject;

namespace tiz::lists {

// A list the main window docks: it sets the main window's list menu, sees
// the key presses of its buttons and grid, and closes on Esc.
class DockedListWindow : public ListWindow
{
public:
    // The window whose menus the list sets (the main window); none by default.
    void setMenuWindow(QWidget *window) { m_menus.setWindow(window); }

protected:
    explicit DockedListWindow(QWidget *window);

    // The load's start once the list's `mode` is looked up: the connection
    // it reads through, with the list named and titled after the mode; null
    // (and why, shown) without a mode or a connection.
    template<typename Mode>
    db::Connection *beginLoad(const Mode *mode)
    {
        db::Connection *db = ListLoad::checkedConnection(m_frame, mode != nullptr, regim);
        if (db)
            nameAfter(QString::fromLatin1(mode->listName), QString::fromLatin1(mode->caption));
        return db;
    }
    // The load's end: the rows opened (dropping criteria the query cannot
    // apply) and shown (`showRows`: columns, position) in one drawing.
    bool openAndShowRows(db::Connection &db, const std::function<void()> &showRows);

    // The list's function keys; true when `key` is one.
    virtual bool handleKey(int key) = 0;
    // Whether a function key pressed on `watched` (a button or the grid)
    // runs its command; all do unless the list says otherwise.
    virtual bool keysRunOn(const QObject *watched) const;

    bool entryChecked(const QString &name) const override { return m_menus.isChecked(name); }
    void checkEntry(const QString &name, bool checked) override { m_menus.setChecked(name, checked); }
    void showSortDirection(bool descending) override { m_menus.showSortDirection(descending); }

    MenuEntries m_menus;

private:
    // Sees the window's key presses and those of its buttons and grid for
    // the list, so the windows need no event overrides of their own.
    class KeyRelay : public QObject
    {
    public:
        explicit KeyRelay(DockedListWindow &list) : m_list(list) {}

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override;

    private:
        DockedListWindow &m_list;
    };

    void nameAfter(const QString &listName, const QString &caption);
    // A key pressed on the window: Esc closes it choosing nothing, else the
    // function keys. False when neither.
    bool takesKeyPress(QKeyEvent *event);
    // An event of the buttons or the grid: a right drag over the rows pops
    // up the list menu; a function key runs its command where keys run.
    // True when the event was taken.
    bool takesEvent(QObject *watched, QEvent *event);

    KeyRelay m_relay;
};

} // namespace tiz::lists
