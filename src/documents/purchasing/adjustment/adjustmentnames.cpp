#include "documents/purchasing/adjustment/adjustmentnames.h"

#include "core/values/fieldvalues.h"
#include "documents/frame/save/documentnames.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace tiz::documents {

AdjustmentNames::AdjustmentNames(const frmAdjust &editor) : m_editor(editor)
{
    core::NamedRecords locations { QStringLiteral("Warehouse"), QStringLiteral("PKey"), {} };
    if (const std::int64_t location = namedAnew("Warehouse"); location > 0) {
        locations.keys.insert(location);
        const int entry = editor.cmbWarehouse->findData(int(location));
        m_locations[location] = QStringLiteral("location ")
                                + (entry >= 0 ? editor.cmbWarehouse->itemText(entry).trimmed() : QString::number(location));
    }
    std::optional<core::NamedParty> customer;
    if (const std::int64_t key = namedAnew("TermsKey"); key > 0)
        customer = core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), key };
    m_rows = core::NamedRows(core::AppliedDocuments(), std::move(customer), { std::move(locations) });
}

// The key header column `column` holds when a new adjustment names it or a
// stored one names it anew; 0 otherwise (the stored adjustment names it
// already: its delete is refused).
std::int64_t AdjustmentNames::namedAnew(const char *column) const
{
    const db::Recordset &row = m_editor.rs;
    const int field = row.fieldIndex(QLatin1String(column));
    if (field < 0)
        return 0;
    const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(row.valueAt(row.currentRow(), field))));
    if (!m_editor.pbNew && key == std::int64_t(Module1::NumOrZero(Module1::FieldNum(row.originalValue(field)))))
        return 0;
    return key;
}

void AdjustmentNames::sendWith(std::vector<db::BatchStep> &batch, db::Engine engine) const
{
    m_rows.sendAhead(batch, engine);
}

bool AdjustmentNames::allThere(db::Connection &connection) const
{
    return m_rows.allThere(connection, [this](const core::NamedRows::Missing &missing) {
        QStringList gone;
        if (missing.party)
            gone << QStringLiteral("customer ") + m_editor.txtCustomNomer->text().trimmed();
        for (const auto &[table, keys] : missing.records)
            for (const std::int64_t key : keys)
                gone << m_locations.at(key);
        return DocumentNames::refusalText(QStringLiteral("adjustment"), gone);
    });
}

}  // namespace tiz::documents
