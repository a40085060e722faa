/*
 * Checks what a pg_dump archive would restore against a reference schema before any of it runs.
 * The constructor turns the reference schema text into token keys, tables by name and sequence
 * names from its list. problem() parses the three entry lists, reports missing tables or columns
 * first, then gathers schema statements, table definitions, data loads and sequence settings that
 * the reference lacks. entriesToRestore() picks the entry ids for the restore, in the full list's
 * order.
 */
#include "core/database/backupcheck/dumpschemacheck.h"

#include "core/database/backupcheck/earlierindex.h"
#include "core/database/companydatabasecheck.h"
#include "db/presentcolumns.h"
#include "db/viewtexts.h"

#include <QRegularExpression>
#include <optional>

namespace Module1 {

namespace {

    using Token = SqlTokens::Token;
    using Statement = SqlTokens::Statement;
    // Both the dump and the reference are tokenized in this one dialect, so their keys and tables
    // compare token for token.
    constexpr auto kServer = tiz::db::Engine::Postgres;

    // One entry of a table of contents: its number and what follows the
    // catalogue numbers ("TABLE DATA public customer owner").
    struct ListEntry
    {
        int id = 0;
        QString what;
    };

    std::optional<QList<ListEntry>> entriesOf(const QString &list)
    {
        // The id has at most 9 digits, so toInt cannot overflow; the two catalogue numbers are
        // skipped. For example "215; 1259 16390 TABLE public customer owner" gives id 215 and what
        // "TABLE public customer owner".
        static const QRegularExpression line(QStringLiteral("^(\\d{1,9}); \\d+ \\d+ (.*)$"));
        QList<ListEntry> entries;
        for (const QString &text : list.split(QLatin1Char('\n'))) {
            if (text.trimmed().isEmpty() || text.startsWith(QLatin1Char(';')))
                continue;
            const QRegularExpressionMatch match = line.match(text);
            // One unreadable line makes the whole list unreadable; problem() reports that, while
            // the other callers fall back to an empty list.
            if (!match.hasMatch())
                return std::nullopt;
            entries << ListEntry { match.captured(1).toInt(), match.captured(2) };
        }
        return entries;
    }

    // The name an entry of `kind` ("TABLE DATA", "VIEW") in the company's
    // schema gives, lower-cased; empty for an entry of another kind.
    QString nameIn(const ListEntry &entry, const QString &kind)
    {
        // `kind` goes into the pattern as it is, so callers pass only letters and spaces. With
        // "SEQUENCE SET", "SEQUENCE SET public invoice_id_seq owner" gives "invoice_id_seq", while
        // "SEQUENCE" does not match that line at all.
        const QRegularExpression form(QLatin1Char('^') + kind + QStringLiteral(" public (\\S+)( \\S*)?$"));
        return form.match(entry.what).captured(1).toLower();
    }

    // pg_restore's text has lines for psql alone ("\restrict key"), which a
    // restore into a database never sends.
    QString withoutClientLines(const QString &text)
    {
        // Only the line's text is removed; its newline stays, leaving an empty line.
        static const QRegularExpression clientLine(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]*$"),
                                                   QRegularExpression::MultilineOption);
        QString cleaned = text;
        return cleaned.remove(clientLine);
    }

    QString keyOf(const Statement &statement)
    {
        QString key;
        for (const Token &token : statement)
            key += QChar(u'0' + int(token.kind)) + token.key + QChar(0x1F);
        return key;
    }


    // The name at `at`, passing over "public." and "ONLY"; `at` moves past it.
    QString nameAt(const Statement &statement, qsizetype &at)
    {
        if (at < statement.size() && statement[at].isWord("only"))
            ++at;
        // Whatever qualifier stands before the dot is passed over, not only "public"; at least one
        // token must follow the name.
        if (at + 2 < statement.size() && statement[at + 1].isSign("."))
            at += 2;
        return at < statement.size() ? statement[at++].text : QString();
    }

    // The first word after `from` that is `word`, or the end.
    qsizetype wordAfter(const Statement &statement, qsizetype from, const char *word)
    {
        while (from < statement.size() && !statement[from].isWord(word))
            ++from;
        return from;
    }

    QString quotedStart(const Statement &statement)
    {
        QStringList words;
        // At most the first 12 tokens, then at most 100 characters.
        for (qsizetype i = 0; i < statement.size() && i < 12; ++i)
            words << statement[i].text;
        return QStringLiteral("the statement \"%1 …\"").arg(words.join(QLatin1Char(' ')).left(100));
    }

    // A statement in words for the user: "the trigger wipe on invoice".
    QString describe(const Statement &statement)
    {
        qsizetype at = 1;
        if (statement.size() > 3 && statement[0].isWord("create")) {
            // OR REPLACE is skipped only when two more tokens follow it.
            if (statement[at].isWord("or") && at + 2 < statement.size())
                at += 2; // OR REPLACE
            while (at < statement.size()
                   && (statement[at].isWord("unique") || statement[at].isWord("constraint")
                       || statement[at].isWord("materialized") || statement[at].isWord("unlogged")
                       || statement[at].isWord("temporary") || statement[at].isWord("temp")))
                ++at;
            if (at >= statement.size())
                return quotedStart(statement);
            const QString kind = statement[at++].key;
            const QString name = nameAt(statement, at);
            if (kind == QLatin1String("index") || kind == QLatin1String("trigger") || kind == QLatin1String("policy")) {
                // The search starts at the name itself: an unnamed "CREATE INDEX ON t" has taken
                // ON as its name, and this finds that same ON. Example: "CREATE TRIGGER wipe AFTER
                // DELETE ON public.invoice …" gives "the trigger wipe on invoice". Without an ON
                // the index runs past the end and the table name is empty.
                qsizetype on = wordAfter(statement, at - 1, "on") + 1;
                return QStringLiteral("the %1 %2 on %3").arg(kind, name, nameAt(statement, on));
            }
            if (kind == QLatin1String("rule")) {
                // A rule names its table after TO ("CREATE RULE r AS ON INSERT TO public.t").
                qsizetype to = wordAfter(statement, at, "to") + 1;
                return QStringLiteral("the rule %1 on %2").arg(name, nameAt(statement, to));
            }
            if (kind == QLatin1String("procedure") || kind == QLatin1String("aggregate"))
                return QStringLiteral("the function %1").arg(name);
            return QStringLiteral("the %1 %2").arg(kind, name);
        }
        // Example: "ALTER TABLE ONLY public.customer ADD CONSTRAINT pk PRIMARY KEY (id)" gives
        // "the constraint pk on customer"; "… ALTER COLUMN c SET DEFAULT …" gives "the default of
        // customer.c".
        if (statement.size() > 6 && statement[0].isWord("alter") && statement[1].isWord("table")) {
            qsizetype named = 2;
            const QString table = nameAt(statement, named);
            const qsizetype constraint = wordAfter(statement, named, "constraint");
            if (constraint + 1 < statement.size())
                return QStringLiteral("the constraint %1 on %2").arg(statement[constraint + 1].text, table);
            const qsizetype column = wordAfter(statement, named, "column");
            if (column + 1 < statement.size() && wordAfter(statement, column, "default") < statement.size())
                return QStringLiteral("the default of %1.%2").arg(table, statement[column + 1].text);
        }
        return quotedStart(statement);
    }

    // The rows of a table are loaded by the one statement pg_dump writes for
    // them, COPY of the table's columns from the archive; anything else in
    // its place would run as the restore's own statements.
    bool isPlainCopy(const DumpEntry &entry, const TableText &table)
    {
        // An entry missing from the archive is default-built with an empty kind, so it fails here.
        if (entry.kind != QLatin1String("TABLE DATA") || !entry.hasData || !entry.definition.isEmpty()
            || table.name.isEmpty())
            return false;
        QStringList columns;
        // The columns follow the dump's own table text, constraints left out: columns id and name
        // give "COPY public.customer (id, name) FROM stdin;", compared with the archive's
        // statement as tokens.
        for (const TableText::Tokens &part : table.parts)
            if (!TableText::isConstraint(part))
                columns << part.first().text;
        const QString copy
            = QStringLiteral("COPY public.%1 (%2) FROM stdin;").arg(table.name, columns.join(QStringLiteral(", ")));
        return SqlTokens::of(entry.copyStatement, kServer) == SqlTokens::of(copy, kServer);
    }

    bool isProgramView(const Statement &statement)
    {
        // Built once from the program's view names, lower-cased; a match is made on the name
        // alone, whatever the view's body.
        static const QSet<QString> views = [] {
            QSet<QString> names;
            for (const ModuleSQL::ViewText &view : ModuleSQL::viewTexts(kServer))
                names.insert(view.name.toLower());
            return names;
        }();
        // CREATE VIEW public.name AS …
        return statement.size() > 6 && statement[0].isWord("create") && statement[1].isWord("view")
            && statement[2].isWord("public") && statement[3].isSign(".") && statement[4].kind == Token::Kind::Word
            && views.contains(statement[4].key) && statement[5].isWord("as");
    }

} // namespace

DumpSchemaCheck::DumpSchemaCheck(const QString &referenceSchemaText, const QString &referenceSchemaList)
{
    for (const Statement &statement : SqlTokens::statements(withoutClientLines(referenceSchemaText), kServer)) {
        m_statements.insert(keyOf(statement));
        if (const std::optional<TableText> table = TableText::of(statement))
            m_tables.insert(table->name, *table);
    }
    // An unreadable reference list leaves no known sequences, so every sequence of a dump is then
    // foreign.
    for (const ListEntry &entry : entriesOf(referenceSchemaList).value_or(QList<ListEntry>())) {
        const QString sequence = nameIn(entry, QStringLiteral("SEQUENCE"));
        if (!sequence.isEmpty())
            m_sequences.insert(sequence);
    }
}

QList<int> DumpSchemaCheck::sequenceEntries(const QString &dataList)
{
    QList<int> ids;
    for (const ListEntry &entry : entriesOf(dataList).value_or(QList<ListEntry>()))
        if (!nameIn(entry, QStringLiteral("SEQUENCE SET")).isEmpty())
            ids << entry.id;
    return ids;
}

QString DumpSchemaCheck::problem(const DumpContents &dump) const
{
    // Every list is parsed here, so the later value_or fallbacks only serve already readable
    // lists.
    if (!entriesOf(dump.list) || !entriesOf(dump.schemaList) || !entriesOf(dump.dataList))
        return QStringLiteral("The table of contents of the backup cannot be read.");
    const QList<Statement> statements = SqlTokens::statements(withoutClientLines(dump.schemaText), kServer);

    // What it lacks first, in the words of the check of a restored database.
    QSet<QString> tables;
    QHash<QString, TableText> tableTexts;
    tiz::schema::PresentColumns columns;
    for (const Statement &statement : statements) {
        const std::optional<TableText> table = TableText::of(statement);
        if (!table)
            continue;
        tables.insert(table->name);
        tableTexts.insert(table->name, *table);
        for (const TableText::Tokens &part : table->parts)
            if (!TableText::isConstraint(part))
                columns.add(table->name, part.first().text);
    }
    // Missing tables and columns are reported alone, before anything foreign.
    const QString missing = CompanyDatabaseCheck::missingProblem(tables, columns);
    if (!missing.isEmpty())
        return missing;

    QStringList foreign = foreignStatements(statements);
    foreign << foreignData(dump, tableTexts);
    // One thing can be named twice, for example "the sequence x" from both the data list and the
    // sequence text, or a table "as it is defined" once per offending part.
    foreign.removeDuplicates();
    return foreign.isEmpty() ? QString() : CompanyDatabaseCheck::foreignProblem(foreign);
}

QStringList DumpSchemaCheck::foreignStatements(const QList<Statement> &statements) const
{
    QStringList foreign;
    for (const Statement &statement : statements) {
        // A statement equal to one of the reference, or an accepted earlier index or program view,
        // is not foreign.
        if (m_statements.contains(keyOf(statement)) || EarlierIndex::is(statement) || isProgramView(statement))
            continue;
        const std::optional<TableText> table = TableText::of(statement);
        // A known table whose text differs is broken down by column; any other unknown statement
        // is described whole.
        if (table && m_tables.contains(table->name))
            foreign << tableDifferences(statement);
        else
            foreign << describe(statement);
    }
    return foreign;
}

QStringList DumpSchemaCheck::tableDifferences(const Statement &statement) const
{
    // The caller has checked that the statement is a table of the reference, so the optional is
    // set.
    const TableText table = *TableText::of(statement);
    const TableText &own = m_tables[table.name];
    const QString asDefined = QStringLiteral("the table %1 as it is defined").arg(table.name);
    QStringList differences;
    if (table.trailer != own.trailer)
        differences << asDefined;
    QSet<QString> seen;
    for (const TableText::Tokens &part : table.parts) {
        const QString column = part.first().key;
        // A constraint inside the table's text, or a column given twice, reports the table as
        // defined.
        if (TableText::isConstraint(part) || seen.contains(column)) {
            differences << asDefined;
            continue;
        }
        seen.insert(column);
        const TableText::Tokens *ownPart = own.column(column);
        // A dump column the reference lacks is reported as extra, one that differs in tokens as
        // defined; a reference column the dump lacks is not reported here.
        if (!ownPart)
            differences << QStringLiteral("the column %1.%2").arg(table.name, part.first().text);
        else if (*ownPart != part)
            differences << QStringLiteral("the column %1.%2 as it is defined").arg(table.name, part.first().text);
    }
    return differences;
}

QStringList DumpSchemaCheck::foreignData(const DumpContents &dump, const QHash<QString, TableText> &tables) const
{
    QHash<int, DumpEntry> held;
    for (const DumpEntry &entry : dump.entries)
        held.insert(entry.id, entry);
    QStringList foreign;
    const QList<ListEntry> entries = entriesOf(dump.dataList).value_or(QList<ListEntry>());
    for (const ListEntry &entry : entries) {
        const QString table = nameIn(entry, QStringLiteral("TABLE DATA"));
        const QString sequence = nameIn(entry, QStringLiteral("SEQUENCE SET"));
        // An id the archive does not hold gives a default entry, so its table load or sequence
        // setting is then reported.
        const DumpEntry archived = held.value(entry.id);
        // Named as the schema text names them, so that each is told once.
        if (!table.isEmpty() && !m_tables.contains(table))
            foreign << QStringLiteral("the table %1").arg(table);
        else if (!sequence.isEmpty() && !m_sequences.contains(sequence))
            foreign << QStringLiteral("the sequence %1").arg(sequence);
        else if (table.isEmpty() && sequence.isEmpty())
            foreign << QStringLiteral("the data \"%1\"").arg(entry.what.left(100));
        else if (!table.isEmpty() && !isPlainCopy(archived, tables.value(table)))
            foreign << QStringLiteral("the loading of the table %1").arg(table);
        else if (!sequence.isEmpty()
                 && (archived.kind != QLatin1String("SEQUENCE SET") || archived.hasData
                     || !archived.copyStatement.isEmpty()))
            foreign << QStringLiteral("the sequence %1").arg(sequence);
    }
    for (const Statement &statement : SqlTokens::statements(withoutClientLines(dump.sequenceText), kServer)) {
        if (m_statements.contains(keyOf(statement)) || isOwnSequenceSetting(statement))
            continue;
        // A setval of a "public." sequence is named as the data list names it, so the two merge
        // into one.
        const bool setting = statement.size() > 5 && statement[3].isWord("setval")
            && statement[5].kind == Token::Kind::String && statement[5].text.startsWith(QLatin1String("public."));
        foreign << (setting ? QStringLiteral("the sequence %1").arg(statement[5].text.mid(7)) : describe(statement));
    }
    return foreign;
}

// SELECT pg_catalog.setval('public.name', number, true|false)
bool DumpSchemaCheck::isOwnSequenceSetting(const Statement &statement) const
{
    // Exactly 11 tokens: SELECT pg_catalog . setval ( 'public.name' , number , true|false ).
    if (statement.size() != 11 || !statement[0].isWord("select") || !statement[1].isWord("pg_catalog")
        || !statement[2].isSign(".") || !statement[3].isWord("setval") || !statement[4].isSign("(")
        || statement[5].kind != Token::Kind::String || !statement[6].isSign(",")
        || statement[7].kind != Token::Kind::Number || !statement[8].isSign(",")
        || !(statement[9].isWord("true") || statement[9].isWord("false")) || !statement[10].isSign(")"))
        return false;
    // The value must be 1 to 19 plain digits, and the sequence must be one of the reference's.
    static const QRegularExpression whole(QStringLiteral("^\\d{1,19}$"));
    const QString sequence = statement[5].text;
    return whole.match(statement[7].text).hasMatch() && sequence.startsWith(QLatin1String("public."))
        && m_sequences.contains(sequence.mid(7));
}

QList<int> DumpSchemaCheck::entriesToRestore(const DumpContents &dump)
{
    QSet<int> chosen;
    // Schema entries other than views, plus every data entry, are chosen.
    for (const ListEntry &entry : entriesOf(dump.schemaList).value_or(QList<ListEntry>()))
        if (nameIn(entry, QStringLiteral("VIEW")).isEmpty())
            chosen.insert(entry.id);
    for (const ListEntry &entry : entriesOf(dump.dataList).value_or(QList<ListEntry>()))
        chosen.insert(entry.id);
    QList<int> ids;
    // Ids follow the full list's order; an id in neither the schema list nor the data list is left
    // out.
    for (const ListEntry &entry : entriesOf(dump.list).value_or(QList<ListEntry>()))
        if (chosen.contains(entry.id))
            ids << entry.id;
    return ids;
}

} // namespace Module1
