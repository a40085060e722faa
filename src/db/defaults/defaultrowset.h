#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tiz::schema {

// Rows that a new company database starts with, for one table.
struct DefaultRowSet
{
    enum class Mode {
        Append, // the rows are added
        ByKey, // the first column is the key: a row of that key is rewritten, else added with it
        MissingKey, // the first column is the key: a row is added with it when no row has it
        WhenEmpty, // the rows are added only to an empty table
    };

    QString table;
    QStringList columns;
    QList<QList<tiz::Value>> rows;
    Mode mode = Mode::Append;
};

} // namespace tiz::schema
