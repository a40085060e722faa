/*
 * Holds one Template row open in a db::Recordset with optimistic locking; updates go back to
 * Template by PKey. One of the open calls must come first, and each one reopens the recordset.
 * text() and setText() read and edit columns. save() writes the row inside a transaction. m_new
 * records whether the row exists only in memory, which nameTakenByAnother() uses to choose the key
 * it excludes.
 */
#include "templates/screen/templaterow.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::templates {

TemplateRow::TemplateRow(db::Connection &connection) : m_connection(connection)
{
}

bool TemplateRow::open(const QString &sql, const QList<Value> &values)
{
    if (!m_row.open(m_connection, sql, values, db::LockType::Optimistic))
        return false;
    m_row.setUpdateTarget(QStringLiteral("Template"), QStringLiteral("PKey"));
    return true;
}

bool TemplateRow::openExisting(std::int32_t key, bool &found)
{
    found = false;
    m_new = false;
    if (!open(QStringLiteral("SELECT * FROM Template WHERE PKey = ?"), {Value(key)}))
        return false;
    found = !m_row.isEOF();
    return true;
}

bool TemplateRow::openFirstOfKind(const QString &formName, bool &found)
{
    found = false;
    m_new = false;
    if (!open(QStringLiteral("SELECT * FROM Template WHERE FormName = ? ORDER BY PKey"), {Value(formName)}))
        return false;
    // found reflects moveFirst. ORDER BY PKey makes the first row the one with the lowest key.
    found = m_row.moveFirst();
    return true;
}

bool TemplateRow::openNew(const QString &formName)
{
    // Queries key -1 so the recordset carries Template's columns, then adds a new row to it in
    // memory.
    if (!open(QStringLiteral("SELECT * FROM Template WHERE PKey = ?"), {Value(-1)}) || !m_row.addNew())
        return false;
    m_new = true;
    m_row.setValue(QStringLiteral("FormName"), Value(formName));
    m_row.setValue(QStringLiteral("Inactive"), Value(0));
    return true;
}

QString TemplateRow::text(const char *column) const
{
    // Empty text when no row is open or the recordset is at EOF, e.g. after openExisting found
    // nothing.
    if (!m_row.isOpen() || m_row.isEOF())
        return {};
    return m_row.value(QLatin1String(column)).toText();
}

void TemplateRow::setText(const char *column, const QString &text)
{
    m_row.setValue(QLatin1String(column), Value(text));
}

std::optional<bool> TemplateRow::nameTakenByAnother(const QString &name)
{
    const Value count = m_connection.scalar(
        QStringLiteral("SELECT COUNT(*) FROM Template WHERE TemplateName = ? AND PKey <> ?"),
        {Value(name), Value(m_new ? -1 : key())});
    if (count.isEmpty())
        return std::nullopt;
    return count.toInteger() > 0;
}

bool TemplateRow::save(std::int32_t &savedKey)
{
    db::Transaction transaction(m_connection);
    // Commits only after update succeeds. On failure m_new keeps its value and savedKey is not
    // written.
    if (!transaction.isActive() || !m_row.update() || !transaction.commit())
        return false;
    m_new = false;
    savedKey = key();
    return true;
}

std::int32_t TemplateRow::key() const
{
    // 0 when no row is open or the recordset is at EOF; otherwise PKey as the recordset currently
    // holds it.
    return m_row.isOpen() && !m_row.isEOF() ? std::int32_t(m_row.value(QStringLiteral("PKey")).toInteger()) : 0;
}

}  // namespace tiz::templates
