#pragma once

#include "lists/records/deleteresult.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

struct ListMode;

// Deletes one record of a master-data list after the usage checks of its
// mode: the first check that finds referring rows refuses the delete and
// says which; otherwise the record and its dependants go in one transaction.
class RecordDeleter
{
public:
    using Result = DeleteResult;
    using Outcome = DeleteResult::Outcome;

    static Result remove(db::Connection &connection, const ListMode &mode, std::int64_t key);
    // Why the record is never deleted (the company's own location); empty
    // when its mode keeps no such record. remove() refuses it with this.
    static QString keptRefusal(const ListMode &mode, std::int64_t key);
};

} // namespace tiz::lists
