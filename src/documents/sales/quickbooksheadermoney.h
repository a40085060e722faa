#pragma once

#include <optional>

namespace tiz::documents {

class DocumentEditor;

// A header box's number as the box shows it; a text that is no number counts 0.
double headerBoxNumber(const DocumentEditor &editor, int box);

// Whether QuickBooks holds the invoice or will hold it: an invoice whose
// terms say so (InvoiceTaxTerms::Terms::heldOrWillBeHeld). nullopt: the read
// failed (the reason shown).
std::optional<bool> exchangedWithQuickBooks(DocumentEditor &editor);

// QuickBooks bills an invoice by its lines and one sales tax computed from
// its tax item: it keeps no second tax and no tax typed over the computed
// one (its shipping and discount are lines, moveHeaderMoneyToLines). On an
// invoice exchanged with QuickBooks such a box is refused at the save,
// saying why and what to do instead, before anything is stored: what the
// invoice bills here is then what QuickBooks bills. True when the save may
// go on.
bool headerMoneyQuickBooksHolds(DocumentEditor &editor);

}  // namespace tiz::documents
