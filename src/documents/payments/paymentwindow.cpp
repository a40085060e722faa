// The change flag, the header combos, dates, keys and closing of the
// payment editor.
#include "documents/payments/payment.h"

#include "controls/calendar.h"
#include "core/fillers/pickhandlers.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/gridlayout.h"
#include "core/windows/keys/enterinheader.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/dateboxes.h"
#include "documents/frame/textboxconventions.h"
#include "documents/frame/usercaptions.h"
#include "controls/statusline.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tiz::documents {

namespace paymentwindow_detail {

    QColor colourOfBgr(std::uint32_t bgr)
    {
        // Colours are given with red in the low byte: 0xC0FFC0 gives red 0xC0, green 0xFF, blue
        // 0xC0, a light green.
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }

    std::int32_t keyOfValue(const tiz::Value &value)
    {
        // A missing or non-numeric value becomes key 0.
        return modFunctions::ToLong(Module1::FieldNum(value)).value_or(0);
    }

}  // namespace paymentwindow_detail

bool Payment::isChanged() const
{
    // The change flag is the Save button's enabled state; no separate field holds it.
    return cmdUpdate->isEnabled();
}

void Payment::SetChanged(bool changed)
{
    cmdUpdate->setEnabled(changed);
    // Print, preview and e-mail stay off while there are unsaved changes, so only stored content
    // is sent out.
    for (QPushButton *output : { cmdPrint, cmdPreview, cmdEmail })
        output->setEnabled(!changed);
}

void Payment::WalkHeaderFocus(bool force)
{
    // The walk runs once per editor unless forced.
    if (mbFocusWalked && !force)
        return;
    // Each visible, enabled control takes focus in turn, so the last of them keeps it and the
    // earlier ones get their focus events.
    for (QWidget *w : std::initializer_list<QWidget *> { cmbPaymentMethod, cmbGroup, cmbTemplate, txtFields[1] })
        if (w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    mbFocusWalked = true;
}

void Payment::showEvent(QShowEvent *event)
{
    tiz::core::EnterInHeader::leaveNoButtonDefault(*this);
    QDialog::showEvent(event);
    WalkHeaderFocus(false);
}

void Payment::cmbStatus_Click()
{
    if (cmbStatus->currentIndex() < 0)
        return;
    const int code = cmbStatus->currentData().toInt();
    setHeader(QStringLiteral("Status"), code);
    QPalette palette = cmbStatus->palette();
    // Codes other than 0, 1 and 2 change the status but keep the combo's current colour.
    if (code == 0)
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    else if (code == 1)
        palette.setColor(QPalette::Base, paymentwindow_detail::colourOfBgr(0xC0FFC0));
    else if (code == 2)
        palette.setColor(QPalette::Base, paymentwindow_detail::colourOfBgr(0xC0C0FF));
    cmbStatus->setPalette(palette);
    SetChanged(true);
}

void Payment::cmbTemplate_Click()
{
    if (!mbLoaded)
        return;
    // Cleared while the template applies; ApplyScreenTemplate restores this false value, and the
    // flag is set true again below.
    mbLoaded = false;
    std::int32_t key = paymentwindow_detail::keyOfValue(header(QStringLiteral("TemplateKey")));
    setHeader(QStringLiteral("TemplateKey"), Module1::PickTemplate(m_connection, cmbTemplate, key, pbRegim));
    // The payment prints the captions of the template it now takes.
    try {
        // A template that fails to read is reported and the editor stays open with its previous
        // screen.
        ApplyScreenTemplate();
    } catch (const std::exception &error) {
        ui::msgBox(QString::fromUtf8(error.what()));
    }
    RecalcPaymentTotal();
    mbLoaded = true;
    SetChanged(true);
}

void Payment::cmbPaymentMethod_Click()
{
    if (!mbLoaded)
        return;
    std::int32_t key = paymentwindow_detail::keyOfValue(header(QStringLiteral("PaymentMethod")));
    setHeader(QStringLiteral("PaymentMethod"),
              Module1::PickPaymentMethod(m_connection, cmbPaymentMethod, key, mbTypedName));
    // The typed name serves one pick only.
    mbTypedName.clear();
    SetChanged(true);
}

// Text typed that is no entry goes to "<Add new>" as the new method's name.
void Payment::cmbPaymentMethod_LostFocus()
{
    const QString typed = cmbPaymentMethod->currentText().trimmed();
    // Only text that matches no entry, ignoring case, is taken; empty text and known names leave
    // the combo alone.
    if (!mbLoaded || typed.isEmpty() || cmbPaymentMethod->findText(typed, Qt::MatchFixedString) >= 0)
        return;
    mbTypedName = typed;
    // Choosing entry 0 and running the click handler passes the typed name on to
    // PickPaymentMethod.
    cmbPaymentMethod->setCurrentIndex(0);
    cmbPaymentMethod_Click();
}

void Payment::pickDate(int index)
{
    QLineEdit *box = txtFields[index];
    Calendar picker(this);
    picker.setTekDate(tiz::Value(box->text()));
    picker.adjustSize();
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    picker.move(datePickerPosition(frameGeometry(), boxRect, picker.frameGeometry().size()));
    if (!picker.showModal())
        return;
    // Box 2 is the paid date; box 3 is the document date.
    setHeader(index == 2 ? QStringLiteral("DatePaid") : QStringLiteral("Date"), tiz::Value(picker.TekDate()));
    // While closing, tracking is off, so a pick then does not mark the payment changed.
    if (mbTrackChanges)
        SetChanged(true);
}

// The header boxes as the sales editor has them: the focus colour (not on
// the two computed amounts) and the normal form of a typed text when the
// box is left; leaving a box also clears the status line.
void Payment::boxFocused(int index, bool focused)
{
    QLineEdit *box = txtFields.value(index);
    // Focus changes during closing touch neither the colours nor the recordset.
    if (m_closing)
        return;
    if (index != 6 && index != 7)
        TextBoxConventions::paintFocused(box, focused);
    if (focused)
        return;
    // When the box's text changed to its normal form it is committed to the header row; a failed
    // commit lists the connection's errors.
    if (TextBoxConventions::normalise(*m_binder, rs, box, columnOfBox(index))) {
        if (!m_binder->commit())
            Module1::ShowErrorList(m_connection.errors());
        else if (index == 8)
            RecalcPaymentTotal();  // a deposit that was no number is now 0
    }
    StatusBar1->setStext(QStringLiteral("   "));
}

bool Payment::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that is no header box gives -1 and gets no focus handling.
    if (const int index = txtFields.key(qobject_cast<QLineEdit *>(watched), -1); index >= 0) {
        if (event->type() == QEvent::FocusIn)
            boxFocused(index, true);
        else if (event->type() == QEvent::FocusOut)
            boxFocused(index, false);
    }
    for (int index : { 2, 3 }) {
        if (watched != txtFields.value(index))
            continue;
        if (event->type() == QEvent::MouseButtonDblClick
            || (event->type() == QEvent::KeyPress
                && keyOpensDatePicker(static_cast<QKeyEvent *>(event)->key()))) {
            // The event is consumed, so the double-click or key does nothing else in the box.
            pickDate(index);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Payment::keyPressEvent(QKeyEvent *event)
{
    // Enter handling in the header comes before everything else.
    if (tiz::core::EnterInHeader::handled(*this, *event, *grdDataGrid))
        return;
    if (event->key() == Qt::Key_Escape) {
        // Escape while a line is being added neither closes nor reaches the dialog.
        if (!mbLineAdded)
            cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Payment::cmdClose_Click()
{
    // Calculation and change tracking are off while the user is asked, and come back on if they
    // keep the editor open.
    mbCalcAllowed = false;
    mbTrackChanges = false;
    if (!QueryUnload()) {
        mbCalcAllowed = true;
        mbTrackChanges = true;
        return;
    }
    // Set before done() so the close that follows asks nothing again and focus changes are
    // ignored.
    m_closing = true;
    done(QDialog::Rejected);
}

void Payment::closeEvent(QCloseEvent *event)
{
    if (m_closing || QueryUnload()) {
        m_closing = true;
        event->accept();
        return;
    }
    event->ignore();
}

bool Payment::QueryUnload()
{
    // The layout is saved only once the payment's kind is known.
    if (m_kind)
        Module1::SaveGridLayout(*grdDataGrid, mbCurrent_Form);
    // Refusing to close without saving keeps everything open and unchanged.
    if (cmdUpdate->isEnabled() && !Module1::ConfirmCloseWithoutSave())
        return false;
    mbCalcAllowed = false;
    pbInvKey = -1;
    pbCustomer = -1;
    pbNew = false;
    // The binder is detached before the recordsets close, and pending edits are cancelled, not
    // written.
    m_binder->setRecordset(nullptr);
    if (rs.isOpen()) {
        rs.cancelUpdate();
        rs.close();
    }
    if (rsD.isOpen()) {
        rsD.cancelBatch();
        rsD.close();
    }
    return true;
}

}  // namespace tiz::documents
