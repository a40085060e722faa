/*
 * Builds and wires the parts every list window is made of: a button bar from a FrameButton table,
 * a read-only GridView over a RecordsetModel, and the four paging buttons. Each button is kept by
 * object name in m_buttons, so onClick can connect it only after buildBar or buildNavigator has
 * made it. openRows swaps in a newly opened recordset only when it opened, detaches the model
 * first, and starts a RestOfRowsReader that reads the remaining rows through the unique_ptr the
 * window holds. buildGrid must run before openRows, layOut, reloadKeepingScroll or popUpOverRows,
 * which use m_grid or m_model. Free helpers paint colours, run key commands from a table and pop
 * up menus.
 */
#include "lists/frame/listframe.h"

#include "core/connection/database.h"
#include "lists/engine/rowcommands.h"
#include "lists/filter/filter.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/grid/restofrowsreader.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace tiz::lists {

// These object names are the keys buildNavigator's onClick calls look up, so a name changed here
// must change there too.
const FrameButton kNavigatorButtons[4] = {
    { "cmdFirst", "|<", "First record" },
    { "cmdPrevious", "<", "Previous record" },
    { "cmdNext", ">", "Next record" },
    { "cmdLast", ">|", "Last record" },
};

void paintButton(QPushButton *button, const QColor &colour)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, colour);
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

void paintBackground(QWidget *widget, const QColor &colour)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
}

void showListError(const QString &text)
{
    // The wait cursor is restored first so the message box shows the normal cursor.
    QApplication::restoreOverrideCursor();
    tiz::ui::msgBox(text);
}

ListFrame::ListFrame(QWidget *window, Options options)
    : m_window(window)
    , m_options(options)
{
}

ListFrame::~ListFrame() = default;

QPushButton *ListFrame::addButton(const FrameButton &row)
{
    auto *button = new QPushButton(QString::fromLatin1(row.caption), m_window);
    button->setObjectName(QString::fromLatin1(row.name));
    button->setToolTip(QString::fromLatin1(row.toolTip));
    // Trimmed for the accessible name only; the tool tip keeps the text as given.
    button->setAccessibleName(QString::fromLatin1(row.toolTip).trimmed());
    // Qt::TabFocus: a click does not take the focus away from the grid.
    if (m_options.docked)
        button->setFocusPolicy(Qt::TabFocus);
    else
        button->setAutoDefault(false); // Enter selects, not the focused button
    if (m_options.keyFilter)
        button->installEventFilter(m_options.keyFilter);
    // Keyed by object name; a second button with the same name replaces the first in the hash, so
    // button() and onClick reach only the later one.
    m_buttons.insert(button->objectName(), button);
    return button;
}

QWidget *ListFrame::buildBar(std::span<const FrameButton> rows)
{
    auto *bar = new QWidget(m_window);
    bar->setObjectName(QStringLiteral("picButtons"));
    if (m_options.docked)
        paintBackground(bar, kListBarColour);
    m_barLayout = new QHBoxLayout(bar);
    m_barLayout->setContentsMargins(2, 2, 2, 2);
    if (m_options.docked)
        m_barLayout->setSpacing(1);
    for (const FrameButton &row : rows)
        m_barLayout->addWidget(addButton(row));
    return bar;
}

grid::GridView *ListFrame::buildGrid(
    std::function<void(int)> headClick, std::function<void()> dblClick)
{
    auto *view = new grid::GridView(m_window);
    // Kept before the rest is set up, as isRightDragOverRows, reloadKeepingScroll, layOut and
    // popUpOverRows all read m_grid.
    m_grid = view;
    view->setObjectName(QStringLiteral("DataGrid1"));
    view->setAccessibleName(QStringLiteral("List"));
    m_model = new grid::RecordsetModel(m_window);
    m_model->setReadOnly(true);
    view->setRecordsetModel(m_model);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The widest column (the name or description) takes the spare width.
    view->setSpareWidthColumn(grid::GridView::kWidestColumn);
    if (m_options.keyFilter) {
        // The viewport gets the filter as well, since mouse events over the rows go to the
        // viewport, not to the view; isRightDragOverRows depends on this.
        view->installEventFilter(m_options.keyFilter);
        view->viewport()->installEventFilter(m_options.keyFilter);
    }
    // m_window is the context object, so these connections end when the window is destroyed.
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionClicked, m_window,
        [headClick = std::move(headClick)](int column) { headClick(column); });
    QObject::connect(view, &QAbstractItemView::doubleClicked, m_window,
        [dblClick = std::move(dblClick)] { dblClick(); });
    return view;
}

QWidget *ListFrame::buildNavigator(std::function<db::Recordset *()> rows)
{
    auto *navigator = new QWidget(m_window);
    navigator->setObjectName(QStringLiteral("pctNavigator"));
    auto *layout = new QHBoxLayout(navigator);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    for (const FrameButton &row : kNavigatorButtons)
        layout->addWidget(addButton(row));
    // Each paging button asks rows() at click time, so it follows whichever recordset the window
    // holds then; a null one makes the click do nothing.
    const auto move = [this, rows](const char *name, void (*step)(db::Recordset &)) {
        onClick(name, [rows, step] {
            if (db::Recordset *current = rows())
                step(*current);
        });
    };
    move("cmdFirst", &RowCommands::first);
    move("cmdPrevious", &RowCommands::previous);
    move("cmdNext", &RowCommands::next);
    move("cmdLast", &RowCommands::last);
    return navigator;
}

void ListFrame::onClick(const char *name, std::function<void()> command)
{
    // `name` must belong to a button already made by buildBar or buildNavigator.
    QObject::connect(m_buttons.value(QString::fromLatin1(name)), &QPushButton::clicked, m_window,
        [command = std::move(command)] { command(); });
}

bool ListFrame::openRows(std::unique_ptr<db::Recordset> &rows, const QString &sql, const QList<Value> &values,
    const QString &numberKey, const QString &firstPageSql)
{
    // The new rows are set up and opened on their own; if opening fails, `rows` and the model keep
    // the old recordset.
    auto opened = std::make_unique<db::Recordset>();
    if (!numberKey.isEmpty())
        opened->indexNumbersOf(numberKey);
    opened->readInPages(kFirstScreenRows);
    if (!firstPageSql.isEmpty())
        opened->readFirstPageBy(firstPageSql, numberKey.isEmpty() ? QStringLiteral("CustomerKey") : numberKey);
    if (!opened->open(*connection(), sql, values, db::LockType::BatchOptimistic))
        return false;
    // The model lets go of the old recordset before the move below destroys it, so it never holds
    // a pointer to freed rows.
    m_model->setRecordset(nullptr);
    rows = std::move(opened);
    // One reader per frame, created on the first successful open and reused by every later one.
    if (!m_rowReader) {
        // Owned by the window: the rows it reads go with it.
        m_rowReader = new grid::RestOfRowsReader(m_window, [this](bool failed) {
            // Read through m_readingRows when the failure is reported, so the message concerns the
            // rows the window holds at that moment.
            db::Recordset *read = m_readingRows ? m_readingRows->get() : nullptr;
            if (!failed || !read)
                return;
            const auto &errors = read->errors();
            showListError(QStringLiteral("Not every row of the list could be read: %1")
                              .arg(errors.isEmpty() ? QStringLiteral("the database gave no reason.")
                                                    : errors.first().description));
        });
    }
    // The address of the window's unique_ptr is kept, not the recordset, so after a later openRows
    // replaces the rows the reader reads the new ones.
    m_readingRows = &rows;
    m_rowReader->start([this] { return m_readingRows ? m_readingRows->get() : nullptr; });
    return true;
}

db::Connection *ListFrame::connection() const
{
    // A null m_connection falls back to the program's connection.
    return m_connection ? m_connection : Module1::gConnection.get();
}

Filter &ListFrame::filter() const
{
    // setConnection runs on every call, so the shared dialog, which other frames can also use,
    // reads through this frame's connection each time it is fetched.
    Filter &shared = m_filter ? *m_filter : Filter::instance();
    shared.setConnection(connection());
    return shared;
}

bool ListFrame::isRightDragOverRows(QObject *watched, QEvent *event) const
{
    // Only mouse moves over the viewport with the right button held count; a right press without a
    // move does not.
    return m_grid && watched == m_grid->viewport() && event->type() == QEvent::MouseMove
        && (static_cast<QMouseEvent *>(event)->buttons() & Qt::RightButton);
}

bool ListFrame::popsUpOverRows(
    QObject *watched, QEvent *event, const std::function<QAction *()> &entry) const
{
    if (!isRightDragOverRows(watched, event))
        return false;
    popupEntryMenu(entry());
    return true;
}

bool ListFrame::closesOnEscape(const QKeyEvent *event, std::int32_t &chosenKey) const
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // Set before close(), so it already holds -1 while the window closes.
    chosenKey = -1;
    m_window->close();
    return true;
}

void ListFrame::paintFilterButton(bool filtered, const QColor &offColour) const
{
    // The window must have built a button named cmdFilter.
    paintButton(button(QStringLiteral("cmdFilter")), filtered ? kFilterOnColour : offColour);
}

void ListFrame::reloadKeepingScroll(const std::function<void()> &load) const
{
    // The horizontal scroll position is saved before load and set back after it.
    const int firstVisible = m_grid->horizontalScrollBar()->value();
    load();
    m_grid->horizontalScrollBar()->setValue(firstVisible);
}

void ListFrame::layOut(QWidget *bar, QWidget *navigator)
{
    auto *layout = new QVBoxLayout(m_window);
    // Docked: bar on top, grid taking the spare height (stretch 1), paging buttons below;
    // otherwise grid, paging buttons, then the bar at the bottom.
    if (m_options.docked) {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bar);
        layout->addWidget(m_grid, 1);
        layout->addWidget(navigator);
        return;
    }
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(m_grid, 1);
    layout->addWidget(navigator);
    layout->addWidget(bar);
}

void ListFrame::popUpOverRows(QMenu *menu)
{
    // With CustomContextMenu the grid emits customContextMenuRequested in viewport coordinates,
    // which are mapped to global ones for popup.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is the context object, so the connection ends when the menu is destroyed.
    QObject::connect(m_grid, &QWidget::customContextMenuRequested, menu,
        [this, menu](const QPoint &at) { menu->popup(m_grid->viewport()->mapToGlobal(at)); });
}

bool runKeyCommand(int key, std::initializer_list<KeyCommand> table)
{
    // The first entry with a matching key wins; later entries with the same key never run.
    for (const KeyCommand &entry : table) {
        if (entry.key == key) {
            entry.command();
            return true;
        }
    }
    return false;
}

void popupEntryMenu(QAction *entry)
{
    // A menu that is already open is not popped up again, so each mouse move of a right drag
    // reaching popsUpOverRows does not restart it.
    if (entry && entry->menu() && !entry->menu()->isVisible())
        entry->menu()->popup(QCursor::pos());
}

void ListFrame::releaseRows()
{
    // m_model is null until buildGrid has run.
    if (m_model)
        m_model->setRecordset(nullptr);
}

} // namespace tiz::lists
