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
    // `table` names the table an index is on (empty when unknown). Every
    // name is told as readable() tells it.
    static QString of(const DumpEntry &entry, const QString &table = QString());
    // A name of the backup as a refusal tells it: whole up to the length
    // the server keeps of a name, cut there with an ellipsis beyond (a
    // crafted name may be megabytes long).
    static QString readable(const QString &name);
};

} // namespace Module1
