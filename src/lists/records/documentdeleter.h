#pragma once

#include "lists/records/deleteresult.h"

#include <QString>
#include <cstdint>

namespace tiz::db {
class Connection;
}

namespace tiz::lists {

// Deletes one document of the document list with exactly its own lines, in
// one transaction. Refused while payments are applied to it, or while an
// invoice names the sales order or a receipt the purchase order.
class DocumentDeleter
{
public:
    using Result = DeleteResult;
    using Outcome = DeleteResult::Outcome;

    static Result remove(db::Connection &connection, const QString &regim, std::int64_t key);
};

} // namespace tiz::lists
