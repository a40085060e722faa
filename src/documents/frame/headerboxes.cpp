/*
 * Makes the editor's header controls react to the user. It filters events on every text box, check
 * box and listed combo and connects edits and clicks. Edits and clicks mark the editor changed
 * while change tracking is on. Check box clicks also switch the tax rate boxes and the serial and
 * location grid columns. Focus changes paint focus colours, and leaving a text box normalises it
 * and commits it to the row through the editor's binder.
 */
#include "documents/frame/headerboxes.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/textboxconventions.h"
#include "platform/db/connection.h"
#include "platform/grid/fieldbinder.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace tiz::documents {

namespace {

    // SubTotal, Total and BalanceDue keep their colour.
    bool keepsColour(int index)
    {
        return index == 13 || index == 17 || index == 18;
    }

    void paint(QWidget *control, bool focused)
    {
        TextBoxConventions::paintFocused(control, focused);
    }

}  // namespace

// Parented to the editor. connectBoxes runs at once, so the editor's boxes and combos must already
// exist; controls added later are not watched.
HeaderBoxes::HeaderBoxes(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    connectBoxes();
}

void HeaderBoxes::connectBoxes()
{
    DocumentEditor &e = m_editor;
    for (auto it = e.txtFields.cbegin(); it != e.txtFields.cend(); ++it) {
        const int index = it.key();
        it.value()->installEventFilter(this);
        // The index is captured by value so each handler knows its own box.
        connect(it.value(), &QLineEdit::textEdited, this, [this, index] { textEdited(index); });
    }
    for (auto it = e.chkFields.cbegin(); it != e.chkFields.cend(); ++it) {
        const int index = it.key();
        it.value()->installEventFilter(this);
        connect(it.value(), &QCheckBox::clicked, this, [this, index] { checkClicked(index); });
    }
    // The totals recalculate on their own boxes and switches (SalesTotals).
    connect(e.chkCalcPrice, &QCheckBox::clicked, this, [this] {
        if (m_editor.mbTrackChanges)
            m_editor.SetChanged(true);
    });
    // The two tax combos are filtered but never painted, since isColouredCombo leaves them out;
    // their focus only clears mbTypedName.
    for (QComboBox *combo : { e.cmbPaymentTerms, e.cmbShipVia, e.cmbWarehouse, e.cmbGroup, e.cmbTemplate,
                              e.cmbTax[1], e.cmbTax[2] })
        combo->installEventFilter(this);
}

void HeaderBoxes::textEdited(int index)
{
    // Boxes 11, 12 and 14 to 16 (DiscountProc, Discount, Shipping, TaxRate, Tax) are left to the
    // recalculation; 13 and every other index mark the document changed.
    if (!m_editor.mbTrackChanges)
        return;
    // The totals' own boxes mark nothing: their recalculation does.
    if (index <= 10 || index == 13 || index > 16)
        m_editor.SetChanged(true);
}

void HeaderBoxes::checkClicked(int index)
{
    DocumentEditor &e = m_editor;
    if (!e.mbTrackChanges)
        return;
    // Tick 0 enables the first tax rate box (15), and tick 5 enables the second (24, TaxRate2).
    e.txtFields[15]->setEnabled(e.chkFields[0]->isChecked());
    e.txtFields[24]->setEnabled(e.chkFields[5]->isChecked());
    // Only a grid with the serial and location columns has them to switch.
    if (e.m_lines->columnCount() > 9) {
        const bool ticked = e.chkFields[index]->isChecked();
        if (index == 2) {
            // Ticking runs the full column set-up again, while unticking only hides the one
            // column.
            if (ticked)
                e.SetupGridColumns();
            else
                setColumnShown(QStringLiteral("Serial"), false);
        } else if (index == 7) {
            if (ticked)
                e.SetupGridColumns();
            else
                setColumnShown(QStringLiteral("Location"), false);
            // While lines carry their own locations the header's location combo is off.
            e.cmbWarehouse->setEnabled(!ticked);
        }
    }
    // Reached for every index, not only 2 and 7, once tracking is on.
    e.SetChanged(true);
}

void HeaderBoxes::setColumnShown(const QString &field, bool shown)
{
    grid::RecordsetModel &model = *m_editor.m_lines;
    const int column = model.columnOf(field);
    // A grid without the field is left unchanged.
    if (column < 0)
        return;
    grid::GridColumn settings = model.columnSettings(column);
    settings.hidden = !shown;
    model.setColumnSettings(column, settings);
}

bool HeaderBoxes::isColouredCombo(const QObject *control) const
{
    const DocumentEditor &e = m_editor;
    return control == e.cmbPaymentTerms || control == e.cmbShipVia || control == e.cmbWarehouse
           || control == e.cmbGroup || control == e.cmbTemplate;
}

namespace {

    bool typesACharacter(const QKeyEvent &key)
    {
        // Tab and Backtab are excluded by key, since they may carry text.
        return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
    }

}  // namespace

bool HeaderBoxes::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = qobject_cast<QWidget *>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        focusIn(control);
        break;
    case QEvent::FocusOut:
        focusOut(control);
        break;
    case QEvent::KeyPress:
        // A typed character, as a key press is; Tab only moves on.
        if (!typesACharacter(*static_cast<QKeyEvent *>(event)))
            break;
        // key(box, -1) confirms the check box belongs to chkFields. A typed character on it
        // recalculates the totals and re-enables the tax rate box.
        if (auto *box = qobject_cast<QCheckBox *>(control); box && m_editor.chkFields.key(box, -1) >= 0) {
            m_editor.RecalcTotals();
            m_editor.txtFields[15]->setEnabled(m_editor.chkFields[0]->isChecked());
        }
        break;
    default:
        break;
    }
    // Events are never consumed, so the control still handles them.
    return false;
}

void HeaderBoxes::focusIn(QWidget *control)
{
    DocumentEditor &e = m_editor;
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        // An unknown box gives -1 and is painted like any other.
        if (!keepsColour(e.txtFields.key(box, -1)))
            paint(box, true);
        return;
    }
    if (isColouredCombo(control))
        paint(control, true);
    if (control == e.cmbPaymentTerms || control == e.cmbShipVia || control == e.cmbTax[1] || control == e.cmbTax[2])
        e.mbTypedName.clear();
    // Remembered so focusOut can restore the choice if the combo is left with nothing selected.
    if (control == e.cmbTemplate)
        e.mbTemplateIndex = e.cmbTemplate->currentIndex();
}

void HeaderBoxes::focusOut(QWidget *control)
{
    DocumentEditor &e = m_editor;
    if (auto *box = qobject_cast<QLineEdit *>(control)) {
        const int index = e.txtFields.key(box, -1);
        if (!keepsColour(index))
            paint(box, false);
        // Validation runs for every text box, including those whose colour is kept.
        validate(index, box);
        return;
    }
    if (isColouredCombo(control))
        paint(control, false);
    // Nothing chosen: the choice it had when it got the focus comes back.
    if (control == e.cmbTemplate && e.cmbTemplate->currentIndex() < 0 && e.mbTemplateIndex >= 0)
        e.cmbTemplate->setCurrentIndex(e.mbTemplateIndex);
}

void HeaderBoxes::validate(int index, QLineEdit *box)
{
    DocumentEditor &e = m_editor;
    // Only what the user typed is checked: a shown value is the row's own.
    if (!TextBoxConventions::normalise(*e.m_binder, e.rs, box, e.headerColumnOfBox(index)))
        return;
    // The number never keeps blanks at its ends.
    if (index == 1 && box->text() != box->text().trimmed())
        box->setText(box->text().trimmed());
    // Read after trimming, so the OrdNomer check below sees the text that was committed.
    const QString text = box->text();
    // On a failed commit the first connection error is shown and OrdKey stays as it is.
    if (!e.m_binder->commit()) {
        ui::msgBox(e.m_connection.errors().value(0).description);
        return;
    }
    // A blank sales order number names no order.
    if (index == 22 && text.trimmed().isEmpty())
        e.setHeader(QStringLiteral("OrdKey"), -1);
}

}  // namespace tiz::documents
