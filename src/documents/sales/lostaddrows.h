#pragma once

#include <cstdint>

namespace tiz::documents {

class DocumentEditor;
class LineRewrite;

// An invoice add whose answer never came is marked with the detail rows it
// sent, by their keys, so that the next export pairs the lines QuickBooks
// made with the rows that hold them. The save stores lines by position: a
// line taken off, added or moved above another leaves that one in another
// row. Inside the save's transaction the mark follows each line to the row
// it is stored in now (a deleted line's row to none), so every row keeps
// the line QuickBooks made of it wherever it stands.
class LostAddRows
{
public:
    // After the lines were written; false fails the save (the connection
    // holds the reason). Reads nothing when no line changed rows.
    static bool follow(DocumentEditor &editor, const LineRewrite &lines, std::int64_t documentKey);
};

}  // namespace tiz::documents
