#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <QList>
#include <cstdint>
#include <memory>
#include <optional>

namespace tiz::db {
class Connection;
class Statement;
}

namespace qb {

// One local row an add or modify request is built from, read whole.
class ExportRow
{
public:
    // The row of the table whose key column holds the key; none when there is
    // no such row. A failed read throws ExportFailure.
    static std::optional<ExportRow> read(tiz::db::Connection &connection, const QString &table,
        const QString &keyColumn, std::int32_t key);
    // The current row of a statement that has one.
    static ExportRow current(const tiz::db::Statement &statement);
    // The statement's columns by name, made once and shared by every row
    // read from it.
    struct Columns
    {
        QHash<QString, int> byName; // as the statement spells them, and lower-cased
        // A name given as a literal, by its address: a run asks every row for
        // the same few columns, so each is looked up by its text only once.
        mutable QHash<const char *, int> byLiteral;
        int position(const QString &name) const; // -1 for none
        int position(const char *literal) const;
    };
    static std::shared_ptr<const Columns> columnsOf(const tiz::db::Statement &statement);
    static ExportRow current(const tiz::db::Statement &statement, const std::shared_ptr<const Columns> &columns);

    // The column's text; "" for Null and all-blank values. A column may be
    // named by a string literal (kept for the life of the program), which is
    // looked up once for all the rows of a statement.
    QString text(const QString &column) const { return textOf(value(column)); }
    QString text(const char *column) const { return textOf(value(column)); }
    // The column as a number; 0 for Null and blank values.
    double number(const QString &column) const { return numberOf(value(column)); }
    double number(const char *column) const { return numberOf(value(column)); }
    std::int32_t key(const QString &column) const { return std::int32_t(number(column)); }
    std::int32_t key(const char *column) const { return std::int32_t(number(column)); }
    bool flag(const QString &column) const { return flagOf(value(column)); }
    bool flag(const char *column) const { return flagOf(value(column)); }
    // The column's date as yyyy-mm-dd; none for Null.
    std::optional<QString> qbDate(const QString &column) const { return qbDateOf(value(column)); }
    std::optional<QString> qbDate(const char *column) const { return qbDateOf(value(column)); }

private:
    const tiz::Value &value(const QString &column) const;
    const tiz::Value &value(const char *column) const;
    static QString textOf(const tiz::Value &value);
    static double numberOf(const tiz::Value &value);
    static bool flagOf(const tiz::Value &value);
    static std::optional<QString> qbDateOf(const tiz::Value &value);

    std::shared_ptr<const Columns> m_columns;
    QList<tiz::Value> m_values; // in the statement's column order
};

} // namespace qb
