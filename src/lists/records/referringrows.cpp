/*
 * Runs one usage query with the record's key at every placeholder and joins the entries its rows
 * give, in row order and each distinct text once; entryText turns a cell into such text.
 */
#include "lists/records/referringrows.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QSet>

namespace tiz::lists {

std::optional<QString> referringRows(db::Connection &connection, const QString &sql,
    std::int64_t key, const std::function<QString(db::Statement &row)> &entry)
{
    QList<Value> values;
    // The query "Warehouse = ? OR (TxnType IN (2, 3) AND TermPkey = ?)" has two '?', so it gets
    // two copies of the key.
    for (qsizetype i = 0, n = sql.count(QLatin1Char('?')); i < n; ++i)
        values << Value(static_cast<long long>(key));
    db::Statement query = connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(values))
        return std::nullopt;
    // A document found on several of its lines is listed once, where its
    // first line comes.
    QString entries;
    QSet<QString> listed;
    while (query.next()) {
        const QString text = entry(query);
        if (!listed.contains(text)) {
            listed.insert(text);
            entries += text;
        }
    }
    // A failure while stepping through rows also gives nullopt, so a partial list is never
    // returned as if it were complete.
    if (query.failed())
        return std::nullopt;
    return entries;
}

QString entryText(const Value &value)
{
    return value.isEmptyOrNull() ? QString() : value.toText();
}

} // namespace tiz::lists
