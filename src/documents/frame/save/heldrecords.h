#pragma once

#include <QString>

namespace tiz::documents {

// What a save's statement holds, said to a clerk whose save waited for it
// past the lock-wait limit ("an item of this document"): read from the
// tables the statement names, which are the program's own.
class HeldRecords
{
public:
    static QString nounOf(const QString &sql);
};

}  // namespace tiz::documents
