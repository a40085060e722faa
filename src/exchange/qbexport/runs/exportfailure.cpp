#include "exchange/qbexport/runs/exportfailure.h"

#include "platform/db/connection.h"
#include "platform/db/providererror.h"

namespace qb {

ExportFailure ExportFailure::reading(const tiz::db::Connection &connection, const QString &table)
{
    return ExportFailure(QStringLiteral("%1 could not be read: %2")
                             .arg(table, tiz::errorDescriptions(connection.errors())));
}

} // namespace qb
