/*
 * Holds one import run's pending edits to the target rows and writes them all in one transaction.
 * A single int handle addresses either kind of row: 0 and up is an existing row's index, and -2
 * minus an index is an added row. find() looks in the added keys before the table's rows, and
 * values() hands out a working copy of an existing row on first use. store() builds UPDATEs of
 * changed columns, puts item-row locks first for the Product table and groups added rows into
 * multi-row INSERTs. It sends these in pieces, and only after the commit does it give the changes
 * to the target rows and clear its own state.
 */
#include "exchange/sheetimport/importchanges.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "db/storednumber.h"
#include "exchange/sheetimport/targetrows.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace tiz::sheetimport {

namespace {

// Rows per INSERT statement: few statements, well under the engines'
// limits on bound values.
constexpr int kImportValuesPerInsert = 900;
// Statements sent together: some tens of thousands of values, a fraction of
// a second's work for the database.
constexpr std::size_t kImportStepsPerPiece = 32;

// The first error the connection reports, or a general sentence when it reports none.
QString importFailure(db::Connection &connection)
{
    const QString description = connection.errors().value(0).description;
    return description.isEmpty() ? QStringLiteral("The rows could not be stored.") : description;
}

}  // namespace

int ImportChanges::find(const QString &key) const
{
    // Added keys are compared in the same form keyWritten() stores, so an added row is found
    // before a table row with that key; the third added row (index 2) comes back as -4.
    const QString form = TargetRows::keyForm(key);
    if (const auto added = m_addedByKey.constFind(form); added != m_addedByKey.constEnd())
        return -2 - added.value();
    const int row = m_target.findKey(key);
    return row >= 0 ? row : kNone;
}

// The new row holds one Empty value per target column; the first added row gets handle -2, the
// second -3.
int ImportChanges::addRow()
{
    m_added.emplace_back(std::size_t(m_target.columnCount()));
    return -2 - (int(m_added.size()) - 1);
}

std::vector<Value> &ImportChanges::values(int handle)
{
    // Handles -2 and below index the added rows; an existing row is copied into m_changed on its
    // first request, so later calls edit that same copy while the target rows stay as they are
    // until store().
    if (handle <= -2)
        return m_added[std::size_t(-2 - handle)];
    auto found = m_changed.find(handle);
    if (found == m_changed.end())
        found = m_changed.emplace(handle, m_target.row(handle)).first;
    return found->second;
}

void ImportChanges::keyWritten(int handle)
{
    const int keyColumn = m_target.keyColumn();
    // Only added rows are indexed, and only when the table has a key column; a blank or whitespace
    // key is not indexed, so a later row with that key will not find this one.
    if (handle > -2 || keyColumn < 0)
        return;
    const Value &key = m_added[std::size_t(-2 - handle)][std::size_t(keyColumn)];
    if (!key.isEmptyOrNull() && !key.toText().trimmed().isEmpty())
        m_addedByKey.insert(TargetRows::keyForm(key.toText()), -2 - handle);
}

void ImportChanges::setAddedDefault(const QString &column, const Value &value)
{
    m_defaultColumn = column;
    m_defaultValue = value;
}

QString ImportChanges::stoppedText()
{
    return QStringLiteral("The import was stopped: nothing of it is stored.");
}

bool ImportChanges::store(db::Connection &connection, QString *error, const Progress &progress)
{
    std::vector<db::BatchStep> steps;
    // A number keeps the places of its column (a price or a quantity five).
    std::vector<int> places;
    // One count of places per target column, looked up once and used for both the UPDATE and the
    // INSERT values.
    for (int c = 0; c < m_target.columnCount(); ++c)
        places.push_back(schema::StoredNumber::placesOf(m_target.table(), m_target.column(c).name));
    // Changed rows: only the columns whose value differs, by the row's own
    // key. Items' rows are held first, in key order, as every writer of an
    // item's cost or prices holds them: a receipt costing one of them at
    // the same moment waits for this update or is counted by it.
    std::vector<std::int64_t> changedItems;
    for (auto &[row, values] : m_changed) {
        const std::vector<Value> &before = m_target.row(row);
        QStringList sets;
        QList<Value> bound;
        for (int c = 0; c < m_target.columnCount(); ++c) {
            const Value &now = values[std::size_t(c)];
            // Empty means the run wrote nothing to the column, and an equal value is skipped too,
            // so a row with nothing different sends no statement.
            if (now.isEmpty() || now == before[std::size_t(c)])
                continue;
            sets << m_target.column(c).name + QStringLiteral(" = ?");
            bound << schema::StoredNumber::bound(places[std::size_t(c)], now);
        }
        if (sets.isEmpty())
            continue;
        // The row's key is bound last, matching the placeholder in the trailing WHERE.
        bound << m_target.rowKeyOf(row);
        changedItems.push_back(m_target.rowKeyOf(row).toInteger());
        steps.push_back({ QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(m_target.table(), sets.join(QStringLiteral(", ")), m_target.rowKey()),
                          bound });
    }
    // The lock steps go in front of every UPDATE only for the Product table, so they run first
    // inside the transaction.
    if (m_target.table().compare(QLatin1String("Product"), Qt::CaseInsensitive) == 0) {
        std::vector<db::BatchStep> hold = core::ItemRowsLock::of(connection.engine(), core::ItemKeySet(changedItems));
        steps.insert(steps.begin(), std::make_move_iterator(hold.begin()), std::make_move_iterator(hold.end()));
    }
    // Added rows, grouped by the columns they give, several to a statement.
    const int defaultIndex = m_defaultColumn.isEmpty() ? -1 : m_target.columnIndex(m_defaultColumn);
    // When the default column is not a target column, it is added to every INSERT's column list
    // with the default bound per row; when it is one, blank cells are filled in place just above.
    const bool defaultApart = !m_defaultColumn.isEmpty() && defaultIndex < 0;
    // Rows giving the same set of columns share one column list and therefore one INSERT form.
    std::map<std::vector<bool>, std::vector<int>> byColumns;
    for (std::size_t r = 0; r < m_added.size(); ++r) {
        if (defaultIndex >= 0 && m_added[r][std::size_t(defaultIndex)].isEmptyOrNull())
            m_added[r][std::size_t(defaultIndex)] = m_defaultValue;
        std::vector<bool> given(std::size_t(m_target.columnCount()));
        for (std::size_t c = 0; c < given.size(); ++c)
            given[c] = !m_added[r][c].isEmpty();
        byColumns[given].push_back(int(r));
    }
    for (const auto &[given, rows] : byColumns) {
        QStringList names;
        for (std::size_t c = 0; c < given.size(); ++c)
            if (given[c])
                names << m_target.column(int(c)).name;
        // A row that gives no column at all is not inserted, even when a default would apply.
        if (names.isEmpty())
            continue;
        if (defaultApart)
            names << m_defaultColumn;
        // The count includes an added default column; with 20 names, 900 / 20 = 45 rows go in each
        // INSERT, and more than 900 columns still puts one row in each.
        const int perStatement = std::max(1, kImportValuesPerInsert / int(names.size()));
        const QString tuple = QLatin1Char('(') + QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
        for (std::size_t first = 0; first < rows.size(); first += std::size_t(perStatement)) {
            const std::size_t last = std::min(rows.size(), first + std::size_t(perStatement));
            QStringList tuples;
            QList<Value> bound;
            bound.reserve(qsizetype((last - first) * std::size_t(names.size())));
            for (std::size_t i = first; i < last; ++i) {
                tuples << tuple;
                const std::vector<Value> &values = m_added[std::size_t(rows[i])];
                for (std::size_t c = 0; c < given.size(); ++c)
                    if (given[c])
                        bound << schema::StoredNumber::bound(places[c], values[c]);
                if (defaultApart)
                    bound << m_defaultValue;
            }
            steps.push_back({ QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                  .arg(m_target.table(), names.join(QStringLiteral(", ")),
                                       tuples.join(QLatin1Char(','))),
                              bound });
        }
    }
    // With no statements, no transaction is opened, but the target rows still take the changes
    // below.
    if (!steps.empty()) {
        db::Transaction transaction(connection);
        if (!transaction.isActive()) {
            *error = importFailure(connection);
            return false;
        }
        // A piece of statements is sent at a time (one round trip on a
        // server), so that Stop is answered between pieces.
        for (std::size_t first = 0; first < steps.size(); first += kImportStepsPerPiece) {
            // Up to 32 steps are moved into each piece; 70 steps make pieces of 32, 32 and 6,
            // reported as 32/70, 64/70 and 70/70.
            std::vector<db::BatchStep> piece(std::make_move_iterator(steps.begin() + qsizetype(first)),
                                             std::make_move_iterator(steps.begin()
                                                                     + qsizetype(std::min(steps.size(),
                                                                                          first + kImportStepsPerPiece))));
            if (!connection.executeBatch(piece)) {
                *error = importFailure(connection);
                return false;
            }
            // A callback answering false rolls back everything sent so far and reports the stop
            // text.
            if (progress && !progress(qint64(first + piece.size()), qint64(steps.size()))) {
                transaction.rollback();
                *error = stoppedText();
                return false;
            }
        }
        if (!transaction.commit()) {
            *error = importFailure(connection);
            return false;
        }
    }
    // This runs only after a commit or when there was nothing to send; added rows get their
    // generated keys from the database, so the target is marked stale rather than extended.
    for (auto &[row, values] : m_changed)
        m_target.replaceRow(row, std::move(values));
    if (!m_added.empty())
        m_target.markStale();
    // Everything is cleared, so a further find() sees only the target rows.
    m_changed.clear();
    m_added.clear();
    m_addedByKey.clear();
    return true;
}

}  // namespace tiz::sheetimport
