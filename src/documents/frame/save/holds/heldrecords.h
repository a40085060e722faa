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
    // Whether the statement takes the last numbers' row (recording a number
    // drawn): what it waited for is the document numbers, whatever tables
    // it reads to compute the number, or a hold of the numbers (a table's
    // key, in share or alone, or one number's).
    static bool takesTheNumbers(const QString &sql);
};

}  // namespace tiz::documents
