#include "platform/db/statement.h"

#include "platform/db/statements/driver_p.h"
#include "platform/db/statements/driverstatement_p.h"

namespace tiz::db {

Statement::Statement() = default;

Statement::Statement(std::shared_ptr<Driver> driver, std::unique_ptr<DriverStatement> statement)
    : m_driver(std::move(driver)), m_statement(std::move(statement))
{
}

Statement::Statement(Statement &&) noexcept = default;
Statement &Statement::operator=(Statement &&) noexcept = default;

Statement::~Statement()
{
    m_statement.reset();  // before the driver it belongs to
}

int Statement::parameterCount() const
{
    return m_statement ? m_statement->parameterCount() : 0;
}

Statement &Statement::bind(int index, const Value &value)
{
    if (!m_statement)
        return *this;
    // The server would cut the text at the NUL and a file would keep it whole;
    // neither engine gets such text, so both behave alike.
    if (value.isText() && value.toText().contains(QChar(u'\0'))) {
        m_driver->setError(0, nulTextMessage());
        m_bindFailed = true;
        return *this;
    }
    if (!m_statement->bind(index, value))
        m_bindFailed = true;
    return *this;
}

QString Statement::nulTextMessage()
{
    return QStringLiteral("The text contains a NUL character (code 0), which cannot be stored.");
}

Statement &Statement::bindAll(const QList<Value> &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        bind(static_cast<int>(i), values.at(i));
    return *this;
}

void Statement::clearBindings()
{
    if (m_statement)
        m_statement->clearBindings();
}

bool Statement::exec()
{
    if (!m_statement)
        return false;
    m_refused = m_bindFailed;
    m_bindFailed = false;
    if (m_refused)
        return false;
    if (!m_statement->readsOnly())
        m_driver->finishPendingReads();
    return m_statement->exec();
}

bool Statement::exec(const QList<Value> &values)
{
    if (values.size() != parameterCount() && m_driver && m_statement) {
        m_driver->setError(0, QStringLiteral("The statement takes %1 values; %2 were given.")
                                  .arg(parameterCount())
                                  .arg(values.size()));
        m_refused = true;
        return false;
    }
    bindAll(values);
    return exec();
}

bool Statement::next()
{
    return m_statement && !m_refused && m_statement->next();
}

void Statement::finish()
{
    if (m_statement)
        m_statement->finish();
}

bool Statement::waitsForServer() const
{
    return m_statement && !m_refused && m_statement->waitsForServer();
}

bool Statement::failed() const
{
    return !m_statement || m_refused || m_statement->failed();
}

int Statement::columnCount() const
{
    return m_statement ? m_statement->columnCount() : 0;
}

const ColumnInfo &Statement::column(int index) const
{
    return m_statement->column(index);
}

int Statement::columnIndex(const QString &name) const
{
    const int count = columnCount();
    // Names of another length are passed over before any comparing of letters.
    for (int i = 0; i < count; ++i) {
        const QString &label = m_statement->column(i).name;
        if (label.size() == name.size() && label.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Value Statement::value(int index) const
{
    if (!m_statement || index < 0 || index >= m_statement->columnCount())
        return Value();
    return m_statement->value(index);
}

Value Statement::value(const QString &name) const
{
    return value(columnIndex(name));
}

void Statement::holdRowsFor(std::weak_ptr<PendingRead> reader)
{
    if (m_driver)
        m_driver->holdPendingRead(std::move(reader));
}

void Statement::readRow(std::vector<Value> &row) const
{
    if (m_statement)
        m_statement->readRow(row);
}

std::int64_t Statement::rowsAffected() const
{
    return m_statement ? m_statement->rowsAffected() : 0;
}

const ProviderErrors &Statement::errors() const
{
    static const ProviderErrors none;
    return m_driver ? m_driver->errors() : none;
}

}  // namespace tiz::db
