#pragma once

#include "jet4writer.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tiz::db {
class Connection;
}

namespace tiz::testsupport {

using SiblingRow = QHash<QString, Value>; // by column name; a column left out is Null

// A sibling edition's database for tests: its tables have the columns this
// system's tables of the same name have (as the sibling's schema does),
// typed for Jet, plus the columns only the sibling keeps. Rows are given by
// column name.
class SiblingFixture
{
public:
    explicit SiblingFixture(db::Connection &schemaOf) : m_schema(schemaOf) {}

    // Adds a table shaped as this system's table `name` (or only `columns`
    // of it when given), with `extra` columns and the rows.
    void addTable(const QString &name, const std::vector<SiblingRow> &rows,
        const std::vector<JetColumn> &extra = {}, const QStringList &columns = {});
    // The fifteen document and master tables and the company row, empty
    // unless rows are given for them afterwards (a table given twice keeps
    // the later rows).
    void addAllTables();
    void setRows(const QString &table, const std::vector<SiblingRow> &rows);
    void removeColumn(const QString &table, const QString &column);

    const Jet4Writer &writer() const { return m_writer; }
    // Writes the file and checks it through the mdbtools programs; the
    // empty text when both went well.
    QString write(const QString &path);

private:
    void rebuild();

    db::Connection &m_schema;
    Jet4Writer m_writer;
    struct Table
    {
        QString name;
        std::vector<JetColumn> columns;
        std::vector<SiblingRow> rows;
    };
    std::vector<Table> m_tables;
};

} // namespace tiz::testsupport
