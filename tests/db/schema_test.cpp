#include "db/schema.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace tiz::schema;

namespace {

struct TableCount
{
    const char *table;
    int columns;
};

// Columns per table; LastNum carries one key column of its own besides its
// twelve number columns.
const TableCount kCounts[] = {
    {"Company", 36},       {"Users", 35},          {"LastNum", 13},      {"Template", 6},
    {"Status", 2},         {"ItemType", 3},        {"Warehouse", 12},    {"CustomerType", 6},
    {"VendorType", 6},     {"JobType", 6},         {"JobStatus", 2},     {"PaymentTerms", 11},
    {"PaymentMethod", 5},  {"ShipMethod", 4},      {"SalesTaxCode", 6},  {"Comments", 4},
    {"Customer", 60},      {"Vendor", 60},         {"Product", 42},      {"ProductSet", 4},
    {"ImageP", 3},         {"Invoice", 67},        {"InvoiceDetail", 19}, {"SOrder", 57},
    {"OrderDetail", 18},   {"Estimate", 57},       {"EstimateDetail", 18}, {"POrder", 52},
    {"POrderDetail", 19},  {"Receiver", 49},       {"ReceiverDetail", 24}, {"Payment", 18},
    {"PaymentDetail", 10}, {"PaymentVen", 18},     {"PaymentDetailVen", 10},
};

}  // namespace

TEST(Schema, HoldsEveryTableWithItsColumns)
{
    const Schema &schema = Schema::instance();
    EXPECT_EQ(schema.tables().size(), qsizetype(std::size(kCounts)));
    for (const TableCount &count : kCounts) {
        const TableDef *table = schema.table(QString::fromLatin1(count.table));
        ASSERT_NE(table, nullptr) << count.table;
        EXPECT_EQ(table->columns().size(), count.columns) << count.table;
    }
}

TEST(Schema, ColumnNamesAreUniquePerTableAndIndexesNameRealColumns)
{
    for (const TableDef &table : Schema::instance().tables()) {
        QSet<QString> seen;
        for (const ColumnDef &column : table.columns()) {
            EXPECT_FALSE(seen.contains(column.name.toLower())) << qPrintable(table.name()) << "."
                                                               << qPrintable(column.name);
            seen.insert(column.name.toLower());
        }
        for (const QStringList &index : table.indexes())
            for (const QString &name : index)
                EXPECT_NE(table.column(name), nullptr) << qPrintable(table.name()) << "." << qPrintable(name);
    }
}

TEST(Schema, FlagsAndNumbersFollowTheStorageRules)
{
    for (const TableDef &table : Schema::instance().tables()) {
        int keys = 0;
        for (const ColumnDef &column : table.columns()) {
            if (column.isPrimaryKey())
                ++keys;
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
        EXPECT_EQ(keys, 1) << qPrintable(table.name());
    }
}

TEST(Schema, HeaderAndLineNumbersMatchInSize)
{
    const struct
    {
        const char *header, *lines, *column;
    } joins[] = {
        {"Invoice", "InvoiceDetail", "InvNomer"},     {"SOrder", "OrderDetail", "InvNomer"},
        {"Estimate", "EstimateDetail", "InvNomer"},   {"POrder", "POrderDetail", "POrdNomer"},
        {"POrder", "Receiver", "POrdNomer"},          {"Receiver", "ReceiverDetail", "ReceiverNomer"},
        {"Payment", "PaymentDetail", "PaymentNomer"}, {"PaymentVen", "PaymentDetailVen", "PaymentNomer"},
    };
    const Schema &schema = Schema::instance();
    for (const auto &join : joins) {
        const ColumnDef *header = schema.table(QString::fromLatin1(join.header))->column(QString::fromLatin1(join.column));
        const ColumnDef *lines = schema.table(QString::fromLatin1(join.lines))->column(QString::fromLatin1(join.column));
        ASSERT_TRUE(header && lines) << join.header;
        EXPECT_EQ(header->size, lines->size) << join.header;
        bool indexed = false;
        for (const QStringList &index : schema.table(QString::fromLatin1(join.lines))->indexes())
            indexed = indexed || index.first() == QString::fromLatin1(join.column);
        EXPECT_TRUE(indexed) << join.lines;
    }
}

TEST(Schema, ViewsRelyOnZeroDefaults)
{
    const Schema &schema = Schema::instance();
    const ColumnDef *transfer = schema.table(QStringLiteral("ReceiverDetail"))->column(QStringLiteral("Transfer"));
    ASSERT_NE(transfer, nullptr);
    EXPECT_TRUE(transfer->required);
    EXPECT_EQ(transfer->defaultNumber, 0.0);
    EXPECT_EQ(schema.table(QStringLiteral("InvoiceDetail"))->column(QStringLiteral("InvKey"))->defaultNumber, 0.0);
    EXPECT_EQ(schema.table(QStringLiteral("Company"))->column(QStringLiteral("BarCode"))->defaultNumber, 2.0);
    EXPECT_EQ(schema.table(QStringLiteral("ItemType"))->keyColumn(), QStringLiteral("PKey"));
    EXPECT_EQ(schema.table(QStringLiteral("Status"))->column(QStringLiteral("StatusCode"))->type, ColumnType::Code);
}
