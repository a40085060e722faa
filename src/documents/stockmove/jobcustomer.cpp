/*
 * Keeps the customer or job of a work order or transfer as the header's "Customer" key and shows
 * its full name in the editor's customer box. showParty reads the name for the key the header
 * holds. pickParty opens the customer picker at the current key and hands the choice to takeParty,
 * which stores the key only after the name was read. nameRead supplies showParty's query so it can
 * be run ahead, as StockMoveHeader::storedReads does after a save.
 */
#include "documents/stockmove/jobcustomer.h"

#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/decimals/numericconversion.h"
#include "core/windows/dialogs/messages.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

std::int64_t JobCustomer::customerKey() const
{
    // A header value that gives no whole number becomes 0, which showParty treats as no customer.
    return modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(0);
}

std::optional<core::NamedParty> JobCustomer::namedParty() const
{
    // Always returns a party; its key is 0 when the header names none.
    return core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), customerKey() };
}

void JobCustomer::showParty()
{
    const std::int64_t key = customerKey();
    // A zero or negative key clears the box without touching the database.
    if (key <= 0) {
        m_editor.txtCustomNomer->clear();
        return;
    }
    db::Connection &connection = m_editor.connection();
    const db::BatchStep read = nameRead(key);
    db::Statement row = connection.prepare(read.sql, db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec(read.values))
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    // A key with no Customer row leaves the box empty rather than raising; only a failed read
    // raises.
    const bool found = row.next();
    if (row.failed())
        throw std::runtime_error(connection.errors().value(0).description.toStdString());
    m_editor.txtCustomNomer->setText(found ? Module1::FieldText(row.value(0)).toText() : QString());
}

db::BatchStep JobCustomer::nameRead(std::int64_t customer)
{
    return { QStringLiteral("SELECT FullName FROM Customer WHERE CustomerKey = ?"),
             { tiz::Value(static_cast<long long>(customer)) } };
}

void JobCustomer::pickParty()
{
    const core::PickerResult chosen = core::RecordPickers::pickMasterData(
        QStringLiteral("Customer"),
        modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(-1), &m_editor,
        QStringLiteral("customer list"));
    if (chosen)
        takeParty(*chosen);
}

bool JobCustomer::takeParty(std::int32_t key)
{
    db::Connection &connection = m_editor.connection();
    // The name is read first. When it cannot be had, the connection's errors are shown, and the
    // header, the box and the changed flag stay untouched.
    const std::optional<QString> name = Module1::GetCustomerName(connection, key);
    if (!name) {
        Module1::ShowErrorList(connection.errors());
        return false;
    }
    m_editor.setHeader(QStringLiteral("Customer"), key);
    m_editor.txtCustomNomer->setText(*name);
    m_editor.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
