#pragma once

#include <QString>
#include <QStringList>

namespace tiz::sheetimport {

// What an opener hands the import window for one kind of list: the table,
// its own key column, the column that identifies a record, the existence
// query and the importable columns of each mode.
struct ImportKind
{
    const char *regim;        // "Customer", "Vendor", "Product"
    const char *table;
    const char *rowKey;       // the table's generated key
    const char *keyField;     // pbKeyField
    const char *seekSql;      // pbSQLseek
    const char *updateColumns;
    const char *appendColumns;
    // What a row the import adds holds where its cells give nothing: an
    // item is an inventory part, as every other way of adding one makes it.
    // No column for the lists that need none.
    const char *addedDefaultColumn;
    int addedDefault;

    QString selectOf(bool update) const;
};

// The kind of a list by its regim; nullptr for any other list.
const ImportKind *findImportKind(const QString &regim);

}  // namespace tiz::sheetimport
