#pragma once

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
    enum class Outcome {
        Deleted,
        Refused, // message lists what refers to the record
        Failed, // a statement failed: the connection's errors say why; nothing was deleted
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message;
    };

    static Result remove(db::Connection &connection, const ListMode &mode, std::int64_t key);
};

} // namespace tiz::lists
