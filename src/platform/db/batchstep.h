#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tiz::db {

// One statement of a batch sent together: its text with '?' marks, its
// values, and after the batch ran the rows it changed and, for a write
// with RETURNING, the rows it gave back (column labels in `returnedColumns`).
struct BatchStep
{
    QString sql;
    QList<Value> values;
    std::int64_t rowsAffected = 0;
    QStringList returnedColumns {};
    std::vector<std::vector<Value>> returnedRows {};
};

}  // namespace tiz::db
