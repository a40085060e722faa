#include "documents/stockmove/jobcustomer.h"

#include "core/editors/recordpickers.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "core/values/numericconversion.h"
#include "core/windows/messages.h"
#include "documents/frame/documenteditor.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"

#include <QLineEdit>
#include <stdexcept>

namespace tiz::documents {

void JobCustomer::showParty()
{
    const auto key = modFunctions::ToLong(Module1::FieldNum(m_editor.header(QStringLiteral("Customer")))).value_or(0);
    if (key <= 0) {
        m_editor.txtCustomNomer->clear();
        return;
    }
    const std::optional<QString> name = Module1::GetCustomerName(m_editor.connection(), key);
    if (!name)
        throw std::runtime_error(m_editor.connection().errors().value(0).description.toStdString());
    m_editor.txtCustomNomer->setText(*name);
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
