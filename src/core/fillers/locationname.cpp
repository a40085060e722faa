/*
 * Builds the SQL for a Warehouse row's shown name. Key 1 with a non-empty WarehouseName shows that
 * name. A row stored under the internal name shows the unnamed-company text. Any other row shows
 * its FullName.
 */
#include "core/fillers/locationname.h"

namespace tiz::core {

QString LocationName::shownSql(const QString &table)
{
    return QStringLiteral("CASE WHEN %1.PKey = %2 AND %1.WarehouseName IS NOT NULL AND %1.WarehouseName <> ''"
                          " THEN %1.WarehouseName WHEN %1.FullName = '%3' THEN '%4' ELSE %1.FullName END")
        .arg(table)
        .arg(kCompanyLocation)
        .arg(internalName())
        .arg(unnamedCompany());
}

QString LocationName::internalName()
{
    return QStringLiteral("_Company");
}

QString LocationName::unnamedCompany()
{
    return QStringLiteral("Our Company");
}

}  // namespace tiz::core
