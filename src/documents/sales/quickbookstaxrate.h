#pragma once

namespace tiz::documents {

class DocumentEditor;

// QuickBooks taxes an invoice at the rate of its sales tax item, never at a
// rate typed on it. A rate changed here on an invoice QuickBooks holds, or
// on one that will go to QuickBooks (it carries a tax item QuickBooks holds
// or the code QuickBooks holds its customer by), takes QuickBooks' tax item
// of that rate, which the export then sends; where QuickBooks holds several
// of the rate (a single item before a group), the user is told which the
// invoice takes and may name another; with no such item the save is
// refused, saying why. True when the save may go on.
bool takeQuickBooksTaxRate(DocumentEditor &editor);

}  // namespace tiz::documents
