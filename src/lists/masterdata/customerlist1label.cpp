// The list's label command: the label wizard for the current row.

#include "lists/masterdata/customerlist1.h"

#include "lists/engine/listmode.h"
#include "lists/masterdata/partylabeltexts.h"
#include "platform/db/recordset.h"
#include "platform/ui/dialogs.h"
#include "templates/labels/labelbc.h"

// Items take their code from CustomNomer, their description from CompanyName and their price from
// field 3 with two decimals, so 12.5 prints "12.50" and a null price prints "0.00". A column
// missing by name gives empty text. Customers and vendors are read again by the key in field 0;
// when no texts come back, a message appears only if an error was reported.
void CustomerList1::cmdViewInv_Click()
{
    if (!m_mode || !hasRow() || !connection())
        return;
    const int row = m_rows->currentRow();
    auto text = [&](int column) {
        const tiz::Value value = column >= 0 ? m_rows->valueAt(row, column) : tiz::Value();
        return value.isEmptyOrNull() ? QString() : value.toText();
    };
    if (m_mode->editor == tiz::lists::ListMode::Editor::Item) {
        const tiz::Value price = m_rows->valueAt(row, 3);
        const double amount = price.isEmptyOrNull() ? 0 : price.toDouble();
        tiz::templates::openLabelWizard(text(m_rows->fieldIndex(QStringLiteral("CustomNomer"))),
            text(m_rows->fieldIndex(QStringLiteral("CompanyName"))), QString::number(amount, 'f', 2), this);
        return;
    }
    QString error;
    const std::optional<tiz::lists::LabelTexts> texts = tiz::lists::PartyLabelTexts(
        *connection(), regim, std::int32_t(m_rows->valueAt(row, 0).toInteger()), &error);
    if (!texts) {
        if (!error.isEmpty())
            tiz::ui::msgBox(error);
        return;
    }
    tiz::templates::openLabelWizard(texts->code, texts->description, texts->price, this);
}
