#pragma once

#include "db/schema.h"
#include "platform/db/engine.h"

#include <QString>
#include <QStringList>

namespace tiz::schema {

// Writes the schema description as statements of one engine, following the
// storage rules: Booleans are 0/1 integers that default to 0 and are never
// Null, dates are ISO text in a database file and date/timestamp on the
// server, money is a double, and text compares without regard to case.
// Names stay unquoted, so the server folds them as it folds the names of
// every query.
class DdlWriter
{
public:
    explicit DdlWriter(tiz::db::Engine engine)
        : m_engine(engine)
    {
    }

    // Statements that must run before the tables (the server's citext type).
    QStringList preamble() const;
    QString createTable(const TableDef &table) const;
    QStringList createIndexes(const TableDef &table) const;
    QString columnDefinition(const ColumnDef &column) const;
    QString indexName(const TableDef &table, const QStringList &columns) const;
    // The name of a whole (not partial) index of `columns`, as every build
    // has named the indexes it makes.
    static QString wholeIndexName(const QString &table, const QStringList &columns);
    // The statement that makes the index of `columns` (partial when the
    // table gives it a condition).
    QString createIndex(const TableDef &table, const QStringList &columns) const;

    // Preamble, every table, then every index.
    QStringList statements(const Schema &schema) const;
    // The statements as one script text, each ended by ";" and a line end.
    QString script(const Schema &schema) const;

private:
    QString typeName(const ColumnDef &column) const;
    tiz::db::Engine m_engine;
};

} // namespace tiz::schema
