// The point-of-sale screen: items, lines, totals, keys and dividers.

#include "documents/pos/frmenteritem.h"
#include "documents/pos/frmpos.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/values/discountitem.h"
#include "core/values/decimals/money.h"
#include "core/windows/multimedia.h"
#include "documents/pos/receipt/posfailures.h"
#include "documents/pos/posplacement.h"
#include "documents/pos/amounts/posquantity.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace tiz::documents {

QString frmPOS::GetItem(const QString &ProdCode, std::int32_t &prodKey, QString &Descr)
{
    if (m_items.isEmpty())
        return {};
    // Repaints of the item grid are held off while findCode moves the list's current row, because
    // a found item is read back from current(). Errors are cleared first, so a Failed result
    // reports only this lookup.
    DataGrid1->setUpdatesEnabled(false);
    m_connection.clearErrors();
    const PosItemList::Lookup lookup = m_items.findCode(ProdCode);
    DataGrid1->setUpdatesEnabled(true);
    // A code that is not found stays silent, and only Failed shows a message. Either way prodKey
    // becomes 0 and Descr is cleared. The empty-list return above leaves both references
    // untouched.
    if (lookup != PosItemList::Lookup::Found) {
        // A lookup that could not be read says so; the code is not taken.
        if (lookup == PosItemList::Lookup::Failed)
            PosFailures::show(m_connection, QStringLiteral("The item could not be looked up."));
        prodKey = 0;
        Descr.clear();
        return {};
    }
    const PosItem item = m_items.current();
    prodKey = item.key;
    Descr = item.description;
    return item.fullName;
}

// A prodKey of 0 means the list's current row, and any other key is searched for first. A quantity
// of 0 means the default mQty. The steps run in order: the discount rule, then the receipt's own
// limit, then totals and sound. Only a line actually added repaints the totals.
bool frmPOS::AddItem(double quantity, std::int32_t prodKey)
{
    if (m_items.isEmpty())
        return false;
    if (prodKey != 0 && !m_items.findKey(prodKey))
        return false;
    const PosItem item = m_items.current();
    // A current row whose key is 0 is not a sellable item, so nothing is added.
    if (item.key == 0)
        return false;
    // For example, with mQty 1, AddItem(0, key) enters 1, and addCurrent(-1) arrives here as -1.
    const double entered = quantity == 0 ? mQty : quantity;
    if (!fixedDiscountTaken(DiscountItem::lineKind(item.prodType, item.methodSales), entered)) {
        refuseDiscountQuantity(item.fullName);
        return false;
    }
    if (!m_receipt.add(item, entered)) {
        ui::msgBox(PosQuantity::lineRefusal(entered), ui::vbOKOnly | ui::vbExclamation);
        return false;
    }
    TotalSum();
    playAdd();
    return true;
}

// A fixed discount's line holds 1, or -1 where the sale gives goods back:
// a returned sale gives back the discount it took with them.
bool frmPOS::fixedDiscountTaken(int lineKind, double quantity) const
{
    // DiscountItem::takenOnce decides first. After that, only a fixed discount's line at a
    // negative quantity needs more: fixed kind at -1 passes only when the receipt already gives
    // goods back. Other kinds pass on takenOnce alone.
    if (!DiscountItem::takenOnce(lineKind, quantity))
        return false;
    return lineKind != DiscountItem::kFixedLineKind || quantity > 0 || m_receipt.returnsGoods();
}

void frmPOS::refuseDiscountQuantity(const QString &item)
{
    ui::msgBox(DiscountItem::takenOnceRule(item)
            + QStringLiteral(" Each scan of it adds a line of its own; to take one back, set its line's quantity to 0. "
                             "A sale returned gives it back at -1: scan the goods returned at -1 first."),
        ui::vbOKOnly | ui::vbExclamation);
}

void frmPOS::playAdd()
{
    // Runs after every accepted add or edit. It plays add.wav from the application folder.
    Multimedia::PlayWave(tiz::ApplicationFolder::filePath(QStringLiteral("add.wav")), false);
}

// The totals follow the point-of-sale options.
PosTotalsRules frmPOS::totalsRules() const
{
    // The rules are rebuilt from the options on each call. InclTax counts as included when it is
    // nonzero.
    PosTotalsRules rules;
    rules.discountPercent = m_options.Discount;
    rules.taxPercent = m_options.Tax;
    rules.discountThreshold = m_options.AmountDiscount;
    rules.taxIncluded = m_options.InclTax != 0;
    rules.amountDecimals = Module1::gAmountDecimals;
    rules.amountFormat = Module1::gAmountFormat;
    // A sale QuickBooks will hold is taxed as QuickBooks taxes it, in its cents.
    m_quickBooks.applyTo(rules);
    return rules;
}

// Every call recomputes all figures from the receipt's lines, not from the previous totals. Any
// change to lines must therefore be followed by a call here, as AddItem and editLine do.
void frmPOS::TotalSum()
{
    const grid::NumberPattern amount(Module1::gAmountFormat);
    // An empty receipt, or one of lines of quantity 0 only, owes nothing:
    // no figure of the last sale stays.
    m_totals = posTotals(m_receipt.totalsLines(), totalsRules());
    // The per-line extensions are written back so the receipt grid's line amounts come from the
    // same rules as the totals.
    m_receipt.setExtensions(m_totals.extensions);
    // The big box is what the customer pays: the total the payment window
    // asks and the sale stores, tax and discount in it.
    lblTotal->setText(amount.format(m_totals.total));
    lblDiscount->setText(amount.format(m_totals.discount));
    lblTax->setText(amount.format(m_totals.tax));
    // Rounding is what total adds over the plain prices, taken as Money. For example, total 10.00
    // against pricesTotal 9.98 shows 0.02. When the two are equal, the rounding label and its
    // caption are hidden.
    const core::Money rounding = core::Money::fromDouble(m_totals.total) - core::Money::fromDouble(m_totals.pricesTotal);
    lblRounding->setText(amount.format(rounding.toDouble()));
    lblRounding->setVisible(rounding != core::Money());
    lblRoundingCaption->setVisible(rounding != core::Money());
}

// Add (sign 1) or subtract (sign -1) one step of the current item.
void frmPOS::addCurrent(double sign)
{
    // Only an item with a positive key is added or subtracted. Passing prodKey 0 makes AddItem use
    // this same current row. With mQty 2, sign -1 enters -2.
    if (m_items.current().key > 0)
        AddItem(sign * mQty, 0);
}

void frmPOS::positionOnDepartment()
{
    // Nothing happens without a selected department. The lookup below follows the same pattern as
    // GetItem: repaints held off, errors cleared, and only Failed reported.
    QListWidgetItem *selected = lstDepartmernt->currentItem();
    if (!selected)
        return;
    DataGrid1->setUpdatesEnabled(false);
    m_connection.clearErrors();
    const PosItemList::Lookup lookup = m_items.findDepartment(selected->text());
    DataGrid1->setUpdatesEnabled(true);
    // In the program's words, as the register's other failures.
    if (lookup == PosItemList::Lookup::Failed)
        PosFailures::show(m_connection, QStringLiteral("The department could not be looked up."));
}

void frmPOS::editLine()
{
    // Editing needs an open receipt and a current row inside it. Otherwise the key or click does
    // nothing.
    db::Recordset &lines = m_receipt.rows();
    const int row = lines.currentRow();
    if (!lines.isOpen() || row < 0 || row >= lines.recordCount())
        return;
    frmEnterItem entry(*this, this);
    entry.pbEdit = true;
    entry.pbQty = lines.valueAt(row, PosReceipt::Quantity).toDouble();
    entry.pbItem = lines.valueAt(row, PosReceipt::ProductCode).toText();
    entry.pbDescr = lines.valueAt(row, PosReceipt::Description).toText();
    // The entry window starts in edit mode with the line's quantity, code and description. It sets
    // pbModif and pbQty, which are read after it closes.
    entry.Form_Load();
    // Under the current line, beside the first column.
    const QRect line = DataGrid2->visualRect(DataGrid2->model()->index(row, 0));
    QPoint at = DataGrid2->viewport()->mapToGlobal(QPoint(line.left() + DataGrid2->columnWidth(0), line.bottom()));
    // The window is kept above the screen's usable bottom. For example, a point at y 1000 with the
    // bottom at 1040 and a window 200 high moves up to 840.
    if (const QScreen *screen = QGuiApplication::screenAt(at))
        at.setY(qMin(at.y(), screen->availableGeometry().bottom() - entry.sizeHint().height()));
    entry.move(at);
    ui::execModal(entry);
    // A closed window with no change leaves the line and totals as they were.
    if (!entry.pbModif)
        return;
    // A discount's line takes it once or not: a percent discount's and a
    // fixed discount's alike; 0 takes it back.
    if (m_receipt.isPercentLine(row) && entry.pbQty != 0 && entry.pbQty != 1) {
        ui::msgBox(QStringLiteral("A percent discount is taken once a line: its quantity is 1, or 0 to take it "
                                  "back. Scan it again under another line to take it off that line too."),
            ui::vbOKOnly | ui::vbExclamation);
        return;
    }
    // A quantity of 0 skips the discount rule, so any line can be taken back. The line's stored
    // ItemType serves as its kind.
    if (entry.pbQty != 0 && !fixedDiscountTaken(int(lines.valueAt(row, PosReceipt::ItemType).toInteger()), entry.pbQty)) {
        refuseDiscountQuantity(entry.pbItem);
        return;
    }
    m_receipt.setQuantity(row, entry.pbQty);
    TotalSum();
    playAdd();
}

void frmPOS::openEntryWindow()
{
    // The receipt command may run from inside the entry window.
    if (m_entryOpen)
        return;
    m_entryOpen = true;
    frmEnterItem entry(*this, this);
    entry.pbEdit = false;
    entry.Form_Load();
    ui::execModal(entry);
    m_entryOpen = false;
}

// Acts on the area that last had the focus.
void frmPOS::select1()
{
    // Decides by mFocusName, which focusTaken sets and a focus loss clears. With an empty name
    // nothing happens.
    if (mFocusName == QLatin1String("lstDepartmernt") || mFocusName == QLatin1String("cmdSelect1")) {
        positionOnDepartment();
        DataGrid1->setFocus();
    } else if (mFocusName == QLatin1String("DataGrid1") || mFocusName == QLatin1String("cmdSelect2")) {
        addCurrent(1);
    } else if (mFocusName == QLatin1String("DataGrid2")) {
        editLine();
    }
}

void frmPOS::moveRow(grid::GridView *grid, int step)
{
    // DataGrid1 walks the item rows, and any other grid walks the receipt's rows. A step that
    // would leave the rows, or a list of one row, leaves the current row as is. For example, with
    // 5 rows and current 4, a step of 1 stays on 4. Focus returns to the grid either way.
    db::Recordset *rows = grid == DataGrid1 ? &m_items.rows() : &m_receipt.rows();
    const int row = rows->currentRow() + step;
    if (rows->recordCount() > 1 && row >= 0 && row < rows->recordCount())
        rows->setCurrentRow(row);
    grid->setFocus();
}

void frmPOS::connectCommands()
{
    // With row -1 (no selection) all three buttons are disabled. Up is disabled on row 0 and Down
    // on the last row.
    connect(lstDepartmernt, &QListWidget::currentRowChanged, this, [this](int row) {
        cmdUp1->setEnabled(row > 0);
        cmdDown1->setEnabled(row >= 0 && row < lstDepartmernt->count() - 1);
        cmdSelect1->setEnabled(row >= 0);
    });
    connect(lstDepartmernt, &QListWidget::itemDoubleClicked, this, [this] { positionOnDepartment(); });
    // Uses the same bounds rule as moveRow: the row changes only when the target lies inside a
    // list of more than one entry.
    auto moveDepartment = [this](int step) {
        const int row = lstDepartmernt->currentRow() + step;
        if (lstDepartmernt->count() > 1 && row >= 0 && row < lstDepartmernt->count())
            lstDepartmernt->setCurrentRow(row);
    };
    connect(cmdUp1, &QPushButton::clicked, this, [moveDepartment] { moveDepartment(-1); });
    connect(cmdDown1, &QPushButton::clicked, this, [moveDepartment] { moveDepartment(1); });
    connect(cmdSelect1, &QPushButton::clicked, this, [this] { select1(); });
    connect(cmdUp2, &QPushButton::clicked, this, [this] { moveRow(DataGrid1, -1); });
    connect(cmdDown2, &QPushButton::clicked, this, [this] { moveRow(DataGrid1, 1); });
    // Focus goes back to the item grid so its Enter, + and - keys keep working after a button
    // press.
    connect(cmdSelect2, &QPushButton::clicked, this, [this] {
        addCurrent(1);
        DataGrid1->setFocus();
    });
    connect(cmdMinus, &QPushButton::clicked, this, [this] {
        addCurrent(-1);
        DataGrid1->setFocus();
    });
    connect(cmdUp3, &QPushButton::clicked, this, [this] { moveRow(DataGrid2, -1); });
    connect(cmdDown3, &QPushButton::clicked, this, [this] { moveRow(DataGrid2, 1); });
    connect(cmdSelect3, &QPushButton::clicked, this, [this] { editLine(); });
    connect(cmdReceipt, &QPushButton::clicked, this, [this] { cmdReceipt_Click(); });
    // Only checking the box opens the entry window. Unchecking it does nothing.
    connect(chkEnterForm, &QCheckBox::toggled, this, [this](bool down) {
        if (down)
            openEntryWindow();
    });
    connect(DataGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // forgetFound runs first, as when the grid takes focus, so the add works from the row the
        // grid shows.
        m_items.forgetFound();
        addCurrent(1);
    });
    connect(DataGrid2, &QAbstractItemView::doubleClicked, this, [this] { editLine(); });
    // Only these five widgets pass through eventFilter. The dividers get mouse handling there, and
    // the other three get focus and key handling.
    for (QWidget *w : { static_cast<QWidget *>(lstDepartmernt), static_cast<QWidget *>(DataGrid1),
                        static_cast<QWidget *>(DataGrid2), picDivider1, picDivider2 })
        w->installEventFilter(this);
}

void frmPOS::focusTaken(QWidget *widget)
{
    // The name is what select1 dispatches on. The Select button of the focused area becomes the
    // default, so Enter on the dialog reaches it. A grid's navigator frame is raised over the
    // others.
    mFocusName = widget->objectName();
    cmdSelect1->setDefault(widget == lstDepartmernt);
    cmdSelect2->setDefault(widget == DataGrid1);
    if (widget == DataGrid1)
        frmNavigator2->raise();
    if (widget == DataGrid2)
        frmNavigator3->raise();
}

// Keys of the three areas; true when the key was used.
bool frmPOS::gridKey(QObject *watched, int key)
{
    // Return and keypad Enter count alike. Returning true consumes the key, so the widget and the
    // dialog never see it. For example, Escape in a grid moves the focus instead of reaching the
    // dialog's reject.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == lstDepartmernt) {
        // Right arrow on the department list positions only when the item rows number more than
        // two.
        if (enter || (key == Qt::Key_Right && m_items.rows().recordCount() > 2)) {
            positionOnDepartment();
            DataGrid1->setFocus();
            return true;
        }
    } else if (watched == DataGrid1) {
        if (enter || key == Qt::Key_Plus) {
            addCurrent(1);
            return true;
        }
        if (key == Qt::Key_Minus) {
            addCurrent(-1);
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Left) {
            lstDepartmernt->setFocus();
            return true;
        }
    } else if (watched == DataGrid2) {
        if (enter) {
            editLine();
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Left || key == Qt::Key_F2) {
            lstDepartmernt->setFocus();
            return true;
        }
        if (key == Qt::Key_Right) {
            DataGrid1->setFocus();
            return true;
        }
    }
    // F3 edits the receipt's current line from any of the three areas. F4 prints the receipt from
    // every area except the receipt grid.
    if (key == Qt::Key_F3) {
        editLine();
        return true;
    }
    if (key == Qt::Key_F4 && watched != DataGrid2) {
        cmdReceipt_Click();
        return true;
    }
    return false;
}

bool frmPOS::dividerEvent(QObject *watched, QEvent *event)
{
    // picDivider1 is dragged along y and picDivider2 along x. Both are measured in twips, the
    // units of m_layout.
    const bool horizontal = watched == picDivider1;
    auto *mouse = static_cast<QMouseEvent *>(event);
    const int along = int(PosPlacement::toTwips(*this, horizontal ? qRound(mouse->position().y())
                                                                  : qRound(mouse->position().x())));
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mDragging = true;
        // A press is always claimed and records where the drag began in the divider's own twips.
        mDragStart = along;
        return true;
    case QEvent::MouseMove: {
        if (!mDragging)
            return false;
        // The drag moves the grid beyond the divider; the divider follows it.
        const bool moved = horizontal ? m_layout.dragHorizontal(m_layout.receiptGrid.top() + along - mDragStart)
                                      : m_layout.dragVertical(m_layout.itemGrid.left() + along - mDragStart);
        if (moved)
            arrange();
        return true;
    }
    case QEvent::MouseButtonRelease:
        // A release after a drag arranges once more. A release without a press only clears the
        // flag.
        if (mDragging)
            arrange();
        mDragging = false;
        return true;
    default:
        return false;
    }
}

bool frmPOS::eventFilter(QObject *watched, QEvent *event)
{
    // The dividers get only their three mouse events handled. Everything else on them goes to the
    // base filter and skips the focus and key handling below.
    if (watched == picDivider1 || watched == picDivider2) {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
            return dividerEvent(watched, event);
        return QDialog::eventFilter(watched, event);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    if (event->type() == QEvent::FocusIn && widget) {
        // The item the grid shows is the current one again.
        if (widget == DataGrid1)
            m_items.forgetFound();
        focusTaken(widget);
        // The focused area is tinted, and the tint is removed again on focus loss.
        widget->setStyleSheet(QStringLiteral("background-color: #EBFEFE;"));
    } else if (event->type() == QEvent::FocusOut && widget) {
        mFocusName.clear();
        widget->setStyleSheet(QString());
    } else if (event->type() == QEvent::KeyPress) {
        if (gridKey(watched, static_cast<QKeyEvent *>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace tiz::documents
