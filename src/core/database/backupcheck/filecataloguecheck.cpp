/*
 * Lists what a restored SQLite file's catalogue holds beyond what the program's schema makes. The
 * restored sqlite_master is read first. The schema is then built in an in-memory database and its
 * catalogue is read too, keeping tables as parsed TableText, indexes as whole entries and view
 * names taken from the program's view texts. judge turns each restored entry into no words when it
 * matches, or into descriptions when it does not, and these are joined in catalogue order. A
 * failure on either side leaves its reason in the restored connection's errors.
 */
#include "core/database/backupcheck/filecataloguecheck.h"

#include "core/database/backupcheck/earlierindex.h"
#include "core/database/backupcheck/sqltokens.h"
#include "core/database/backupcheck/tabletext.h"
#include "db/databasebuilder.h"
#include "db/viewtexts.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHash>
#include <QSet>

namespace Module1 {

namespace {

    using Tokens = QList<SqlTokens::Token>;
    // All token lists here are built in SQLite's dialect, the engine of a database file.
    constexpr auto kFile = tiz::db::Engine::Sqlite;

    // Every entry, whatever its name: SQLite reserves "sqlite_" for itself,
    // but an entry written into the catalogue directly may carry it too.
    const char *const kCatalogue = "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid";

    // The tables SQLite makes for itself (the numbering of AUTOINCREMENT
    // keys, the planner's statistics of each SQLite version), with the
    // text it writes for each.
    const char *const kInternalTables[][2] = {
        { "sqlite_sequence", "CREATE TABLE sqlite_sequence(name,seq)" },
        { "sqlite_stat1", "CREATE TABLE sqlite_stat1(tbl,idx,stat)" },
        { "sqlite_stat2", "CREATE TABLE sqlite_stat2(tbl,idx,sampleno,sample)" },
        { "sqlite_stat3", "CREATE TABLE sqlite_stat3(tbl,idx,neq,nlt,ndlt,sample)" },
        { "sqlite_stat4", "CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)" },
    };

    // One sqlite_master row. hasSql tells a NULL sql column apart from empty text.
    struct Entry
    {
        QString type;
        QString name;
        QString table;
        bool hasSql = false;
        QString sql;
    };

    // Rows come in rowid order. A failure to prepare, execute or step gives no value rather than a
    // partial list.
    std::optional<QList<Entry>> catalogueOf(tiz::db::Connection &connection)
    {
        tiz::db::Statement query
            = connection.prepare(QString::fromLatin1(kCatalogue), tiz::db::Connection::StatementUse::Once);
        if (!query.isValid() || !query.exec())
            return std::nullopt;
        QList<Entry> entries;
        while (query.next()) {
            const tiz::Value sql = query.value(3);
            entries << Entry { query.value(0).toText(), query.value(1).toText(), query.value(2).toText(),
                               !sql.isNull(), sql.toText() };
        }
        if (query.failed())
            return std::nullopt;
        return entries;
    }

    // What the program's schema makes in a database file, by lower-case name.
    struct OwnCatalogue
    {
        QHash<QString, TableText> tables;
        QHash<QString, Entry> indexes;
        QSet<QString> views;
    };

    // The reference is built fresh by DatabaseBuilder, so it follows this build's schema. Failures
    // are written to the restored connection because the caller reads their reason there.
    std::optional<OwnCatalogue> ownCatalogue(tiz::db::Connection &restored)
    {
        tiz::db::Connection reference;
        tiz::schema::DatabaseBuilder builder(reference, {});
        if (!reference.open(tiz::db::ConnectionParameters::sqliteFile(QStringLiteral(":memory:"), true))
            || !builder.createTables()) {
            restored.setError(0, QStringLiteral("The program's own schema could not be made for comparison: ")
                                     + (builder.lastError().isEmpty() ? tiz::errorDescriptions(reference.errors())
                                                                      : builder.lastError()));
            return std::nullopt;
        }
        const std::optional<QList<Entry>> entries = catalogueOf(reference);
        if (!entries) {
            restored.setError(0, tiz::errorDescriptions(reference.errors()));
            return std::nullopt;
        }
        OwnCatalogue own;
        for (const Entry &entry : *entries) {
            if (entry.type == QLatin1String("table")) {
                // A reference table whose text TableText cannot parse is left out, so a restored
                // table of that name counts as foreign.
                if (const std::optional<TableText> table = TableText::of(SqlTokens::of(entry.sql, kFile)))
                    own.tables.insert(entry.name.toLower(), *table);
            } else if (entry.type == QLatin1String("index")) {
                // Indexes are kept whole so that isOwnIndex can compare both their table and their
                // text.
                own.indexes.insert(entry.name.toLower(), entry);
            }
        }
        for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(kFile))
            own.views.insert(view.name.toLower());
        return own;
    }

    // All three must hold for one fixed pair: the name, a tbl_name equal to it, and tokens equal
    // to SQLite's text. A user table named sqlite_stat1 with other columns is therefore still
    // foreign.
    bool isInternalTable(const Entry &entry)
    {
        for (const auto &internal : kInternalTables)
            if (entry.name == QLatin1String(internal[0]) && entry.table == entry.name && entry.hasSql
                && SqlTokens::of(entry.sql, kFile) == SqlTokens::of(QLatin1String(internal[1]), kFile))
                return true;
        return false;
    }

    // What differs in a table of the schema from the program's own text;
    // columns of its own are the caller's (it names them apart).
    QStringList tableDifferences(const Entry &entry, const TableText &own)
    {
        const std::optional<TableText> table = TableText::of(SqlTokens::of(entry.sql, kFile));
        const QString asDefined = QStringLiteral("the table %1 as it is defined").arg(entry.name);
        // The whole table is reported once when its text does not parse, when it names a table
        // other than the catalogue row, or when its trailing options differ from the program's.
        if (!table || table->name != entry.name.toLower() || entry.table.toLower() != table->name
            || table->trailer != own.trailer)
            return { asDefined };
        QStringList differences;
        QSet<QString> seen;
        for (const Tokens &part : table->parts) {
            // Every table-level constraint counts as a difference, whatever it says.
            if (TableText::isConstraint(part)) {
                differences << asDefined;
                continue;
            }
            const QString column = part.first().key;
            // A column named twice is reported as a change of the whole table.
            if (seen.contains(column))
                differences << asDefined;
            seen.insert(column);
            // A column the program's table lacks adds nothing here, because the caller names
            // those. A column the program has must match token for token.
            const Tokens *ownPart = own.column(column);
            if (ownPart && *ownPart != part)
                differences << QStringLiteral("the column %1.%2 as it is defined").arg(entry.name, part.first().text);
        }
        // Constraints and repeated columns can add the same sentence several times; only one copy
        // is kept.
        differences.removeDuplicates();
        return differences;
    }

    bool isOwnIndex(const Entry &entry, const OwnCatalogue &own)
    {
        if (!entry.hasSql)
            return false; // an index of a key or UNIQUE constraint, which no table of the schema has
        const Tokens tokens = SqlTokens::of(entry.sql, kFile);
        // An index whose name the program makes must sit on the same table and have the same
        // tokens.
        const auto described = own.indexes.constFind(entry.name.toLower());
        if (described != own.indexes.cend())
            return entry.table.compare(described->table, Qt::CaseInsensitive) == 0
                && tokens == SqlTokens::of(described->sql, kFile);
        // Otherwise it passes only as an earlier build's index whose name and table tokens agree
        // with the catalogue row. tokens[4] must be the table itself, so a form with a schema
        // prefix fails here.
        return EarlierIndex::is(tokens) && tokens.size() > 4
            && tokens[2].key == entry.name.toLower() && tokens[4].key == entry.table.toLower();
    }

    // Returns no words for an entry that passes. A trigger always fails, and any type other than
    // table, index, view or trigger is named by its type.
    QStringList judge(const Entry &entry, const OwnCatalogue &own)
    {
        if (entry.type == QLatin1String("table")) {
            if (isInternalTable(entry))
                return {};
            const auto table = own.tables.constFind(entry.name.toLower());
            if (table == own.tables.cend())
                return { QStringLiteral("the table %1").arg(entry.name) };
            return tableDifferences(entry, *table);
        }
        if (entry.type == QLatin1String("index"))
            return isOwnIndex(entry, own) ? QStringList() : QStringList { QStringLiteral("the index %1 on %2").arg(entry.name, entry.table) };
        if (entry.type == QLatin1String("view")) {
            const Tokens tokens = SqlTokens::of(entry.sql, kFile);
            // Only the opening CREATE VIEW name AS is checked, not the body, since the restore
            // makes each view again from the program's text.
            const bool named = tokens.size() > 3 && tokens[0].isWord("create") && tokens[1].isWord("view")
                && tokens[2].key == entry.name.toLower() && tokens[3].isWord("as");
            return own.views.contains(entry.name.toLower()) && named
                ? QStringList()
                : QStringList { QStringLiteral("the view %1").arg(entry.name) };
        }
        if (entry.type == QLatin1String("trigger"))
            return { QStringLiteral("the trigger %1 on %2").arg(entry.name, entry.table) };
        return { QStringLiteral("the %1 %2").arg(entry.type, entry.name) };
    }

} // namespace

std::optional<QStringList> FileCatalogueCheck::foreignEntries(tiz::db::Connection &restored)
{
    const std::optional<QList<Entry>> entries = catalogueOf(restored);
    if (!entries)
        return std::nullopt;
    // The restored catalogue is read before the reference is built, so a read failure there keeps
    // that connection's own errors.
    const std::optional<OwnCatalogue> own = ownCatalogue(restored);
    if (!own)
        return std::nullopt;
    QStringList foreign;
    for (const Entry &entry : *entries)
        foreign << judge(entry, *own);
    return foreign;
}

} // namespace Module1
