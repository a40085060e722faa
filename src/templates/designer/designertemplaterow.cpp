/*
 * Reads and writes one Template row by key through a borrowed database connection. Each statement
 * first clears the connection's errors, so failureOf reports only what that statement left behind,
 * or a fixed sentence when the connection describes nothing. read treats a missing row as success
 * with found false. writePrintText treats zero affected rows as a failure.
 */
#include "templates/designer/designertemplaterow.h"

#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/recordset.h"

namespace tiz::templates {

namespace designertemplaterow_detail {

QString failureOf(const db::Connection &connection)
{
    const QString described = errorDescriptions(connection.errors());
    return described.isEmpty() ? QStringLiteral("The database refused the statement.") : described;
}

}  // namespace designertemplaterow_detail

DesignerTemplateRow::DesignerTemplateRow(db::Connection &connection) : m_connection(connection)
{
}

bool DesignerTemplateRow::read(std::int32_t key, Contents &contents, QString &error)
{
    // Reset first, so every early return leaves found false and both strings empty, even when the
    // caller reuses a Contents.
    contents = {};
    db::Recordset row;
    m_connection.clearErrors();
    if (!row.open(m_connection, QStringLiteral("SELECT TemplateName, TemplatePrint FROM Template WHERE PKey = ?"),
                  {Value(key)})) {
        error = designertemplaterow_detail::failureOf(m_connection);
        return false;
    }
    if (row.isEOF())
        return true;
    contents.found = true;
    const Value name = row.value(0);
    const Value text = row.value(1);
    // A null column value and an empty one both read as a null QString.
    contents.name = name.isNull() || name.isEmpty() ? QString() : name.toText();
    contents.printText = text.isNull() || text.isEmpty() ? QString() : text.toText();
    return true;
}

bool DesignerTemplateRow::writePrintText(std::int32_t key, const QString &text, QString &error)
{
    m_connection.clearErrors();
    if (!m_connection.execute(QStringLiteral("UPDATE Template SET TemplatePrint = ? WHERE PKey = ?"),
                              {Value(text), Value(key)})) {
        error = designertemplaterow_detail::failureOf(m_connection);
        return false;
    }
    // A statement that runs but matches no row means the key names no template. Without this
    // check, Save would report success for a row that does not exist.
    if (m_connection.rowsAffected() < 1) {
        error = QStringLiteral("The template was not saved: no template has the key %1.").arg(key);
        return false;
    }
    return true;
}

}  // namespace tiz::templates
