/*
 * Runs one SQL statement on a PostgreSQL session through libpq and gives its rows as Values. bind
 * stores each value as text, or as binary bytea for bytes; arrays turns these into libpq's
 * parameter arrays at run time. execOnce first uses a result read ahead for the same text and
 * values. Otherwise it either declares a held cursor, read in chunks of m_chunkRows, or runs the
 * statement, unnamed on its first run and prepared from the second. A cursor declaration may be
 * left running in the background on the driver; columnCount, column, next, startRun and the
 * destructor settle or cancel it before the session is used again.
 */
#include "platform/db/postgres/postgresstatement_p.h"

#include "platform/db/columncatalogue.h"
#include "platform/db/statements/columndescription_p.h"
#include "platform/db/postgres/postgresdriver_p.h"
#include "platform/db/statements/selectlist.h"
#include "platform/db/statements/statementeffect_p.h"
#include "platform/db/statements/statementwatch.h"
#include "platform/db/statements/valuebinding_p.h"

#include <QLocale>
#include <charconv>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>

namespace tiz::db {

namespace {

// Ids of built-in types as PQftype reports them; describeType maps them to the program's column
// types.
enum : unsigned int {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    OidOid = 26,
    Float4Oid = 700,
    Float8Oid = 701,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// Sets type, kind and defined size from a type id and its modifier; any id not listed is read as
// text.
void describeType(unsigned int oid, int modifier, ColumnInfo &info)
{
    switch (oid) {
    case BoolOid:
        info.type = DataType::Boolean; info.kind = Value::Kind::Bool; info.definedSize = 2;
        break;
    case ByteaOid:
        info.type = DataType::LongVarBinary; info.kind = Value::Kind::Bytes; info.definedSize = 0;
        break;
    case Int8Oid:
        info.type = DataType::BigInt; info.kind = Value::Kind::Integer; info.definedSize = 8;
        break;
    case Int2Oid:
        info.type = DataType::SmallInt; info.kind = Value::Kind::Integer; info.definedSize = 2;
        break;
    case Int4Oid:
    case OidOid:
        info.type = DataType::Integer; info.kind = Value::Kind::Integer; info.definedSize = 4;
        break;
    case Float4Oid:
    case Float8Oid:
        info.type = DataType::Double; info.kind = Value::Kind::Double; info.definedSize = 8;
        break;
    case NumericOid:
        info.type = DataType::Numeric; info.kind = Value::Kind::Double; info.definedSize = 19;
        break;
    case DateOid:
    case TimestampOid:
    case TimestampTzOid:
        info.type = DataType::Date; info.kind = Value::Kind::DateTime; info.definedSize = 8;
        break;
    case BpcharOid:
    case VarcharOid:
        // For these types the modifier is the declared length plus 4: varchar(20) reports 24,
        // giving a size of 20. A modifier of 4 or less gives size 0 and a long text type.
        info.definedSize = modifier > 4 ? modifier - 4 : 0;
        info.type = info.definedSize > 0 ? DataType::VarWChar : DataType::LongVarWChar;
        info.kind = Value::Kind::Text;
        break;
    default:  // text, citext and everything else arrive as text
        info.type = DataType::LongVarWChar; info.kind = Value::Kind::Text; info.definedSize = 0;
        break;
    }
}

}  // namespace

PostgresStatement::PostgresStatement(PostgresDriver &driver, const QString &sql,
                                     int parameterCount, bool reusable)
    : m_driver(driver), m_sql(sql.toUtf8()), m_parameterCount(parameterCount),
      m_reusable(reusable), m_readsOnly(StatementEffect::readsOnly(m_sql)),
      m_parameters(parameterCount)
{
    // m_values has the same length as m_parameters, so bind can use one index for both.
    m_values.resize(parameterCount);
}

PostgresStatement::~PostgresStatement()
{
    // A background declaration is cancelled first: the session cannot take the CLOSE while its
    // answer is still due.
    abandonDeclaration();
    closeCursor();
    clearResult();
    // A name prepared in the current session is handed to the driver to drop later. A name from an
    // ended session went away with that session.
    if (!m_preparedName.isEmpty() && m_preparedSession == m_driver.session())
        m_driver.deallocateLater(m_preparedName);
}

void PostgresStatement::clearResult()
{
    if (m_result) {
        PQclear(m_result);
        m_result = nullptr;
    }
    // A row of -1 means before the first row; next moves to row 0.
    m_row = -1;
    m_rowCount = 0;
}

// The rows of a result are the program's own; a cursor still open holds
// its place on the server, and a declaration still running its session.
void PostgresStatement::finish()
{
    abandonDeclaration();
    closeCursor();
    clearResult();
}

bool PostgresStatement::bind(int index, const Value &value)
{
    // The index counts from 0, while the message counts from 1.
    if (index < 0 || index >= m_parameterCount) {
        m_driver.setError(0, QStringLiteral("The statement has no value %1 to bind.").arg(index + 1));
        return false;
    }
    Parameter &parameter = m_parameters[index];
    // Starting from a fresh Parameter clears the previous binding's binary flag and type.
    parameter = Parameter();
    m_values[index] = value;
    switch (value.kind()) {
    // Empty and null values return before parameter.null is cleared.
    case Value::Kind::Empty:
    case Value::Kind::Null:
        return true;
    case Value::Kind::Text:
        parameter.data = value.toText().toUtf8();
        break;
    case Value::Kind::Integer:
        parameter.data = QByteArray::number(static_cast<qlonglong>(value.toInteger()));
        break;
    case Value::Kind::Double:
        // The C locale and the shortest round-trip form send '.' as the decimal separator,
        // whatever the process locale.
        parameter.data = QLocale::c()
                             .toString(ValueBinding::roundedDouble(value.toDouble()), 'g',
                                       QLocale::FloatingPointShortest)
                             .toUtf8();
        break;
    case Value::Kind::DateTime:
        parameter.data = ValueBinding::dateTimeText(value.toDateTime()).toUtf8();
        // A date-time that yields no text is left unbound, like a null, because the method returns
        // before null is cleared.
        if (parameter.data.isEmpty())
            return true;
        break;
    case Value::Kind::Bool:
        parameter.data = value.toBool() ? "1" : "0";
        break;
    case Value::Kind::Bytes:
        parameter.data = value.toBytes();
        parameter.binary = true;
        // Binary values need their type given, so the server takes the raw bytes as bytea.
        parameter.type = ByteaOid;
        break;
    }
    parameter.null = false;
    return true;
}

void PostgresStatement::clearBindings()
{
    for (Value &value : m_values)
        value = Value();
    for (Parameter &parameter : m_parameters)
        parameter = Parameter();
}

// The four parallel arrays that libpq's ...Params calls take, one entry per parameter. values
// points into m_parameters, so an Arrays is used before any later bind.
struct PostgresStatement::Arrays
{
    std::vector<const char *> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;
};

PostgresStatement::Arrays PostgresStatement::arrays() const
{
    Arrays arrays;
    arrays.values.resize(m_parameterCount);
    arrays.lengths.resize(m_parameterCount);
    arrays.formats.resize(m_parameterCount);
    arrays.types.resize(m_parameterCount);
    for (int i = 0; i < m_parameterCount; ++i) {
        const Parameter &parameter = m_parameters[i];
        // A null pointer is how libpq receives SQL NULL.
        arrays.values[i] = parameter.null ? nullptr : parameter.data.constData();
        arrays.lengths[i] = static_cast<int>(parameter.data.size());
        arrays.formats[i] = parameter.binary ? 1 : 0;
        arrays.types[i] = parameter.type;
    }
    return arrays;
}

void PostgresStatement::startRun()
{
    // Leaves nothing of the previous run: it cancels a background declaration, closes a cursor and
    // frees the result.
    abandonDeclaration();
    closeCursor();
    clearResult();
    m_failed = false;
    m_rowsAffected = 0;
    m_columns.clear();
}

QByteArray PostgresStatement::readAheadKey() const
{
    // Example: with the values 42 and null, the key is the SQL followed by "|2T42|N". Length
    // prefixes keep ("1","23") and ("12","3") apart: "|1T1|2T23" versus "|2T12|1T3".
    QByteArray key = m_sql;
    // Each value as its length and bytes: no two lists of values read alike.
    for (const Parameter &parameter : m_parameters) {
        key += '|';
        if (parameter.null) {
            key += 'N';
            continue;
        }
        key += QByteArray::number(parameter.data.size()) + (parameter.binary ? 'B' : 'T');
        key += parameter.data;
    }
    return key;
}

bool PostgresStatement::isQuery() const
{
    return m_readsOnly;
}

PGresult *PostgresStatement::takeResult()
{
    PGresult *result = m_result;
    m_result = nullptr;
    m_row = -1;
    m_rowCount = 0;
    return result;
}

bool PostgresStatement::isCommit() const
{
    // Only the bare word, in any case and with outer spaces, counts; "COMMIT;" does not.
    return m_sql.trimmed().compare("COMMIT", Qt::CaseInsensitive) == 0;
}

// The first run goes unnamed (one round trip); a statement run again is
// prepared then, so one used once never costs a prepare and a deallocate.
PGresult *PostgresStatement::runOnServer(const Arrays &a)
{
    PGconn *handle = m_driver.handle();
    // Run count, with m_runs 1 on the first run: unnamed. On run 2 the statement is prepared and
    // executed by name; from run 3 it is only executed.
    ++m_runs;
    // Prepared in a session that has ended (the connection was opened again).
    if (!m_preparedName.isEmpty() && m_preparedSession != m_driver.session())
        m_preparedName.clear();
    // A statement that is not reusable takes the unnamed path on every run.
    if (!m_reusable || (m_runs == 1 && m_preparedName.isEmpty())) {
        // A pending BEGIN or waiting reads go out in the same exchange, through the driver.
        if (m_driver.hasCompanions(*this))
            return m_driver.runWithCompanions(*this);
        m_driver.countExchange();
        return PQexecParams(handle, m_sql.constData(), m_parameterCount, a.types.data(), a.values.data(),
                            a.lengths.data(), a.formats.data(), 0);
    }
    // The named path cannot carry a pending BEGIN or savepoint, so they are sent alone first. A
    // null result with m_failed set tells execOnce that the error is already recorded.
    if (!m_driver.sendPendingBegin()) {
        m_failed = true;
        return nullptr;
    }
    if (m_preparedName.isEmpty()) {
        const QByteArray name = m_driver.nextStatementName().toUtf8();
        m_driver.countExchange();
        PGresult *prepared = PQprepare(handle, name.constData(), m_sql.constData(), m_parameterCount,
                                       a.types.data());
        const bool ok = m_driver.checkResult(prepared);
        PQclear(prepared);
        if (!ok) {
            m_failed = true;
            return nullptr;
        }
        m_preparedName = name;
        // Recording the session lets a reopened connection prepare the statement again, and stops
        // the destructor dropping a name that is already gone.
        m_preparedSession = m_driver.session();
    }
    m_driver.countExchange();
    return PQexecPrepared(handle, m_preparedName.constData(), m_parameterCount, a.values.data(),
                          a.lengths.data(), a.formats.data(), 0);
}

bool PostgresStatement::readsOnly() const
{
    return m_readsOnly;
}

bool PostgresStatement::exec()
{
    bool ran = execOnce();
    // A query changes nothing: when its connection broke and was opened
    // again at once, it runs again (outside a transaction only).
    if (!ran && !m_text.isEmpty() && m_driver.reopenedAfterFailure())
        ran = execOnce();
    // The watch sees the final outcome after any rerun; a failed run reports 0 rows affected.
    if (StatementWatch *watch = StatementWatch::installed())
        watch->ran(static_cast<const Driver *>(&m_driver), Engine::Postgres, QString::fromUtf8(m_sql), m_values, ran,
                   ran ? m_rowsAffected : 0);
    return ran;
}

bool PostgresStatement::execOnce()
{
    startRun();
    // mayRun may reopen a broken connection, so isOpen is read after it.
    const bool mayRun = m_driver.mayRun();
    if (!m_driver.isOpen() || !mayRun) {
        m_failed = true;
        // A null result records the failure on the driver.
        m_driver.checkResult(nullptr);
        return false;
    }
    if (!m_text.isEmpty())
        m_driver.recordRead(m_text, m_values);
    // A read-ahead result is taken once: it saves this run its round trip, and the next run goes
    // to the server.
    if (PGresult *early = m_driver.takeReadAhead(readAheadKey()))
        return adopt(early);
    // A statement that may change rows makes every read-ahead result stale.
    if (!m_readsOnly)
        m_driver.forgetReadAhead();
    // With a chunk size set, a query that suits a cursor reads its rows in chunks.
    if (m_chunkRows > 0 && StatementEffect::isCursorQuery(m_sql))
        return declareCursor();
    const PostgresDriver::AnswerWait wait(m_driver);
    std::optional<PostgresDriver::CommitInFlight> inFlight;
    if (isCommit())
        inFlight.emplace(m_driver);
    PGresult *result = runOnServer(arrays());
    // A null result without m_failed goes to adopt, whose checkResult records the error.
    if (!result && m_failed)
        return false;
    return adopt(result);
}

bool PostgresStatement::send()
{
    startRun();
    const Arrays a = arrays();
    // Used by the pipeline. It is sent unnamed, without read-ahead results or companions.
    if (PQsendQueryParams(m_driver.handle(), m_sql.constData(), m_parameterCount, a.types.data(), a.values.data(),
                          a.lengths.data(), a.formats.data(), 0)
        == 1)
        return true;
    m_failed = true;
    m_driver.checkResult(nullptr);
    return false;
}

bool PostgresStatement::adopt(PGresult *result)
{
    // adopt owns the result: it frees it on failure and keeps it on success until clearResult or
    // takeResult.
    if (!m_driver.checkResult(result)) {
        PQclear(result);
        m_failed = true;
        return false;
    }
    m_result = result;
    m_rowCount = PQntuples(result);
    const char *tuples = PQcmdTuples(result);
    // PQcmdTuples is empty for commands without a count; "UPDATE 3" gives "3", so 3 rows.
    m_rowsAffected = tuples && *tuples ? std::atoll(tuples) : 0;
    describeColumns();
    return true;
}

bool PostgresStatement::declareCursor()
{
    if (!m_driver.sendPendingBegin()) {
        m_failed = true;
        return false;
    }
    const Arrays a = arrays();
    const QByteArray name = m_driver.nextStatementName().toUtf8();
    // WITH HOLD keeps the cursor past the end of its transaction; NO SCROLL fits rows that are
    // read only forward.
    const QByteArray declare = "DECLARE " + name + " NO SCROLL CURSOR WITH HOLD FOR " + m_sql;
    m_driver.countExchange();
    // Outside a transaction the server computes every row of a held cursor
    // before it answers: the program need not stand still meanwhile.
    if (m_driver.canRunInBackground()) {
        // The answer is taken later by settleDeclaration; no rows are fetched yet.
        if (PQsendQueryParams(m_driver.handle(), declare.constData(), m_parameterCount, a.types.data(),
                              a.values.data(), a.lengths.data(), a.formats.data(), 0)
            != 1) {
            m_driver.checkResult(nullptr);
            m_failed = true;
            return false;
        }
        m_cursor = name;
        m_cursorSession = m_driver.session();
        m_declaring = true;
        m_driver.runInBackground(this);
        return true;
    }
    // Otherwise the declaration is awaited here and the first chunk is fetched at once.
    PGresult *declared = PQexecParams(m_driver.handle(), declare.constData(), m_parameterCount, a.types.data(),
                                      a.values.data(), a.lengths.data(), a.formats.data(), 0);
    const bool ok = m_driver.checkResult(declared);
    PQclear(declared);
    if (!ok) {
        m_failed = true;
        return false;
    }
    m_cursor = name;
    m_cursorSession = m_driver.session();
    return fetchChunk();
}

bool PostgresStatement::waitsForServer()
{
    // True while the declaration's answer is still due. Once it has come, the declaration is
    // settled and its first chunk fetched.
    if (!m_declaring)
        return false;
    // handleAsIs, because handle() would settle the background query and block.
    PGconn *handle = m_driver.handleAsIs();
    if (PQconsumeInput(handle) == 1 && PQisBusy(handle) == 1)
        return true;
    settleDeclaration();
    return false;
}

void PostgresStatement::settleDeclaration()
{
    if (!m_declaring)
        return;
    // The statement stops being the background query before the session is used again, here and in
    // fetchChunk.
    m_declaring = false;
    m_driver.endBackground(this);
    PGresult *declared = nullptr;
    // The first result is kept and any others freed; reading up to null frees the session for the
    // next command.
    while (PGresult *result = PQgetResult(m_driver.handleAsIs())) {
        if (declared)
            PQclear(result);
        else
            declared = result;
    }
    const bool ok = m_driver.checkResult(declared);
    PQclear(declared);
    if (!ok) {
        m_cursor.clear();
        m_failed = true;
        return;
    }
    // A failed fetch records its own error and marks the statement failed.
    fetchChunk();
}

void PostgresStatement::abandonDeclaration()
{
    if (!m_declaring)
        return;
    m_declaring = false;
    m_driver.endBackground(this);
    PGconn *handle = m_driver.handleAsIs();
    // The text buffer takes libpq's reason when the cancel cannot be sent; it is not read.
    if (PGcancel *cancel = PQgetCancel(handle)) {
        char reason[256];
        PQcancel(cancel, reason, int(sizeof reason));
        PQfreeCancel(cancel);
    }
    // The answer may have come before the cancel did: the cursor then
    // exists and is closed as any other.
    bool declared = false;
    while (PGresult *result = PQgetResult(handle)) {
        // The cursor is kept only if the declaration still succeeded, so closeCursor then closes
        // it.
        declared = declared || PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
    }
    if (!declared)
        m_cursor.clear();
}

int PostgresStatement::columnCount() const
{
    // The columns come with the first rows.
    if (m_declaring)
        const_cast<PostgresStatement *>(this)->settleDeclaration();
    return static_cast<int>(m_columns.size());
}

const ColumnInfo &PostgresStatement::column(int index) const
{
    if (m_declaring)
        const_cast<PostgresStatement *>(this)->settleDeclaration();
    return m_columns[index];
}

// The next chunk replaces the rows read; the cursor is closed after the last.
bool PostgresStatement::fetchChunk()
{
    // With 500 rows per chunk and cursor c1, this sends "FETCH FORWARD 500 FROM c1".
    const QByteArray fetch = "FETCH FORWARD " + QByteArray::number(m_chunkRows) + " FROM " + m_cursor;
    m_driver.countExchange();
    PGresult *result = PQexec(m_driver.handle(), fetch.constData());
    if (!m_driver.checkResult(result)) {
        PQclear(result);
        clearResult();
        m_cursor.clear();  // a failed session or transaction took it along
        m_failed = true;
        return false;
    }
    // Only the first chunk goes through adopt to describe the columns; later chunks replace the
    // rows and keep the columns.
    const bool first = m_result == nullptr && m_columns.empty();
    clearResult();
    if (first) {
        if (!adopt(result))
            return false;
    } else {
        m_result = result;
        m_rowCount = PQntuples(result);
    }
    // A short chunk means the end. Asking 500 and getting 120 closes the cursor; exactly 500 asks
    // again, and an empty chunk then closes it.
    if (m_rowCount < m_chunkRows)
        closeCursor();
    return true;
}

void PostgresStatement::closeCursor()
{
    if (m_cursor.isEmpty())
        return;
    const QByteArray name = m_cursor;
    // Cleared first, so whatever follows leaves no name to close a second time.
    m_cursor.clear();
    PGconn *handle = m_driver.handle();
    if (!handle || m_cursorSession != m_driver.session())
        return;  // it ended with its session
    // Inside a transaction a failed CLOSE would end it: a cursor declared in
    // a transaction that was rolled back is gone, so it is asked after first.
    if (PQtransactionStatus(handle) != PQTRANS_IDLE) {
        const QByteArray ask = "SELECT 1 FROM pg_cursors WHERE name = '" + name + "'";
        m_driver.countExchange();
        PGresult *found = PQexec(handle, ask.constData());
        const bool open = PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) == 1;
        PQclear(found);
        if (!open)
            return;
    }
    m_driver.countExchange();
    // The CLOSE's result is freed unread.
    PQclear(PQexec(handle, ("CLOSE " + name).constData()));
}

void PostgresStatement::describeColumns()
{
    const int count = PQnfields(m_result);
    m_columns.resize(count);
    for (int i = 0; i < count; ++i) {
        ColumnInfo &info = m_columns[i];
        describeType(PQftype(m_result, i), PQfmod(m_result, i), info);
        const Oid table = PQftable(m_result, i);
        // Only a column taken straight from a table reports its table; computed ones give
        // InvalidOid.
        if (table != InvalidOid) {
            info.baseTable = m_driver.tableName(table);
            info.baseColumn = m_driver.columnName(table, PQftablecol(m_result, i));
        }
        info.name = labelFor(i, QString::fromUtf8(PQfname(m_result, i)), info);
        completeFromCatalogue(info);
    }
}

// The server folds unquoted names to lower case; the label comes back as the
// file engine gives it: an alias as this statement writes it, a column of a
// table or view as the schema spells it.
QString PostgresStatement::labelFor(int index, const QString &reported, const ColumnInfo &info)
{
    for (const QChar c : reported)
        if (c.isUpper())
            return reported;  // quoted in its own spelling
    if (!m_selectList)
        m_selectList = std::make_unique<SelectList>(QString::fromUtf8(m_sql));
    const QList<SelectList::Item> &items = m_selectList->items();
    // Item by item where each item is one column; by the alias otherwise.
    const bool positional = m_selectList->isPositional() && items.size() == qsizetype(m_columns.size());
    const QString alias = positional
                              ? items[index].alias
                              : m_selectList->aliasFor(reported);
    // When the alias matches, the statement's own spelling wins: "AS TotalSum", reported as
    // "totalsum", gives "TotalSum".
    if (alias.compare(reported, Qt::CaseInsensitive) == 0)
        return alias;
    if (!info.baseTable.isEmpty() && info.baseColumn.compare(reported, Qt::CaseInsensitive) == 0) {
        // A plain column of a known table takes the spelling the catalogue holds for it.
        if (const std::optional<CataloguedColumn> entry = ColumnCatalogue::column(info.baseTable, info.baseColumn))
            return entry->spelling;
    }
    return ColumnCatalogue::canonical(reported);
}

bool PostgresStatement::next()
{
    settleDeclaration();
    // At the end of a chunk with the cursor still open, the next chunk is fetched. An empty chunk
    // closes the cursor, which ends the loop.
    while (m_result && m_row + 1 >= m_rowCount && !m_cursor.isEmpty())
        if (!fetchChunk())
            return false;
    if (!m_result || m_row + 1 >= m_rowCount) {
        // Past the end, m_row stays at the row count, so value gives an empty Value.
        m_row = m_rowCount;
        return false;
    }
    ++m_row;
    return true;
}

Value PostgresStatement::value(int index) const
{
    // Outside a row the result is an empty Value, not Value::null(), which stands for SQL NULL.
    if (!m_result || m_row < 0 || m_row >= m_rowCount)
        return Value();
    if (PQgetisnull(m_result, m_row, index))
        return Value::null();
    const char *text = PQgetvalue(m_result, m_row, index);
    const int length = PQgetlength(m_result, m_row, index);
    switch (m_columns[index].kind) {
    case Value::Kind::Bool:
        // Text format sends 't' or 'f'; any other text is read as a number, where non-zero means
        // true.
        if (length > 0 && (text[0] == 't' || text[0] == 'f'))
            return Value(text[0] == 't');
        return Value(std::atoll(text) != 0);
    case Value::Kind::Integer:
        return Value(static_cast<long long>(std::atoll(text)));
    case Value::Kind::Double:
    {
        // from_chars ignores the process locale (a comma locale must not matter).
        double number = 0;
        // Text that from_chars cannot read leaves the number at 0.
        std::from_chars(text, text + length, number);
        return Value(number);
    }
    case Value::Kind::DateTime: {
        const QDateTime when = ValueBinding::parseDateTime(text, length);
        if (when.isValid())
            return Value(when);
        // Text the date parser rejects is returned as text, not dropped.
        return Value(QString::fromUtf8(text, length));
    }
    case Value::Kind::Bytes: {
        size_t size = 0;
        // bytea arrives escaped in text format; the unescaped buffer is copied and then freed.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray data(reinterpret_cast<const char *>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return Value(data);
    }
    default:
        return Value(QString::fromUtf8(text, length));
    }
}

void PostgresStatement::readRow(std::vector<Value> &row) const
{
    // columnCount first settles a background declaration, so the columns are known.
    const int count = columnCount();
    row.resize(count);
    for (int i = 0; i < count; ++i)
        row[i] = value(i);
}

}  // namespace tiz::db
