/*
 * CustDet's command handlers: combo and button reactions, the date picker, address copy, label
 * design and preview, and the OK and Cancel path. Typed values reach the row in two ways. Boxes go
 * through the field binder, which is why programmatic setText() is followed by a textEdited
 * signal. Other values go straight into the record through setField, followed by markChanged. OK
 * runs checkTypedValues, then writeRow, then PartyRecord::save, and closes accepted only on Saved.
 * Every close without saving reverts the binder and cancels the row batch.
 */
#include "masterdata/party/custdet.h"

#include "controls/calendar.h"
#include "core/editors/recordpickers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/pickhandlers.h"
#include "core/lookupeditors/lookupeditorinstaller.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "masterdata/party/custdetboxes.h"
#include "masterdata/fieldlink.h"
#include "platform/db/connection.h"
#include "platform/grid/cellvalue.h"
#include "platform/grid/fieldbinder.h"
#include "platform/text/centurywindow.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"
#include "templates/designer/opentemplatedesigner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace tiz::masterdata {

namespace {

// The suffixes shared by billing and shipping boxes. cmdCopyAddress_Click prefixes each one to
// pair a box from each side, e.g. "City" pairs txtBillingCity with txtShippCity.
const char *const kAddressParts[] = {"Address1", "Address2", "Address3", "Address4",
                                     "City",     "State",    "Country",  "PostalCode"};

}  // namespace

// Index 0 adds a new type through the type editor, and index 1 writes nothing. Higher indexes are
// types whose item data is their key. Whatever happened, the combo is then reselected from the
// stored CustomerType, so a cancelled add or index 1 falls back to the stored type.
void CustDet::cboType_Click()
{
    // Filling and loading also move the index; the guard keeps those moves from writing the field.
    if (!m_loaded)
        return;
    const int chosen = cboType->currentIndex();
    if (chosen == 0) {
        const core::AddNewResult added =
            core::openLookupEditor(m_connection, QString::fromLatin1(m_mode->typeEditor), true, 0);
        if (added.saved) {
            fillTypes();
            // A saved add that returns no positive key leaves CustomerType as it was.
            if (added.key > 0)
                setField(QStringLiteral("CustomerType"), Value(added.key));
        }
    } else if (chosen > 1) {
        setField(QStringLiteral("CustomerType"), Value(Module1::SelectedItemData(cboType)));
    }
    Module1::SelectComboItem(cboType, fieldKey(QStringLiteral("CustomerType")));
    markChanged();
}

// Index 1 does nothing. Index 0 has no key, so the editor opens in add mode (key <= 0). A higher
// index opens that type for editing. Only a saved edit stores the returned key and refills the
// list.
void CustDet::cmdEditType_Click()
{
    if (cboType->currentIndex() == 1)
        return;
    const std::int32_t key = cboType->currentIndex() > 1 ? Module1::SelectedItemData(cboType) : 0;
    const core::AddNewResult edited =
        core::openLookupEditor(m_connection, QString::fromLatin1(m_mode->typeEditor), key <= 0, key);
    if (!edited.saved)
        return;
    setField(QStringLiteral("CustomerType"), Value(edited.key));
    fillTypes();
    markChanged();
}

void CustDet::cboJobStatus_Click()
{
    if (!m_loaded)
        return;
    const int chosen = cboJobStatus->currentIndex();
    // Statuses are stored one-based: index 0 stores 1, index 2 stores 3, and no selection (-1)
    // stores null.
    setField(QStringLiteral("JobStatus"), chosen >= 0 ? Value(chosen + 1) : Value::null());
    markChanged();
}

void CustDet::cboTemplate_Click()
{
    if (!m_loaded)
        return;
    // Cleared while the template pick runs, so any cboTemplate signal it causes returns at the
    // guard above instead of re-entering this handler.
    m_loaded = false;
    std::int32_t key = fieldKey(QStringLiteral("TemplateKey"));
    const std::int32_t chosen = Module1::PickTemplate(m_connection, cboTemplate, key, m_mode->regimText());
    setField(QStringLiteral("TemplateKey"), Value(chosen));
    m_loaded = true;
    markChanged();
}

void CustDet::chkJob_Click()
{
    applyJobRule();
    markChanged();
}

// The parent's full name is looked up before anything changes, so a failed lookup shows the errors
// and leaves m_parentKey and txtParent untouched.
void CustDet::cmdParent_Click()
{
    const QString picker = QStringLiteral("CustomerListN");
    if (!core::RecordPickers::isInstalled(picker)) {
        tiz::ui::msgBox(QStringLiteral("The customer picker is not available yet."));
        return;
    }
    core::PickerRequest request;
    request.picker = picker;
    request.regim = m_mode->regimText();
    request.parent = m_parentKey;
    request.owner = this;
    const core::PickerResult picked = core::RecordPickers::pick(request);
    // An empty result or a key below 1 counts as no choice.
    if (!picked || *picked < 1)
        return;
    const auto name = m_record->fullNameOf(*picked);
    if (!name) {
        Module1::ShowErrorList(m_connection.errors());
        return;
    }
    m_parentKey = *picked;
    txtParent->setText(*name);
    markChanged();
}

void CustDet::cmdCalendar_Click(const QString &dateBox)
{
    QLineEdit *edit = box(dateBox);
    if (!edit)
        return;
    Calendar picker(this);
    // Text that CenturyWindow cannot read as a date starts the picker with no date (null).
    const QDate typed = CenturyWindow::readDate(edit->text(), QLocale());
    picker.setTekDate(typed.isValid() ? Value(typed) : Value::null());
    const QPoint corner = edit->mapTo(this, QPoint(0, 0));
    // Places the picker so its bottom edge meets the top of the box, shifted left by a third of
    // its width. A box at (300,200) in the dialog with a 240x180 picker gives (220,20), which is
    // then mapped to screen coordinates.
    picker.move(mapToGlobal(QPoint(corner.x() - picker.width() / 3, corner.y() - picker.height())));
    picker.showModal();
    // Closed without a choice, the box still takes the date shown: an
    // empty box then receives today.
    const QDate chosen = picker.TekDate();
    const QString text = chosen.toString(CenturyWindow::shortDateFormat(chosen, QLocale()));
    // Writing only changed text keeps an unchanged date from marking the box dirty.
    if (text != edit->text()) {
        edit->setText(text);
        // setText() is not the user's typing: tell the binder it changed.
        Q_EMIT edit->textEdited(text);
    }
}

void CustDet::cmdCopyAddress_Click()
{
    for (const char *part : kAddressParts) {
        QLineEdit *from = box(QStringLiteral("txtBilling") + QString::fromLatin1(part));
        QLineEdit *to = box(QStringLiteral("txtShipp") + QString::fromLatin1(part));
        // Equal pairs are skipped so they are not marked dirty. A box missing on either side is
        // skipped as well.
        if (!from || !to || to->text() == from->text())
            continue;
        to->setText(from->text());
        Q_EMIT to->textEdited(to->text());
    }
}

void CustDet::cmdLabelTemplate_Click()
{
    // Indexes 0 and 1 are not templates.
    if (cboTemplate->currentIndex() < 2)
        return;
    const std::int32_t key = templates::openTemplateDesigner(
        m_connection, templates::TemplateDesignerRequests::partyLabel(m_mode->regimText(), cboTemplate->currentData().toInt(), 1024), this);
    // The key the designer returns becomes the row's TemplateKey.
    setField(QStringLiteral("TemplateKey"), Value(key));
}

void CustDet::cmdPrint_Click()
{
    // An empty name returns without any message.
    if (nameBox()->text().isEmpty())
        return;
    // The preview reads the stored row; a row never saved has none.
    if (pbNew || pbInvKey < 1) {
        tiz::ui::msgBox(QStringLiteral("Save the %1 before printing its label.").arg(m_mode->regimText().toLower()),
                        tiz::ui::vbOKOnly, QStringLiteral("Print"));
        return;
    }
    preview::PrintRequest request;
    request.kind = m_mode->regimText() + QStringLiteral("Label");
    request.records = {{pbInvKey, nameBox()->text()}};
    // Template key 0 is passed when no real template (index 2 or above) is chosen.
    request.templateKey = cboTemplate->currentIndex() >= 2 ? cboTemplate->currentData().toInt() : 0;
    // false opens a modal preview rather than printing.
    request.print = false;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, this);
}

void CustDet::openLink(const QString &text)
{
    // Only a Refused outcome is reported; other outcomes need nothing here.
    if (FieldLink::open(text) == FieldLink::Outcome::Refused)
        tiz::ui::msgBox(FieldLink::refusedText());
}

// Numbers and dates the columns could not take are refused here, with the
// box named, rather than by the database when the row is written.
bool CustDet::checkTypedValues()
{
    // Skipped boxes: those with no column, boxes or columns that cannot be found, boxes the binder
    // does not mark dirty, and text columns.
    for (const CustDetBox &spec : custDetBoxes()) {
        if (!spec.column)
            continue;
        QLineEdit *edit = box(QString::fromLatin1(spec.control));
        const int column = m_record->rows().fieldIndex(QString::fromLatin1(spec.column));
        if (!edit || column < 0 || !m_binder->isDirty(edit))
            continue;
        const db::ColumnInfo &info = m_record->rows().column(column);
        // A text result from CellValue::fromText on a non-text column is treated as a failed
        // conversion.
        if (info.kind == Value::Kind::Text || !grid::CellValue::fromText(edit->text(), info).isText())
            continue;
        // Trailing colons are dropped from the caption, so "Email:" reads "Email".
        const QString caption = QString::fromLatin1(spec.caption).remove(QLatin1Char(':'));
        // The sample date is 15 March 2024 in the user's short format, e.g. "3/15/24" in a US
        // locale.
        const QString text = info.kind == Value::Kind::DateTime
                                 ? QStringLiteral("\"%1\" is not a date. Please enter a date such as %2 in %3.")
                                       .arg(edit->text(), QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat),
                                            caption)
                                 : QStringLiteral("\"%1\" is not a number. Please enter a number in %2.")
                                       .arg(edit->text(), caption);
        tiz::ui::msgBox(text, tiz::ui::vbOKOnly, m_mode->regimText());
        // A bad box in the job frame ticks Job and applies the job rule before the box takes
        // focus.
        if (frmJob->isAncestorOf(edit))
            chkJob->setChecked(true), applyJobRule();
        edit->setFocus();
        return false;
    }
    return true;
}

// The binder commits first, and a failed commit stops here. Comments are written only when they
// differ from the stored text, and empty comments are stored as null.
bool CustDet::writeRow()
{
    if (!m_binder->commit())
        return false;
    const QString comments = txtComments->toPlainText();
    const QString stored = Module1::FieldText(m_record->rows().value(QStringLiteral("Comments"))).toText();
    if (comments != stored)
        return m_record->rows().setValue(QStringLiteral("Comments"), comments.isEmpty() ? Value::null() : Value(comments));
    return true;
}

// On a failed write or save, pbNeedSave is cleared and the dialog stays open. A refusal shows its
// message and moves focus to the parent box or the name box. Nothing is reverted in any of these
// cases.
void CustDet::cmdOK_Click()
{
    if (!checkTypedValues())
        return;
    if (!writeRow()) {
        Module1::ShowErrorList(m_connection.errors());
        pbNeedSave = false;
        return;
    }
    // Only a real template (index 2 or above) is copied into TemplateKey, after the binder commit
    // and before the save.
    if (cboTemplate->currentIndex() >= 2)
        setField(QStringLiteral("TemplateKey"), Value(Module1::SelectedItemData(cboTemplate)));
    const PartyRecord::Placement placement{nameBox()->text(), chkJob->isChecked(), m_parentKey, txtParent->text()};
    PartyRecord::Refusal refusal;
    switch (m_record->save(placement, refusal)) {
    case PartyRecord::Outcome::Refused:
        tiz::ui::msgBox(refusal.text, tiz::ui::vbOKOnly, refusal.title);
        (refusal.focus == PartyRecord::Focus::Parent ? static_cast<QWidget *>(txtParent) : nameBox())->setFocus();
        return;
    case PartyRecord::Outcome::Failed:
        Module1::ShowErrorList(m_connection.errors());
        pbNeedSave = false;
        return;
    case PartyRecord::Outcome::Saved:
        break;
    }
    // The caller reads these after the dialog closes. For a job, m_parentKey is refreshed from the
    // stored Parent; otherwise it becomes 0.
    pbInvKey = m_record->key();
    pbInvNomer = m_record->fullName();
    m_parentKey = placement.isJob ? fieldKey(QStringLiteral("Parent")) : 0;
    close(true);
}

void CustDet::cmdCancel_Click()
{
    // Unlike reject(), Cancel never asks for confirmation.
    close(false);
}

void CustDet::reject()
{
    // Closes without asking when a close is already under way, when OK is disabled, or once the
    // user confirms.
    if (m_closing || !cmdOK->isEnabled() || Module1::ConfirmCloseWithoutSave())
        close(false);
}

void CustDet::close(bool saved)
{
    pbNeedSave = saved;
    // m_record is checked because a window that never loaded has no record to revert.
    if (!saved && m_record) {
        m_binder->revert();
        m_record->rows().cancelBatch();
    }
    // Set before accept or reject so a reject() that arrives during closing does not ask again.
    m_closing = true;
    if (saved)
        accept();
    else
        QDialog::reject();
}

}  // namespace tiz::masterdata
