#include "platform/db/sqlite/sqlitestatement_p.h"

#include "platform/db/statements/columndescription_p.h"
#include "platform/db/sqlite/sqlitedriver_p.h"
#include "platform/db/statements/valuebinding_p.h"

#include <sqlite3.h>

namespace tiz::db {

namespace {

// Type code, kind and size from a declared column type such as
// "VARCHAR(50)", "DATETIME", "BOOLEAN" or "REAL".
void describeDeclaredType(const QString &declared, ColumnInfo &info)
{
    const QString type = declared.toUpper();
    const qsizetype open = type.indexOf(QLatin1Char('('));
    if (open > 0) {
        const qsizetype close = type.indexOf(QLatin1Char(')'), open);
        const QString inside = type.mid(open + 1, close - open - 1).section(QLatin1Char(','), 0, 0);
        info.definedSize = inside.trimmed().toInt();
    }
    if (type.contains(QLatin1String("BOOL")) || type == QLatin1String("BIT")
        || type.contains(QLatin1String("YESNO"))) {
        info.type = DataType::Boolean;
        info.kind = Value::Kind::Bool;
        info.definedSize = 2;
    } else if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME"))) {
        info.type = DataType::Date;
        info.kind = Value::Kind::DateTime;
        info.definedSize = 8;
    } else if (type.contains(QLatin1String("INT"))) {
        info.type = type.contains(QLatin1String("BIG")) ? DataType::BigInt
                    : type.contains(QLatin1String("SMALL")) ? DataType::SmallInt
                                                            : DataType::Integer;
        info.kind = Value::Kind::Integer;
        info.definedSize = info.type == DataType::BigInt ? 8 : info.type == DataType::SmallInt ? 2 : 4;
    } else if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("TEXT"))
               || type.contains(QLatin1String("CLOB"))) {
        info.type = info.definedSize > 0 ? DataType::VarWChar : DataType::LongVarWChar;
        info.kind = Value::Kind::Text;
    } else if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY"))) {
        info.type = DataType::LongVarBinary;
        info.kind = Value::Kind::Bytes;
        info.definedSize = 0;
    } else if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA"))
               || type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("MONEY"))) {
        info.type = DataType::Double;
        info.kind = Value::Kind::Double;
        info.definedSize = 8;
    } else if (type.contains(QLatin1String("NUMERIC")) || type.contains(QLatin1String("DECIMAL"))) {
        info.type = DataType::Numeric;
        info.kind = Value::Kind::Double;
        info.definedSize = 19;
    } else {
        // No declared type (an expression): the values decide.
        info.type = DataType::VarWChar;
        info.kind = Value::Kind::Empty;
        info.definedSize = 0;
    }
}

}  // namespace

SqliteStatement::SqliteStatement(SqliteDriver &driver, sqlite3_stmt *statement)
    : m_driver(driver), m_statement(statement)
{
    describeColumns();
}

SqliteStatement::SqliteStatement(SqliteDriver &driver, SqliteStatementCache::Entry kept, const QString &sql)
    : m_driver(driver), m_statement(kept.statement), m_cacheKey(sql),
      m_generation(driver.statements().generation())
{
    if (kept.columns.empty() && kept.reprepares == 0 && sqlite3_column_count(m_statement) > 0) {
        describeColumns();
        return;
    }
    m_columns = std::move(kept.columns);
    m_describedAt = kept.reprepares;
    describeAgainIfReprepared();
}

SqliteStatement::~SqliteStatement()
{
    if (m_cacheKey.isEmpty() || !m_driver.isOpen()) {
        sqlite3_finalize(m_statement);
        return;
    }
    m_driver.statements().give(m_cacheKey, { m_statement, std::move(m_columns), m_describedAt }, m_generation);
}

int SqliteStatement::reprepares() const
{
    return sqlite3_stmt_status(m_statement, SQLITE_STMTSTATUS_REPREPARE, 0);
}

// The engine prepares a statement again by itself when the schema changed
// under it (another connection's change, statistics): its columns may differ.
void SqliteStatement::describeAgainIfReprepared()
{
    if (reprepares() != m_describedAt)
        describeColumns();
}

void SqliteStatement::describeColumns()
{
    m_describedAt = reprepares();
    const int count = sqlite3_column_count(m_statement);
    m_columns.resize(count);
    for (int i = 0; i < count; ++i) {
        ColumnInfo &info = m_columns[i];
        // The engine names columns as the text writes them (a column without
        // an alias by its declared name), which is what the labels should be.
        info.name = QString::fromUtf8(sqlite3_column_name(m_statement, i));
        if (const char *table = sqlite3_column_table_name(m_statement, i))
            info.baseTable = QString::fromUtf8(table);
        if (const char *origin = sqlite3_column_origin_name(m_statement, i))
            info.baseColumn = QString::fromUtf8(origin);
        const char *declared = sqlite3_column_decltype(m_statement, i);
        describeDeclaredType(declared ? QString::fromUtf8(declared) : QString(), info);
        completeFromCatalogue(info);
    }
}

int SqliteStatement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_statement);
}

// SQLite refuses to bind a statement that has been stepped and not reset
// since (SQLITE_MISUSE): a statement run again is reset first, and every
// answer is checked, so a value is never silently left from the run before.
bool SqliteStatement::bind(int index, const Value &value)
{
    if (m_stepped) {
        sqlite3_reset(m_statement);  // its answer is the last run's, already reported
        m_stepped = false;
        m_rowPending = false;
        m_onRow = false;
    }
    const int position = index + 1;
    switch (value.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return bound(sqlite3_bind_null(m_statement, position), position);
    case Value::Kind::Text: {
        const QByteArray text = value.toText().toUtf8();
        return bound(sqlite3_bind_text(m_statement, position, text.constData(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT),
                     position);
    }
    case Value::Kind::Integer:
        return bound(sqlite3_bind_int64(m_statement, position, value.toInteger()), position);
    case Value::Kind::Double:
        return bound(sqlite3_bind_double(m_statement, position,
                                         ValueBinding::roundedDouble(value.toDouble())),
                     position);
    case Value::Kind::DateTime: {
        const QByteArray text = ValueBinding::dateTimeText(value.toDateTime()).toUtf8();
        if (text.isEmpty())
            return bound(sqlite3_bind_null(m_statement, position), position);
        return bound(sqlite3_bind_text(m_statement, position, text.constData(),
                                       static_cast<int>(text.size()), SQLITE_TRANSIENT),
                     position);
    }
    case Value::Kind::Bool:
        return bound(sqlite3_bind_int(m_statement, position, value.toBool() ? 1 : 0), position);
    case Value::Kind::Bytes: {
        const QByteArray bytes = value.toBytes();
        return bound(sqlite3_bind_blob64(m_statement, position, bytes.constData(),
                                         static_cast<sqlite3_uint64>(bytes.size()),
                                         SQLITE_TRANSIENT),
                     position);
    }
    }
    return bound(SQLITE_MISMATCH, position);
}

bool SqliteStatement::bound(int rc, int position)
{
    if (rc == SQLITE_OK)
        return true;
    m_driver.setError(rc, QStringLiteral("Value %1 of the statement could not be bound: %2")
                              .arg(position)
                              .arg(QString::fromUtf8(sqlite3_errstr(rc))));
    return false;
}

void SqliteStatement::clearBindings()
{
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::step()
{
    m_stepped = true;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE) {
        m_failed = true;
        m_driver.takeStatementError();
    }
    return false;
}

bool SqliteStatement::readsOnly() const
{
    return sqlite3_stmt_readonly(m_statement) != 0;
}

bool SqliteStatement::exec()
{
    sqlite3_reset(m_statement);
    m_stepped = false;
    m_failed = false;
    m_onRow = false;
    m_rowsAffected = 0;
    if (!m_driver.isOpen()) {
        m_failed = true;
        m_driver.takeError();
        return false;
    }
    if (!m_driver.acceptsStatements()) {
        m_failed = true;
        return false;
    }
    m_rowPending = step();
    if (m_failed) {
        sqlite3_reset(m_statement);
        return false;
    }
    describeAgainIfReprepared();
    if (!m_rowPending && sqlite3_stmt_readonly(m_statement) == 0)
        m_rowsAffected = sqlite3_changes64(m_driver.handle());
    return true;
}

// A statement stepped onto a row keeps the file's read transaction open
// until it is reset; its bindings stay for the next run.
void SqliteStatement::finish()
{
    sqlite3_reset(m_statement);
    m_stepped = false;
    m_rowPending = false;
    m_onRow = false;
}

bool SqliteStatement::next()
{
    if (m_rowPending) {
        m_rowPending = false;
        m_onRow = true;
        return true;
    }
    if (!m_onRow)
        return false;
    m_onRow = step();
    return m_onRow;
}

Value SqliteStatement::value(int index) const
{
    const ColumnInfo &info = m_columns[index];
    switch (sqlite3_column_type(m_statement, index)) {
    case SQLITE_NULL:
        return Value::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 number = sqlite3_column_int64(m_statement, index);
        if (info.kind == Value::Kind::Bool)
            return Value(number != 0);
        if (info.kind == Value::Kind::Double)
            return Value(static_cast<double>(number));
        return Value(static_cast<long long>(number));
    }
    case SQLITE_FLOAT: {
        const double number = sqlite3_column_double(m_statement, index);
        if (info.kind == Value::Kind::Bool)
            return Value(number != 0);
        return Value(number);
    }
    case SQLITE_TEXT: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, index));
        const int length = sqlite3_column_bytes(m_statement, index);
        if (info.kind == Value::Kind::DateTime) {
            const QDateTime when = ValueBinding::parseDateTime(text, length);
            if (when.isValid())
                return Value(when);
        }
        return Value(QString::fromUtf8(text, length));
    }
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(m_statement, index);
        const int length = sqlite3_column_bytes(m_statement, index);
        return Value(QByteArray(static_cast<const char *>(data), length));
    }
    }
    return Value::null();
}

void SqliteStatement::readRow(std::vector<Value> &row) const
{
    const int count = columnCount();
    row.resize(count);
    for (int i = 0; i < count; ++i)
        row[i] = value(i);
}

}  // namespace tiz::db
