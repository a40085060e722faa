#pragma once

#include "core/database/backupcheck/sqltokens.h"

namespace Module1 {

// An index as the program's builds have made them: plain, not unique, on
// columns of one of the schema's tables, named after them (IX_table_columns).
// A database of an earlier build may hold one that this build no longer
// describes; the open drops it, so a restore lets it pass.
class EarlierIndex
{
public:
    // Whether `statement` makes such an index (the server's form with
    // "public." and "USING btree" as the server writes it back).
    static bool is(const QList<SqlTokens::Token> &statement);
};

} // namespace Module1
