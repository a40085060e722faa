/*
 * Makes the structure and starting rows of a company database on one connection. Each step gathers
 * its statements and hands them to run(): tables and indexes come from DdlWriter over the schema,
 * views come from the texts given at construction, and fixed rows go through DefaultRowWriter.
 * run() executes the statements inside one transaction and records any failure in lastError.
 * build() runs the steps in order and stops at the first that fails; the steps before it stay
 * committed.
 */
#include "db/databasebuilder.h"

#include "db/ddlwriter.h"
#include "db/defaults/defaultrows.h"
#include "db/defaults/defaultrowwriter.h"
#include "db/schema.h"
#include "db/schemanames.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

namespace tiz::schema {

// Delegates to the other constructor, with the program's own view texts for this connection's
// engine.
DatabaseBuilder::DatabaseBuilder(tiz::db::Connection &connection)
    : DatabaseBuilder(connection, ModuleSQL::viewTexts(connection.engine()))
{
}

DatabaseBuilder::DatabaseBuilder(
    tiz::db::Connection &connection, const QList<ModuleSQL::ViewText> &views)
    : m_connection(connection)
    , m_views(views)
{
    // Runs on every construction, before any step can.
    SchemaNames::registerAll();
}

bool DatabaseBuilder::createTables()
{
    // DdlWriter::statements gives the preamble, every table and then every index, all in this one
    // transaction.
    return run(DdlWriter(m_connection.engine()).statements(Schema::instance()));
}

bool DatabaseBuilder::createTablesWithoutIndexes()
{
    const DdlWriter writer(m_connection.engine());
    // The preamble still comes first, because the tables written after it may need what it
    // creates.
    QStringList statements = writer.preamble();
    for (const TableDef &table : Schema::instance().tables())
        statements << writer.createTable(table);
    return run(statements);
}

QStringList DatabaseBuilder::indexStatements() const
{
    const DdlWriter writer(m_connection.engine());
    QStringList statements;
    for (const TableDef &table : Schema::instance().tables())
        statements << writer.createIndexes(table);
    return statements;
}

QStringList DatabaseBuilder::viewStatements() const
{
    QStringList statements;
    // Views are returned in the order they were given, which is the order they are created in.
    for (const ModuleSQL::ViewText &view : m_views)
        statements << view.sql;
    return statements;
}

bool DatabaseBuilder::createIndexes()
{
    return run(indexStatements());
}

bool DatabaseBuilder::createViews()
{
    return run(viewStatements());
}

bool DatabaseBuilder::addDefaultRows()
{
    DefaultRowWriter writer(m_connection);
    if (writer.write(DefaultRows::lookups()))
        return true;
    m_lastError = writer.lastError();
    return false;
}

// Tables, then views, then rows. && stops at the first false, leaving that step's lastError.
bool DatabaseBuilder::build()
{
    return createTables() && createViews() && addDefaultRows();
}

bool DatabaseBuilder::run(const QStringList &statements, const Gate &gate)
{
    m_lastError.clear();
    tiz::db::Transaction transaction(m_connection);
    if (!transaction.isActive())
        return fail(QString());
    for (int i = 0; i < statements.size(); ++i) {
        // The gate is asked with i statements done out of the total: for three statements it is
        // asked with (0,3), (1,3) and (2,3), never after the last. A stop records "stopped" and
        // returns without committing.
        if (gate && !gate(i, int(statements.size()))) {
            m_lastError = QStringLiteral("stopped");
            return false;
        }
        if (!m_connection.execute(statements.at(i)))
            return fail(statements.at(i).section(QLatin1Char('\n'), 0, 0));
    }
    return transaction.commit() || fail(QString());
}

// Always returns false, so callers can write "return fail(...)". The statement text, when given,
// comes before the connection's error descriptions.
bool DatabaseBuilder::fail(const QString &what)
{
    m_lastError = tiz::errorDescriptions(m_connection.errors());
    if (!what.isEmpty())
        m_lastError = what + QStringLiteral(": ") + m_lastError;
    return false;
}

} // namespace tiz::schema
