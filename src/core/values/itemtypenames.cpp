/*
 * Writes the fixed list of item kind names into ItemType by position. The keys are read in
 * ascending order, the name at each index updates the row holding the key at that index, and names
 * beyond the existing rows are inserted. All of this runs inside one transaction, which is
 * committed only after every statement has succeeded.
 */
#include "core/values/itemtypenames.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

namespace Module1 {

namespace {

constexpr const char *kItemTypeNames[] = {
    "Service",  "Inventory Part", "Non-Inventory Part", "Fixed Asset",    "Other Charge",    "Subtotal",
    "Group",    "Discount",       "Payment",            "Sales Tax Item", "Sales Tax Group", "Inventory Assembly",
};

}  // namespace

bool WriteItemTypeNames(tiz::db::Connection &connection)
{
    tiz::db::Recordset rows;
    if (!rows.open(connection, QStringLiteral("SELECT PKey FROM ItemType ORDER BY PKey")))
        return false;
    QList<tiz::Value> keys;
    for (rows.moveFirst(); !rows.isEOF(); rows.moveNext())
        keys << rows.value(0);
    tiz::db::Transaction transaction(connection);
    int index = 0;
    // Rows past the twelfth are left as they are.
    for (const char *name : kItemTypeNames) {
        const bool written =
            index < keys.size()
                ? connection.execute(QStringLiteral("UPDATE ItemType SET iType = ? WHERE PKey = ?"),
                                     {QString::fromLatin1(name), keys.at(index)})
                : connection.execute(QStringLiteral("INSERT INTO ItemType (iType) VALUES (?)"),
                                     {QString::fromLatin1(name)});
        if (!written)
            return false;
        ++index;
    }
    return transaction.commit();
}

}  // namespace Module1
