// The adjustment window's commands: the location and department choices,
// the customer or job, the date, saving and closing.
#include "documents/purchasing/adjustment/frmadjust.h"

#include "controls/calendar.h"
#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/windows/keys/enterinheader.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/dateboxes.h"
#include "documents/purchasing/adjustment/adjustmentsave.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tiz::documents {

// Each visible, enabled control takes focus in turn, so the last one wins: the number box if
// enabled, otherwise the location, then the department. loadOnce() resets mbFocusWalked, so this
// runs once per load.
void frmAdjust::WalkHeaderFocus()
{
    if (mbFocusWalked)
        return;
    for (QWidget *w : std::initializer_list<QWidget *> { cmbDepartment, cmbWarehouse, txtFields[1] })
        if (w->isVisible() && w->isEnabled())
            w->setFocus(Qt::OtherFocusReason);
    mbFocusWalked = true;
}

void frmAdjust::showEvent(QShowEvent *event)
{
    tiz::core::EnterInHeader::leaveNoButtonDefault(*this);
    // The base show goes first, since the walk only focuses visible controls.
    QDialog::showEvent(event);
    WalkHeaderFocus();
}

void frmAdjust::keyPressEvent(QKeyEvent *event)
{
    if (tiz::core::EnterInHeader::handled(*this, *event, *grdDataGrid))
        return;
    QDialog::keyPressEvent(event);
}

void frmAdjust::restoreCombo(QComboBox *combo, int index)
{
    // The earlier blocked state is kept, and no handler sees the index put back.
    const bool blocked = combo->blockSignals(true);
    combo->setCurrentIndex(index);
    combo->blockSignals(blocked);
}

// A count reads its rows for the location (what was typed is dropped); a
// stored adjustment keeps its rows, which take the location when saved.
void frmAdjust::cmbWarehouse_Click()
{
    if (!mbLoaded)
        return;
    if (m_counting) {
        // A failed read keeps the earlier rows, so the combo goes back to the entry they were read
        // for.
        if (!LoadItemList()) {
            restoreCombo(cmbWarehouse, m_locationIndex);
            return;
        }
        m_locationIndex = cmbWarehouse->currentIndex();
    }
    // Both kinds store the location in the header's Warehouse.
    setHeader(QStringLiteral("Warehouse"), tiz::Value(chosenLocation()));
    SetChanged(true);
}

void frmAdjust::cmbDepartment_Click()
{
    // A stored adjustment's department is disabled (fillCombos()) and its rows stay.
    if (!mbLoaded || !m_counting)
        return;
    if (!LoadItemList()) {
        restoreCombo(cmbDepartment, m_departmentIndex);
        return;
    }
    m_departmentIndex = cmbDepartment->currentIndex();
    setHeader(QStringLiteral("Terms"), chosenDepartment());
    SetChanged(true);
}

void frmAdjust::cmdCustomer_Click()
{
    // The list starts at the current TermsKey, or 0 when there is none. The name is read before
    // anything is stored, so a failure leaves the header unchanged.
    const core::PickerResult chosen = core::RecordPickers::pickMasterData(
        QStringLiteral("Customer"), std::int32_t(Module1::NumOrZero(Module1::FieldNum(header(QStringLiteral("TermsKey"))))),
        this, QStringLiteral("customer list"));
    if (!chosen)
        return;
    const std::optional<QString> name = Module1::GetCustomerName(m_connection, *chosen);
    if (!name) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    setHeader(QStringLiteral("TermsKey"), tiz::Value(*chosen));
    txtCustomNomer->setText(*name);
    SetChanged(true);
}

void frmAdjust::Command1_Click()
{
    QLineEdit *box = txtFields[3];
    // The calendar starts at the date box's text and opens near the box; cancelling changes
    // nothing.
    Calendar picker(this);
    picker.setTekDate(tiz::Value(box->text()));
    picker.adjustSize();
    const QRect boxRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    picker.move(datePickerPosition(frameGeometry(), boxRect, picker.frameGeometry().size()));
    if (!picker.showModal())
        return;
    setHeader(QStringLiteral("Date"), tiz::Value(picker.TekDate()));
    SetChanged(true);
}

bool frmAdjust::eventFilter(QObject *watched, QEvent *event)
{
    // Only the date box is watched. The opening event is consumed so the read-only box does not
    // act on it.
    if (watched == txtFields.value(3)
        && (event->type() == QEvent::MouseButtonDblClick
            || (event->type() == QEvent::KeyPress && keyOpensDatePicker(static_cast<QKeyEvent *>(event)->key())))) {
        Command1_Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool frmAdjust::cmdUpdate_Click()
{
    // A failed save keeps the window open with everything typed. m_closing lets a close that
    // follows pass without asking again.
    if (!m_save->run())
        return false;
    m_closing = true;
    storePlacement();
    done(QDialog::Accepted);
    return true;
}

void frmAdjust::cmdClose_Click()
{
    // Closing without saving cancels the header's pending edits in QueryUnload().
    pbNeedSave = false;
    if (!QueryUnload())
        return;
    m_closing = true;
    done(QDialog::Rejected);
}

// Esc closes as "&Close" does.
void frmAdjust::reject()
{
    cmdClose_Click();
}

void frmAdjust::closeEvent(QCloseEvent *event)
{
    // A close already decided passes; otherwise the clerk is asked, and a refusal keeps the
    // window.
    if (m_closing || QueryUnload()) {
        m_closing = true;
        event->accept();
        return;
    }
    event->ignore();
}

bool frmAdjust::QueryUnload()
{
    // The clerk is asked only while Save is enabled.
    if (cmdUpdate->isEnabled() && !Module1::ConfirmCloseWithoutSave())
        return false;
    // Binder and model are detached before their recordsets close. The grid's edits are dropped by
    // cancelBatch(), and the header's by cancelUpdate() unless pbNeedSave is set.
    m_binder->setRecordset(nullptr);
    if (rs.isOpen()) {
        if (!pbNeedSave)
            rs.cancelUpdate();
        rs.close();
    }
    m_rows->setRecordset(nullptr);
    if (rsD.isOpen()) {
        rsD.cancelBatch();
        rsD.close();
    }
    storePlacement();
    return true;
}

}  // namespace tiz::documents
