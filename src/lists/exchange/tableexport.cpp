/*
 * Exports a table as CSV. It checks the name, selects every column and gathers the header and rows
 * in memory in a CsvWriter. Only then does it write the file through QSaveFile, returning a
 * message for the first step that fails.
 */
#include "lists/exchange/tableexport.h"

#include "platform/text/csvwriter.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

#include <QSaveFile>
#include <vector>

namespace tiz::lists {

QString TableExport::write(db::Connection &connection, const QString &table, const QString &path)
{
    // The name is pasted into the SQL text, so only a plain identifier is let through.
    if (!db::Dialect::isPlainIdentifier(table))
        return QStringLiteral("'%1' is no table name.").arg(table);
    db::Statement query = connection.prepare(
        QStringLiteral("SELECT * FROM ") + table, db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec())
        return connection.errors().isEmpty() ? QStringLiteral("The table cannot be read.")
                                             : connection.errors().first().description;
    CsvWriter csv;
    QStringList names;
    for (int i = 0; i < query.columnCount(); ++i)
        names << query.column(i).name;
    csv.addRecord(names);
    std::vector<Value> row;
    while (query.next()) {
        query.readRow(row);
        csv.addValues(QList<Value>(row.begin(), row.end()));
    }
    if (query.failed())
        return connection.errors().isEmpty() ? QStringLiteral("The table cannot be read.")
                                             : connection.errors().first().description;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit() replaces the target only when every byte
    // was written.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv.bytes()) != csv.bytes().size()
        || !file.commit())
        return QStringLiteral("The file %1 cannot be written: %2").arg(path, file.errorString());
    return {};
}

} // namespace tiz::lists
