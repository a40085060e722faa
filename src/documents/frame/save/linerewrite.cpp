/*
 * Turns the grid's lines into values ready to store and writes them over a document's stored line
 * rows. fromGrid copies each grid row into a Line by the chosen LineColumns, stamping the header's
 * number, status and location; ensureOneLine, renumber and dropBlankLines then adjust those lines.
 * write reads the rows stored under the old number and checks them against the rows as the editor
 * read them. It then sends, in one batch, updates for changed positions, inserts for extra lines
 * and deletes for extra rows, and leaves what it read and wrote for previousKeys, previousKeysIn,
 * linesWritten and lineWritten.
 */
#include "documents/frame/save/linerewrite.h"

#include "core/stock/linelocation.h"
#include "core/values/fieldvalues.h"
#include "db/linerole.h"
#include "db/storednumber.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"

#include <QStringList>
#include <algorithm>

namespace tiz::documents {

namespace {

    // Indexed by LineRewrite::Column, so the names must stay in the enum's order; both column sets
    // begin with them.
    const char *const kColumns[LineRewrite::ColumnCount] = {
        "ProductCode", "Description", "Taxable", "Quantity", "UnitPrice", "Extention", "ProductKey", "InvNomer",
        "Serial", "OrdDetKey", "Warehouse", "VendorK", "ItemType", "PrintItemsGroup", "Warranty", "Status",
    };

    // Number columns hold 0 where the grid left nothing (the tables'
    // default; their flags are never Null).
    const char *const kZeroWhenEmpty[] = { "Quantity",        "UnitPrice", "Extention", "ProductKey", "OrdDetKey",
                                           "VendorK",         "ItemType",  "PrintItemsGroup", "POrdKey", "Customer",
                                           schema::LineRole::kColumn };

    // Case-insensitive match against the set's names. Names absent from a set, such as POrdKey or
    // Customer in the sales set, give -1, and callers skip them.
    int lineColumnOf(const LineColumns &columns, const char *name)
    {
        for (int c = 0; c < columns.columns.size(); ++c)
            if (qstricmp(columns.columns[c], name) == 0)
                return c;
        return -1;
    }

    bool isInventoryLine(const tiz::Value &itemType)
    {
        // Item types 2, 4 and 12 count as inventory lines here.
        const double type = Module1::NumOrZero(Module1::FieldNum(itemType));
        return type == 2 || type == 4 || type == 12;
    }

    bool isBlank(const LineRewrite::Line &line)
    {
        auto blankText = [&line](int column) {
            return Module1::FieldText(line[column]).toText().trimmed().isEmpty();
        };
        auto zero = [&line](int column) { return Module1::NumOrZero(Module1::FieldNum(line[column])) == 0; };
        // Item type and product key are not looked at here; dropBlankLines adds those checks.
        return blankText(LineRewrite::ProductCode) && blankText(LineRewrite::Description)
               && zero(LineRewrite::Quantity) && zero(LineRewrite::UnitPrice);
    }

}  // namespace

const LineColumns &salesLineColumns()
{
    // A function-local static, built on first call and kept for the program's life, which the
    // pointer each LineRewrite holds to it relies on.
    static const LineColumns columns { "InvDetKey", QList<const char *>(std::begin(kColumns), std::end(kColumns)) };
    return columns;
}

const LineColumns &invoiceLineColumns()
{
    static const LineColumns columns = [] {
        // A copy of the sales set with two columns appended after the sixteen, so every Column
        // index still names the same column in both sets.
        LineColumns own = salesLineColumns();
        own.columns << "TxnLineID" << schema::LineRole::kColumn;
        return own;
    }();
    return columns;
}

const char *LineRewrite::columnName(int column)
{
    // No bound check: `column` must be a Column below ColumnCount.
    return kColumns[column];
}

int LineRewrite::columnOf(const char *name) const
{
    return lineColumnOf(*m_columns, name);
}

LineRewrite LineRewrite::fromGrid(const db::Recordset &lines, const LineHeader &header, const LineColumns &columns)
{
    LineRewrite rewrite;
    // Only a pointer is kept, so `columns` must outlive the rewrite, as the two static sets do.
    rewrite.m_columns = &columns;
    // A closed recordset gives no lines; ensureOneLine can still add one.
    if (!lines.isOpen())
        return rewrite;
    const int count = int(columns.columns.size());
    std::vector<int> source(size_t(count), -1);
    // -1 for a column the grid does not have; that column's value then stays Null.
    for (int c = 0; c < count; ++c)
        source[size_t(c)] = lines.fieldIndex(QLatin1String(columns.columns[c]));
    std::vector<int> zeroWhenEmpty;
    for (const char *name : kZeroWhenEmpty)
        if (const int c = lineColumnOf(columns, name); c >= 0)
            zeroWhenEmpty.push_back(c);
    const int warehouse = lineColumnOf(columns, "Warehouse");
    const int itemType = lineColumnOf(columns, "ItemType");
    const int statusColumn = lineColumnOf(columns, "Status");
    const tiz::Value status = Module1::FieldNum(header.status);
    rewrite.m_lines.reserve(size_t(lines.recordCount()));
    const int keyColumn = columns.keyColumn ? lines.fieldIndex(QLatin1String(columns.keyColumn)) : -1;
    for (int row = 0; row < lines.recordCount(); ++row) {
        const tiz::Value key = keyColumn >= 0 ? lines.valueAt(row, keyColumn) : tiz::Value();
        // Kept in step with m_lines, one key per line. A missing or non-numeric key is stored as
        // 0, the same as for a new line.
        rewrite.m_loadedKeys.push_back(key.isNumber() ? key.toInteger() : 0);
        Line line(static_cast<size_t>(count));
        for (int c = 0; c < count; ++c)
            line[size_t(c)] = source[size_t(c)] >= 0 ? lines.valueAt(row, source[size_t(c)]) : tiz::Value::null();
        for (int c : zeroWhenEmpty)
            if (line[size_t(c)].isEmptyOrNull())
                line[size_t(c)] = tiz::Value(0);
        line[InvNomer] = header.number;
        if (warehouse >= 0) {
            // Without line locations, inventory lines take the header's location. Every line's
            // location is then passed through LineLocation::stored.
            if (!header.itemLocation && itemType >= 0 && isInventoryLine(line[size_t(itemType)]))
                line[size_t(warehouse)] = core::LineLocation::stored(header.warehouse);
            line[size_t(warehouse)] = core::LineLocation::stored(line[size_t(warehouse)]);
        }
        if (statusColumn >= 0)
            line[size_t(statusColumn)] = status;
        rewrite.m_lines.push_back(std::move(line));
    }
    // Only a blank last line is removed, together with its key so that the two vectors stay
    // aligned; blank lines elsewhere wait for dropBlankLines.
    if (!rewrite.m_lines.empty() && isBlank(rewrite.m_lines.back())) {
        rewrite.m_lines.pop_back();
        rewrite.m_loadedKeys.pop_back();
    }
    return rewrite;
}

void LineRewrite::ensureOneLine(const LineHeader &header)
{
    // A line is added only to an empty rewrite. It gets no loaded key, so loadedKey(0) reports 0
    // through its bound check.
    if (!m_lines.empty())
        return;
    Line line(m_columns->columns.size(), tiz::Value::null());
    for (const char *name : kZeroWhenEmpty)
        if (const int c = columnOf(name); c >= 0)
            line[size_t(c)] = tiz::Value(0);
    // InvNomer indexes the line directly because it lies among the leading columns every set
    // shares.
    line[InvNomer] = header.number;
    if (const int c = columnOf("Warehouse"); c >= 0)
        line[size_t(c)] = core::LineLocation::stored(tiz::Value(0));
    if (const int c = columnOf("Status"); c >= 0)
        line[size_t(c)] = Module1::FieldNum(header.status);
    m_lines.push_back(std::move(line));
}

void LineRewrite::renumber(const QString &number)
{
    for (Line &line : m_lines)
        line[InvNomer] = tiz::Value(number);
}

void LineRewrite::dropBlankLines()
{
    std::vector<Line> kept;
    std::vector<std::int64_t> keptKeys;
    kept.reserve(m_lines.size());
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        // A line is dropped only when it is blank, has item type 0 and has no product key above 0,
        // so a line that names an item but holds no text or amounts is kept.
        if (isBlank(line) && Module1::NumOrZero(Module1::FieldNum(line[ItemType])) == 0
            && Module1::NumOrZero(Module1::FieldNum(line[ProductKey])) <= 0)
            continue;
        kept.push_back(std::move(m_lines[i]));
        // loadedKey gives 0 for lines beyond the loaded keys, such as one from ensureOneLine, so
        // afterwards there is exactly one key per kept line.
        keptKeys.push_back(loadedKey(i));
    }
    m_lines = std::move(kept);
    m_loadedKeys = std::move(keptKeys);
}

bool LineRewrite::storesAs(const tiz::Value &stored, const tiz::Value &next)
{
    const bool storedNull = stored.isEmptyOrNull();
    const bool nextNull = next.isEmptyOrNull();
    // Two values that isEmptyOrNull accepts count as equal; one such value against any other value
    // counts as different.
    if (storedNull || nextNull)
        return storedNull && nextNull;
    // Two numbers compare as doubles, so 5 and 5.0 count as the same.
    if (stored.isNumber() && next.isNumber())
        return stored.toDouble() == next.toDouble();
    // Anything else must match in kind as well as value, so text against a number counts as
    // different and is rewritten.
    return stored.kind() == next.kind() && stored == next;
}

std::optional<std::vector<LinesAsRead::Row>> LineRewrite::storedRows(db::Connection &connection, const QString &table,
                                                                     const QString &number, const LineColumns &columns)
{
    // A throwaway rewrite, used only to reach readStored with the given columns; the rows are read
    // without FOR UPDATE.
    LineRewrite reader;
    reader.m_columns = &columns;
    return reader.readStored(connection, table, number, false);
}

std::optional<std::vector<LineRewrite::StoredLine>> LineRewrite::readStored(db::Connection &connection,
                                                                           const QString &table,
                                                                           const QString &number,
                                                                           bool forUpdate) const
{
    QStringList names;
    for (const char *column : m_columns->columns)
        names << QLatin1String(column);
    const QString key = QLatin1String(m_columns->keyColumn);
    // Selects the key first, then each column in set order, filtered on the number column and
    // sorted by key; stepsOver and sameAs pair these rows by position. FOR UPDATE follows ORDER BY
    // only when asked.
    db::Statement rows = connection.prepare(
        QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 = ? ORDER BY %1%5")
            .arg(key, names.join(QStringLiteral(", ")), table, QLatin1String(m_columns->columns[InvNomer]),
                 forUpdate ? QStringLiteral(" FOR UPDATE") : QString()),
        db::Connection::StatementUse::Once);
    // A failed prepare, a failed execution or a failed fetch (checked below) each give nullopt
    // rather than a partial list.
    if (!rows.isValid() || !rows.exec({ number }))
        return std::nullopt;
    std::vector<StoredLine> stored;
    std::vector<tiz::Value> row;
    while (rows.next()) {
        rows.readRow(row);
        StoredLine line;
        line.key = row[0].toInteger();
        // The values after the key keep LineColumns::columns order, the same order a Line uses.
        line.values.assign(row.begin() + 1, row.end());
        stored.push_back(std::move(line));
    }
    if (rows.failed())
        return std::nullopt;
    return stored;
}

std::vector<db::BatchStep> LineRewrite::stepsOver(const QString &table, const std::vector<StoredLine> &stored) const
{
    QStringList assignments, names, marks;
    for (const char *column : m_columns->columns) {
        assignments << QStringLiteral("%1 = ?").arg(QLatin1String(column));
        names << QLatin1String(column);
        marks << QStringLiteral("?");
    }
    const QString key = QLatin1String(m_columns->keyColumn);
    const QString update = QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                               .arg(table, assignments.join(QStringLiteral(", ")), key);
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    const QString remove = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, key);
    // Each value as its column keeps it: rates and quantities to five places.
    std::vector<int> places;
    // Looked up once per column for this table, then applied by bound() to every line.
    for (const char *column : m_columns->columns)
        places.push_back(schema::StoredNumber::placesOf(table, QLatin1String(column)));
    const auto bound = [&](const Line &line) {
        QList<tiz::Value> values;
        // One extra slot for the key that an UPDATE appends after the values.
        values.reserve(qsizetype(line.size()) + 1);
        for (size_t c = 0; c < line.size(); ++c)
            values << schema::StoredNumber::bound(c < places.size() ? places[c] : 0, line[c]);
        return values;
    };
    std::vector<db::BatchStep> steps;
    // Every line starts as written; only lines whose reused row is unchanged are cleared below.
    m_written.assign(m_lines.size(), true);
    // The n-th line takes the n-th stored row in key order. Example: 5 stored rows and 3 lines
    // give at most 3 updates and 2 deletes; 2 rows and 4 lines give at most 2 updates and 2
    // inserts.
    const size_t reused = std::min(stored.size(), m_lines.size());
    for (size_t i = 0; i < reused; ++i) {
        const Line &line = m_lines[i];
        bool same = true;
        // Compares column by column and stops at the first difference; a row equal in every column
        // gets no step at all.
        for (size_t c = 0; c < line.size() && same; ++c)
            same = storesAs(stored[i].values[c], line[c]);
        if (same) {
            m_written[i] = false;
            continue;
        }
        QList<tiz::Value> values = bound(line);
        // The key goes last to fill the WHERE placeholder that follows the SET ones.
        values << tiz::Value(static_cast<long long>(stored[i].key));
        steps.push_back({ update, values });
    }
    // Inserted rows bind only the written columns, not the key column.
    for (size_t i = reused; i < m_lines.size(); ++i)
        steps.push_back({ insert, bound(m_lines[i]) });
    // Rows left over once every line has a row are deleted by key. The steps therefore run as
    // updates, then inserts, then deletes.
    for (size_t i = reused; i < stored.size(); ++i)
        steps.push_back({ remove, { tiz::Value(static_cast<long long>(stored[i].key)) } });
    return steps;
}

std::set<std::int64_t> LineRewrite::previousKeysIn(int column) const
{
    std::set<std::int64_t> keys;
    // A negative column, as columnOf gives for a missing one, yields no keys.
    if (column < 0)
        return keys;
    for (const StoredLine &row : m_previousRows) {
        // Rows too short for the column are skipped rather than read past their end.
        if (size_t(column) >= row.values.size())
            continue;
        const auto key = std::int64_t(Module1::NumOrZero(Module1::FieldNum(row.values[size_t(column)])));
        if (key > 0)
            keys.insert(key);
    }
    return keys;
}

// The stored rows are read once; only lines that differ from the row at
// their position are written, all in one batch.
bool LineRewrite::write(db::Connection &connection, const QString &table,
                        const std::optional<QString> &storedNumber, const LinesAsRead &asRead,
                        std::vector<db::BatchStep> *alongside) const
{
    std::vector<StoredLine> stored;
    // Cleared first, so after a failed read or a conflict these report no previous rows and no
    // lines written.
    m_previousKeys.clear();
    m_previousRows.clear();
    m_linesWritten = 0;
    if (storedNumber) {
        // On the server the rows stay as read until the save ends: another
        // user's save of them waits for this one and then sees its rows.
        const bool compare = asRead.isKnown();
        // The rows are locked for the save only when there is something to compare and the engine
        // is Postgres; otherwise they are read plainly.
        std::optional<std::vector<StoredLine>> read
            = readStored(connection, table, *storedNumber, compare && connection.engine() == db::Engine::Postgres);
        if (!read)
            return false;
        // Another user saved (or otherwise changed) the lines since they
        // were read: the first save wins, as for the header.
        if (compare && !asRead.sameAs(*read)) {
            // The error is left on the connection for the caller to report; no step is built or
            // sent.
            connection.setError(db::Recordset::WriteConflictError, db::Recordset::writeConflictText());
            return false;
        }
        stored = std::move(*read);
        for (const StoredLine &line : stored)
            m_previousKeys.push_back(line.key);
    }
    // With no stored number, `stored` stays empty and every line becomes an insert.
    std::vector<db::BatchStep> steps = stepsOver(table, stored);
    // Kept even if the batch below fails, so previousKeysIn reflects the rows read, not the
    // outcome of the write.
    m_previousRows = std::move(stored);
    // Counts updates and inserts only, before the caller's steps are appended.
    for (const db::BatchStep &step : steps)
        if (!step.sql.startsWith(QLatin1String("DELETE")))
            ++m_linesWritten;
    // Marks where the lines' own steps end, so that the caller's steps can be found again after
    // the batch.
    const size_t own = steps.size();
    if (alongside)
        steps.insert(steps.end(), alongside->begin(), alongside->end());
    // With nothing changed and nothing alongside, no batch is sent and the call succeeds.
    if (steps.empty())
        return true;
    if (!connection.executeBatch(steps))
        return false;
    // The batch fills in each step's outcome, and the caller's steps are moved back so its vector
    // carries theirs. On failure the caller's vector is left as it was sent.
    if (alongside)
        std::move(steps.begin() + std::ptrdiff_t(own), steps.begin() + std::ptrdiff_t(own + alongside->size()),
                  alongside->begin());
    return true;
}

}  // namespace tiz::documents
