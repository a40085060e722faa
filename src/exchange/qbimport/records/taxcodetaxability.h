#pragma once

#include <QString>

namespace qb {

class ImportDatabase;

// Whether QuickBooks taxes what carries the sales-tax code of that name: as
// the code's IsTaxable, which the list import keeps; a code the import has
// not seen (no row with QuickBooks' ListID) by its letter: a capital "N"
// makes it not taxable. A failed read throws, as every import read does.
bool salesTaxCodeIsTaxable(ImportDatabase &db, const QString &codeName);

} // namespace qb
