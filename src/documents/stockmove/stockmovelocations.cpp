// The destination location: its combo, the typed name and the address it
// gives the order.
#include "documents/stockmove/stockmoveheader.h"

#include "core/fillers/addneweditors.h"
#include "core/fillers/combofillers.h"
#include "core/fillers/comboselection.h"
#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/locationquestion.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QComboBox>
#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

void StockMoveHeader::selectDestination()
{
    Module1::SelectComboItem(cmbWarehouseD, mbDestLocationKey);
}

// A failed fill throws with the connection's first error, so the callers' catch blocks show the
// error list.
void StockMoveHeader::refillDestinations()
{
    db::Connection &connection = m_editor.connection();
    if (!Module1::FillLocationCombo(connection, cmbWarehouseD, 0, false))
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
}

// Copies the location's four address lines into the ShipTo1 to ShipTo4 header values. A key that
// matches no row leaves them as they were, and a query failure throws.
void StockMoveHeader::copyAddress(std::int32_t location)
{
    db::Connection &connection = m_editor.connection();
    db::Statement row = connection.prepare(
        QStringLiteral("SELECT Address1, Address2, Address3, Address4 FROM Warehouse WHERE PKey = ?"),
        db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(location) }) || row.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    if (!row.next()) {
        if (row.failed())
            throw std::runtime_error(connection.errors().value(0).description.toStdString());
        return;
    }
    for (int i = 0; i < 4; ++i)
        m_editor.setHeader(QStringLiteral("ShipTo%1").arg(i + 1), Module1::FieldText(row.value(i)));
}

// Index 0 adds a location, index 1 keeps the current destination, and a higher index takes the
// item's data as the new key. Every branch ends with TermPkey set to mbDestLocationKey and the
// order marked changed; an index of -1 does too.
void StockMoveHeader::cmbWarehouseD_Click()
{
    if (!m_editor.mbLoaded)
        return;
    try {
        const int chosen = cmbWarehouseD->currentIndex();
        if (chosen == 0) {
            core::AddNewRequest request;
            request.editor = QStringLiteral("frmWarehouse");
            const core::AddNewResult added = core::AddNewEditors::open(request);
            if (added.saved) {
                m_editor.setHeader(QStringLiteral("TermPkey"), added.key);
                refillDestinations();
                // If the save reports no positive key, the destination stays as it was and only
                // the list is refreshed.
                if (added.key > 0) {
                    mbDestLocationKey = added.key;
                    copyAddress(mbDestLocationKey);
                }
            }
            selectDestination();
        } else if (chosen == 1) {
            selectDestination();
        } else if (chosen > 1) {
            mbDestLocationKey = cmbWarehouseD->currentData().toInt();
            copyAddress(mbDestLocationKey);
        }
        m_editor.setHeader(QStringLiteral("TermPkey"), mbDestLocationKey);
        m_editor.SetChanged(true);
    } catch (const std::exception &error) {
        Module1::ShowErrorList(m_editor.connection().errors());
    }
}

void StockMoveHeader::cmbWarehouseD_LostFocus()
{
    const QString typed = cmbWarehouseD->currentText().trimmed();
    if (typed.isEmpty()) {
        // The destination the order keeps stays as it was.
        m_editor.setHeader(QStringLiteral("TermPkey"), 0);
        return;
    }
    // findText gives -1 when nothing matches. A match at index 2 or later is an existing location,
    // so the method leaves it alone.
    if (!m_editor.mbLoaded || cmbWarehouseD->findText(typed, Qt::MatchFixedString) >= 2)
        return;
    const std::int32_t key = askForTypedLocation(&m_editor, m_editor.connection(), typed);
    // If no location comes back, the text is cleared and the focus stays in the combo.
    if (key <= 0) {
        cmbWarehouseD->setEditText(QString());
        cmbWarehouseD->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        refillDestinations();
    } catch (const std::exception &) {
        Module1::ShowErrorList(m_editor.connection().errors());
        return;
    }
    m_editor.setHeader(QStringLiteral("TermPkey"), key);
    // Selecting it is a choice: the destination and its address follow.
    Module1::SelectComboItem(cmbWarehouseD, key);
    // The combo now sits on the new key at an index above 1, so the click handler sets
    // mbDestLocationKey, copies the address and marks the order changed.
    cmbWarehouseD_Click();
}

}  // namespace tiz::documents
