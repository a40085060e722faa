#pragma once

namespace tiz::documents {

class DocumentEditor;

// A fixed discount is taken once a line, as QuickBooks bills a discount
// line (it carries no quantity). A document holding a line of one at
// another quantity than 1 (pasted or copied from one stored by an earlier
// version) is not saved: the user is told which line, and the line is made
// current. Lines within a group block are the group's, scaled with it, and
// left as they are. True when the save may go on.
bool discountLinesTakenOnce(DocumentEditor &editor);

}  // namespace tiz::documents
