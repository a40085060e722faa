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
};
Names &names()
{
    static Names instance;
    return instance;
}
}  // namespace

void ColumnCatalogue::registerName(const QString &name)
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    all.byFolded.insert(name.toLower(), name);
}

QString ColumnCatalogue::canonical(const QString &label)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    if (all.byFolded.isEmpty())
        return label;
    // Only a folded label is restored: a label quoted in its own spelling stays.
    for (const QChar c : label)
        if (c.isUpper())
            return label;
    return all.byFolded.value(label, label);
}

void ColumnCatalogue::registerBoolean(const QString &name)
{
    registerName(name);
    Names &all = names();
    QWriteLocker locker(&all.lock);
    all.booleans.insert(name.toLower());
}

bool ColumnCatalogue::isBoolean(const QString &label)
{
    Names &all = names();
    QReadLocker locker(&all.lock);
    return !all.booleans.isEmpty() && all.booleans.contains(label.toLower());
}

void ColumnCatalogue::clear()
{
    Names &all = names();
    QWriteLocker locker(&all.lock);
    all.byFolded.clear();
    all.booleans.clear();
}

}  // namespace tiz::db
