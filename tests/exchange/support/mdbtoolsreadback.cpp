/*
 * Checks a written Jet file by running the mdbtools programs on it and comparing their text output
 * with the tables the writer holds. MdbToolsDifference runs mdb-tables once for the names and
 * mdb-schema once for the whole schema. It then runs mdb-export once per table. Each stage stops
 * at the first mismatch and returns it as a message. The detail helpers make each tool's text
 * comparable: schemaDifference rebuilds "name type" lines, csvCells splits export rows, and
 * cellMatches renders each expected value the way mdb-export prints it. WriteAndReadBack writes
 * the file first and reads it back only if that worked.
 */
#include "mdbtoolsreadback.h"

#include "jet4writer.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace tiz::testsupport {

namespace mdbtoolsreadback_detail {

// Runs one program and passes back its standard output. It returns false and fills *problem,
// leaving *output untouched, when the program does not start within ten seconds, crashes or exits
// with a nonzero code; the last two cases carry the program's standard error.
bool runTool(const QString &program, const QStringList &arguments, QString *output, QString *problem)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        *problem = program + QStringLiteral(" could not start (is mdbtools installed?)");
        return false;
    }
    process.waitForFinished(60000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *problem = program + QStringLiteral(" failed: ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    *output = QString::fromUtf8(process.readAllStandardOutput());
    return true;
}

// The type text mdb-schema prints for a column, which schemaDifference compares verbatim. Text
// carries its size, so size 50 gives "Text (50)"; only Boolean carries NOT NULL, and Memo always
// shows 255.
QString typeText(const JetColumn &column)
{
    switch (column.type) {
    case JetType::Boolean:
        return QStringLiteral("Boolean NOT NULL");
    case JetType::Integer:
        return QStringLiteral("Integer");
    case JetType::Long:
        return QStringLiteral("Long Integer");
    case JetType::Currency:
        return QStringLiteral("Currency");
    case JetType::Double:
        return QStringLiteral("Double");
    case JetType::DateTime:
        return QStringLiteral("DateTime");
    case JetType::Text:
        return QStringLiteral("Text (%1)").arg(column.size);
    case JetType::Memo:
        return QStringLiteral("Memo/Hyperlink (255)");
    }
    return {};
}

// One line of mdb-export's output (invisible characters escaped): the
// cells, with a flag telling whether each was quoted.
std::vector<std::pair<QString, bool>> csvCells(const QString &line)
{
    std::vector<std::pair<QString, bool>> cells;
    QString cell;
    bool quoted = false;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (inQuotes) {
            // Inside quotes a doubled quote is one literal quote, so "a""b" gives a"b and skips
            // the second quote.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                inQuotes = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            // Once any quote opens in a cell, the cell counts as quoted until the next separator.
            // This is how a quoted empty text "" is told apart from a bare value.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells.emplace_back(cell, quoted);
            cell.clear();
            quoted = false;
        } else {
            cell += c;
        }
    }
    // The last cell has no comma after it, so it is added after the loop; an empty line yields one
    // empty, unquoted cell.
    cells.emplace_back(cell, quoted);
    return cells;
}

// Renders expected text the way the export shows it with invisible characters escaped. A backslash
// is doubled, and newline, carriage return and tab become a backslash followed by n, r or t. For
// example, a tab between a and b becomes the four characters a\tb.
QString escaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// Currency with four decimals. The value is scaled by 10000 and rounded once, then split into
// whole and fractional parts. For -1.5, scaled is -15000 and magnitude is 15000, giving "-1.5000".
// A value that rounds to zero prints "0.0000" with no sign. Negating in unsigned arithmetic keeps
// even the most negative long long representable.
QString money(double value)
{
    const long long scaled = std::llround(value * 10000.0);
    const unsigned long long magnitude = scaled < 0 ? 0ULL - static_cast<unsigned long long>(scaled)
                                                    : static_cast<unsigned long long>(scaled);
    return (scaled < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10000)
        + QLatin1Char('.') + QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

// Whether mdb-export's cell shows `value` of `column`; *shown gets what
// was expected, for the message.
bool cellMatches(const JetColumn &column, const Value &value, const std::pair<QString, bool> &cell,
    QString *shown)
{
    // Only an unquoted NULL is a null cell; this is what the -0 NULL option of the export asks
    // for. A quoted "NULL" is ordinary text.
    const bool isNullCell = !cell.second && cell.first == QStringLiteral("NULL");
    // Booleans are checked before the null test, so a Boolean is never expected as NULL; its
    // expected cell is 1 or 0, taken from toBool().
    if (column.type == JetType::Boolean) {
        *shown = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return cell.first == *shown;
    }
    // mdb-export shows an empty text as Null.
    if (value.isEmptyOrNull() || ((column.type == JetType::Text || column.type == JetType::Memo)
                                     && value.toText().isEmpty())) {
        *shown = QStringLiteral("NULL");
        return isNullCell;
    }
    switch (column.type) {
    case JetType::Integer:
    case JetType::Long:
        *shown = QString::number(value.toInteger());
        return cell.first == *shown;
    case JetType::Currency:
        *shown = money(value.toDouble());
        return cell.first == *shown;
    // Doubles are compared as parsed numbers, not as text. The 17-digit form in *shown only serves
    // the message.
    case JetType::Double: {
        *shown = QString::number(value.toDouble(), 'g', 17);
        bool ok = false;
        return cell.first.toDouble(&ok) == value.toDouble() && ok;
    }
    // Dates and texts must come out quoted. The date format matches the -T argument that
    // MdbToolsDifference passes to the export.
    case JetType::DateTime:
        *shown = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return cell.second && cell.first == *shown;
    case JetType::Text:
    case JetType::Memo:
        *shown = escaped(value.toText());
        return cell.second && cell.first == *shown;
    // Already handled above; listed so the switch covers every type.
    case JetType::Boolean:
        break;
    }
    return false;
}

QString schemaDifference(const QString &schema, const JetTable &table)
{
    // Finds the table's CREATE TABLE block and cuts it at the first ");" after it. Only the column
    // lines inside that block are kept.
    const QString head = QStringLiteral("CREATE TABLE [%1]").arg(table.name);
    const qsizetype start = schema.indexOf(head);
    if (start < 0)
        return QStringLiteral("mdb-schema does not show table %1").arg(table.name);
    const qsizetype end = schema.indexOf(QStringLiteral(");"), start);
    const QStringList lines = schema.mid(start, end - start).split(QLatin1Char('\n'));
    QStringList columns;
    // Captures the bracketed name and the rest of the line without a trailing comma. A line such
    // as [Qty] followed by Long Integer, gives "Qty Long Integer", which is the form built from
    // typeText below.
    static const QRegularExpression columnLine(QStringLiteral("^\\s*\\[(.*)\\]\\s+(.*?),?\\s*$"));
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = columnLine.match(line);
        // The CREATE TABLE line also has a bracketed name, so it is excluded.
        if (match.hasMatch() && !line.contains(QStringLiteral("CREATE TABLE")))
            columns << match.captured(1) + QLatin1Char(' ') + match.captured(2);
    }
    QStringList expected;
    for (const JetColumn &column : table.columns)
        expected << column.name + QLatin1Char(' ') + typeText(column);
    // The lists are compared in order, so columns shown in a different order also count as a
    // difference.
    if (columns != expected)
        return QStringLiteral("mdb-schema shows %1 as [%2], expected [%3]")
            .arg(table.name, columns.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));
    return {};
}

QString dataDifference(const QString &exported, const JetTable &table)
{
    // The export leaves out the header (-H) and escapes newlines inside cells (-e). Because of
    // that, each line is one row. Trailing empty lines, such as the one after the final newline,
    // are dropped before counting.
    QStringList lines = exported.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (static_cast<size_t>(lines.size()) != table.rows.size())
        return QStringLiteral("mdb-export shows %1 rows of %2, expected %3")
            .arg(lines.size())
            .arg(table.name)
            .arg(table.rows.size());
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const auto cells = csvCells(lines[static_cast<qsizetype>(r)]);
        // The cell count is checked first so that columns[c] and rows[r][c] are only indexed
        // within range.
        if (cells.size() != table.columns.size())
            return QStringLiteral("mdb-export shows %1 cells in row %2 of %3")
                .arg(cells.size())
                .arg(r)
                .arg(table.name);
        for (size_t c = 0; c < cells.size(); ++c) {
            QString shown;
            // Reports the first mismatching cell, with rows counted from zero.
            if (!cellMatches(table.columns[c], table.rows[r][c], cells[c], &shown))
                return QStringLiteral("mdb-export shows %1.%2 of row %3 as '%4', expected '%5'")
                    .arg(table.name, table.columns[c].name)
                    .arg(r)
                    .arg(cells[c].first, shown);
        }
    }
    return {};
}

} // namespace mdbtoolsreadback_detail

// Checks the table names in the writer's order, then each table's schema and then its data. The
// first difference found ends the check.
QString MdbToolsDifference(const QString &path, const Jet4Writer &writer)
{
    using namespace mdbtoolsreadback_detail;
    QString output;
    QString problem;
    // With -1, mdb-tables prints one name per line; empty lines are skipped before the names are
    // compared.
    if (!runTool(QStringLiteral("mdb-tables"), { QStringLiteral("-1"), path }, &output, &problem))
        return problem;
    QStringList expectedNames;
    for (const JetTable &table : writer.tables())
        expectedNames << table.name;
    if (output.split(QLatin1Char('\n'), Qt::SkipEmptyParts) != expectedNames)
        return QStringLiteral("mdb-tables shows [%1], expected [%2]")
            .arg(output.split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QLatin1Char(',')),
                expectedNames.join(QLatin1Char(',')));
    QString schema;
    if (!runTool(QStringLiteral("mdb-schema"), { path }, &schema, &problem))
        return problem;
    for (const JetTable &table : writer.tables()) {
        if (const QString difference = schemaDifference(schema, table); !difference.isEmpty())
            return difference;
        QString exported;
        // -0 NULL prints nulls as the literal NULL, and -T sets the date format to the one
        // cellMatches expects. -e escapes invisible characters, which the escaped() helper
        // reproduces.
        if (!runTool(QStringLiteral("mdb-export"),
                { QStringLiteral("-H"), QStringLiteral("-e"), QStringLiteral("-0"), QStringLiteral("NULL"),
                    QStringLiteral("-T"), QStringLiteral("%Y-%m-%d %H:%M:%S"), path, table.name },
                &exported, &problem))
            return problem;
        if (const QString difference = dataDifference(exported, table); !difference.isEmpty())
            return difference;
    }
    return {};
}

// Reads back only a file that was written; a write failure is reported with the writer's own
// problem text.
QString WriteAndReadBack(const Jet4Writer &writer, const QString &path)
{
    QString problem;
    if (!writer.write(path, &problem))
        return QStringLiteral("The file could not be written: ") + problem;
    return MdbToolsDifference(path, writer);
}

} // namespace tiz::testsupport
