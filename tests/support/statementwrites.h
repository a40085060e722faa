#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tiz::test {

// What one write of an SQL statement names: the table it writes, the
// columns it gives, and, where the text tells them, the values it gives and
// the keys its WHERE picks rows by. Read from the statement's text with its
// values in place of its marks ('?' or $1, $2, …); a value the text
// computes is unknown (nullopt).
struct StatementWrite
{
    // A merge's rows and what it does to each lie in its join and its WHEN
    // clauses: only its table is read.
    enum class Verb { Insert, Update, Delete, Merge };
    Verb verb = Verb::Update;
    QString table; // as named, without its schema
    QStringList assigned; // an update's columns, lower case
    QStringList columns; // an insert's columns, lower case
    QList<QList<std::optional<Value>>> rows; // an insert's VALUES, by column
    bool rowsKnown = false; // the insert gives VALUES, not a query's rows
    // Columns (lower case) the WHERE sets equal to a value, when it joins
    // its tests by AND alone.
    QHash<QString, Value> picks;
    // An update's columns (lower case) set to one value the text gives.
    QHash<QString, Value> assignedValues;

    // The rows an update or a delete picks, as a query can pick them again:
    // SELECT … FROM `target` [, `others`] [WHERE `condition`], with the
    // marks of those texts as '?' and their values in `values`.
    struct Picking
    {
        QString target; // the table (or view) as named, with its alias
        QString qualifier; // what names its rows' columns: the alias or the table
        QString others; // the further tables of its FROM or USING
        QString condition; // its WHERE; empty: every row
        QList<Value> values;
    };
    // None when the text does not tell (a mark without a value).
    std::optional<Picking> picking;

    std::optional<Value> valueIn(int row, const QString &column) const;
};

// The statements of `sql` (a script holds several) and the writes each
// makes (a WITH may make several), in their order.
QList<std::vector<StatementWrite>> statementWrites(const QString &sql, const QList<Value> &values);

}  // namespace tiz::test
