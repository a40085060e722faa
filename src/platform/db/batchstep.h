#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace tiz::db {

// One statement of a batch sent together: its text with '?' marks, its
// values, and after the batch ran the rows it changed.
struct BatchStep
{
    QString sql;
    QList<Value> values;
    std::int64_t rowsAffected = 0;
};

}  // namespace tiz::db
