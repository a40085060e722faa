/*
 * Finds a record set column by its trimmed name, matching case exactly.
 */
#include "templates/utilities/fieldindex.h"

#include "platform/db/recordset.h"

namespace tiz::modFunctions {

int FieldIndex(const db::Recordset *recordset, const QString &name)
{
    const QString wanted = name.trimmed();
    // A null or closed record set and a blank name all give -1.
    if (!recordset || !recordset->isOpen() || wanted.isEmpty())
        return -1;
    for (int i = 0; i < recordset->fieldCount(); ++i)
        if (recordset->column(i).name.trimmed() == wanted)
            return i;
    return -1;
}

}  // namespace tiz::modFunctions
