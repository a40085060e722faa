/*
 * Gathers what an adjustment's save names anew, so that another clerk's delete of it can be locked
 * out and checked for. The constructor reads the header's location and customer keys and the keys
 * of the lines, builds a core::NamedRows over them, and keeps a label for each key to use in a
 * refusal. sendWith() puts the lock into the caller's batch, and allThere() checks afterwards that
 * every named row still exists, wording any that are gone. Build it before the header row is
 * written, since namedAnew() and storedItems() compare against values as read.
 */
#include "documents/purchasing/adjustment/adjustmentnames.h"

#include "core/connection/companysettings.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/save/holds/documentnames.h"
#include "documents/frame/save/linerewrite.h"
#include "documents/purchasing/adjustment/adjustmentdifferences.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "platform/db/connection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace tiz::documents {

AdjustmentNames::AdjustmentNames(const frmAdjust &editor, const LineRewrite &lines) : m_editor(editor)
{
    // The location set starts with no keys; one goes in only when the header names a location
    // anew.
    core::NamedRecords locations { QStringLiteral("Warehouse"), QStringLiteral("PKey"), {} };
    if (const std::int64_t location = namedAnew("Warehouse"); location > 0) {
        locations.keys.insert(location);
        // When the combo has no entry for the key, findData() gives -1 and the label falls back to
        // the number: key 7 unlisted gives "location 7".
        const int entry = editor.cmbWarehouse->findData(int(location));
        m_locations[location] = QStringLiteral("location ")
                                + (entry >= 0 ? editor.cmbWarehouse->itemText(entry).trimmed() : QString::number(location));
    }
    // No customer is locked unless TermsKey is named anew.
    std::optional<core::NamedParty> customer;
    if (const std::int64_t key = namedAnew("TermsKey"); key > 0)
        customer = core::NamedParty { QStringLiteral("Customer"), QStringLiteral("CustomerKey"), key };
    m_rows = core::NamedRows(core::AppliedDocuments(), std::move(customer),
                             { std::move(locations), itemsNamedAnew(lines) });
    m_rows.amountsTakenAt(Module1::gAmountDecimals);
}

core::NamedRecords AdjustmentNames::itemsNamedAnew(const LineRewrite &lines)
{
    core::NamedRecords items { QStringLiteral("Product"), QStringLiteral("ProductKey"), {} };
    const int keyColumn = lines.columnOf("ProductKey");
    const int nameColumn = lines.columnOf("ProductCode");  // the item's full name, as the grid shows it
    const std::set<std::int64_t> stored = storedItems();
    for (const LineRewrite::Line &line : lines.lines()) {
        // A key that reads as 0 or less names no item and is skipped.
        const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(line[size_t(keyColumn)])));
        // The set drops a repeated key, and try_emplace keeps the first line's name for it.
        if (key <= 0 || stored.count(key))
            continue;
        items.keys.insert(key);
        m_items.try_emplace(key, QStringLiteral("item ") + Module1::FieldText(line[size_t(nameColumn)]).toText().trimmed());
    }
    return items;
}

std::set<std::int64_t> AdjustmentNames::storedItems() const
{
    std::set<std::int64_t> stored;
    // A new adjustment has no stored lines, so every line's item counts as named anew.
    if (m_editor.pbNew)
        return stored;
    const db::Recordset &rows = m_editor.rsD;
    const int key = rows.fieldIndex(QStringLiteral("ProductKey"));
    const int difference = rows.fieldIndex(QStringLiteral("Difference"));
    // The difference is taken as read, not as typed: a stored line the clerk has just set to zero
    // still counts as stored, and a line newly given a difference does not.
    for (int row = 0; row < rows.recordCount(); ++row)
        if (AdjustmentDifferences::differenceOf(rows.originalValueAt(row, difference)) != 0)
            stored.insert(std::int64_t(Module1::NumOrZero(Module1::FieldNum(rows.valueRefAt(row, key)))));
    return stored;
}

// The key header column `column` holds when a new adjustment names it or a
// stored one names it anew; 0 otherwise (the stored adjustment names it
// already: its delete is refused).
std::int64_t AdjustmentNames::namedAnew(const char *column) const
{
    const db::Recordset &row = m_editor.rs;
    const int field = row.fieldIndex(QLatin1String(column));
    // A header without this column names nothing.
    if (field < 0)
        return 0;
    const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(row.valueAt(row.currentRow(), field))));
    // On a stored adjustment an unchanged key gives 0: a warehouse read as 3 and still 3 gives 0,
    // but changed to 5 it gives 5.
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
    // The callback runs only for the rows found missing, and builds the refusal from the labels
    // kept at construction.
    return m_rows.allThere(connection, [this](const core::NamedRows::Missing &missing) {
        QStringList gone;
        if (missing.party)
            gone << QStringLiteral("customer ") + m_editor.txtCustomNomer->text().trimmed();
        for (const auto &[table, keys] : missing.records)
            for (const std::int64_t key : keys)
                gone << (table == QLatin1String("Product") ? m_items.at(key) : m_locations.at(key));
        return DocumentNames::refusalText(QStringLiteral("adjustment"), gone);
    });
}

}  // namespace tiz::documents
