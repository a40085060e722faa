/*
 * Decides, from a dump's table of contents alone, whether the dump holds a company and what a
 * restore loads from it. PlanReader walks the entries once, and take() sorts each one by kind.
 * pg_dump's script settings pass. The program's tables, views, sequences, primary keys, key
 * defaults and indexes pass when their names match what the program's schema yields (OwnNames,
 * built once). Table rows and sequence numbers are parsed into the plan, and anything else is told
 * in words as foreign. DumpRestorePlan::of gives a plan only when read() finds no problem.
 */
#include "core/database/serverrestore/dump/dumprestoreplan.h"

#include "core/database/backupcheck/earlierindex.h"
#include "core/database/backupcheck/sqltokens.h"
#include "core/database/companydatabasecheck.h"
#include "core/database/serverrestore/dump/dumpentrywords.h"
#include "db/ddlwriter.h"
#include "db/upgrade/presentcolumns.h"
#include "db/schema.h"
#include "db/viewtexts.h"

#include <QRegularExpression>
#include <QSet>

namespace Module1 {

namespace {

    using tiz::schema::TableDef;

    // A name as pg_dump writes it: plain, or quoted where it is a keyword.
    const QString kName = QStringLiteral("(?:\"([a-z_][a-z0-9_]*)\"|([a-z_][a-z0-9_]*))");

    // kName holds two groups, the quoted name first. A match fills only one of them, so the
    // emptiness of the first picks the second. When there is no match, both are empty and so is
    // the result.
    QString nameIn(const QRegularExpressionMatch &match, int group)
    {
        const QString quoted = match.captured(group);
        return quoted.isEmpty() ? match.captured(group + 1) : quoted;
    }

    // The kinds pg_dump writes for its own script or for a restore that
    // makes the database itself: nothing of them is taken (the database is
    // the program's, its settings none). A comment describes and a
    // privilege grants; neither is restored, as before.
    bool isScriptSetting(const QString &kind)
    {
        static const QSet<QString> kinds { QStringLiteral("STDSTRINGS"), QStringLiteral("SEARCHPATH"),
                                           QStringLiteral("DATABASE"), QStringLiteral("DATABASE PROPERTIES"),
                                           QStringLiteral("COMMENT"), QStringLiteral("ACL"),
                                           QStringLiteral("DEFAULT ACL") };
        return kinds.contains(kind);
    }

    // The name the server gives the sequence of a table's key column:
    // "table_column_seq", the longer of the two names shortened first where
    // the whole would pass the 63 characters a name keeps.
    QString sequenceName(const QString &table, const QString &column)
    {
        // This leaves 58 characters for the two names. For a table of 40 and a column of 30, the
        // table is cut to 30, then a tie shortens the column (30 and 29), then the table again (29
        // and 29). That makes 58, for a name of 63.
        constexpr qsizetype kAvailable = 63 - 5; // "_" and "_seq"
        qsizetype tableChars = table.size(), columnChars = column.size();
        while (tableChars + columnChars > kAvailable) {
            if (tableChars > columnChars)
                --tableChars;
            else
                --columnChars;
        }
        return table.left(tableChars) + QLatin1Char('_') + column.left(columnChars) + QStringLiteral("_seq");
    }

    // The encodings the server writes rows in, by the names pg_dump gives them.
    bool isServerEncoding(const QString &name)
    {
        static const QSet<QString> names = [] {
            QSet<QString> all { QStringLiteral("SQL_ASCII"), QStringLiteral("UTF8"),    QStringLiteral("EUC_JP"),
                                QStringLiteral("EUC_CN"),    QStringLiteral("EUC_KR"),  QStringLiteral("EUC_TW"),
                                QStringLiteral("EUC_JIS_2004"), QStringLiteral("MULE_INTERNAL"), QStringLiteral("KOI8R"),
                                QStringLiteral("KOI8U"),     QStringLiteral("ISO_8859_5"), QStringLiteral("ISO_8859_6"),
                                QStringLiteral("ISO_8859_7"), QStringLiteral("ISO_8859_8"), QStringLiteral("SJIS"),
                                QStringLiteral("BIG5"),      QStringLiteral("GBK"),     QStringLiteral("UHC"),
                                QStringLiteral("GB18030"),   QStringLiteral("JOHAB"),   QStringLiteral("SHIFT_JIS_2004") };
            // LATIN1 to LATIN10 and the WIN code pages are added by loops. The lookup upper-cases
            // its argument, so "utf8" or "win1252" match too.
            for (int i = 1; i <= 10; ++i)
                all.insert(QStringLiteral("LATIN%1").arg(i));
            for (int page : { 866, 874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258 })
                all.insert(QStringLiteral("WIN%1").arg(page));
            return all;
        }();
        return names.contains(name.toUpper());
    }

    // What the program makes, by the lower-case names the server gives it.
    struct OwnNames
    {
        // Keyed by the lower-cased name. take() looks up the dump's names as they stand, so only a
        // lower-case name there matches.
        QHash<QString, const TableDef *> tables;
        // Keyed by the name sequenceName() derives from the table and its key column.
        QHash<QString, const TableDef *> sequences; // the sequence numbering a table's key
        QSet<QString> views;
        // The names come from the same DdlWriter the program uses for Postgres, so an index the
        // program made matches by its name.
        QHash<QString, QSet<QString>> indexes; // by table

        OwnNames()
        {
            const tiz::schema::DdlWriter writer(tiz::db::Engine::Postgres);
            for (const TableDef &table : tiz::schema::Schema::instance().tables()) {
                const QString name = table.name().toLower();
                tables.insert(name, &table);
                if (table.hasIdentityKey())
                    sequences.insert(sequenceName(name, table.keyColumn().toLower()), &table);
                for (const QStringList &columns : table.indexes())
                    indexes[name].insert(writer.indexName(table, columns).toLower());
            }
            for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(tiz::db::Engine::Postgres))
                views.insert(view.name.toLower());
        }
    };

    // Built on the first call and kept after it, so every later call shares the one instance.
    const OwnNames &ownNames()
    {
        static const OwnNames names;
        return names;
    }

    using Sequences = QHash<const TableDef *, DumpRestorePlan::SequenceNumber>;

    // Reads a dump's entries into a plan, gathering what is no company's.
    class PlanReader
    {
    public:
        // The contents must outlive the reader, because tableOf looks entries up through this
        // reference.
        explicit PlanReader(const DumpTableOfContents &contents)
            : m_contents(contents)
        {
        }

        // Entries are read in table-of-contents order. An entry not taken is told in words, with
        // an index's table where one is found. A problem that take() sets (an encoding other than
        // UTF8, or a sequence set twice) stops the walk at once, ahead of everything gathered so
        // far.
        QString read(QHash<int, DumpRestorePlan::TableRows> &rows, Sequences &sequences)
        {
            for (const DumpEntry &entry : m_contents.entries()) {
                if (!take(entry, rows, sequences))
                    m_foreign << DumpEntryWords::of(entry, tableOf(entry));
                if (!m_problem.isEmpty())
                    return m_problem;
            }
            // Rows that would not load come first: their columns are not known.
            if (!m_unloadable.isEmpty())
                return CompanyDatabaseCheck::foreignProblem(m_unloadable);
            // What it lacks next, in the words of the check of a restored database.
            const QString missing = CompanyDatabaseCheck::missingProblem(m_tables, m_columns);
            if (!missing.isEmpty())
                return missing;
            // Entries told in the same words are listed once.
            m_foreign.removeDuplicates();
            return m_foreign.isEmpty() ? QString() : CompanyDatabaseCheck::foreignProblem(m_foreign);
        }

    private:
        // Returns false to mark the entry as foreign. The order of the tests matters: the kinds
        // tested before the schema test are taken whatever schema they name, while every kind
        // after it must be in public.
        bool take(const DumpEntry &entry, QHash<int, DumpRestorePlan::TableRows> &rows,
                  Sequences &sequences)
        {
            const OwnNames &own = ownNames();
            const QString &kind = entry.kind;
            if (isScriptSetting(kind))
                return true;
            if (kind == QLatin1String("ENCODING"))
                return encoding(entry);
            // Only the citext extension passes; any other extension is foreign.
            if (kind == QLatin1String("EXTENSION"))
                return entry.name == QLatin1String("citext");
            if (kind == QLatin1String("SCHEMA"))
                return entry.name == QLatin1String("public");
            if (entry.schema != QLatin1String("public"))
                return false;
            if (kind == QLatin1String("TABLE")) {
                if (!own.tables.contains(entry.name))
                    return false;
                // Gathers the tables the dump makes, for the missing check in read().
                m_tables.insert(entry.name);
                return true;
            }
            if (kind == QLatin1String("TABLE DATA"))
                return tableRows(entry, rows);
            if (kind == QLatin1String("SEQUENCE") || kind == QLatin1String("SEQUENCE OWNED BY"))
                return own.sequences.contains(entry.name);
            if (kind == QLatin1String("SEQUENCE SET"))
                return sequenceNumber(entry, sequences);
            if (kind == QLatin1String("VIEW"))
                return own.views.contains(entry.name);
            if (kind == QLatin1String("CONSTRAINT")) {
                // pg_dump names a constraint "table name". Only a table's primary key named the
                // way the server names it passes, e.g. "invoice invoice_pkey".
                const QString table = entry.name.section(QLatin1Char(' '), 0, 0);
                return own.tables.contains(table) && entry.name == table + QLatin1Char(' ') + table + QStringLiteral("_pkey");
            }
            if (kind == QLatin1String("DEFAULT")) {
                // A key's numbering by a sequence, as earlier builds made it.
                const TableDef *table = own.tables.value(entry.name.section(QLatin1Char(' '), 0, 0));
                // The name is "table column", so "invoice id" passes only when id is invoice's
                // identity key column, lower-cased.
                return table && table->hasIdentityKey()
                    && entry.name.section(QLatin1Char(' '), 1) == table->keyColumn().toLower();
            }
            if (kind == QLatin1String("INDEX"))
                return ownIndex(entry);
            // Any other kind, such as a function, a trigger or "FK CONSTRAINT", is foreign.
            return false;
        }

        bool encoding(const DumpEntry &entry)
        {
            // The whole definition must be this one statement. When it does not match, the
            // captured name is empty, which leads to the second message.
            static const QRegularExpression form(QStringLiteral("^SET client_encoding = '([A-Za-z0-9_]{1,40})';\\n$"));
            const QString name = form.match(entry.definition).captured(1);
            if (name.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0)
                return true;
            // Only a word that names an encoding is told as one: the text
            // is the backup's, and may be anything.
            if (isServerEncoding(name))
                m_problem = QStringLiteral("The rows of the backup are written in the encoding \"%1\"; this program "
                                           "reads them in UTF8 only.")
                                .arg(name);
            else
                m_problem = QStringLiteral("The backup names the encoding of its rows in a way this program does not "
                                           "read; it reads them in UTF8 only.");
            // Returns true so the entry is not also listed as foreign: m_problem alone tells the
            // user, and read() stops on it.
            return true;
        }

        // COPY public.table (column, …) FROM stdin;
        bool tableRows(const DumpEntry &entry, QHash<int, DumpRestorePlan::TableRows> &rows)
        {
            const TableDef *table = ownNames().tables.value(entry.name);
            if (!table)
                return false;
            // Group 1 or 2 holds the table's name, and group 3 holds the column list between the
            // parentheses.
            static const QRegularExpression copy(QStringLiteral("^COPY public\\.%1 \\(([^()]*)\\) FROM stdin;\\n$").arg(kName));
            static const QRegularExpression column(QStringLiteral("^%1$").arg(kName));
            const QRegularExpressionMatch match = copy.match(entry.copyStatement);
            // Each of these cases makes the rows unloadable but still returns true, so the table
            // is not also told as foreign. The cases are a statement of another form or table, an
            // entry without data, an entry with a definition, and a second data entry for a table
            // already loaded.
            if (!match.hasMatch() || nameIn(match, 1) != entry.name || !entry.hasData || !entry.definition.isEmpty()
                || m_loaded.contains(entry.name)) {
                m_unloadable << QStringLiteral("the loading of the table %1").arg(entry.name);
                return true;
            }
            m_loaded.insert(entry.name);
            DumpRestorePlan::TableRows load { table, {} };
            QSet<QString> seen;
            // A part that is not one plain or quoted name, or a column named twice, makes the
            // whole table unloadable.
            for (const QString &part : match.captured(3).split(QStringLiteral(", "))) {
                const QRegularExpressionMatch named = column.match(part);
                const QString name = nameIn(named, 1);
                const tiz::schema::ColumnDef *own = named.hasMatch() ? table->column(name) : nullptr;
                if (!named.hasMatch() || seen.contains(name)) {
                    m_unloadable << QStringLiteral("the loading of the table %1").arg(entry.name);
                    return true;
                }
                seen.insert(name);
                // Named as the check of a restored database names it.
                m_columns.add(entry.name, own ? own->name : name);
                // An unknown column is left out of load.columns. Because any foreign item makes
                // read() refuse, the column list of a returned plan matches its rows' fields one
                // for one.
                if (!own)
                    m_foreign << QStringLiteral("the column %1.%2").arg(entry.name, DumpEntryWords::readable(name));
                else
                    load.columns << own->name;
            }
            // Keyed by the entry id, so rows(id) finds the columns for that entry's data block.
            rows.insert(entry.id, load);
            return true;
        }

        // SELECT pg_catalog.setval('public.sequence', number, true|false);
        bool sequenceNumber(const DumpEntry &entry, Sequences &sequences)
        {
            const TableDef *table = ownNames().sequences.value(entry.name);
            if (!table)
                return false;
            // At most 18 digits, so toLongLong cannot pass the range of qint64.
            static const QRegularExpression setting(
                QStringLiteral("^SELECT pg_catalog\\.setval\\('public\\.([a-z0-9_]+)', (\\d{1,18}), (true|false)\\);\\n$"));
            const QRegularExpressionMatch match = setting.match(entry.definition);
            // Returning false here lists the entry as foreign rather than unloadable. The sequence
            // named in the call must be the entry's own, and the entry may carry no data.
            if (!match.hasMatch() || match.captured(1) != entry.name || entry.hasData)
                return false;
            // Each table gets only one number, so a second one stops the walk.
            if (sequences.contains(table)) {
                m_problem = QStringLiteral("The backup sets the numbering of the table %1 twice.").arg(table->name());
                return true;
            }
            // The flag keeps setval's is_called: with true the next number is the value plus one,
            // with false it is the value itself.
            sequences.insert(table, DumpRestorePlan::SequenceNumber { match.captured(2).toLongLong(),
                                                                      match.captured(3) == QLatin1String("true") });
            return true;
        }

        // An index the program makes, or one an earlier build made that the
        // open drops; neither is made from the dump.
        bool ownIndex(const DumpEntry &entry)
        {
            // When no table was found, the lookup is of the empty name and finds nothing.
            const QString table = tableOf(entry);
            if (ownNames().indexes.value(table).contains(entry.name))
                return true;
            const QList<SqlTokens::Statement> statements = SqlTokens::statements(entry.definition, tiz::db::Engine::Postgres);
            // Otherwise only a definition of exactly one statement that EarlierIndex recognizes
            // passes.
            return statements.size() == 1 && EarlierIndex::is(statements.first());
        }

        // The table an entry depends on (an index's), lower-case; empty when none.
        QString tableOf(const DumpEntry &entry) const
        {
            // Only an index's table is sought. For any other kind the result is empty, and
            // DumpEntryWords::of then tells no table.
            if (entry.kind != QLatin1String("INDEX"))
                return {};
            // Takes the first dependency that is a TABLE entry; ids missing from the contents are
            // skipped.
            for (int id : entry.dependencies) {
                const DumpEntry *on = m_contents.entry(id);
                if (on && on->kind == QLatin1String("TABLE"))
                    return on->name;
            }
            return {};
        }

        const DumpTableOfContents &m_contents;
        // Tables the dump makes, for the missing check.
        QSet<QString> m_tables;
        // Tables whose rows are already planned, so that a second data entry for one of them is
        // refused.
        QSet<QString> m_loaded;
        // The columns that each table's COPY statement lists, for the missing check.
        tiz::schema::PresentColumns m_columns;
        // Words for each foreign entry or column, told only after every other check passes.
        QStringList m_foreign;
        // Tables whose rows cannot be read, told before the missing check.
        QStringList m_unloadable;
        // One sentence that stops the walk at once.
        QString m_problem;
    };

} // namespace

std::optional<DumpRestorePlan> DumpRestorePlan::of(const DumpTableOfContents &contents, QString *problem)
{
    // problem must be non-null. It is always written, and it is empty when a plan is returned.
    DumpRestorePlan plan;
    *problem = PlanReader(contents).read(plan.m_rows, plan.m_sequences);
    if (!problem->isEmpty())
        return std::nullopt;
    return plan;
}

const DumpRestorePlan::SequenceNumber *DumpRestorePlan::sequence(const TableDef *table) const
{
    // The pointer points into the plan's own hash and holds only while the plan lives unchanged.
    const auto found = m_sequences.constFind(table);
    return found == m_sequences.constEnd() ? nullptr : &*found;
}

const DumpRestorePlan::TableRows *DumpRestorePlan::rows(int id) const
{
    // An id with no planned rows gives nullptr, as does an entry that was refused or was no
    // table's rows.
    const auto found = m_rows.constFind(id);
    return found == m_rows.constEnd() ? nullptr : &*found;
}

} // namespace Module1
