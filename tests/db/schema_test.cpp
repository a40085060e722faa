/*
 * Checks the built-in Schema description without a database. One test compares it with a reference
 * index read from disk, and is skipped when that file is absent. The others check the description
 * for internal consistency: unique column names, index columns that exist, one primary key per
 * table, defaults and sizes that follow the storage rules, matching header and line join columns,
 * and the zero defaults the stock queries depend on.
 */
#include "db/schema.h"
#include "support/referencetables.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tiz::schema;
using tiz::test::readReferenceTables;
using tiz::test::ReferenceTable;
using tiz::test::ReferenceTables;
using tiz::test::referenceTablesPath;

namespace {

// Columns of the program's own that the reference index does not list:
// LastNum names no key, and an artificial one is harmless; an exchanged
// invoice keeps what QuickBooks holds of it, the company the QuickBooks
// items its invoices' shipping and header discount go as, a register sale
// what the till took under its prices.
const QStringList kUnlistedColumns { "LastNum.PKey", "Invoice.QbCopy", "Company.QbShippingItem",
    "Company.QbDiscountItem", "InvoiceDetail.LineRole", "Invoice.TillRounding" };

// Sorts case-insensitively and joins with ", ", so lists compare as one string and a failure shows
// the whole list; an empty list gives "".
QString joined(QStringList names)
{
    names.sort(Qt::CaseInsensitive);
    return names.join(u", ");
}

} // namespace

TEST(Schema, HoldsEveryTableAndColumnOfTheReferenceIndex)
{
    const ReferenceTables reference = readReferenceTables();
    if (!reference.found())
        GTEST_SKIP()
            << "No reference index of the tables at " << referenceTablesPath().toStdString()
            << " (shared/reference/tables.md beside the checkout, or TIZ_REFERENCE_TABLES)";
    ASSERT_FALSE(reference.tables.isEmpty())
        << "nothing read from " << reference.path.toStdString();
    EXPECT_EQ(reference.statedColumnCounts.size(), reference.tables.size());

    const Schema &schema = Schema::instance();
    QStringList described;
    for (const TableDef &table : schema.tables())
        described << table.name();
    QStringList listed;
    for (const ReferenceTable &table : reference.tables)
        listed << table.name;
    // Table names are compared case-insensitively; only the set of tables matters here.
    EXPECT_EQ(joined(described).toLower().toStdString(), joined(listed).toLower().toStdString());

    for (const ReferenceTable &table : reference.tables) {
        SCOPED_TRACE(table.name.toStdString());
        const TableDef *def = schema.table(table.name);
        ASSERT_NE(def, nullptr);
        // Starts with every listed column, and each described column removes its case-insensitive
        // matches; whatever remains was listed but not described.
        QStringList missing = table.columns;
        QStringList unlisted;
        QStringList spelt;
        for (const ColumnDef &column : def->columns()) {
            // Catches a name that matches only when case is ignored, such as "Invnomer" described
            // against a listed "InvNomer".
            if (!table.columns.contains(column.name)
                && table.columns.contains(column.name, Qt::CaseInsensitive))
                spelt << column.name;
            // removeIf returns how many entries it removed; zero means the column is not listed,
            // which is allowed only for the "Table.Column" entries in kUnlistedColumns.
            const qsizetype found = missing.removeIf([&](const QString &name) {
                return name.compare(column.name, Qt::CaseInsensitive) == 0;
            });
            if (found == 0 && !kUnlistedColumns.contains(table.name + u'.' + column.name))
                unlisted << column.name;
        }
        // The number of columns read for the table must equal the count the index states for it.
        EXPECT_EQ(table.columns.size(), reference.statedColumnCounts.value(table.name))
            << "the index read as its own count says";
        EXPECT_EQ(joined(spelt).toStdString(), "") << "spelt otherwise than the index first does";
        EXPECT_EQ(joined(missing).toStdString(), "") << "listed but not described";
        EXPECT_EQ(joined(unlisted).toStdString(), "") << "described but not listed";
    }
}

TEST(Schema, ColumnNamesAreUniquePerTableAndIndexesNameRealColumns)
{
    for (const TableDef &table : Schema::instance().tables()) {
        QSet<QString> seen;
        for (const ColumnDef &column : table.columns()) {
            // Names are compared in lower case, so two columns that differ only in case count as a
            // duplicate.
            EXPECT_FALSE(seen.contains(column.name.toLower()))
                << qPrintable(table.name()) << "." << qPrintable(column.name);
            seen.insert(column.name.toLower());
        }
        for (const QStringList &index : table.indexes())
            for (const QString &name : index)
                EXPECT_NE(table.column(name), nullptr)
                    << qPrintable(table.name()) << "." << qPrintable(name);
    }
}

TEST(Schema, FlagsAndNumbersFollowTheStorageRules)
{
    for (const TableDef &table : Schema::instance().tables()) {
        int keys = 0;
        for (const ColumnDef &column : table.columns()) {
            if (column.isPrimaryKey())
                ++keys;
            // A Boolean must be required with default 0, a numeric non-key column must have a
            // default, and a text column must have a positive size.
            if (column.type == ColumnType::Boolean) {
                EXPECT_TRUE(column.required) << qPrintable(column.name);
                EXPECT_EQ(column.defaultNumber, 0.0) << qPrintable(column.name);
            }
            if (column.isNumeric() && !column.isPrimaryKey()) {
                EXPECT_TRUE(column.defaultNumber.has_value()) << qPrintable(column.name);
            }
            if (column.type == ColumnType::Text) {
                EXPECT_GT(column.size, 0) << qPrintable(column.name);
            }
        }
        // Every table has exactly one primary-key column.
        EXPECT_EQ(keys, 1) << qPrintable(table.name());
    }
}

// Each header table and its line table share a number column of the same size, and the line table
// must have an index led by that column.
TEST(Schema, HeaderAndLineNumbersMatchInSize)
{
    const struct
    {
        const char *header, *lines, *column;
    } joins[] = {
        { "Invoice", "InvoiceDetail", "InvNomer" },
        { "SOrder", "OrderDetail", "InvNomer" },
        { "Estimate", "EstimateDetail", "InvNomer" },
        { "POrder", "POrderDetail", "POrdNomer" },
        { "POrder", "Receiver", "POrdNomer" },
        { "Receiver", "ReceiverDetail", "ReceiverNomer" },
        { "Payment", "PaymentDetail", "PaymentNomer" },
        { "PaymentVen", "PaymentDetailVen", "PaymentNomer" },
    };
    const Schema &schema = Schema::instance();
    for (const auto &join : joins) {
        const ColumnDef *header = schema.table(QString::fromLatin1(join.header))
                                      ->column(QString::fromLatin1(join.column));
        const ColumnDef *lines = schema.table(QString::fromLatin1(join.lines))
                                     ->column(QString::fromLatin1(join.column));
        ASSERT_TRUE(header && lines) << join.header;
        EXPECT_EQ(header->size, lines->size) << join.header;
        bool indexed = false;
        // Only the index's leading column counts, since that is the one a lookup by the join
        // column can use.
        for (const QStringList &index : schema.table(QString::fromLatin1(join.lines))->indexes())
            indexed = indexed || index.first() == QString::fromLatin1(join.column);
        EXPECT_TRUE(indexed) << join.lines;
    }
}

TEST(Schema, ViewsRelyOnZeroDefaults)
{
    const Schema &schema = Schema::instance();
    const ColumnDef *transfer
        = schema.table(QStringLiteral("ReceiverDetail"))->column(QStringLiteral("Transfer"));
    ASSERT_NE(transfer, nullptr);
    // Transfer must be required with default 0; a null Transfer would fail a "Transfer = 0" filter
    // such as the grouped stock query's.
    EXPECT_TRUE(transfer->required);
    EXPECT_EQ(transfer->defaultNumber, 0.0);
    // The grouped stock query's "InvKey >= 0" test relies on this zero default.
    EXPECT_EQ(schema.table(QStringLiteral("InvoiceDetail"))
                  ->column(QStringLiteral("InvKey"))
                  ->defaultNumber,
        0.0);
    EXPECT_EQ(
        schema.table(QStringLiteral("Company"))->column(QStringLiteral("BarCode"))->defaultNumber,
        2.0);
    EXPECT_EQ(schema.table(QStringLiteral("ItemType"))->keyColumn(), QStringLiteral("PKey"));
    EXPECT_EQ(schema.table(QStringLiteral("Status"))->column(QStringLiteral("StatusCode"))->type,
        ColumnType::Code);
}
