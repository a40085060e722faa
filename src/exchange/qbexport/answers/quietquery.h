#pragma once

#include "exchange/modquickbooks.h"

#include <QString>
#include <optional>

namespace qb {

// Asks QuickBooks for the entries of one query kind, in pieces where it is
// long (QueryPieces), and leaves every piece in the kind's collections (an
// answer of status 1 is an empty list) without telling the user anything:
// the reason it failed, or nothing when it was read. The exports name the
// list in their own message. A link that is gone is thrown (LinkLost).
std::optional<QString> readQueryQuietly(modQuickBooks::QbQueryKind kind);

} // namespace qb
