#pragma once

#include <QByteArray>

namespace tiz::db {

// What a statement does to the data, read from its words (literals, quoted
// names and comments skipped), not from its first word alone: a recursive
// query starts with WITH and changes nothing, while a WITH whose parts
// insert, update or delete changes rows.
class StatementEffect
{
public:
    // Returns rows and changes none, so results read before it still hold:
    // SELECT, VALUES, TABLE and WITH without a writing part or INTO, SHOW,
    // and EXPLAIN that does not run its statement. A locking clause (FOR
    // UPDATE) changes no row. Reading or setting a sequence counts as a
    // change.
    static bool readsOnly(const QByteArray &sql);
    // A read-only statement a cursor can be declared for.
    static bool isCursorQuery(const QByteArray &sql);
};

}  // namespace tiz::db
