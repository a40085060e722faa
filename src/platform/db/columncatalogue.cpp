/*
 * Keeps process-wide column facts behind one read-write lock: the first spelling of each name, the
 * Boolean columns, the number labels and per-table column records keyed by lower-case
 * "relation.column". Registering takes the write lock and lookups take the read lock. Every lookup
 * is case-insensitive through lower-casing, and clear() empties all four sets.
 */
#include "platform/db/columncatalogue.h"

#include <QHash>
#include <QReadWriteLock>
#include <QSet>

namespace tiz::db {

namespace {
struct Names
{
    QReadWriteLock lock;
    QHash<QString, QString> byFolded;
    QSet<QString> booleans;  // folded
    QHash<QString, CataloguedColumn> columns;  // "relation.column", folded
    QSet<QString> numberLabels;  // folded
};

QString columnKey(const QString &relation, const QString &column)
{
    return (relation + QLatin1Char('.') + column).toLower();
}
Names &names()
{
    // The static is initialised once, on the first call; C++11 makes that initialisation
    // thread-safe.
    static Names instance;
    return instance;
}
}  // namespace

void ColumnCatalogue::registerName(const QString &name)
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    // The first spelling registered stays (one name in two spellings in
    // different tables reads back one way).
    const QString folded = name.toLower();
    if (!all.byFolded.contains(folded))
        all.byFolded.insert(folded, name);
}

QString ColumnCatalogue::canonical(const QString &label)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    // With nothing registered, every label passes through unchanged.
    if (all.byFolded.isEmpty())
        return label;
    // Only a folded label is restored: a label quoted in its own spelling stays.
    for (const QChar c : label)
        if (c.isUpper())
            return label;
    // Example: with "CustomerKey" registered, "customerkey" gives "CustomerKey", while
    // "CustomerKEY" contains an upper-case letter and is returned as it is. A folded label that
    // was never registered also comes back unchanged.
    return all.byFolded.value(label, label);
}

void ColumnCatalogue::registerBoolean(const QString &name)
{
    registerName(name);
    Names &all = names();
    // registerName() takes and releases the lock itself; the lock is non-recursive by default, so
    // it is taken again here instead of being held across both calls.
    QWriteLocker locker(&all.lock);
    all.booleans.insert(name.toLower());
}

bool ColumnCatalogue::isBoolean(const QString &label)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    return !all.booleans.isEmpty() && all.booleans.contains(label.toLower());
}

void ColumnCatalogue::registerTextSize(const QString &table, const QString &column, int size)
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    // operator[] creates an empty entry for a new column. The spelling given first is kept, and
    // only the size is replaced.
    CataloguedColumn &entry = all.columns[columnKey(table, column)];
    if (entry.spelling.isEmpty())
        entry.spelling = column;
    entry.textSize = size;
}

int ColumnCatalogue::textSize(const QString &table, const QString &column)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    if (all.columns.isEmpty())
        return 0;
    // An unknown column reads a default-constructed entry.
    return all.columns.value(columnKey(table, column)).textSize;
}

void ColumnCatalogue::registerColumn(const QString &relation, const CataloguedColumn &column)
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    // Unlike registerTextSize(), this replaces any earlier entry for the column as a whole,
    // spelling and size included.
    all.columns.insert(columnKey(relation, column.spelling), column);
}

std::optional<CataloguedColumn> ColumnCatalogue::column(const QString &relation, const QString &column)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    const auto found = all.columns.constFind(columnKey(relation, column));
    if (found == all.columns.constEnd())
        return std::nullopt;
    return *found;
}

void ColumnCatalogue::registerNumberLabel(const QString &label)
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    all.numberLabels.insert(label.toLower());
}

bool ColumnCatalogue::isNumberLabel(const QString &label)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    return !all.numberLabels.isEmpty() && all.numberLabels.contains(label.toLower());
}

void ColumnCatalogue::clear()
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    all.byFolded.clear();
    all.booleans.clear();
    all.columns.clear();
    all.numberLabels.clear();
}

}  // namespace tiz::db
