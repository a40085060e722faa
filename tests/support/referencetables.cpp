/*
 * Parses a markdown index of base tables and views. `parseReferenceTables()` walks the lines once:
 * "###" headings name a section's tables in backticks, rows under a "Column" header add column
 * names to those tables, a "## … Count" section gives the stated column counts, and a "-
 * **Views**" line lists the views. Helpers split table cells, drop bracketed alternate spellings,
 * expand ellipsis ranges and map an "In" cell's letters to the section's tables.
 * `readReferenceTables()` finds the file from the environment or the source directory and records
 * the path only when the file opens.
 */
#include "support/referencetables.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tiz::test {

namespace {

    // Every backtick-quoted name in order: "`A`, `B`" gives A and B.
    QStringList quotedNames(const QString &text)
    {
        static const QRegularExpression quoted(QStringLiteral("`([^`]+)`"));
        QStringList names;
        for (const QRegularExpressionMatch &match : quoted.globalMatch(text))
            names.append(match.captured(1));
        return names;
    }

    // "`Address1` … `Address4`" names Address1 to Address4.
    QStringList expandRange(const QString &piece)
    {
        const QStringList ends = quotedNames(piece);
        // A lazy prefix followed by trailing digits: "Address12" splits into "Address" and "12".
        static const QRegularExpression numbered(QStringLiteral("^(.*?)(\\d+)$"));
        const QRegularExpressionMatch first = numbered.match(ends.value(0));
        const QRegularExpressionMatch last = numbered.match(ends.value(1));
        // Anything but two ends sharing a prefix is returned as quoted; when the first number
        // exceeds the last, the loop yields no names.
        if (ends.size() != 2 || !first.hasMatch() || !last.hasMatch()
            || first.captured(1) != last.captured(1))
            return ends;
        QStringList names;
        for (int i = first.captured(2).toInt(); i <= last.captured(2).toInt(); ++i)
            names.append(first.captured(1) + QString::number(i));
        return names;
    }

    // The column cell of a row: names separated by commas, ranges, and other
    // spellings in brackets (dropped: the first spelling is the one created).
    QStringList columnNames(QString cell)
    {
        // Bracketed spellings are removed before splitting, so a comma inside brackets never
        // splits a cell.
        static const QRegularExpression bracketed(QStringLiteral("\\([^)]*\\)"));
        cell.remove(bracketed);
        QStringList names;
        for (const QString &piece : cell.split(u','))
            names += piece.contains(QChar(0x2026)) ? expandRange(piece) : quotedNames(piece);
        return names;
    }

    // The tables of a shared layout a row's "In" cell names: "all", or letters
    // standing for the tables ("C V", "I S E", "P V").
    QStringList tablesOfRow(const QString &in, const QStringList &sectionTables)
    {
        if (in.isEmpty() || in == u"all")
            return sectionTables;
        QStringList tables;
        for (const QString &letter : in.split(u' ', Qt::SkipEmptyParts)) {
            QString table;
            // The first table starting with the letter wins; only if none does, the first with the
            // letter after its first character. Letters matching nothing are dropped.
            for (const QString &candidate : sectionTables)
                if (table.isEmpty() && candidate.startsWith(letter))
                    table = candidate;
            for (const QString &candidate : sectionTables)
                if (table.isEmpty() && candidate.indexOf(letter, 1) > 0)
                    table = candidate;
            if (!table.isEmpty())
                tables.append(table);
        }
        return tables;
    }

    // Looks names up case-insensitively and appends an empty table on a miss. The returned
    // reference lives in the list, so use it before the next append.
    ReferenceTable &tableNamed(ReferenceTables &reference, const QString &name)
    {
        for (ReferenceTable &table : reference.tables)
            if (table.name.compare(name, Qt::CaseInsensitive) == 0)
                return table;
        reference.tables.append({ name, {} });
        return reference.tables.last();
    }

    QStringList cellsOf(const QString &line)
    {
        QStringList cells = line.split(u'|');
        // The text before the first bar and after the last one is no cell.
        cells = cells.mid(1, cells.size() - 2);
        for (QString &cell : cells)
            cell = cell.trimmed();
        return cells;
    }

} // namespace

const ReferenceTable *ReferenceTables::table(const QString &name) const
{
    for (const ReferenceTable &candidate : tables)
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            return &candidate;
    return nullptr;
}

// The environment variable wins; the result is empty when it is unset and no source directory is
// known.
QString referenceTablesPath()
{
    const QString given = qEnvironmentVariable("TIZ_REFERENCE_TABLES");
    if (!given.isEmpty())
        return given;
    if (sourceDir().isEmpty())
        return {};
    return QDir(sourceDir()).absoluteFilePath(QStringLiteral("../shared/reference/tables.md"));
}

ReferenceTables readReferenceTables()
{
    const QString path = referenceTablesPath();
    QFile file(path);
    // A missing path or an unreadable file gives an empty result whose `found()` is false.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The path is set even if parsing finds no tables, so `found()` means only that the file was
    // read.
    ReferenceTables reference = parseReferenceTables(QString::fromUtf8(file.readAll()));
    reference.path = path;
    return reference;
}

ReferenceTables parseReferenceTables(const QString &markdown)
{
    ReferenceTables reference;
    QStringList sectionTables; // the tables a "###" heading describes
    int inColumn = -1; // the "In" cell of the current column table; -1 none
    bool inColumnTable = false;
    bool inCountSection = false;
    for (const QString &line : markdown.split(u'\n')) {
        // Every heading ends the current column table. Only "## … Count" starts a count section,
        // and only "###" names tables, which are registered even if no columns follow.
        if (line.startsWith(u'#')) {
            inCountSection
                = line.startsWith(QStringLiteral("## ")) && line.endsWith(QStringLiteral(" Count"));
            sectionTables
                = line.startsWith(QStringLiteral("### ")) ? quotedNames(line) : QStringList();
            inColumnTable = false;
            for (const QString &name : sectionTables)
                tableNamed(reference, name);
            continue;
        }
        if (line.startsWith(QStringLiteral("- **Views**"))) {
            // "...): `A`, `B`, ... `Z`. `Other` is ..." : the list ends at the first full stop.
            const qsizetype start = line.indexOf(QStringLiteral("):"));
            const qsizetype end = line.indexOf(QStringLiteral(". "), start);
            reference.views = quotedNames(line.mid(start, end < 0 ? -1 : end - start));
            continue;
        }
        // Any non-table line ends the current column table.
        if (!line.startsWith(u'|')) {
            inColumnTable = false;
            continue;
        }
        const QStringList cells = cellsOf(line);
        // Cells come in name/count pairs: "| `A` | 42 | `B` | 40 |" stores A→42 and B→40; a name
        // cell without exactly one quoted name is skipped.
        if (inCountSection) {
            // | `Table` | columns | `Table` | columns | ...
            for (qsizetype i = 0; i + 1 < cells.size(); i += 2)
                if (const QStringList name = quotedNames(cells[i]); name.size() == 1)
                    reference.statedColumnCounts.insert(name.first(), cells[i + 1].toInt());
            continue;
        }
        // A header row starts a column table only under a heading that named tables; the "In"
        // column's position is kept, or -1 if there is none.
        if (cells.value(0) == u"Column") {
            inColumnTable = !sectionTables.isEmpty();
            inColumn = int(cells.indexOf(QStringLiteral("In")));
            continue;
        }
        if (!inColumnTable || cells.value(0).startsWith(QStringLiteral("---")))
            continue;
        const QStringList owners
            = tablesOfRow(inColumn < 0 ? QString() : cells.value(inColumn), sectionTables);
        const QString columnCell = cells.value(0);
        // Under "### `A`, `B`", the cell "`x` / `y`" gives x to A and y to B, each only if the
        // row's owners include that table.
        if (columnCell.contains(QStringLiteral(" / "))) {
            // One name per table of the layout, in the heading's order.
            const QStringList names = columnCell.split(QStringLiteral(" / "));
            for (qsizetype i = 0; i < names.size() && i < sectionTables.size(); ++i)
                if (owners.contains(sectionTables[i]))
                    tableNamed(reference, sectionTables[i]).columns += columnNames(names[i]);
            continue;
        }
        const QStringList names = columnNames(columnCell);
        for (const QString &owner : owners)
            tableNamed(reference, owner).columns += names;
    }
    return reference;
}

} // namespace tiz::test
