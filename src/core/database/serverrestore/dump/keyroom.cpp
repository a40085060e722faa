#include "core/database/serverrestore/dump/keyroom.h"

#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/failuremessages.h"

#include <limits>

namespace Module1 {

namespace {

    constexpr qint64 kLargestKey = std::numeric_limits<qint32>::max();
    // The new rows a company's table must have room for after its numbering:
    // fifty years of the largest shop's invoice lines.
    constexpr qint64 kRoomForRows = 100'000'000;
    // The largest number the next new row of a table may take.
    constexpr qint64 kLatestNextKey = kLargestKey - kRoomForRows + 1;

    QString noRoom(const QString &what)
    {
        return what
            + QStringLiteral(": fewer than %1 new rows could be numbered after it, up to %2, the largest a key holds.")
                  .arg(kRoomForRows)
                  .arg(kLargestKey);
    }

} // namespace

QString KeyRoom::refusal(const QString &table, qint64 highestKey, std::optional<qint64> nextKey)
{
    if (highestKey + 1 > kLatestNextKey)
        return noRoom(QStringLiteral("The keys of the table %1 in the backup reach %2").arg(table).arg(highestKey));
    if (nextKey && *nextKey > kLatestNextKey)
        return noRoom(QStringLiteral("The backup numbers the next new row of the table %1 %2").arg(table).arg(*nextKey));
    return {};
}

std::optional<qint64> KeyRoom::nextKeyOf(const DumpRestorePlan &plan, const tiz::schema::TableDef &table)
{
    const DumpRestorePlan::SequenceNumber *read = plan.sequence(&table);
    if (!read)
        return std::nullopt;
    return read->called ? read->value + 1 : read->value;
}

std::optional<qint64> KeyRoom::highestKey(tiz::db::Connection &database, const tiz::schema::TableDef &table,
                                          QString *error)
{
    database.clearErrors();
    const tiz::Value highest
        = database.scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(table.keyColumn(), table.name()));
    if (!database.errors().isEmpty()) {
        *error = QStringLiteral("The keys of the table %1 could not be read: %2")
                     .arg(table.name(), tiz::errorDescriptions(database.errors()));
        return std::nullopt;
    }
    return highest.isEmptyOrNull() ? 0 : highest.toInteger();
}

QString KeyRoom::refusalIn(tiz::db::Connection &database, const DumpRestorePlan &plan, QString *error)
{
    error->clear();
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        if (!table.hasIdentityKey())
            continue;
        const std::optional<qint64> highest = highestKey(database, table, error);
        if (!highest)
            return {};
        const QString refused = refusal(table.name(), *highest, nextKeyOf(plan, table));
        if (!refused.isEmpty())
            return refused;
    }
    return {};
}

} // namespace Module1
