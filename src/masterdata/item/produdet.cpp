/*
 * Builds the item editor dialog. The description frame sits on top with the tax frame under it,
 * then the limits frame on the left beside prices, extra fields and components on the right, all
 * in a scroll area above a row of buttons. The dialog owns an ItemRecord, an ItemPicture and an
 * ItemComponents on one connection. Line edits are found by lower-cased Product column in
 * m_fields, and check boxes the same way in m_checks. Edits enable OK only once m_loadEnd is set,
 * and showModal() returns pbNeedSave.
 */
#include "masterdata/item/produdet.h"

#include "core/windows/placement/ordinarywindow.h"
#include "core/windows/keys/entermoveson.h"
#include "core/windows/textboxtabs.h"
#include "core/connection/companysettings.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/windows/dialogs/messages.h"
#include "masterdata/item/itemcomponents.h"
#include "masterdata/item/itemfield.h"
#include "masterdata/item/itempicture.h"
#include "masterdata/item/itemrecord.h"
#include "masterdata/item/itemstock.h"
#include "masterdata/item/pricecalculation.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/grid/gridview.h"
#include "platform/grid/numberpattern.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace tiz::masterdata {


ProduDet::ProduDet(db::Connection &connection, QWidget *parent)
    : QDialog(parent), m_connection(connection), m_item(std::make_unique<ItemRecord>(connection)),
      m_picture(std::make_unique<ItemPicture>(connection)),
      m_components(std::make_unique<ItemComponents>(connection))
{
    setObjectName(QStringLiteral("ProduDet"));
    tiz::core::OrdinaryWindow::apply(*this);
    setWindowTitle(QStringLiteral("Item"));
    // buildControls must come before connectDirtyMarks, which connects to the boxes and combos
    // that buildControls creates.
    buildControls();
    connectDirtyMarks();
    // Enter in a box moves on; only OK stores the item.
    tiz::core::EnterMovesOn::install(*this);
}

ProduDet::~ProduDet()
{
    // The grids let go of the rowsets before these are released.
    if (m_componentModel)
        m_componentModel->setRecordset(nullptr);
    if (m_locationModel)
        m_locationModel->setRecordset(nullptr);
}

QLineEdit *ProduDet::field(const QString &column) const
{
    // Keys are lower-cased on insert and on lookup, so "ProductName" and "productname" find the
    // same box. An unknown column gives nullptr.
    return m_fields.value(column.toLower());
}

QCheckBox *ProduDet::checkBox(const QString &column) const
{
    return m_checks.value(column.toLower());
}

db::Recordset *ProduDet::locationStock() const
{
    // Hands out the owned rowset without passing ownership.
    return m_locationRows.get();
}

QLineEdit *ProduDet::addField(const QString &column, QWidget *parent)
{
    // The column's position in itemFields() becomes the i in txtFields(i). A column not in the
    // table gets no box and nullptr.
    const QList<ItemField> &fields = itemFields();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].column != column)
            continue;
        auto *box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("txtFields(%1)").arg(i));
        box->setAccessibleName(fields[i].name());
        // Number and Price boxes are right-aligned; Text boxes keep the default alignment.
        if (fields[i].kind != ItemField::Kind::Text)
            box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_fields.insert(column.toLower(), box);
        return box;
    }
    return nullptr;
}

void ProduDet::buildControls()
{
    // Made in the order Tab walks them: the top, the left column, then the
    // right one.
    Frame1 = buildDescriptionFrame();
    FrameTax = buildTaxFrame();
    Frame4 = buildLimitsFrame();
    Frame2 = buildPriceFrame();
    FrameDop = buildExtraFrame();
    Frame3 = buildComponentFrame();

    auto *grid = new QGridLayout;
    // Row 0 spans the description across two columns and row 1 the tax frame. In rows 2 to 4 the
    // limits frame fills the left, beside prices, extra fields and components on the right. Column
    // 2 holds only the picture.
    grid->addWidget(Frame1, 0, 0, 1, 2);
    grid->addWidget(FrameTax, 1, 0, 1, 2);
    grid->addWidget(Frame4, 2, 0, 3, 1);
    grid->addWidget(Frame2, 2, 1);
    grid->addWidget(FrameDop, 3, 1);
    grid->addWidget(Frame3, 4, 1);
    // The components take the spare height, the right column the width.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAccessibleName(QStringLiteral("Item picture"));
    Picture1->setFixedSize(160, 120);
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAlignment(Qt::AlignCenter);
    grid->addWidget(Picture1, 0, 2);

    // Every box keeps the width that shows its value; a screen too small
    // for the whole window scrolls the frames rather than squeeze them.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setMinimumWidth(box->sizeHint().width());
    // The grid gets its own widget so designSize() can ask for the full content size, apart from
    // the scroll area's viewport.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("ItemFrames"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_content->setLayout(grid);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ItemScroll"));
    // The content follows the viewport's size and scrolls only when the viewport is smaller than
    // the content's minimum.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(m_content);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buildButtons());
}

QSize ProduDet::designSize() const
{
    const QLayout *window = QDialog::layout();  // layout() is the kind's
    const QMargins margins = window->contentsMargins();
    const QSize content = m_content->sizeHint();
    // Item 1 is the button row, added after the scroll area in buildControls. The scroll area's
    // hint is replaced by the content's own hint.
    const QSize buttons = window->itemAt(1)->sizeHint();
    // Example: content 800x600, buttons 500x30, spacing 6 and margins of 9 give 818 x 654.
    return { qMax(content.width(), buttons.width()) + margins.left() + margins.right(),
             content.height() + window->spacing() + buttons.height() + margins.top() + margins.bottom() };
}

QGroupBox *ProduDet::buildDescriptionFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Item Code"), addField(QStringLiteral("ProductName"), frame));
    // Kept as a member because ItemKindLayout can give a different descriptionCaption, such as
    // "Description".
    m_descriptionCaption = new QLabel(QStringLiteral("Invoice Description"), frame);
    form->addRow(m_descriptionCaption, addField(QStringLiteral("InvDescription"), frame));
    auto *receiving = new QLabel(QStringLiteral("Receiving  Description:"), frame);
    // Keyed in lower case, like the fields, by the name of what the label captions.
    m_captions.insert(QStringLiteral("podescription"), receiving);
    form->addRow(receiving, addField(QStringLiteral("PODescription"), frame));

    chkSubItem = new QCheckBox(QStringLiteral("Subitem of"), frame);
    chkSubItem->setObjectName(QStringLiteral("chkSubItem"));
    txtParent = new QLineEdit(frame);
    txtParent->setObjectName(QStringLiteral("txtParent"));
    txtParent->setAccessibleName(QStringLiteral("Parent item"));
    // Read-only: the parent is set through the picker button, not typed.
    txtParent->setReadOnly(true);
    auto *parentButton = new QPushButton(QStringLiteral("..."), frame);
    parentButton->setObjectName(QStringLiteral("cmdParent"));
    parentButton->setAccessibleName(QStringLiteral("Choose the parent item"));
    auto *parentRow = new QHBoxLayout;
    parentRow->addWidget(txtParent);
    parentRow->addWidget(parentButton);
    form->addRow(chkSubItem, parentRow);
    // toggled also fires on changes made by the code. Unticking clears the parent in the box and
    // in the row, and the picker button follows the box.
    connect(chkSubItem, &QCheckBox::toggled, this, [this, parentButton](bool on) {
        setSubItem(on);
        parentButton->setEnabled(on);
    });
    connect(parentButton, &QPushButton::clicked, this, &ProduDet::parentPickerClicked);

    m_kindCombo = new QComboBox(frame);
    m_kindCombo->setObjectName(QStringLiteral("cmbType"));
    m_kindCombo->setVisible(false);  // the kind comes from the caller or the row
    cmbTaxCode = new QComboBox(frame);
    cmbTaxCode->setObjectName(QStringLiteral("cmbTaxCode"));
    auto *taxCaption = new QLabel(QStringLiteral("Tax Code:"), frame);
    m_captions.insert(QStringLiteral("taxcode"), taxCaption);
    form->addRow(taxCaption, cmbTaxCode);
    cmbPaymentMethod = new QComboBox(frame);
    cmbPaymentMethod->setObjectName(QStringLiteral("cmbPaymentMethod"));
    auto *paymentCaption = new QLabel(QStringLiteral("Payment Method"), frame);
    m_captions.insert(QStringLiteral("paymentmethod"), paymentCaption);
    form->addRow(paymentCaption, cmbPaymentMethod);
    cmbTemplate = new QComboBox(frame);
    cmbTemplate->setObjectName(QStringLiteral("cmbTemplate"));
    form->addRow(QStringLiteral("Label Template"), cmbTemplate);
    return frame;
}

QGroupBox *ProduDet::buildPriceFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame2"));
    auto *grid = new QGridLayout(frame);
    cmbMethodList = new QComboBox(frame);
    // The three method and department combos are named cmbFields(0) to cmbFields(2).
    cmbMethodList->setObjectName(QStringLiteral("cmbFields(0)"));
    // The vendor's list offers "Manual " with a trailing space, while the sales list uses kManual.
    // CalculatePrices trims before comparing, so both count as manual.
    cmbMethodList->addItems({QStringLiteral("Manual "), kMarkupFromCost, kMarginFromCost});
    cmbMethodSales = new QComboBox(frame);
    cmbMethodSales->setObjectName(QStringLiteral("cmbFields(1)"));
    // Only the sales price offers Discount from List, which works from the vendor's price.
    cmbMethodSales->addItems({kManual, kMarkupFromCost, kMarginFromCost, kDiscountFromList});
    grid->addWidget(new QLabel(QStringLiteral("Cost:"), frame), 0, 0);
    grid->addWidget(addField(QStringLiteral("YourCost"), frame), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vendors Price:"), frame), 1, 0);
    grid->addWidget(addField(QStringLiteral("ListPrice"), frame), 1, 1);
    grid->addWidget(cmbMethodList, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Percentage"), frame), 1, 3);
    grid->addWidget(addField(QStringLiteral("PercentList"), frame), 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Sales Price:"), frame), 2, 0);
    grid->addWidget(addField(QStringLiteral("SalesPrice"), frame), 2, 1);
    grid->addWidget(cmbMethodSales, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Percentage"), frame), 2, 3);
    grid->addWidget(addField(QStringLiteral("PercentSales"), frame), 2, 4);
    auto *calculate = new QPushButton(QStringLiteral("&Calculate"), frame);
    calculate->setObjectName(QStringLiteral("cmdCalculate"));
    connect(calculate, &QPushButton::clicked, this, &ProduDet::calculateClicked);
    grid->addWidget(calculate, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("On Hand:"), frame), 3, 0);
    lblOnHand = new QLabel(QStringLiteral("0"), frame);
    lblOnHand->setObjectName(QStringLiteral("lblOnHand"));
    grid->addWidget(lblOnHand, 3, 1);
    auto *onLocations = new QPushButton(QStringLiteral("On Hand"), frame);
    onLocations->setObjectName(QStringLiteral("cmdOnLocations"));
    connect(onLocations, &QPushButton::clicked, this, &ProduDet::onLocationsClicked);
    grid->addWidget(onLocations, 3, 3, 1, 2);
    DataGrid2 = new grid::GridView(frame);
    DataGrid2->setObjectName(QStringLiteral("DataGrid2"));
    DataGrid2->setAccessibleName(QStringLiteral("On Hand per location"));
    // Hidden at first; the location grid only shows rows and never edits them.
    DataGrid2->setVisible(false);
    m_locationModel = std::make_unique<grid::RecordsetModel>();
    m_locationModel->setReadOnly(true);
    DataGrid2->setRecordsetModel(m_locationModel.get());
    grid->addWidget(DataGrid2, 4, 0, 1, 5);
    return frame;
}

QGroupBox *ProduDet::buildLimitsFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame4"));
    auto *form = new QFormLayout(frame);
    form->addRow(QStringLiteral("Bar code"), addField(QStringLiteral("ProductCode"), frame));
    cmbDepartment = new QComboBox(frame);
    cmbDepartment->setObjectName(QStringLiteral("cmbFields(2)"));
    cmbDepartment->setEditable(true);
    form->addRow(QStringLiteral("Department"), cmbDepartment);
    cmbPrefVendor = new QComboBox(frame);
    cmbPrefVendor->setObjectName(QStringLiteral("cmbPrefVendor"));
    form->addRow(QStringLiteral("Pref Vendor"), cmbPrefVendor);
    form->addRow(QStringLiteral("Minimum"), addField(QStringLiteral("MinQuantity"), frame));
    form->addRow(QStringLiteral("Maximum "), addField(QStringLiteral("MaxQuantity"), frame));
    form->addRow(QStringLiteral("Target Qty"), addField(QStringLiteral("TargetQuantity"), frame));
    form->addRow(QStringLiteral("Weight"), addField(QStringLiteral("Weight"), frame));
    // Every check box is made and registered in m_checks here. This frame is built before
    // buildComponentFrame, which fetches PrintItemsGroup from m_checks; built in the other order,
    // that lookup would give nullptr.
    for (const auto &[column, caption] : itemCheckBoxes()) {
        auto *box = new QCheckBox(caption, frame);
        box->setObjectName(QStringLiteral("chk") + column);
        m_checks.insert(column.toLower(), box);
        if (column != QLatin1String("PrintItemsGroup"))
            form->addRow(box);
    }
    m_comments = new QTextEdit(frame);
    m_comments->setObjectName(QStringLiteral("txtComments"));
    m_comments->setAccessibleName(QStringLiteral("Comments"));
    m_comments->setAcceptRichText(false);
    tiz::core::TextBoxTabs::install(m_comments);
    form->addRow(QStringLiteral("Comments:"), m_comments);
    return frame;
}

QGroupBox *ProduDet::buildExtraFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FrameDop"));
    auto *form = new QFormLayout(frame);
    // The captions differ from the columns behind them: Size edits Adjust, Color StorageLoc,
    // Manufacturer BarCode and Model Serial, as in itemFields().
    form->addRow(QStringLiteral("Size"), addField(QStringLiteral("Adjust"), frame));
    form->addRow(QStringLiteral("Color"), addField(QStringLiteral("StorageLoc"), frame));
    form->addRow(QStringLiteral("Manufacturer"), addField(QStringLiteral("BarCode"), frame));
    form->addRow(QStringLiteral("Model"), addField(QStringLiteral("Serial"), frame));
    return frame;
}

QGroupBox *ProduDet::buildTaxFrame()
{
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("FrameTax"));
    auto *grid = new QGridLayout(frame);
    // Left without text; ItemKindLayout supplies rateCaption for each kind. The buddy ties the
    // caption to txtRate.
    m_rateCaption = new QLabel(frame);
    txtRate = new QLineEdit(frame);
    txtRate->setObjectName(QStringLiteral("txtRate"));
    txtRate->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_rateCaption->setBuddy(txtRate);
    grid->addWidget(m_rateCaption, 0, 0);
    grid->addWidget(txtRate, 0, 1);
    m_discountNote = new QLabel(QStringLiteral("Discount is applied before sales tax"), frame);
    grid->addWidget(m_discountNote, 1, 0, 1, 3);
    m_agencyCaption = new QLabel(QStringLiteral("Tax Agency"), frame);
    txtTaxAgency = new QLineEdit(frame);
    txtTaxAgency->setObjectName(QStringLiteral("txtTaxAgency"));
    txtTaxAgency->setReadOnly(true);
    txtTaxAgency->setAccessibleName(QStringLiteral("Tax Agency"));
    auto *agencyButton = new QPushButton(QStringLiteral("..."), frame);
    agencyButton->setObjectName(QStringLiteral("cmdTaxAgency"));
    agencyButton->setAccessibleName(QStringLiteral("Choose the tax agency"));
    connect(agencyButton, &QPushButton::clicked, this, &ProduDet::taxAgencyPickerClicked);
    grid->addWidget(m_agencyCaption, 2, 0);
    grid->addWidget(txtTaxAgency, 2, 1);
    grid->addWidget(agencyButton, 2, 2);
    return frame;
}

QGroupBox *ProduDet::buildComponentFrame()
{
    auto *frame = new QGroupBox(QStringLiteral("Components"), this);
    frame->setObjectName(QStringLiteral("Frame3"));
    auto *layout = new QVBoxLayout(frame);
    DataGrid1 = new grid::GridView(frame);
    DataGrid1->setObjectName(QStringLiteral("DataGrid1"));
    m_componentModel = std::make_unique<grid::RecordsetModel>();
    // An extra empty line at the end lets the user add a component.
    m_componentModel->setNewRowLine(true);
    DataGrid1->setRecordsetModel(m_componentModel.get());
    DataGrid1->setSpareWidthColumn(grid::GridView::kWidestColumn);
    connect(DataGrid1, &grid::GridView::buttonClicked, this, [this](int row, int) {
        // pickComponent is told whether the clicked button is on the new-row line.
        pickComponent(m_componentModel->isNewRowLine(row));
    });
    // Any change in the model calls markDirty, which does nothing before m_loadEnd, so filling the
    // grid during a load does not enable OK.
    connect(m_componentModel.get(), &QAbstractItemModel::dataChanged, this, &ProduDet::markDirty);
    layout->addWidget(DataGrid1);
    // Relies on buildLimitsFrame having registered this box already.
    layout->addWidget(checkBox(QStringLiteral("PrintItemsGroup")));
    return frame;
}

QLayout *ProduDet::buildButtons()
{
    auto *row = new QHBoxLayout;
    // Each button is made, named, given a tip, wired to its slot and added to the row, in call
    // order.
    const auto add = [&](const QString &name, const QString &caption, const QString &tip, auto slot) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setToolTip(tip);
        connect(button, &QPushButton::clicked, this, slot);
        row->addWidget(button);
        return button;
    };
    add(QStringLiteral("cmdImage"), QStringLiteral("&Image"), QStringLiteral("Choose a picture"),
        &ProduDet::imageClicked);
    add(QStringLiteral("cmdRemoveImage"), QStringLiteral("&Remove Image"), QStringLiteral("Remove the picture"),
        &ProduDet::removeImageClicked);
    add(QStringLiteral("cmdIncrease"), QStringLiteral("&Enlarge"), QStringLiteral("Show the picture enlarged"),
        &ProduDet::enlargeClicked);
    row->addStretch();
    cmdHelp = add(QStringLiteral("cmdHelp"), QStringLiteral("&Help"), QStringLiteral("Help"), &ProduDet::helpClicked);
    cmdPrint = add(QStringLiteral("cmdPrint"), QStringLiteral("&Print"), QStringLiteral("Print customize label"),
                   &ProduDet::printClicked);
    cmdLabel = add(QStringLiteral("cmdLabel"), QStringLiteral("&Label"), QStringLiteral("Simple BarCode Label"),
                   &ProduDet::labelClicked);
    cmdLabelTemplate = add(QStringLiteral("cmdLabelTemplate"), QStringLiteral("&Label Template"),
                           QStringLiteral("Template for customize  label"), &ProduDet::labelTemplateClicked);
    cmdOK = add(QStringLiteral("cmdOK"), QStringLiteral("&OK"), QStringLiteral("Save"), &ProduDet::okClicked);
    // Cancel closes through reject() without storing anything.
    cmdCancel = add(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), QStringLiteral("Exit"),
                    &ProduDet::reject);
    return row;
}

void ProduDet::connectDirtyMarks()
{
    // textEdited fires only for user typing, so text the code fills in during a load marks
    // nothing. QTextEdit and the combo's editTextChanged have no such signal, hence the m_loadEnd
    // checks.
    for (QLineEdit *box : std::as_const(m_fields))
        connect(box, &QLineEdit::textEdited, this, &ProduDet::markDirty);
    connect(txtRate, &QLineEdit::textEdited, this, &ProduDet::markDirty);
    connect(m_comments, &QTextEdit::textChanged, this, [this] {
        if (m_loadEnd)
            markDirty();
    });
    // clicked, unlike toggled, comes only from the user.
    for (QCheckBox *box : std::as_const(m_checks))
        connect(box, &QCheckBox::clicked, this, &ProduDet::markDirty);
    connect(chkSubItem, &QCheckBox::clicked, this, &ProduDet::markDirty);
    // activated is emitted only when the user picks an entry, not when the code sets the index.
    for (QComboBox *combo : {cmbMethodList, cmbMethodSales, cmbDepartment, cmbTaxCode, cmbPaymentMethod,
                             cmbPrefVendor, cmbTemplate})
        connect(combo, &QComboBox::activated, this, &ProduDet::markDirty);
    // Connected after markDirty, so for these three combos the dirty mark comes first and
    // lookupComboChosen runs second.
    for (QComboBox *combo : {cmbTaxCode, cmbPaymentMethod, cmbTemplate})
        connect(combo, &QComboBox::activated, this, [this, combo] { lookupComboChosen(combo); });
    connect(cmbDepartment, &QComboBox::editTextChanged, this, [this] {
        if (m_loadEnd)
            markDirty();
    });
}

void ProduDet::markDirty()
{
    // Nothing here disables OK again; only a completed load lets an edit turn it on.
    if (m_loadEnd)
        cmdOK->setEnabled(true);
}

void ProduDet::setSubItem(bool on)
{
    txtParent->setEnabled(on);
    // Only unticking clears the parent. The row is written only once it is open, so a toggle
    // during setup touches no row.
    if (!on) {
        txtParent->clear();
        if (m_item->rows().isOpen())
            m_item->setValue(QStringLiteral("Parent"), Value(0));
    }
}

bool ProduDet::showModal()
{
    tiz::ui::execModal(*this);
    // The result is pbNeedSave as the dialog's run left it, not the value execModal gives back.
    return pbNeedSave;
}

}  // namespace tiz::masterdata
