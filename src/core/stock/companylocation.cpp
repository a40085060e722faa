#include "core/stock/companylocation.h"

#include "db/views/locationname.h"
#include "platform/db/connection.h"
#include "platform/db/rows/firstuserow.h"

namespace tiz::core {

namespace {

    // Writes location 1 unless `existsSql` finds a row.
    bool insertUnless(db::Connection &connection, const QString &existsSql, const QList<Value> &existsValues)
    {
        // The key is written, never drawn: the table's numbering may stand
        // past rows deleted before. On the server the numbering then goes
        // on past it, should it not have drawn a key yet; the table's lock
        // keeps every other writer from drawing one meanwhile.
        QStringList afterInsert;
        if (connection.engine() == db::Engine::Postgres)
            afterInsert << QStringLiteral(
                "SELECT setval(s.seq, GREATEST(COALESCE(pg_sequence_last_value(s.seq), 0), 1)) "
                "FROM (SELECT CAST(pg_get_serial_sequence('warehouse', 'pkey') AS regclass) AS seq) AS s");
        return db::FirstUseRow::insertIfMissing(connection, QStringLiteral("Warehouse"), existsSql, existsValues,
            QStringLiteral("INSERT INTO Warehouse (PKey, FullName) VALUES (?, ?)"),
            { Value(LocationName::kCompanyLocation), Value(LocationName::internalName()) }, nullptr,
            afterInsert);
    }

}  // namespace

bool CompanyLocation::addToEmptyTable(db::Connection &connection)
{
    return insertUnless(connection, QStringLiteral("SELECT PKey FROM Warehouse"), {});
}

bool CompanyLocation::addIfMissing(db::Connection &connection)
{
    return insertUnless(connection, QStringLiteral("SELECT PKey FROM Warehouse WHERE PKey = ?"),
                        { Value(LocationName::kCompanyLocation) });
}

}  // namespace tiz::core
