#pragma once

#include "core/database/backupcheck/sqltokens.h"

#include <QList>
#include <QString>
#include <optional>

namespace Module1 {

// A CREATE TABLE statement in its parts: the table's name, each column or
// constraint between the brackets, and what follows them (WITHOUT ROWID,
// STRICT, the server's options). A table is compared part by part, so a
// column added at the end by a later build is found by its name.
struct TableText
{
    using Tokens = QList<SqlTokens::Token>;

    QString name;
    QList<Tokens> parts;
    Tokens trailer;

    // No value when `statement` is no CREATE TABLE of a plain name (a
    // schema's name before it, "public.", is passed over).
    static std::optional<TableText> of(const Tokens &statement);

    // The part defining the column `name` (lower case), or none.
    const Tokens *column(const QString &name) const;
    // Whether a part is a constraint of the table rather than a column.
    static bool isConstraint(const Tokens &part);
};

} // namespace Module1
