#pragma once

namespace tiz::db {
class Recordset;
}

namespace tiz::documents {

class DocumentEditor;

// A new purchase order from the dashboard's list of items to reorder: from
// the current row's preferred vendor, one line per row of that vendor, or
// one line for the current row when it names none; code, price, quantity
// and purchase description come from the list.
class ReorderLines
{
public:
    // Nothing when the list is at its end. The totals follow.
    static void take(DocumentEditor &editor, db::Recordset &reorder);
};

}  // namespace tiz::documents
