/*
 * Gives at run time the text the header's macros give as literals, so built and compiled
 * statements name locations alike.
 */
#include "db/views/locationname.h"

namespace tiz {

static_assert(LocationName::kCompanyLocation == 1, "TIZ_LOCATION_SHOWN_SQL names the company's location as 1");

QString LocationName::shownSql(const QString &table)
{
    return QStringLiteral(TIZ_LOCATION_SHOWN_SQL("%1")).arg(table);
}

QString LocationName::internalName()
{
    return QStringLiteral(TIZ_LOCATION_INTERNAL_NAME);
}

QString LocationName::unnamedCompany()
{
    return QStringLiteral(TIZ_LOCATION_UNNAMED_COMPANY);
}

}  // namespace tiz
