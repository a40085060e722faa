#pragma once

#include <span>

namespace tiz::previousdb {

// A list that the import from a previous database brings over, and the
// column whose text identifies a row in both databases.
struct MasterList
{
    const char *table;
    const char *nameColumn;
};

// The lists in the order they are copied: types before the parties that
// name them, parties before the items that name their vendors.
std::span<const MasterList> masterLists();

// A column of a copied list that holds the key of another row. Keys are
// numbered by each database on its own, so the value is carried over as
// the name of the row it points at.
struct ReferenceColumn
{
    const char *table;
    const char *column;
    const char *referencedTable;
    const char *referencedKey;
    const char *referencedName;
};

std::span<const ReferenceColumn> referenceColumns();

} // namespace tiz::previousdb
