#pragma once

#include <QString>

namespace Module1 {

struct DumpEntry;

// An entry of a dump's table of contents in words for the user, by the kind
// and name the entry gives: "the trigger wipe on invoice", "the event
// trigger stop", "the extension pgcrypto", "the function intrude".
class DumpEntryWords
{
public:
    // `table` names the table an index is on (empty when unknown).
    static QString of(const DumpEntry &entry, const QString &table = QString());
};

} // namespace Module1
