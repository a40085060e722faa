#pragma once

#include "exchange/qbimport/writers/importdatabase.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace qb {

// The local rows the records of one piece of QuickBooks' answer name by
// ListID, read at once (a few hundred ListIDs a statement) rather than
// record by record: each is the row of the lowest key with that ListID, as
// a lookup by ListID finds it. Only rows that stood before the piece are
// known; a ListID none of them carries is left to the matchers, which add
// or re-point rows inside a record's own savepoint.
class PieceReferences
{
public:
    // columns: read with the key, in that order.
    PieceReferences(ImportDatabase &db, const QString &table, const QString &keyColumn, const QStringList &columns,
        const QStringList &listIds);

    // The key, then the columns; nullptr when no row carried the ListID.
    const Row *find(const QString &listId) const;

private:
    QString m_table;
    QHash<QString, Row> m_rows; // by the ListID as stored, case folded
};

} // namespace qb
