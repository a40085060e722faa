/*
 * A dialog through which a cashier adds items to the point-of-sale screen by bar code and
 * quantity, or, when pbEdit is set before Form_Load, changes one receipt line's quantity. The
 * constructor builds and wires the widgets, and both line edits send their focus and key events
 * through eventFilter. Form_Load must run before the dialog is shown, because it copies the
 * screen's step quantity and chooses the mode. In entry mode a code is looked up through
 * frmPOS::GetItem when its box loses focus or OK is pressed there, and the quantity is added
 * through frmPOS::AddItem, after which the boxes clear for the next code. mFocusName records which
 * box last had focus, so OK knows whether to look up or to add, and every quantity is checked with
 * PosQuantity::fits before it is used.
 */
#include "documents/pos/frmenteritem.h"

#include "platform/app/applicationfolder.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/multimedia.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/posplacement.h"
#include "documents/pos/amounts/posquantity.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tiz::documents {

namespace frmenteritem_detail {

    double quantityOf(const QString &text)
    {
        const tiz::Value value(text.trimmed());
        return !text.trimmed().isEmpty() && Module1::IsNumeric(value) ? modFunctions::ToDouble(value) : 0;
    }

}  // namespace frmenteritem_detail

// Only builds and connects the widgets; the mode, the step and the starting focus are set later by
// Form_Load.
frmEnterItem::frmEnterItem(frmPOS &screen, QWidget *parent)
    : QDialog(parent), m_screen(screen)
{
    setObjectName(QStringLiteral("frmEnterItem"));
    setWindowTitle(QStringLiteral("Enter by Cod"));
    // Gives each widget an object name and an accessible name and hands it back, so creating,
    // naming and assigning a member fit in one statement.
    auto named = [this](auto *widget, const char *name, const char *accessible) {
        widget->setObjectName(QLatin1String(name));
        widget->setAccessibleName(QLatin1String(accessible));
        return widget;
    };
    lblCod = named(new QLabel(QStringLiteral("Bar Code"), this), "lblCod", "Bar Code");
    txtCod = named(new QLineEdit(this), "txtCod", "Bar Code");
    txtQty = named(new QLineEdit(this), "txtQty", "Quantity");
    lblFullName = named(new QLabel(this), "lblFullName", "Item");
    lblDescription = named(new QLabel(this), "lblDescription", "Description");
    cmdPlus = named(new QPushButton(QStringLiteral("+"), this), "cmdPlus", "Plus");
    cmdMinus = named(new QPushButton(QStringLiteral("-"), this), "cmdMinus", "Minus");
    cmdOK = named(new QPushButton(QStringLiteral("&OK"), this), "cmdOK", "OK");
    cmdCancel = named(new QPushButton(QStringLiteral("&Cancel"), this), "cmdCancel", "Cancel");
    cmdReceipt = named(new QPushButton(QStringLiteral("Print &Receipt"), this), "cmdReceipt", "Print Receipt");
    // As the default button, OK takes Return while it is enabled; eventFilter handles Return in
    // the line edits itself only while OK is disabled.
    cmdOK->setDefault(true);
    auto *grid = new QGridLayout;
    grid->addWidget(lblCod, 0, 0);
    grid->addWidget(txtCod, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Quantity"), this), 1, 0);
    grid->addWidget(txtQty, 1, 1);
    grid->addWidget(cmdPlus, 1, 2);
    grid->addWidget(cmdMinus, 1, 3);
    grid->addWidget(lblFullName, 2, 0, 1, 4);
    grid->addWidget(lblDescription, 3, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdReceipt);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Both line edits report to eventFilter, which tracks the focus, runs the lookup when the code
    // box loses focus and handles the +, -, F4 and Enter keys.
    txtCod->installEventFilter(this);
    txtQty->installEventFilter(this);
    // Typing in either box enables OK again after a failed lookup or clearEntry has disabled it.
    connect(txtCod, &QLineEdit::textEdited, this, [this] { cmdOK->setEnabled(true); });
    connect(txtQty, &QLineEdit::textEdited, this, [this] { cmdOK->setEnabled(true); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdReceipt, &QPushButton::clicked, this, [this] { cmdReceipt_Click(); });
    connect(cmdPlus, &QPushButton::clicked, this, [this] { step(1); });
    connect(cmdMinus, &QPushButton::clicked, this, [this] { step(-1); });
}

void frmEnterItem::Form_Load()
{
    // The step for + and - is the screen's current quantity, read again on every load.
    mStep = m_screen.mQty;
    pbModif = false;
    // No item has been found yet; m_foundKey stays 0 until a lookup succeeds.
    m_foundKey = 0;
    // Edit mode hides the code box and shows the caller's pbQty, pbItem and pbDescr, so the caller
    // must set them before Form_Load.
    if (pbEdit) {
        lblCod->hide();
        txtCod->hide();
        txtQty->setText(QString::number(pbQty));
        txtQty->selectAll();
        lblFullName->setText(pbItem);
        lblDescription->setText(pbDescr);
        setWindowTitle(QStringLiteral("Edit Receipt"));
        cmdOK->setEnabled(true);
        mFocusName = QStringLiteral("txtQty");
    } else {
        // Entry mode reopens at the position stored under EnterForm, and 100 and 500 are the
        // fallbacks passed in; done stores the position again.
        PosPlacement::restoreTopLeft(*this, QStringLiteral("EnterForm"), 100, 500);
        cmdOK->setEnabled(false);
        mFocusName = QStringLiteral("txtCod");
    }
    // The focus is set only after the event loop runs. Until then mActivated stays false, which
    // keeps eventFilter from running a lookup on focus changes while the dialog is being shown.
    QTimer::singleShot(0, this, [this] {
        (txtCod->isVisibleTo(this) ? txtCod : txtQty)->setFocus();
        mActivated = true;
    });
}

// Resets the entry for the next code; OK stays disabled until something is typed.
void frmEnterItem::clearEntry()
{
    txtQty->clear();
    txtCod->clear();
    lblDescription->clear();
    lblFullName->clear();
    m_foundKey = 0;
    cmdOK->setEnabled(false);
}

// An empty code clears the fields and disables OK. An unknown code (key below 1) clears both
// boxes, shows kNotFound in red, plays notfound.wav and returns the focus to the code box.
void frmEnterItem::txtCod_LostFocus()
{
    // Removes the red not-found colour that an earlier failed lookup may have left.
    lblFullName->setStyleSheet(QString());
    const QString code = txtCod->text().trimmed();
    if (code.isEmpty()) {
        txtQty->clear();
        lblDescription->clear();
        lblFullName->clear();
        cmdOK->setEnabled(false);
        return;
    }
    std::int32_t key = 0;
    QString description;
    // GetItem fills key and description through its reference arguments and returns the name to
    // show.
    const QString name = m_screen.GetItem(code, key, description);
    lblFullName->setText(name);
    lblDescription->setText(description);
    m_foundKey = key;
    if (key < 1) {
        txtQty->clear();
        txtCod->clear();
        lblFullName->setText(kNotFound);
        lblFullName->setStyleSheet(QStringLiteral("color: #ff0000"));
        Multimedia::PlayWave(tiz::ApplicationFolder::filePath(QStringLiteral("notfound.wav")), false);
        cmdOK->setEnabled(false);
        txtCod->setFocus();
        mFocusName = QStringLiteral("txtCod");
        return;
    }
    // A found item gets the step quantity, already selected, so a typed number replaces it and OK
    // or Enter accepts it.
    txtQty->setText(QString::number(mStep));
    txtQty->selectAll();
    cmdOK->setEnabled(true);
}

bool frmEnterItem::addTyped(std::int32_t key)
{
    const double quantity = frmenteritem_detail::quantityOf(txtQty->text());
    // A quantity that does not fit is refused before the screen is asked, so nothing is added.
    if (!PosQuantity::fits(quantity)) {
        refuseQuantity(txtQty->text());
        return false;
    }
    // A line the entry would take past the limit: the screen said so.
    if (!m_screen.AddItem(quantity, key)) {
        // The focus goes back to the quantity with its text selected, ready to be retyped.
        txtQty->setFocus();
        txtQty->selectAll();
        mFocusName = QStringLiteral("txtQty");
        return false;
    }
    return true;
}

// Nothing is added or changed; the cashier corrects the box.
void frmEnterItem::refuseQuantity(const QString &typed)
{
    ui::msgBox(PosQuantity::refusal(typed), ui::vbOKOnly | ui::vbExclamation);
    txtQty->setFocus();
    txtQty->selectAll();
    mFocusName = QStringLiteral("txtQty");
}

// In edit mode OK checks the quantity, returns it in pbQty with pbModif set and closes the dialog
// accepted. In entry mode the first OK only looks the code up, and an OK from the quantity box
// adds the line.
void frmEnterItem::cmdOK_Click()
{
    if (pbEdit) {
        const double quantity = frmenteritem_detail::quantityOf(txtQty->text());
        if (!PosQuantity::fits(quantity)) {
            refuseQuantity(txtQty->text());
            return;
        }
        pbQty = quantity;
        pbModif = true;
        accept();
        return;
    }
    // The focus moves on to the quantity only when the lookup found an item.
    if (mFocusName == QLatin1String("txtCod")) {
        txtCod_LostFocus();
        if (m_foundKey > 0) {
            txtQty->setFocus();
            mFocusName = QStringLiteral("txtQty");
        }
        return;
    }
    // A refused add leaves the entry as it was, so the cashier can correct it.
    if (!addTyped(0))
        return;
    // After a successful add the dialog stays open, ready for the next code.
    clearEntry();
    txtCod->setFocus();
    mFocusName = QStringLiteral("txtCod");
}

void frmEnterItem::cmdCancel_Click()
{
    // A first Cancel only clears a code being entered. Cancel with an empty code, or in edit mode,
    // closes the dialog with pbModif false.
    if (!pbEdit && !txtCod->text().trimmed().isEmpty()) {
        clearEntry();
        return;
    }
    pbModif = false;
    reject();
}

void frmEnterItem::cmdReceipt_Click()
{
    // pbModif false tells the caller nothing was changed, and the dialog is rejected before the
    // screen's receipt command runs.
    pbModif = false;
    reject();
    m_screen.cmdReceipt_Click();
}

void frmEnterItem::step(int direction)
{
    // Adds one step in the given direction. With a step of 1 and "3" in the box, - gives 2. A
    // result that does not fit is refused and the typed text stays as it was.
    const double now = frmenteritem_detail::quantityOf(txtQty->text()) + direction * mStep;
    if (!PosQuantity::fits(now)) {
        refuseQuantity(txtQty->text());
        return;
    }
    txtQty->setText(QString::number(now));
    cmdOK->setEnabled(true);
    // A decrease below zero is allowed, but it beeps.
    if (direction < 0 && now < 0)
        QApplication::beep();
}

bool frmEnterItem::eventFilter(QObject *watched, QEvent *event)
{
    // This focus tracking drives cmdOK_Click's choice between looking a code up and adding it.
    if (event->type() == QEvent::FocusIn)
        mFocusName = watched == txtCod ? QStringLiteral("txtCod") : QStringLiteral("txtQty");
    // The focus leaving the code box runs the lookup, except before Form_Load's deferred focus, in
    // edit mode, or when a popup took the focus.
    if (event->type() == QEvent::FocusOut && watched == txtCod && mActivated && !pbEdit
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason)
        txtCod_LostFocus();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // + and - step the quantity from either box and are consumed, so they are never typed into the
    // text.
    if (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Minus) {
        step(key->key() == Qt::Key_Plus ? 1 : -1);
        return true;
    }
    // F4 in the code box asks the screen to print the receipt while this dialog stays open.
    if (watched == txtCod && key->key() == Qt::Key_F4) {
        m_screen.cmdReceipt_Click();
        return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter while OK is disabled: from the code box it moves the focus to the quantity, and the
    // focus-out runs the lookup; from the quantity box it adds the last found key. With OK
    // enabled, Enter goes on to the default button.
    if (enter && !cmdOK->isEnabled() && !pbEdit) {
        if (watched == txtCod) {
            txtQty->setFocus();
        } else if (addTyped(m_foundKey)) {
            clearEntry();
            txtCod->setFocus();
        }
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmEnterItem::done(int result)
{
    // Every close, accepted or rejected, stores the entry-mode position under EnterForm; edit mode
    // stores none.
    if (!pbEdit)
        PosPlacement::storeTopLeft(*this, QStringLiteral("EnterForm"));
    QDialog::done(result);
}

}  // namespace tiz::documents
