#pragma once

#include "platform/grid/restofrowsreader.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

class Filter;
class QAction;
class QEvent;
class QHBoxLayout;
class QKeyEvent;
class QMenu;
class QObject;
class QPushButton;
class QWidget;

namespace tiz::db {
class Connection;
class Recordset;
} // namespace tiz::db
namespace tiz {
class Value;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid

namespace tiz::lists {

// One button of a list window's bar: its name, caption and tool tip (the
// tool tip, trimmed, is also its accessible name).
struct FrameButton
{
    const char *name;
    const char *caption;
    const char *toolTip;
};

// The paging buttons every list window shows under its grid.
extern const FrameButton kNavigatorButtons[4];

// The colours the docked lists share.
inline const QColor kListBarColour(0xFF, 0xFF, 0xC0); // &H00C0FFFF
inline const QColor kListFormColour(0x00, 0x80, 0x80); // &H00808000
inline const QColor kFilterOnColour(0x00, 0xC0, 0x00); // &H0000C000

void paintButton(QPushButton *button, const QColor &colour);
// Fills the widget's background with `colour`.
void paintBackground(QWidget *widget, const QColor &colour);

// The frame a list window is built of: the button bar from a table, the
// read-only grid over its rows, the paging buttons, and where the rows and
// criteria come from (the window's connection and filter, else the
// program's). The window owns the frame; the widgets belong to the window.
class ListFrame
{
public:
    struct Options
    {
        // Sees the key presses of the buttons and the grid (and the grid's
        // mouse moves); null: none.
        QObject *keyFilter = nullptr;
        // Docked lists: yellow bar, buttons reached by Tab only.
        bool docked = true;
    };

    ListFrame(QWidget *window, Options options);
    ~ListFrame();
    ListFrame(const ListFrame &) = delete;
    ListFrame &operator=(const ListFrame &) = delete;

    // The bar ("picButtons") with the buttons of `rows` in their order; the
    // window may add more to barLayout() (the stretch is its to add).
    QWidget *buildBar(std::span<const FrameButton> rows);
    QHBoxLayout *barLayout() const { return m_barLayout; }
    // The read-only grid ("DataGrid1") with its model; header clicks and
    // double clicks go to the given commands.
    grid::GridView *buildGrid(std::function<void(int)> headClick, std::function<void()> dblClick);
    // The paging buttons ("pctNavigator"), right-aligned; they move over
    // the rows `rows` gives at the click (none yet: they do nothing).
    QWidget *buildNavigator(std::function<db::Recordset *()> rows);

    // The window's layout: a docked list shows the bar over the grid, a
    // picker under the paging buttons.
    void layOut(QWidget *bar, QWidget *navigator);
    // A right click on the rows pops up `menu` (the pickers' view menu).
    void popUpOverRows(QMenu *menu);

    QWidget *window() const { return m_window; }
    bool isDocked() const { return m_options.docked; }
    grid::GridView *grid() const { return m_grid; }
    QPushButton *button(const QString &name) const { return m_buttons.value(name); }
    const QHash<QString, QPushButton *> &buttons() const { return m_buttons; }
    grid::RecordsetModel *model() const { return m_model; }

    // Clicking the button runs the window's command.
    template<typename Window>
    void onClick(const char *name, Window *window, void (Window::*command)())
    {
        onClick(name, [window, command] { (window->*command)(); });
    }
    void onClick(const char *name, std::function<void()> command);

    // Null: the program's connection.
    void setConnection(db::Connection *connection) { m_connection = connection; }
    db::Connection *connection() const;
    // The shared filter dialog unless set; it reads through connection().
    void setFilter(Filter *filter) { m_filter = filter; }
    Filter &filter() const;

    // Opens `sql` through connection() into new rows and, only when they
    // opened, puts them in place of `rows` (the model lets go of the old
    // ones first). Batch-optimistic: a deleted record leaves the rows in
    // memory only. `numberKey`: a number column the window finds rows by.
    // Only the first screen's rows are read before it returns; the rest
    // are read a part at a time while the window waits for the user, or at
    // once when a command needs them. `firstPageSql`, when given, reads
    // those first rows on its own (see db::Recordset::readFirstPageBy; the
    // rows are told apart by `numberKey`, else by CustomerKey).
    bool openRows(std::unique_ptr<db::Recordset> &rows, const QString &sql, const QList<Value> &values,
        const QString &numberKey = {}, const QString &firstPageSql = {});

    // Moving over the rows with the right button held (the docked lists
    // pop up the main window's list menu then).
    bool isRightDragOverRows(QObject *watched, QEvent *event) const;
    // The docked lists: a right drag over the rows pops up the menu of
    // the entry `entry` gives; true when the event was that.
    bool popsUpOverRows(QObject *watched, QEvent *event, const std::function<QAction *()> &entry) const;
    // The docked lists: Esc closes the window choosing nothing (`chosenKey`
    // -1); true when the key was Esc.
    bool closesOnEscape(const QKeyEvent *event, std::int32_t &chosenKey) const;

    // The filter button: green while criteria hold, else `offColour`.
    void paintFilterButton(bool filtered, const QColor &offColour) const;
    // Runs `load` (a new sort) keeping the grid's first visible column.
    void reloadKeepingScroll(const std::function<void()> &load) const;

    // The model lets go of the rows (before the window drops them).
    void releaseRows();

    // Rows read before the list is shown (more than a screen holds); the
    // rest come at the passes of the event loop.
    static constexpr int kFirstScreenRows = grid::RestOfRowsReader::kFirstScreenRows;

private:
    QPushButton *addButton(const FrameButton &row);

    QWidget *m_window;
    Options m_options;
    QHBoxLayout *m_barLayout = nullptr;
    grid::GridView *m_grid = nullptr;
    grid::RecordsetModel *m_model = nullptr;
    QHash<QString, QPushButton *> m_buttons;
    db::Connection *m_connection = nullptr;
    Filter *m_filter = nullptr;
    grid::RestOfRowsReader *m_rowReader = nullptr;
    std::unique_ptr<db::Recordset> *m_readingRows = nullptr;
};

// A key and the command it runs (the key is taken even when the command
// then does nothing).
struct KeyCommand
{
    int key;
    std::function<void()> command;
};
// Runs the command of `key`; false when the table has none.
bool runKeyCommand(int key, std::initializer_list<KeyCommand> table);

// Pops up the menu of a menu-bar entry at the mouse unless it is up.
void popupEntryMenu(QAction *entry);

// The message of a list command that failed; any wait cursor goes first.
void showListError(const QString &text);

} // namespace tiz::lists
