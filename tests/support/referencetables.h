#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tiz::test {

// One base table of the reference index: its name and its columns, each in
// the spelling the index gives first.
struct ReferenceTable
{
    QString name;
    QStringList columns;
};

// The reference index of the base tables and views (tables.md), kept outside
// the sources beside the checkout: read at run time so that the database is
// checked against it, not against a copy of the code's own description.
struct ReferenceTables
{
    QString path; // empty when no index was found
    QList<ReferenceTable> tables;
    QStringList views; // in the order they are created
    // The index's own count of columns per table, to check the reading.
    QMap<QString, int> statedColumnCounts;

    bool found() const { return !path.isEmpty(); }
    const ReferenceTable *table(const QString &name) const;
};

// TIZ_REFERENCE_TABLES when set, otherwise shared/reference/tables.md beside
// the source tree ($TIZ_SOURCE_DIR/../shared).
QString referenceTablesPath();
ReferenceTables readReferenceTables();
// The parser alone, for its own test.
ReferenceTables parseReferenceTables(const QString &markdown);

} // namespace tiz::test
