#include "documents/frame/save/deleteddocument.h"

#include "core/values/numericconversion.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documentkind.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tiz::documents {

namespace {

    using Row = std::vector<std::pair<QString, tiz::Value>>;

    // The values of row `row` but those of `left` (case-insensitive).
    Row valuesOf(const db::Recordset &rows, int row, const QStringList &left)
    {
        Row values;
        for (int field = 0; field < rows.fieldCount(); ++field) {
            const QString name = rows.column(field).name;
            if (!left.contains(name, Qt::CaseInsensitive))
                values.emplace_back(name, rows.valueAt(row, field));
        }
        return values;
    }

}  // namespace

const char *DeletedDocument::message()
{
    return "This document has been deleted by another user after it was opened. It stays open as you typed it, "
           "as a new document: press Save to store it again.";
}

bool DeletedDocument::isGone() const
{
    const DocumentEditor &e = m_editor;
    const auto key = modFunctions::ToLong(tiz::Value(e.pbInvKey)).value_or(0);
    if (e.pbNew || key <= 0)
        return false;
    db::Connection &connection = m_editor.connection();
    // The kind names its own table and key column, never outside text.
    db::Statement row = connection.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = ?")
                                               .arg(e.keyColumn(), QLatin1String(e.kind()->headerTable)),
                                           db::Connection::StatementUse::Once);
    if (!row.isValid() || !row.exec({ tiz::Value(static_cast<long long>(key)) }))
        return false;
    const bool found = row.next();
    while (row.next()) {
    }
    return !row.failed() && !found;
}

bool DeletedDocument::keepAsNew()
{
    DocumentEditor &e = m_editor;
    // A work order's OrdKey names the receipt line of what it made, which
    // went with it.
    QStringList headerLeft { e.keyColumn(), QStringLiteral("TxnID"), QStringLiteral("BalanceDue") };
    if (e.pbManufacture)
        headerLeft << QStringLiteral("OrdKey");
    const QStringList lineLeft { QString::fromLatin1(e.kind()->lineKeyColumn), QStringLiteral("TxnLineID") };
    const Row header = e.rs.isOpen() && e.rs.recordCount() > 0 ? valuesOf(e.rs, e.rs.currentRow(), headerLeft) : Row();
    std::vector<Row> lines;
    for (int line = 0; e.rsD.isOpen() && line < e.rsD.recordCount(); ++line)
        lines.push_back(valuesOf(e.rsD, line, lineLeft));

    // Nothing recalculates while the rows are replaced.
    e.mbCalcAllowed = false;
    e.mbTrackChanges = false;
    e.rs.close();
    e.rsD.close();
    e.pbNew = true;
    e.pbInvKey = QStringLiteral("-1");
    if (!e.Form_Load())
        return false;
    // Columns the new row does not take (read from a join) are left.
    for (const auto &[column, value] : header)
        e.setHeader(column, value);
    for (size_t line = 0; line < lines.size(); ++line) {
        if (int(line) >= e.rsD.recordCount())
            e.rsD.insertNew(e.rsD.recordCount());
        for (const auto &[column, value] : lines[line]) {
            const int field = e.rsD.fieldIndex(column);
            if (field >= 0)
                e.rsD.setValueAt(int(line), field, value);
        }
    }
    e.mbCalcAllowed = true;
    e.RecalcTotals();
    e.mbTrackChanges = true;
    e.SetChanged(true);
    return true;
}

}  // namespace tiz::documents
