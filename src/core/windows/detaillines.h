#pragma once

#include "core/values/decimals/decimalsum.h"
#include "platform/db/value.h"

#include <QString>
#include <functional>

class QTableView;

namespace tiz::db {
class Connection;
class Recordset;
}

// Procedures on the client-side rowsets that hold a document's lines or an
// item's components. The first field of such a rowset is its key.
namespace Module1 {

// Inserts `count` blank lines at the current row (or after it when `below`).
// A blank line holds 0 in its number fields, False in its yes/no fields and
// Null in every other field but the key. True when the rowset was empty or
// at its end and the lines were appended; False otherwise (also for a count
// of 0 or less, which does nothing). The rowset is left on the row after the
// inserted block.
bool InsertDetailLines(tiz::db::Recordset &lines, int count, bool below);

// The answer to "add this missing item?".
struct MissingItemAnswer
{
    bool yes = false;
    bool addRestWithoutAsking = false;  // "Add records without question"
};
using MissingItemQuestion = std::function<MissingItemAnswer(const QString &message)>;
// The "Yes or No" dialog with its "Add records without question" box.
MissingItemAnswer AskMissingItemInYesNoDialog(const QString &message);

// The question asked before a typed item is added to the item list.
QString MissingItemQuestionText(const QString &name, const tiz::Value &description);
// Adds a typed item to the item list as an inventory part with its
// description and, when `priceColumn` is given, `price` in that column.
// False with the reason in the connection's errors.
bool InsertTypedItem(tiz::db::Connection &connection, const QString &name, const tiz::Value &description,
                     const QString &priceColumn, const tiz::Value &price);

// Gives every line whose item was typed by name but not resolved the key of
// the item with that full name, adding the item (an inventory part with the
// line's description and price in `priceColumn`) when the user agrees. Stops
// at the first failure and shows it; items already added stay.
void AddMissingItems(tiz::db::Connection &connection, tiz::db::Recordset &lines, const QString &priceColumn,
                     const QString &linePriceField,
                     const MissingItemQuestion &ask = AskMissingItemInYesNoDialog);
// The same for the components of an item (FullName, COMPONENT,
// InvDescription); a found item also gives its sales description.
void AddMissingComponents(tiz::db::Connection &connection, tiz::db::Recordset &components,
                          const MissingItemQuestion &ask = AskMissingItemInYesNoDialog);

// The exact sum of one numeric field over every row (Null and text count
// 0), each stored number added as the decimal it stands for, to be rounded
// once where it is shown; the current row stays.
tiz::core::DecimalSum SumColumn(tiz::db::Recordset *rows, int fieldIndex);

// Scrolls the grid back until its current row stands at `y` again (after a
// refresh moved it).
void ScrollGridTo(QTableView *grid, double y);

}  // namespace Module1
