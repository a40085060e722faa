/*
 * Keeps what the clerk typed in a document window and restores it into a new one. The constructor
 * copies the header's current row and every line as column and value pairs, skipping the left-out
 * columns, and putBack writes those pairs back by column name. The static helpers decide, after a
 * write conflict, whether the stored row is really gone, and word the message for that case.
 */
#include "documents/frame/save/holds/typedrecord.h"

#include "core/values/rowpresence.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

namespace tiz::documents {

TypedRecord::TypedRecord(const db::Recordset &header, const db::Recordset &lines, const QStringList &headerLeft,
                         const QStringList &lineLeft)
{
    // Only the header's current row is taken; a closed or empty header leaves nothing to put back.
    if (header.isOpen() && header.recordCount() > 0)
        m_header = valuesOf(header, header.currentRow(), headerLeft);
    for (int line = 0; lines.isOpen() && line < lines.recordCount(); ++line)
        m_lines.push_back(valuesOf(lines, line, lineLeft));
}

// The values of row `row` but those of `left`.
TypedRecord::Row TypedRecord::valuesOf(const db::Recordset &rows, int row, const QStringList &left)
{
    Row values;
    for (int field = 0; field < rows.fieldCount(); ++field) {
        const QString name = rows.column(field).name;
        // A left column matches whatever its case, so "PKey" also leaves out "pkey".
        if (!left.contains(name, Qt::CaseInsensitive))
            values.emplace_back(name, rows.valueAt(row, field));
    }
    return values;
}

void TypedRecord::putBack(const std::function<bool(const QString &, const tiz::Value &)> &setHeader,
                          db::Recordset &lines) const
{
    // setHeader's result is ignored: a column it refuses is simply dropped.
    for (const auto &[column, value] : m_header)
        setHeader(column, value);
    for (size_t line = 0; line < m_lines.size(); ++line) {
        // Lines are filled in order, so each missing row is appended at the end just before it is
        // written.
        if (int(line) >= lines.recordCount())
            lines.insertNew(lines.recordCount());
        for (const auto &[column, value] : m_lines[line]) {
            const int field = lines.fieldIndex(column);
            if (field >= 0)
                lines.setValueAt(int(line), field, value);
        }
    }
}

bool TypedRecord::isGone(db::Connection &connection, const QString &table, const QString &keyColumn, std::int64_t key)
{
    // Any other first error, or a key of zero or below, returns false and leaves the connection's
    // errors as they were.
    if (key <= 0 || connection.errors().value(0).number != db::Recordset::WriteConflictError)
        return false;
    const tiz::ProviderErrors conflict = connection.errors();
    // The conflict is copied before the errors are cleared, so the presence lookup starts with no
    // errors of its own.
    connection.clearErrors();
    const std::optional<bool> there = isThere(connection, table, keyColumn, key);
    // Gone only when the lookup succeeded and found no row; a failed lookup counts as not gone,
    // and the conflict's first error is set again.
    const bool gone = there && !*there;
    // A row another clerk changed is refused as the conflict says.
    if (!gone)
        connection.setError(conflict.first().number, conflict.first().description);
    return gone;
}

std::optional<bool> TypedRecord::isThere(db::Connection &connection, const QString &table, const QString &keyColumn,
                                         std::int64_t key)
{
    return core::RowPresence::of(connection, table, keyColumn, key);
}

QString TypedRecord::keptMessage(const QString &noun)
{
    // Both %1 take the noun, e.g. "This payment has been deleted … as a new payment".
    return QStringLiteral("This %1 has been deleted by another user after it was opened. It stays open as you typed "
                          "it, as a new %1: press Save to store it again.")
        .arg(noun);
}

}  // namespace tiz::documents
