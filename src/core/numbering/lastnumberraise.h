#pragma once

#include "platform/db/batchstep.h"

#include <QString>

namespace tiz::db {
class Dialect;
}

namespace tiz::numbering {

// The write of a number saved to its column of LastNum: the column keeps
// what it holds unless the number ranks above it (numberorder.h), decided
// in the one UPDATE, so two clerks' saves in any order leave the higher
// number and a lower one saved late never takes the record back.
class LastNumberRaise
{
public:
    static tiz::db::BatchStep update(const tiz::db::Dialect &dialect, const QString &column, const QString &number);
};

}  // namespace tiz::numbering
