#pragma once

#include "db/defaults/defaultrowset.h"

#include <QList>

namespace tiz::schema {

// The fixed rows of a new company database: item kinds 1-12, document
// states 0-4, location 1 "_Company", job states 1-6, the one LastNum row
// and the starting entries of the lookup lists.
class DefaultRows
{
public:
    static const QList<DefaultRowSet> &lookups();
};

} // namespace tiz::schema
