#include "platform/db/postgresdriver_p.h"

#include "platform/db/columncatalogue.h"
#include "platform/db/placeholderrewriter_p.h"
#include "platform/db/postgresstatement_p.h"

#include <libpq-fe.h>

namespace tiz::db {

namespace {

void ignoreNotice(void *, const char *) {}

// The SQLSTATE as a number where it is all digits ("23505"); 0 otherwise.
std::int64_t stateNumber(const char *state)
{
    if (!state)
        return 0;
    bool ok = false;
    const std::int64_t number = QByteArray(state).toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

PostgresDriver::~PostgresDriver()
{
    close();
}

bool PostgresDriver::open(const ConnectionParameters &parameters)
{
    close();
    clearErrors();
    // Values travel as separate parameters: nothing typed can change the
    // meaning of the connection options.
    const QByteArray host = parameters.host.toUtf8();
    const QByteArray port = QByteArray::number(parameters.port);
    const QByteArray database = parameters.database.toUtf8();
    const QByteArray user = parameters.user.toUtf8();
    const QByteArray password = parameters.password.toUtf8();
    const char *keys[] = {"host", "port", "dbname", "user", "password", "client_encoding",
                          "application_name", "options", "connect_timeout", nullptr};
    const char *values[] = {host.constData(), port.constData(), database.constData(),
                            user.constData(), password.constData(), "UTF8",
                            "Tarvel Rivirized Izeziv", "-c DateStyle=ISO,YMD -c extra_float_digits=1",
                            "15", nullptr};
    PGconn *handle = PQconnectdbParams(keys, values, 0);
    if (!handle || PQstatus(handle) != CONNECTION_OK) {
        QString message = handle ? QString::fromUtf8(PQerrorMessage(handle)).trimmed()
                                 : QStringLiteral("Out of memory");
        setError(8001, message);  // SQLSTATE 08001: could not connect
        PQfinish(handle);
        return false;
    }
    PQsetNoticeProcessor(handle, ignoreNotice, nullptr);
    m_handle = handle;
    return true;
}

void PostgresDriver::close()
{
    if (m_handle) {
        PQfinish(m_handle);
        m_handle = nullptr;
    }
    m_tableNames.clear();
}

bool PostgresDriver::checkResult(PGresult *result)
{
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_EMPTY_QUERY)
        return true;
    if (!result) {
        setError(8006, m_handle ? QString::fromUtf8(PQerrorMessage(m_handle)).trimmed()
                                : QStringLiteral("The connection is closed."));
        return false;
    }
    QString message = QString::fromUtf8(PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY));
    if (message.isEmpty())
        message = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
    const char *detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL);
    if (detail && *detail)
        message += QLatin1Char(' ') + QString::fromUtf8(detail);
    setError(stateNumber(PQresultErrorField(result, PG_DIAG_SQLSTATE)), message);
    return false;
}

bool PostgresDriver::transactionFailed() const
{
    return m_handle && PQtransactionStatus(m_handle) == PQTRANS_INERROR;
}

bool PostgresDriver::engineInTransaction() const
{
    if (!m_handle)
        return false;
    const PGTransactionStatusType status = PQtransactionStatus(m_handle);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

QString PostgresDriver::nextStatementName()
{
    return QStringLiteral("tiz_%1").arg(++m_statementNumber);
}

std::unique_ptr<DriverStatement> PostgresDriver::prepare(const QString &sql, bool reusable)
{
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return nullptr;
    }
    int count = 0;
    const QString numbered = PlaceholderRewriter::toNumbered(sql, &count);
    return std::make_unique<PostgresStatement>(*this, numbered, count, reusable);
}

bool PostgresDriver::executeScript(const QString &sql, std::int64_t *rowsAffected)
{
    if (!m_handle) {
        setError(8003, QStringLiteral("The connection is closed."));
        return false;
    }
    PGresult *result = PQexec(m_handle, sql.toUtf8().constData());
    bool ok = checkResult(result);
    // COMMIT of a transaction in which a statement failed rolls it back
    // without an error; nothing was stored, so it is no success.
    if (ok && sql.trimmed().compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0
        && qstrcmp(PQcmdStatus(result), "ROLLBACK") == 0) {
        setError(40000, QStringLiteral("The transaction was rolled back because a statement in it failed."));
        ok = false;
    }
    if (ok && rowsAffected) {
        const char *tuples = PQcmdTuples(result);
        *rowsAffected = tuples && *tuples ? QByteArray(tuples).toLongLong() : 0;
    }
    PQclear(result);
    return ok;
}

const PostgresDriver::TableNames &PostgresDriver::namesOf(unsigned int oid)
{
    auto found = m_tableNames.find(oid);
    if (found != m_tableNames.end())
        return *found;
    TableNames names;
    if (m_handle) {
        const QByteArray id = QByteArray::number(oid);
        const char *values[] = {id.constData()};
        PGresult *result = PQexecParams(
            m_handle,
            "SELECT c.relname, a.attnum, a.attname FROM pg_class c "
            "JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.oid = $1::oid AND a.attnum > 0",
            1, nullptr, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) == PGRES_TUPLES_OK) {
            for (int row = 0; row < PQntuples(result); ++row) {
                names.table = ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 0)));
                names.columns.insert(QByteArray(PQgetvalue(result, row, 1)).toInt(),
                                     ColumnCatalogue::canonical(QString::fromUtf8(PQgetvalue(result, row, 2))));
            }
        }
        PQclear(result);
    }
    return *m_tableNames.insert(oid, names);
}

QString PostgresDriver::tableName(unsigned int oid)
{
    return oid == 0 ? QString() : namesOf(oid).table;
}

QString PostgresDriver::columnName(unsigned int tableOid, int columnNumber)
{
    return tableOid == 0 ? QString() : namesOf(tableOid).columns.value(columnNumber);
}

}  // namespace tiz::db
