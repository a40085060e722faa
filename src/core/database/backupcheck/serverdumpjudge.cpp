/*
 * Decides whether a server dump holds only what the program's own schema makes, and which of its
 * entries to restore. judge first calls makeReference, which creates the program's tables in the
 * staging database, dumps that schema to reference.dump and then drops and recreates the staging
 * database. judge then reads the reference and the dump through ServerTools as scripts and
 * listings, gathers the dump's texts into a DumpContents, and hands both sides to DumpSchemaCheck.
 * All files go into the work folder, and restore.list is written only when no problem was found.
 */
#include "core/database/backupcheck/serverdumpjudge.h"

#include "core/database/backupcheck/dumpcontents.h"
#include "core/database/backupcheck/dumpschemacheck.h"
#include "core/database/serverdatabases.h"
#include "core/database/servertools.h"
#include "db/databasebuilder.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFile>

namespace Module1 {

namespace {

    // Appends the given arguments after ServerTools' restore options, keeping their order;
    // options({ "--list" }) gives the common options followed by "--list".
    QStringList options(std::initializer_list<const char *> more)
    {
        QStringList all = ServerTools::restoreOptions();
        for (const char *option : more)
            all << QString::fromLatin1(option);
        return all;
    }

    // Writes one "id;" line per id, so { 3, 7 } gives "3;\n7;\n". The file is truncated first, so
    // an empty list leaves an empty file. A failed open, a short write or a failed flush each set
    // *error and return false.
    bool writeList(const QString &file, const QList<int> &ids, QString *error)
    {
        QFile out(file);
        QByteArray text;
        for (int id : ids)
            text += QByteArray::number(id) + ";\n";
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(text) == text.size() && out.flush())
            return true;
        *error = QStringLiteral("%1 cannot be written: %2").arg(file, out.errorString());
        return false;
    }

} // namespace

ServerDumpJudge::ServerDumpJudge(ServerDatabases &server, const tiz::db::ConnectionParameters &address,
                                 const QString &staging, const QString &workFolder)
    : m_server(server)
    , m_address(address)
    , m_staging(staging)
    , m_workFolder(workFolder)
{
}

QString ServerDumpJudge::listFile() const
{
    return QDir(m_workFolder).filePath(QStringLiteral("restore.list"));
}

bool ServerDumpJudge::makeReference(const QString &file, QString *error)
{
    {
        // The connection and builder are scoped to this block, so both are gone before the staging
        // database is dumped and then dropped below.
        tiz::db::Connection connection;
        tiz::schema::DatabaseBuilder builder(connection, {});
        // The builder's own error is preferred; the connection's errors are described only when
        // the builder reports none.
        if (!connection.open(m_address.withDatabase(m_staging)) || !builder.createTables()) {
            *error = QStringLiteral("The program's own schema could not be made for comparison: ")
                + (builder.lastError().isEmpty() ? tiz::errorDescriptions(connection.errors()) : builder.lastError());
            return false;
        }
    }
    ServerTools tools;
    if (!tools.dumpSchema(m_address.withDatabase(m_staging), file)) {
        *error = tools.lastError();
        return false;
    }
    // Dropping and recreating the database leaves it empty again for the restore. A failure here
    // reports the server's error even though the reference file was already written.
    if (!m_server.drop(m_staging) || !m_server.create(m_staging)) {
        *error = m_server.lastError();
        return false;
    }
    return true;
}

bool ServerDumpJudge::judge(const QString &dump, QString *problem, QString *error)
{
    // reference.dump is rebuilt on each call to judge and overwrites any earlier one.
    const QString reference = QDir(m_workFolder).filePath(QStringLiteral("reference.dump"));
    if (!makeReference(reference, error))
        return false;
    ServerTools tools;
    // The reference is read twice: as its schema script ("-f -" sends it to standard output) and
    // as its schema-only listing.
    const std::optional<QString> referenceText = tools.archiveText(reference, options({ "--schema-only", "-f", "-" }));
    const std::optional<QString> referenceList = tools.archiveText(reference, options({ "--schema-only", "--list" }));
    if (!referenceText || !referenceList) {
        *error = tools.lastError();
        return false;
    }

    DumpContents contents;
    const std::optional<QString> list = tools.archiveText(dump, options({ "--list" }));
    const std::optional<QString> schemaList = tools.archiveText(dump, options({ "--schema-only", "--list" }));
    const std::optional<QString> dataList = tools.archiveText(dump, options({ "--data-only", "--list" }));
    const std::optional<QString> schemaText = tools.archiveText(dump, options({ "--schema-only", "-f", "-" }));
    if (!list || !schemaList || !dataList || !schemaText) {
        *error = tools.lastError();
        return false;
    }
    // The archive's table of contents is read from the file itself; on failure read has already
    // set *error.
    const std::optional<QList<DumpEntry>> entries = DumpTableOfContents::read(dump, error);
    if (!entries)
        return false;
    contents.entries = *entries;
    contents.list = *list;
    contents.schemaList = *schemaList;
    contents.dataList = *dataList;
    contents.schemaText = *schemaText;
    // The sequences' settings are statements too: their text is read alone,
    // without the rows of any table.
    const QList<int> sequences = DumpSchemaCheck::sequenceEntries(contents.dataList);
    if (!sequences.isEmpty()) {
        const QString sequenceList = QDir(m_workFolder).filePath(QStringLiteral("sequences.list"));
        if (!writeList(sequenceList, sequences, error))
            return false;
        const std::optional<QString> sequenceText = tools.archiveText(
            dump, options({ "--data-only", "-f", "-", "--use-list" }) << sequenceList);
        if (!sequenceText) {
            *error = tools.lastError();
            return false;
        }
        contents.sequenceText = *sequenceText;
    }

    *problem = DumpSchemaCheck(*referenceText, *referenceList).problem(contents);
    // A found problem short-circuits the write, so judge returns true with a non-empty *problem
    // and restore.list is not rewritten. false here means only that the list could not be written.
    return !problem->isEmpty() || writeList(listFile(), DumpSchemaCheck::entriesToRestore(contents), error);
}

} // namespace Module1
