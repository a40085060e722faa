// The header combos: terms, ship via, location, status, template, comments.
#include "documents/frame/documenteditor.h"

#include "documents/frame/documenttraits.h"
#include "documents/frame/usercaptions.h"

#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/pickhandlers.h"
#include "core/lookupeditors/lookupeditorinstaller.h"
#include "core/values/fieldvalues.h"
#include "core/values/findoradd.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/dlgyesno.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/kindheader.h"
#include "documents/frame/locationquestion.h"
#include "platform/db/connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tiz::documents {

namespace {

    // A field value as a 32-bit key; a value that does not convert gives 0.
    std::int32_t keyOf(const tiz::Value &value)
    {
        return modFunctions::ToLong(Module1::FieldNum(value)).value_or(0);
    }

    // Reads the colour as 0xBBGGRR: for 0xC0C0FF red is 0xFF, green 0xC0 and blue 0xC0.
    QColor fromBgr(std::uint32_t bgr)
    {
        return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    }

}  // namespace

void DocumentEditor::cmbStatus_Click()
{
    // With nothing selected the header keeps its status and nothing is marked changed.
    if (cmbStatus->currentIndex() < 0)
        return;
    const int code = cmbStatus->currentData().toInt();
    setHeader(QStringLiteral("Status"), code);
    // A status the balance view leaves out counts nothing paid, one it
    // counts the applications: the balance follows before the save stores it.
    if (mbTrackChanges && m_kind && m_kind->paidView) {
        const QString shown = txtPaid->text();
        showPaid();
        if (txtPaid->text() != shown)
            RecalcTotals();
    }
    // A kind with its own header colours the status itself, and the frame's palette is left as it
    // is.
    if (m_kindHeader) {
        m_kindHeader->colourStatus(code);
        SetChanged(true);
        return;
    }
    QPalette palette = cmbStatus->palette();
    // Statuses 0 and 1 take the tooltip base colour, 2 light green and 3 or 4 light red; any other
    // code keeps the combo's current colour.
    if (code == 0 || code == 1)
        palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    else if (code == 2)
        palette.setColor(QPalette::Base, fromBgr(0xC0FFC0));
    else if (code == 3 || code == 4)
        palette.setColor(QPalette::Base, fromBgr(0xC0C0FF));
    cmbStatus->setPalette(palette);
    SetChanged(true);
}

void DocumentEditor::cmbTemplate_Click()
{
    if (!mbLoaded)
        return;
    // While the picker runs, mbLoaded is false, so handlers it sets off by refilling combos return
    // at once; it is set true again after the totals.
    mbLoaded = false;
    std::int32_t key = keyOf(header(QStringLiteral("TemplateKey")));
    const std::int32_t chosen = Module1::PickTemplate(m_connection, cmbTemplate, key, pbRegim);
    setHeader(QStringLiteral("TemplateKey"), chosen);
    // The document prints the captions of the template it now takes.
    try {
        // A template that cannot be applied shows the connection's error list, and the new key
        // stays in the header.
        ApplyScreenTemplate();
    } catch (const std::exception &error) {
        Module1::ShowErrorList(m_connection.errors());
    }
    RecalcTotals();
    mbLoaded = true;
    SetChanged(true);
}

void DocumentEditor::cmbPaymentTerms_Click()
{
    if (!mbLoaded)
        return;
    const QString keyColumn = QString::fromLatin1(traits().termsKeyColumn);
    const bool storesText = traits().termsStoresText;
    std::int32_t key = keyOf(header(keyColumn));
    const bool methods = m_kind->terms == TermsSource::PaymentMethods;
    const int chosen = cmbPaymentTerms->currentIndex();
    // Entries from index 2 on carry their key as item data; index 0 is the "<Add new>" entry.
    if (chosen >= 2) {
        if (storesText)
            setHeader(QStringLiteral("Terms"), cmbPaymentTerms->currentText());
        setHeader(keyColumn, cmbPaymentTerms->currentData().toInt());
    } else {
        // The payment-method editor takes no typed name.
        const std::int32_t added = methods
            ? Module1::PickPaymentMethod(m_connection, cmbPaymentTerms, key, QString())
            : Module1::PickTerms(m_connection, cmbPaymentTerms, key, mbTypedName);
        // A typed name serves one pick only.
        mbTypedName.clear();
        // The header takes the returned key only from the "<Add new>" entry and only when a row
        // came back (key above 0); otherwise it keeps its former key.
        if (chosen == 0 && added > 0) {
            setHeader(keyColumn, added);
            if (storesText)
                setHeader(QStringLiteral("Terms"), cmbPaymentTerms->currentText());
        }
    }
    SetChanged(true);
}

void DocumentEditor::cmbShipVia_Click()
{
    if (!mbLoaded)
        return;
    std::int32_t key = keyOf(header(QStringLiteral("ShipMethod")));
    setHeader(QStringLiteral("ShipMethod"), Module1::PickShipVia(m_connection, cmbShipVia, key, mbTypedName));
    mbTypedName.clear();
    SetChanged(true);
}

void DocumentEditor::cmbWarehouse_Click()
{
    if (!mbLoaded)
        return;
    const int chosen = cmbWarehouse->currentIndex();
    // As with terms, entries from index 2 on carry the location key, and index 0 opens the
    // location editor to add one.
    if (chosen >= 2) {
        setHeader(QStringLiteral("Warehouse"), cmbWarehouse->currentData().toInt());
    } else if (chosen == 0) {
        core::AddNewRequest request;
        request.editor = QStringLiteral("frmWarehouse");
        request.name = mbTypedName;
        mbTypedName.clear();
        const core::AddNewResult added = core::AddNewEditors::open(request);
        if (added.saved && added.key > 0) {
            // Refilling the combo can fire this handler again; with mbLoaded false that call
            // returns without writing.
            mbLoaded = false;
            Module1::FillLocationCombo(m_connection, cmbWarehouse, 0, false);
            setHeader(QStringLiteral("Warehouse"), added.key);
            mbLoaded = true;
        }
    }
    selectColumn(cmbWarehouse, QStringLiteral("Warehouse"));
    SetChanged(true);
}

void DocumentEditor::cmbWarehouse_LostFocus()
{
    const QString typed = cmbWarehouse->currentText().trimmed();
    // Cleared text sets the location to 0 even before the load is done.
    if (typed.isEmpty()) {
        setHeader(QStringLiteral("Warehouse"), 0);
        return;
    }
    // A typed name matching an entry from index 2 on, case-insensitively, is an existing location;
    // anything else is asked about.
    if (!mbLoaded || cmbWarehouse->findText(typed, Qt::MatchFixedString) >= 2)
        return;
    const std::int32_t key = askForTypedLocation(this, m_connection, typed);
    // A declined or failed answer clears the text and puts focus back, so the clerk must choose
    // again.
    if (key <= 0) {
        cmbWarehouse->setEditText(QString());
        cmbWarehouse->setFocus();
        return;
    }
    mbLoaded = false;
    Module1::FillLocationCombo(m_connection, cmbWarehouse, 0, false);
    setHeader(QStringLiteral("Warehouse"), key);
    selectColumn(cmbWarehouse, QStringLiteral("Warehouse"));
    mbLoaded = true;
    SetChanged(true);
}

void DocumentEditor::comboLostFocus(QComboBox *combo)
{
    if (combo == cmbWarehouse) {
        cmbWarehouse_LostFocus();
        return;
    }
    const QString typed = combo->currentText().trimmed();
    // Unlike the location combo, a match at any index counts as found here.
    if (!mbLoaded || typed.isEmpty() || combo->findText(typed, Qt::MatchFixedString) >= 0)
        return;
    // Typed text that is no entry goes to "<Add new>" as the new row's name.
    mbTypedName = typed;
    // Choosing index 0 and running the click handler adds the typed name as a new row.
    combo->setCurrentIndex(0);
    // Any combo other than terms or location is treated as ship via.
    if (combo == cmbPaymentTerms)
        cmbPaymentTerms_Click();
    else
        cmbShipVia_Click();
}

void DocumentEditor::cmbComments_Click()
{
    const int chosen = cmbComments->currentIndex();
    if (chosen >= 2) {
        // Comments are stored as the message text, not as a key.
        setHeader(QStringLiteral("Comments"), cmbComments->currentText());
    } else if (chosen == 0) {
        core::AddNewRequest request;
        request.editor = QStringLiteral("frmComments");
        const core::AddNewResult added = core::AddNewEditors::open(request);
        // After a save, the list is refilled and the new entry selected by its key, while the
        // header holds its name.
        if (added.saved) {
            Module1::FillCommentsCombo(m_connection, cmbComments);
            setHeader(QStringLiteral("Comments"), added.name);
            Module1::SelectComboItem(cmbComments, added.key);
        }
    }
}

void DocumentEditor::cmdEditComments_Click()
{
    const int chosen = cmbComments->currentIndex();
    // Index 1 opens nothing; index 0 opens the editor with key 0, that is, no message chosen.
    if (chosen == 1)
        return;
    // The message chosen in the list, or none (key 0).
    const std::int32_t key = chosen >= 2 ? cmbComments->currentData().toInt() : 0;
    const core::AddNewResult edited =
        core::openLookupEditor(m_connection, QStringLiteral("frmComments"), false, key);
    if (!edited.saved)
        return;
    // Only a saved edit refills the list and marks the document changed; the header's comment text
    // is not rewritten.
    Module1::FillCommentsCombo(m_connection, cmbComments);
    SetChanged(true);
}

}  // namespace tiz::documents
