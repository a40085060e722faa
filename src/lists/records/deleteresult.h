#pragma once

#include <QString>

namespace tiz::lists {

// What a delete from a list came to.
struct DeleteResult
{
    enum class Outcome {
        Deleted,
        Refused, // message says what refers to the record
        Gone, // another user deleted it meanwhile: message says so; the row leaves the list
        Failed, // a statement failed: the connection's errors say why; nothing was deleted
    };

    Outcome outcome = Outcome::Failed;
    QString message;
};

} // namespace tiz::lists
