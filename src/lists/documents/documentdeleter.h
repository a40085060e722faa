#pragma once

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
    enum class Outcome {
        Deleted,
        Refused, // message says what refers to the document
        Failed, // a statement failed: the connection's errors say why; nothing was deleted
    };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        QString message;
    };

    static Result remove(db::Connection &connection, const QString &regim, std::int64_t key);
};

} // namespace tiz::lists
