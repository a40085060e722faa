#include "core/database/serverrestore/restorablerows.h"

#include "db/columnbounds.h"
#include "db/schema.h"
#include "db/tabledef.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

#include <limits>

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

    // How the user knows a record of the tables that hold what the user
    // keeps: its kind, its number and, where it has one, its name.
    struct RecordWords
    {
        const char *table;
        const char *kind;
        const char *number;
        const char *name; // empty: none
    };
    constexpr RecordWords kRecordWords[] = {
        { "Customer", "customer", "CustomNomer", "FullName" },
        { "Vendor", "vendor", "VendorNomer", "FullName" },
        { "Product", "item", "ProductName", "FullName" },
        { "Invoice", "invoice", "InvNomer", "" },
        { "SOrder", "sales order", "InvNomer", "" },
        { "Estimate", "estimate", "InvNomer", "" },
        { "POrder", "purchase order", "POrdNomer", "" },
        { "Receiver", "receipt", "ReceiverNomer", "" },
        { "Payment", "payment", "PaymentNomer", "" },
        { "PaymentVen", "vendor payment", "PaymentNomer", "" },
    };

    const RecordWords *wordsFor(const QString &table)
    {
        for (const RecordWords &words : kRecordWords)
            if (table.compare(QLatin1String(words.table), Qt::CaseInsensitive) == 0)
                return &words;
        return nullptr;
    }

    // The rows a piece of the check reads: each piece is answered well
    // within the answer limit on a large company.
    constexpr int kPieceRows = 20'000;

    struct TableCheck
    {
        QString sql;
        QStringList names;
        bool inPieces = false;
    };

    // The check of one table: the first refused row of a piece (or, when
    // none is, the last row of the piece, to go on from), read as the key,
    // the record's number and name, each column's size, the row's size and
    // whether it is refused.
    TableCheck checkOf(const tiz::schema::TableDef &table)
    {
        TableCheck check;
        // A table without a key is named by its first column, and read whole.
        check.inPieces = table.hasIdentityKey();
        const QString key = table.keyColumn().isEmpty() ? table.columns().first().name : table.keyColumn();
        const RecordWords *words = wordsFor(table.name());
        const QString number = words ? QString::fromLatin1(words->number) : QString();
        const QString name = words && *words->name ? QString::fromLatin1(words->name) : QString();
        QStringList sizes, tooLong;
        for (const tiz::schema::ColumnDef &column : table.columns()) {
            sizes << QStringLiteral("CAST(%1 AS bigint) AS s%2").arg(sizeOf(column)).arg(check.names.size());
            if (isLong(column.type))
                tooLong << QStringLiteral("s%1 > %2").arg(check.names.size()).arg(tiz::schema::kLongestBackupValue);
            check.names << column.name;
        }
        QStringList sum;
        for (int i = 0; i < check.names.size(); ++i)
            sum << QStringLiteral("s%1").arg(i);
        const QString row = QStringLiteral("(%1 + %2)").arg(sum.join(QStringLiteral(" + "))).arg(check.names.size() - 1);
        tooLong << QStringLiteral("%1 > %2").arg(row).arg(tiz::schema::kLongestBackupRow);
        const QString text = QStringLiteral("CAST(%1 AS text)");
        // OFFSET 0 keeps each size computed once, however often it is named.
        check.sql = QStringLiteral("SELECT CAST(k AS text), n, m, %1, %2, CAST(CASE WHEN %3 THEN 1 ELSE 0 END AS integer) "
                                   "AS refused FROM (SELECT %4 AS k, %5 AS n, %6 AS m, %7 FROM %8 %9 OFFSET 0) sizes "
                                   "ORDER BY refused DESC, CASE WHEN %3 THEN k END, k DESC LIMIT 1")
                        .arg(sum.join(QStringLiteral(", ")), row, tooLong.join(QStringLiteral(" OR ")), key,
                             number.isEmpty() ? QStringLiteral("''") : text.arg(number),
                             name.isEmpty() ? QStringLiteral("''") : text.arg(name), sizes.join(QStringLiteral(", ")),
                             table.name(),
                             check.inPieces
                                 ? QStringLiteral("WHERE %1 > CAST(? AS bigint) ORDER BY %1 LIMIT %2").arg(key).arg(kPieceRows)
                                 : QString());
        return check;
    }

    QString recordText(const tiz::schema::TableDef &table, const tiz::db::Statement &query)
    {
        const RecordWords *words = wordsFor(table.name());
        const QString number = query.value(1).toText();
        const QString name = query.value(2).toText();
        if (!words || number.isEmpty())
            return QStringLiteral("The row of the table %1 whose %2 is %3")
                .arg(table.name(), table.keyColumn().isEmpty() ? table.columns().first().name : table.keyColumn(),
                     query.value(0).toText());
        const QString kind = QString::fromLatin1(words->kind);
        return name.isEmpty() || name == number ? QStringLiteral("The %1 %2").arg(kind, number)
                                                : QStringLiteral("The %1 %2 (%3)").arg(kind, number, name);
    }

    // The first row of `table` the restore would refuse, as a sentence.
    std::optional<QString> firstRefusedRow(tiz::db::Connection &company, const tiz::schema::TableDef &table)
    {
        const TableCheck check = checkOf(table);
        qint64 after = std::numeric_limits<qint64>::min();
        for (;;) {
            tiz::db::Statement query = company.prepare(check.sql, tiz::db::Connection::StatementUse::Once);
            const bool ran = query.isValid()
                && (check.inPieces ? query.exec({ tiz::Value(after) }) : query.exec());
            if (!ran)
                return std::nullopt;
            if (!query.next())
                return query.failed() ? std::nullopt : std::optional(QString());
            const int sizes = 3;
            if (query.value(sizes + int(check.names.size()) + 1).toInteger() == 0) {
                if (!check.inPieces)
                    return QString();
                after = query.value(0).toText().toLongLong();
                continue;
            }
            const QString record = recordText(table, query);
            for (int i = 0; i < check.names.size(); ++i) {
                const qint64 size = query.value(sizes + i).toInteger();
                if (size > tiz::schema::kLongestBackupValue)
                    return record
                        + QStringLiteral(" holds in its column %1 a value of %2 MB as a backup holds it, more than the "
                                         "%3 MB a restore of the backup takes of one value.")
                              .arg(check.names.at(i))
                              .arg(roundedUpMegabytes(size))
                              .arg(tiz::schema::kLongestBackupValue / (1024 * 1024));
            }
            return record
                + QStringLiteral(" takes %1 MB as a backup holds it, more than the %2 MB a restore of the backup takes "
                                 "of one row.")
                      .arg(roundedUpMegabytes(query.value(sizes + int(check.names.size())).toInteger()))
                      .arg(tiz::schema::kLongestBackupRow / (1024 * 1024));
        }
    }

} // namespace

QString RestorableRows::problemIn(tiz::db::Connection &company)
{
    // The check reads every row of the company: its pieces are answered
    // within the answer limit on any honest company, and a piece that takes
    // longer (a record of very long memos) is a long read, not a silent
    // server.
    const tiz::db::Connection::UnlimitedWait wait(company);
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
