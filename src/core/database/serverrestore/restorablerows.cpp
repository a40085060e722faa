#include "core/database/serverrestore/restorablerows.h"

#include "db/columnbounds.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace Module1 {

namespace {

    using tiz::schema::ColumnType;

    qint64 roundedUpMegabytes(qint64 bytes)
    {
        return (bytes + 1024 * 1024 - 1) / (1024 * 1024);
    }

    // The bytes the backup takes to hold a column's value: "\N" for Null.
    QString sizeOf(const tiz::schema::ColumnDef &column)
    {
        const QString text = QStringLiteral("CAST(%1 AS text)").arg(column.name);
        switch (column.type) {
        case ColumnType::Text:
        case ColumnType::Memo:
            // Each backslash, line end, carriage return, tab, backspace,
            // form feed and vertical tab is written as two.
            return QStringLiteral("COALESCE(octet_length(%1) + length(%1) - length(translate(%1, "
                                  "chr(92) || chr(10) || chr(13) || chr(9) || chr(8) || chr(12) || chr(11), '')), 2)")
                .arg(text);
        case ColumnType::Blob:
            return QStringLiteral("COALESCE(3 + 2 * CAST(octet_length(%1) AS bigint), 2)").arg(column.name);
        default:
            return QStringLiteral("COALESCE(octet_length(%1), 2)").arg(text);
        }
    }

    bool isLong(ColumnType type)
    {
        return type == ColumnType::Text || type == ColumnType::Memo || type == ColumnType::Blob;
    }

    // The first row of `table` the restore would refuse, as a sentence.
    std::optional<QString> firstRefusedRow(tiz::db::Connection &company, const tiz::schema::TableDef &table)
    {
        // A table without a key is named by its first column.
        const QString key = table.keyColumn().isEmpty() ? table.columns().first().name : table.keyColumn();
        QStringList sizes, names, tooLong;
        for (const tiz::schema::ColumnDef &column : table.columns()) {
            sizes << QStringLiteral("CAST(%1 AS bigint) AS s%2").arg(sizeOf(column)).arg(names.size());
            if (isLong(column.type))
                tooLong << QStringLiteral("s%1 > %2").arg(names.size()).arg(tiz::schema::kLongestBackupValue);
            names << column.name;
        }
        QStringList sum;
        for (int i = 0; i < names.size(); ++i)
            sum << QStringLiteral("s%1").arg(i);
        const QString row = QStringLiteral("(%1 + %2)").arg(sum.join(QStringLiteral(" + "))).arg(names.size() - 1);
        tooLong << QStringLiteral("%1 > %2").arg(row).arg(tiz::schema::kLongestBackupRow);
        tiz::db::Statement query = company.prepare(
            QStringLiteral("SELECT CAST(k AS text), %1, %2 FROM (SELECT %3 AS k, %4 FROM %5) sizes WHERE %6 LIMIT 1")
                .arg(sum.join(QStringLiteral(", ")), row, key, sizes.join(QStringLiteral(", ")),
                     table.name(), tooLong.join(QStringLiteral(" OR "))),
            tiz::db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec())
            return std::nullopt;
        if (!query.next())
            return query.failed() ? std::nullopt : std::optional(QString());
        const QString record = QStringLiteral("The row of the table %1 whose %2 is %3")
                                   .arg(table.name(), key, query.value(0).toText());
        for (int i = 0; i < names.size(); ++i) {
            const qint64 size = query.value(i + 1).toInteger();
            if (size > tiz::schema::kLongestBackupValue)
                return record
                    + QStringLiteral(" holds in its column %1 a value of %2 MB as a backup holds it, more than the %3 "
                                     "MB a restore of the backup takes of one value.")
                          .arg(names.at(i))
                          .arg(roundedUpMegabytes(size))
                          .arg(tiz::schema::kLongestBackupValue / (1024 * 1024));
        }
        return record
            + QStringLiteral(" takes %1 MB as a backup holds it, more than the %2 MB a restore of the backup takes of "
                             "one row.")
                  .arg(roundedUpMegabytes(query.value(names.size() + 1).toInteger()))
                  .arg(tiz::schema::kLongestBackupRow / (1024 * 1024));
    }

} // namespace

QString RestorableRows::problemIn(tiz::db::Connection &company)
{
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables()) {
        const std::optional<QString> problem = firstRefusedRow(company, table);
        if (!problem)
            return QStringLiteral("The rows of the table %1 could not be checked: %2")
                .arg(table.name(), tiz::errorDescriptions(company.errors()));
        if (!problem->isEmpty())
            return *problem + QStringLiteral(" Shorten it, then make the backup again.");
    }
    return {};
}

} // namespace Module1
