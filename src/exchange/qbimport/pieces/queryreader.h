#pragma once

#include "exchange/modquickbooks.h"

namespace qb {

// Asks QuickBooks for the records of one query kind and reads the answer into
// the kind's collections. False after the user has been told why (the request
// could not be built or sent, the answer could not be read or reported an
// error). The answer and its document are dropped once read.
bool readQuery(modQuickBooks::QbQueryKind kind, QString fromDate = {}, QString toDate = {});

} // namespace qb
