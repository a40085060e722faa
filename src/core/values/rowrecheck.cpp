#include "core/values/rowrecheck.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <utility>

namespace tiz::core {

RowRecheck::RowRecheck(QString table, QString keyColumn) : m_table(std::move(table)), m_keyColumn(std::move(keyColumn))
{
}

db::BatchStep RowRecheck::read(std::int64_t key) const
{
    return { QStringLiteral("SELECT %1.* FROM %1 WHERE %1.%2 = ?").arg(m_table, m_keyColumn),
             { tiz::Value(static_cast<long long>(key)) } };
}

RowRecheck::Outcome RowRecheck::check(db::Connection &connection, const db::Recordset &header,
                                      std::int64_t key) const
{
    const db::BatchStep again = read(key);
    db::Recordset row;
    if (!row.open(connection, again.sql, again.values))
        return Outcome::Failed;
    if (row.recordCount() == 0)
        return Outcome::Gone;
    if (!header.isOpen() || header.recordCount() == 0 || row.fieldCount() != header.fieldCount())
        return Outcome::Changed;
    for (int field = 0; field < row.fieldCount(); ++field) {
        const tiz::Value now = row.valueAt(0, field);
        const tiz::Value before = header.originalValueAt(0, field);
        if (now.kind() != before.kind() || !(now == before))
            return Outcome::Changed;
    }
    return Outcome::Same;
}

}  // namespace tiz::core
