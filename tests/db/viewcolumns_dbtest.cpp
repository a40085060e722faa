#include "db/databasebuilder.h"
#include "db/schema.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "support/testdatabase.h"
#include "support/testenv.h"

#include <gtest/gtest.h>

using tiz::db::Connection;
using tiz::db::Engine;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// "label type size kind" of every result column of `sql`, or the errors.
QStringList columnShapes(Connection &connection, const QString &sql, const QList<tiz::Value> &values = {})
{
    tiz::db::Statement statement = connection.prepare(sql);
    if (!statement.isValid() || !statement.exec(values))
        return { QStringLiteral("failed: ") + errorsOf(connection) };
    QStringList shapes;
    for (int i = 0; i < statement.columnCount(); ++i) {
        const tiz::db::ColumnInfo &column = statement.column(i);
        shapes << QStringLiteral("%1 %2 %3 kind %4")
                      .arg(column.name)
                      .arg(int(column.type))
                      .arg(column.definedSize)
                      .arg(int(column.kind));
    }
    return shapes;
}

// The same through a rowset's fields, as forms read them.
QStringList fieldShapes(Connection &connection, const QString &sql, const QList<tiz::Value> &values = {})
{
    tiz::db::Recordset rows;
    if (!rows.open(connection, sql, values, tiz::db::LockType::ReadOnly))
        return { QStringLiteral("failed: ") + errorsOf(connection) };
    QStringList shapes;
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const tiz::db::Field field = rows.field(i);
        shapes << QStringLiteral("%1 %2 %3 kind %4")
                      .arg(field.name())
                      .arg(int(field.type()))
                      .arg(field.definedSize())
                      .arg(int(rows.column(i).kind));
    }
    return shapes;
}

// The company database on both engines, whichever this run's engine is:
// the program's code reads labels, type codes and sizes, so the same SQL
// must describe its columns alike on either.
class ColumnsOnBothEngines : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        file = new TestDatabase(Engine::Sqlite);
        server = new TestDatabase(Engine::Postgres);
        for (TestDatabase *database : { file, server }) {
            ASSERT_TRUE(database->isReady());
            tiz::schema::DatabaseBuilder builder(database->connection());
            ASSERT_TRUE(builder.build()) << builder.lastError().toStdString();
        }
    }

    static void TearDownTestSuite()
    {
        delete file;
        delete server;
        file = server = nullptr;
    }

    // Every column that differs, as "file | server" lines.
    static void expectAlike(const QString &sql, const QList<tiz::Value> &values = {},
        QStringList (*shapes)(Connection &, const QString &, const QList<tiz::Value> &) = &columnShapes)
    {
        const QStringList onFile = shapes(file->connection(), sql, values);
        const QStringList onServer = shapes(server->connection(), sql, values);
        QString differences;
        for (qsizetype i = 0; i < std::max(onFile.size(), onServer.size()); ++i) {
            const QString left = onFile.value(i, QStringLiteral("-"));
            const QString right = onServer.value(i, QStringLiteral("-"));
            if (left != right)
                differences += QStringLiteral("\n  %1 | %2").arg(left, right);
        }
        EXPECT_TRUE(differences.isEmpty()) << sql.toStdString() << differences.toStdString();
    }

    static TestDatabase *file;
    static TestDatabase *server;
};

TestDatabase *ColumnsOnBothEngines::file = nullptr;
TestDatabase *ColumnsOnBothEngines::server = nullptr;

TEST_F(ColumnsOnBothEngines, EveryViewColumn)
{
    for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(Engine::Sqlite)) {
        expectAlike(QStringLiteral("SELECT * FROM %1").arg(view.name));
        expectAlike(QStringLiteral("SELECT * FROM %1").arg(view.name), {}, &fieldShapes);
    }
}

// A value given to the statement and read back: text without a limit on both
// (the file engine knows no type for it, the server makes it text).
TEST_F(ColumnsOnBothEngines, AParameterReadBack)
{
    const QString sql = QStringLiteral("SELECT ? AS Echo, ? AS Other");
    const QList<tiz::Value> values { tiz::Value("x"), tiz::Value("y") };
    expectAlike(sql, values);
    expectAlike(sql, values, &fieldShapes);
    EXPECT_EQ(columnShapes(file->connection(), sql, values),
        (QStringList { QStringLiteral("Echo %1 0 kind %2").arg(int(tiz::db::DataType::LongVarWChar)).arg(int(tiz::Value::Kind::Text)),
            QStringLiteral("Other %1 0 kind %2").arg(int(tiz::db::DataType::LongVarWChar)).arg(int(tiz::Value::Kind::Text)) }));
}

// Base tables keep their own spelling of a name the catalogue met spelt
// otherwise first (ProductSet.Pkey, ItemType.iType).
TEST_F(ColumnsOnBothEngines, EveryTableColumn)
{
    for (const tiz::schema::TableDef &table : tiz::schema::Schema::instance().tables())
        expectAlike(QStringLiteral("SELECT * FROM %1").arg(table.name()));
}

// The shapes the lists' own queries take: aliases no table or view has
// (kept as written, not folded), a flag and a sized text through an alias,
// a column written in another case than declared, computed figures.
TEST_F(ColumnsOnBothEngines, ListQueries)
{
    const char *const queries[] = {
        "SELECT Invoice.InvKey, Invoice.InvNomer, Warehouse.FullName AS Source, "
        "WarehouseN.FullName As Destination, Invoice.Total, Status.StatusName "
        "FROM ((Invoice LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey) "
        "LEFT JOIN Warehouse AS WarehouseN ON Invoice.TermPKey = WarehouseN.PKey) "
        "LEFT JOIN Status ON Invoice.Status = Status.StatusCode WHERE TxnType = 3",
        "SELECT PKey, FullName, Inactive AS Active FROM Warehouse",
        "SELECT CustomerKey, Hold AS OnHold, CompanyName AS Company FROM Customer",
        "SELECT pkey, itype, ITYPE AS IType FROM ItemType",
        "SELECT Stock.CustomerKey, Stock.FullName, Stock.On_Hand, Stock.IType FROM Stock",
        "SELECT CustomerKey, FullName, BalanceDue FROM CustomerBalance0 WHERE BalanceDue > 0",
    };
    for (const char *sql : queries)
        expectAlike(QString::fromLatin1(sql));
}

} // namespace
