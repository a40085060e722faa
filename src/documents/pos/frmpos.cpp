// The point-of-sale screen: building, loading, placement and layout.

#include "documents/pos/frmpos.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/fillers/combofillers.h"
#include "core/settings/globals.h"
#include "core/settings/localecharset.h"
#include "core/settings/modini.h"
#include "core/windows/gridlayout.h"
#include "core/windows/placement/ordinarywindow.h"
#include "core/windows/placement/screenfit.h"
#include "documents/pos/receipt/posfailures.h"
#include "documents/pos/posplacement.h"
#include "lists/filter/filter.h"
#include "platform/db/connection.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/grid/restofrowsreader.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tiz::documents {

namespace frmpos_detail {

    // Adds a button to a navigator column. NoFocus means a click leaves the keyboard focus where
    // it was.
    QPushButton *navigatorButton(QWidget *parent, QVBoxLayout *layout, const char *name, const QString &text,
                                 const char *accessible)
    {
        auto *button = new QPushButton(text, parent);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(QLatin1String(accessible));
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
        return button;
    }

    // A bare column whose QVBoxLayout callers fetch back through layout() and cast. The margins
    // are zero, so its contents reach its edges.
    QWidget *navigator(QWidget *parent, const char *name)
    {
        auto *frame = new QWidget(parent);
        frame->setObjectName(QLatin1String(name));
        new QVBoxLayout(frame);
        frame->layout()->setContentsMargins(0, 0, 0, 0);
        return frame;
    }

    // A styled panel used as a divider, showing whatever cursor shape it is given: SizeHorCursor
    // for picDivider2 and SizeVerCursor for picDivider1.
    QWidget *divider(QWidget *parent, const char *name, Qt::CursorShape cursor)
    {
        auto *frame = new QFrame(parent);
        frame->setObjectName(QLatin1String(name));
        frame->setAccessibleName(QStringLiteral("Divider"));
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setCursor(cursor);
        return frame;
    }

    // Every column built here is locked. The width is in twips, and the callers pair a zero width
    // with hidden columns.
    grid::GridColumn readOnlyColumn(const QString &caption, int width, bool hidden,
                                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                    const QString &format = QString())
    {
        grid::GridColumn column;
        column.caption = caption;
        column.widthTwips = width;
        column.hidden = hidden;
        column.locked = true;
        column.alignment = alignment;
        column.numberFormat = format;
        return column;
    }

}  // namespace frmpos_detail

// Only builds and connects the widgets; nothing is read from the database until Form_Load.
frmPOS::frmPOS(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection)
{
    setObjectName(QStringLiteral("frmPOS"));
    setWindowTitle(QStringLiteral("Point of Sale"));
    // A window the cashier works in all day: the window manager offers to
    // minimise and maximise it, and the main window comes in front of it.
    core::OrdinaryWindow::apply(*this);
    setSizeGripEnabled(true);
    build();
    connectCommands();
}

frmPOS::~frmPOS()
{
    // Teardown order: the background read stops first, then the grids let go of their models and
    // the models let go of their recordsets. After this body no view holds a model and no model
    // holds a recordset.
    m_restOfItems->stop();
    DataGrid1->setRecordsetModel(nullptr);
    DataGrid2->setRecordsetModel(nullptr);
    m_itemModel->setRecordset(nullptr);
    m_receiptModel->setRecordset(nullptr);
}

void frmPOS::build()
{
    buildFrame1();
    buildItemArea();
    buildReceiptArea();
    // The status line sits in no layout; arrange places it like every other part of the screen.
    StatusLine1 = new QLabel(kStatusText, this);
    StatusLine1->setObjectName(QStringLiteral("StatusLine1"));
    StatusLine1->setAccessibleName(QStringLiteral("Status"));
    StatusLine1->setFrameShape(QFrame::Panel);
    StatusLine1->setFrameShadow(QFrame::Sunken);
    // This least size is also the floor storePlacement uses when it saves the window size.
    setMinimumSize(640, 400);
}

void frmPOS::buildFrame1()
{
    using namespace frmpos_detail;
    // Frame1 holds the department list and the first navigator. arrange positions the children
    // inside it by hand.
    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lblDepartment = new QLabel(QStringLiteral("Department"), Frame1);
    lblDepartment->setObjectName(QStringLiteral("lblDepartment"));
    lstDepartmernt = new QListWidget(Frame1);
    lstDepartmernt->setObjectName(QStringLiteral("lstDepartmernt"));
    lstDepartmernt->setAccessibleName(QStringLiteral("Department"));
    lblDepartment->setBuddy(lstDepartmernt);
    frmNavigator1 = navigator(Frame1, "frmNavigator1");
    auto *nav1 = static_cast<QVBoxLayout *>(frmNavigator1->layout());
    cmdUp1 = navigatorButton(frmNavigator1, nav1, "cmdUp1", QStringLiteral("▲"), "Previous department");
    cmdDown1 = navigatorButton(frmNavigator1, nav1, "cmdDown1", QStringLiteral("▼"), "Next department");
    cmdSelect1 = navigatorButton(frmNavigator1, nav1, "cmdSelect1", QStringLiteral("Select"), "Select");
    // The check box sits in the first navigator, whose width applyNavigation keeps wide enough for
    // its caption.
    chkEnterForm = new QCheckBox(QStringLiteral("Enter by &code"), frmNavigator1);
    chkEnterForm->setObjectName(QStringLiteral("chkEnterForm"));
    chkEnterForm->setAccessibleName(QStringLiteral("Enter by code"));
    nav1->addWidget(chkEnterForm);
    cmdReceipt = new QPushButton(QStringLiteral("Print &Receipt"), frmNavigator1);
    cmdReceipt->setObjectName(QStringLiteral("cmdReceipt"));
    cmdReceipt->setAccessibleName(QStringLiteral("Print Receipt"));
    nav1->addWidget(cmdReceipt);
    nav1->addStretch();
}

void frmPOS::buildItemArea()
{
    using namespace frmpos_detail;
    picDivider2 = divider(this, "picDivider2", Qt::SizeHorCursor);
    DataGrid1 = new grid::GridView(this);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    DataGrid1->setAccessibleName(QStringLiteral("Items"));
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The screen owns the item model, not the grid, and the model has no rows until openItems
    // gives it the recordset.
    m_itemModel = std::make_unique<grid::RecordsetModel>();
    m_itemModel->setReadOnly(true);
    // itemsRead runs when the background read of the remaining item rows ends, and its argument
    // tells whether that read failed.
    m_restOfItems = new grid::RestOfRowsReader(this, [this](bool failed) { itemsRead(failed); });
    frmNavigator2 = navigator(this, "frmNavigator2");
    auto *nav2 = static_cast<QVBoxLayout *>(frmNavigator2->layout());
    cmdUp2 = navigatorButton(frmNavigator2, nav2, "cmdUp2", QStringLiteral("▲"), "Previous item");
    cmdDown2 = navigatorButton(frmNavigator2, nav2, "cmdDown2", QStringLiteral("▼"), "Next item");
    cmdSelect2 = navigatorButton(frmNavigator2, nav2, "cmdSelect2", QStringLiteral("+"), "Add item");
    cmdMinus = navigatorButton(frmNavigator2, nav2, "cmdMinus", QStringLiteral("-"), "Subtract item");
}

void frmPOS::buildReceiptArea()
{
    using namespace frmpos_detail;
    picDivider1 = divider(this, "picDivider1", Qt::SizeVerCursor);
    DataGrid2 = new grid::GridView(this);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setAccessibleName(QStringLiteral("Receipt"));
    DataGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_receiptModel = std::make_unique<grid::RecordsetModel>();
    m_receiptModel->setReadOnly(true);
    frmNavigator3 = navigator(this, "frmNavigator3");
    auto *nav3 = static_cast<QVBoxLayout *>(frmNavigator3->layout());
    cmdUp3 = navigatorButton(frmNavigator3, nav3, "cmdUp3", QStringLiteral("▲"), "Previous line");
    cmdDown3 = navigatorButton(frmNavigator3, nav3, "cmdDown3", QStringLiteral("▼"), "Next line");
    cmdSelect3 = navigatorButton(frmNavigator3, nav3, "cmdSelect3", QStringLiteral("Edit"), "Edit line");
    // Frame2 is the totals box, which arrange raises above the receipt grid.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    static_cast<QFrame *>(Frame2)->setFrameShape(QFrame::Box);
    auto *totals = new QGridLayout(Frame2);
    totals->addWidget(new QLabel(QStringLiteral("   Total"), Frame2), 0, 0, 1, 2);
    lblTotal = new QLabel(Frame2);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAccessibleName(QStringLiteral("Total"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The total is shown bold at twice the label's point size.
    QFont big = lblTotal->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    lblTotal->setFont(big);
    totals->addWidget(lblTotal, 1, 0, 1, 2);
    lblDiscountCaption = new QLabel(QStringLiteral("Discount"), Frame2);
    lblDiscount = new QLabel(Frame2);
    lblDiscount->setObjectName(QStringLiteral("lblDiscount"));
    lblDiscount->setAccessibleName(QStringLiteral("Discount"));
    lblTaxCaption = new QLabel(QStringLiteral("Tax"), Frame2);
    lblTax = new QLabel(Frame2);
    lblTax->setObjectName(QStringLiteral("lblTax"));
    lblTax->setAccessibleName(QStringLiteral("Tax"));
    // Where no net amount makes tax-included prices to the cent, the total
    // is under them: the difference is shown as what it is.
    lblRoundingCaption = new QLabel(QStringLiteral("Rounding"), Frame2);
    lblRounding = new QLabel(Frame2);
    lblRounding->setObjectName(QStringLiteral("lblRounding"));
    lblRounding->setAccessibleName(QStringLiteral("Rounding"));
    for (QLabel *figure : { lblDiscount, lblTax, lblRounding })
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totals->addWidget(lblDiscountCaption, 2, 0);
    totals->addWidget(lblDiscount, 2, 1);
    totals->addWidget(lblTaxCaption, 3, 0);
    totals->addWidget(lblTax, 3, 1);
    totals->addWidget(lblRoundingCaption, 4, 0);
    totals->addWidget(lblRounding, 4, 1);
    // The rounding figure and its caption start hidden; the discount and tax figures are shown or
    // hidden by Form_Load.
    lblRoundingCaption->setVisible(false);
    lblRounding->setVisible(false);
}

// Returns false once a failure message has been shown, at the departments, the items or the
// customer's tax. Options are read first because placement, navigation, grid formats and figure
// visibility all use them.
bool frmPOS::Form_Load()
{
    // The quantity goes back to 1, and frmEnterItem takes mQty as its step.
    mQty = 1;
    m_options = PosOptions::read(modINI::MainSettingsPath());
    restorePlacement();
    applyNavigation();
    // The screen's reads go together: the departments, the filter's list of
    // statuses, the items' first screen and the empty receipt.
    m_connection.readAhead({ Module1::GroupComboRead(QStringLiteral("Product")), Module1::StatusComboRead(),
                             PosItemList::unfilteredFirstScreenRead(), PosReceipt::emptyRead() });
    // Fills the department list with the Product groups, using an empty string as the last
    // argument.
    if (!Module1::FillGroupList(m_connection, tiz::core::EntryBox(lstDepartmernt), QStringLiteral("Product"), QString())) {
        PosFailures::show(m_connection, QStringLiteral("The departments could not be read."));
        return false;
    }
    // Short-circuit: the customer's tax is read only when the items opened.
    if (!openItems() || !readCustomerTax())
        return false;
    // The options must hold exactly 1 to show the discount or the tax; any other value hides both
    // the figure and its caption.
    for (QWidget *w : { static_cast<QWidget *>(lblDiscount), static_cast<QWidget *>(lblDiscountCaption) })
        w->setVisible(m_options.ShowDiscount == 1);
    for (QWidget *w : { static_cast<QWidget *>(lblTax), static_cast<QWidget *>(lblTaxCaption) })
        w->setVisible(m_options.ShowTax == 1);
    NewReceipt();
    applyFont();
    // Each grid's saved layout is read under the window key with '1' or '2' appended, after the
    // columns have been formatted.
    Module1::LoadGridLayout(*DataGrid1, kWindowKey + QLatin1Char('1'));
    Module1::LoadGridLayout(*DataGrid2, kWindowKey + QLatin1Char('2'));
    // m_loaded is set before the first arrange, so arrange runs with loaded data.
    m_loaded = true;
    arrange();
    return true;
}

// The sale is an invoice of the options' customer: it is taxed by his code
// and tax item as any new invoice of his, and where QuickBooks holds or will
// hold it, billed as QuickBooks will bill it.
bool frmPOS::readCustomerTax()
{
    // The discount flag is true for any nonzero Discount option. A failed read resets m_quickBooks
    // to a default object, so no earlier customer's tax stays in use.
    const std::optional<PosQuickBooksSale> sale
        = PosQuickBooksSale::read(m_connection, m_options.Customer, m_options.Tax, m_options.Discount != 0);
    if (!sale) {
        m_quickBooks = PosQuickBooksSale();
        PosFailures::show(m_connection, QStringLiteral("The customer's sales tax could not be read."));
        return false;
    }
    m_quickBooks = *sale;
    return true;
}

// The stored filter of the item list, as the filter dialog binds it.
bool frmPOS::openItems()
{
    // The filter is loaded for ProductListPOS and its OK is run in code. If either step fails, the
    // list opens with an empty condition, that is, unfiltered.
    Filter filter(this);
    filter.setConnection(&m_connection);
    filter.pbCurrent_Form = QStringLiteral("ProductListPOS");
    lists::SqlCondition condition;
    if (filter.Form_Load() && filter.cmdOK_Click())
        condition = filter.pbCondition;
    // Old errors are cleared so that a failure message reports only this open.
    m_connection.clearErrors();
    if (!m_items.open(m_connection, condition)) {
        PosFailures::show(m_connection, QStringLiteral("The items could not be read."));
        return false;
    }
    // The model gets the rows only after a successful open, and the grid gets the model after
    // that.
    m_itemModel->setRecordset(&m_items.rows());
    DataGrid1->setRecordsetModel(m_itemModel.get());
    formatItemGrid();
    // The rest of the list comes while the cashier works, as a list's does.
    m_restOfItems->start([this] { return m_items.rows().isOpen() ? &m_items.rows() : nullptr; });
    return true;
}

// True while the remaining item rows are still being read in the background.
bool frmPOS::readingItems() const
{
    return m_restOfItems->isReading();
}

// A complete read tells m_items that all its rows are in. A failed one reports the first recorded
// error, or says the database gave no reason.
void frmPOS::itemsRead(bool failed)
{
    if (!failed) {
        m_items.rowsComplete();
        return;
    }
    // QList::value(0) gives a default error with an empty description when no error was recorded,
    // which leads to the no-reason text.
    const QString reason = m_items.rows().errors().value(0).description;
    ui::msgBox(QStringLiteral("Not every item could be read: %1")
                   .arg(reason.isEmpty() ? QStringLiteral("the database gave no reason.") : reason));
}

void frmPOS::formatItemGrid()
{
    using frmpos_detail::readOnlyColumn;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Settings go by position, so the order must match the columns of the items' recordset. Key,
    // Type, Tax and Method are always hidden, and Department, Description and Bar Code are hidden
    // when their option is 0.
    const grid::GridColumn columns[] = {
        readOnlyColumn(QStringLiteral("Key"), 200, true),
        readOnlyColumn(QStringLiteral("Department"), 1400, m_options.ShowDepartment == 0),
        readOnlyColumn(QStringLiteral("List of Items "), 1500, false),
        readOnlyColumn(QStringLiteral("Description"), 2500, m_options.ShowDescription == 0),
        readOnlyColumn(QStringLiteral("Price"), 1000, false, right, Module1::gPriceFormat),
        readOnlyColumn(QStringLiteral("Bar Code"), 1500, m_options.ShowBarCode == 0),
        readOnlyColumn(QStringLiteral("Type"), 0, true),
        readOnlyColumn(QStringLiteral("Tax"), 0, true),
        readOnlyColumn(QStringLiteral("Method"), 0, true),
    };
    // Column i of the model gets entry i; a recordset with more columns leaves the extra ones
    // without settings.
    for (int i = 0; i < int(std::size(columns)); ++i)
        m_itemModel->setColumnSettings(i, columns[i]);
    DataGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
}

void frmPOS::formatReceiptGrid()
{
    using frmpos_detail::readOnlyColumn;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Ten columns: six captioned ones, then four hidden columns with no caption and no width.
    const grid::GridColumn columns[] = {
        readOnlyColumn(QStringLiteral("Receipt Item"), 1500, false),
        readOnlyColumn(QStringLiteral("Description"), 2200, false),
        readOnlyColumn(QStringLiteral("Tax"), 300, false, Qt::AlignCenter),
        readOnlyColumn(QStringLiteral("Quantity"), 1200, false, right),
        readOnlyColumn(QStringLiteral("Price"), 1200, false, right, Module1::gPriceFormat),
        readOnlyColumn(QStringLiteral("Amount"), 1200, false, right, Module1::gAmountFormat),
        readOnlyColumn({}, 0, true), readOnlyColumn({}, 0, true), readOnlyColumn({}, 0, true),
        readOnlyColumn({}, 0, true),
    };
    for (int i = 0; i < int(std::size(columns)); ++i)
        m_receiptModel->setColumnSettings(i, columns[i]);
    DataGrid2->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { font-weight: bold; }"));
}

void frmPOS::applyFont()
{
    const PosFont stored = PosFont::read(modINI::MainSettingsPath());
    // An empty or blank stored name falls back to Arial, and a size of 4 or less falls back to
    // gFontSize.
    QFont font(stored.name.trimmed().isEmpty() ? QStringLiteral("Arial") : stored.name);
    font.setPointSizeF(stored.size > 4 ? stored.size : Module1::gFontSize);
    font.setBold(stored.bold);
    font.setItalic(stored.italic);
    // The stored colour keeps red in the low byte and blue in the third, so 0x00FF0000 gives red
    // 0, green 0 and blue 255.
    const std::uint32_t bgr = std::uint32_t(stored.foreColor);
    const QColor colour(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
    // Only the Text colour role changes, and only on the department list and the two grids; the
    // rest of the screen keeps its palette.
    for (QWidget *w : { static_cast<QWidget *>(lstDepartmernt), static_cast<QWidget *>(DataGrid1),
                        static_cast<QWidget *>(DataGrid2) }) {
        w->setFont(font);
        QPalette palette = w->palette();
        palette.setColor(QPalette::Text, colour);
        w->setPalette(palette);
    }
}

// Narrow buttons unless the options ask for full-width ones.
void frmPOS::applyNavigation()
{
    // Navigation 0 gives 0.7 of the pixels for 700 twips; any other value gives the full width.
    const double factor = m_options.Navigation == 0 ? 0.7 : 1.0;
    QRect *sizes[] = { &m_layout.navigator1, &m_layout.navigator2, &m_layout.navigator3 };
    int i = 0;
    for (QWidget *nav : { frmNavigator1, frmNavigator2, frmNavigator3 }) {
        // Never narrower than its captions ("Enter by code").
        const int width = qMax(int(PosPlacement::toPixels(*this, 700) * factor), nav->minimumSizeHint().width());
        nav->setFixedWidth(width);
        // The width actually used is written back in twips into m_layout, so arrange lays out
        // around the real navigators.
        sizes[i++]->setWidth(int(PosPlacement::toTwips(*this, width)));
    }
}

void frmPOS::restorePlacement()
{
    const QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    // Stored values win. Without them, top is the main window's top, and left is the main window's
    // left plus 500 twips, so the screen opens offset from it.
    const double top = PosPlacement::twips(kWindowKey, "Top", main ? PosPlacement::toTwips(*this, main->y()) : 0);
    const double left
        = PosPlacement::twips(kWindowKey, "Left", (main ? PosPlacement::toTwips(*this, main->x()) : 0) + 500);
    // A size never stored is the screen's room.
    const double width = PosPlacement::twips(kWindowKey, "Width", 0);
    const double height = PosPlacement::twips(kWindowKey, "Height", 0);
    // The frame's width defaults to 5000 twips until a value is stored.
    m_layout.frameWidth = int(PosPlacement::twips(kWindowKey, "FrWidth", 5000));
    // Unless the user has moved the divider, the item grid takes half the
    // height, and at least what the department buttons need.
    const double shownHeight
        = height > 0 ? height : PosPlacement::toTwips(*this, core::ScreenFit::roomFor(*this).height());
    const double leastFrame = PosPlacement::toTwips(
        *this, lblDepartment->sizeHint().height() + frmNavigator1->sizeHint().height());
    // With no stored height, 8000 twips of room and 3000 needed for the label and the navigator,
    // FrHeight defaults to 4000. If 5000 were needed, it would be 5000.
    m_layout.frameHeight = int(PosPlacement::twips(kWindowKey, "FrHeight", qMax(shownHeight / 2, leastFrame)));
    core::ScreenFit::open(*this, QPoint(PosPlacement::toPixels(*this, left), PosPlacement::toPixels(*this, top)),
                          QSize(PosPlacement::toPixels(*this, width), PosPlacement::toPixels(*this, height)));
    // Any nonzero stored state maximizes the window; storePlacement writes 2 for maximized and 0
    // otherwise.
    if (PosPlacement::twips(kWindowKey, "WinState", 0) != 0)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void frmPOS::storePlacement()
{
    // A minimized window stores nothing, so the last saved placement stays.
    if (isMinimized())
        return;
    PosPlacement::store(kWindowKey, "WinState", isMaximized() ? 2 : 0);
    // A maximized window keeps its earlier normal position and size; only the state and the frame
    // sizes are updated.
    if (!isMaximized()) {
        PosPlacement::store(kWindowKey, "Top", PosPlacement::toTwips(*this, y()));
        PosPlacement::store(kWindowKey, "Left", PosPlacement::toTwips(*this, x()));
        // A window manager may honour a size below the register's least
        // (icewm does); the next session opens at the least, never below.
        const QSize kept = size().expandedTo(minimumSize());
        PosPlacement::store(kWindowKey, "Width", PosPlacement::toTwips(*this, kept.width()));
        PosPlacement::store(kWindowKey, "Height", PosPlacement::toTwips(*this, kept.height()));
    }
    // The frame sizes are stored in every state but minimized.
    PosPlacement::store(kWindowKey, "FrWidth", m_layout.frameWidth);
    PosPlacement::store(kWindowKey, "FrHeight", m_layout.frameHeight);
}

void frmPOS::arrange()
{
    // Converts a rectangle of twips to pixels edge by edge, using the screen's own conversion.
    auto px = [this](const QRect &twips) {
        return QRect(PosPlacement::toPixels(*this, twips.x()), PosPlacement::toPixels(*this, twips.y()),
                     PosPlacement::toPixels(*this, twips.width()), PosPlacement::toPixels(*this, twips.height()));
    };
    // The current size and the sizes the widgets ask for are measured in twips into m_layout;
    // m_layout.arrange then computes every rectangle, and each one is converted back to pixels.
    m_layout.scaleWidth = int(PosPlacement::toTwips(*this, width()));
    m_layout.scaleHeight = int(PosPlacement::toTwips(*this, height()));
    m_layout.navigator1.setHeight(int(PosPlacement::toTwips(*this, frmNavigator1->sizeHint().height())));
    m_layout.navigator2.setHeight(int(PosPlacement::toTwips(*this, frmNavigator2->sizeHint().height())));
    m_layout.navigator3.setHeight(int(PosPlacement::toTwips(*this, frmNavigator3->sizeHint().height())));
    // The totals box is given at least 200 pixels of width, even when its size hint is narrower.
    m_layout.totals.setSize(QSize(int(PosPlacement::toTwips(*this, qMax(Frame2->sizeHint().width(), 200))),
                                  int(PosPlacement::toTwips(*this, Frame2->sizeHint().height()))));
    m_layout.listTop = int(PosPlacement::toTwips(*this, lblDepartment->sizeHint().height()));
    m_layout.arrange();
    Frame1->setGeometry(px(m_layout.frame1));
    // The department label gets the strip above the list, as wide as the list.
    lblDepartment->setGeometry(0, 0, px(m_layout.list).width(), px(m_layout.list).y());
    lstDepartmernt->setGeometry(px(m_layout.list));
    frmNavigator1->setGeometry(px(m_layout.nav1));
    picDivider2->setGeometry(px(m_layout.verticalDivider));
    DataGrid1->setGeometry(px(m_layout.itemGrid));
    frmNavigator2->setGeometry(px(m_layout.nav2));
    // The navigators and the totals box are raised so that they are drawn above the grids where
    // their rectangles overlap.
    frmNavigator2->raise();
    picDivider1->setGeometry(px(m_layout.horizontalDivider));
    DataGrid2->setGeometry(px(m_layout.receiptGrid));
    Frame2->setGeometry(px(m_layout.totalsFrame));
    Frame2->raise();
    frmNavigator3->setGeometry(px(m_layout.nav3));
    frmNavigator3->raise();
    StatusLine1->setGeometry(px(m_layout.status));
}

void frmPOS::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Every resize lays the screen out again from the new size.
    arrange();
}

}  // namespace tiz::documents
