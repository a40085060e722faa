// Totals of the open document (being written).
#include "documents/frame/documenteditor.h"

namespace tiz::documents {

void DocumentEditor::RecalcTotals()
{
}

void DocumentEditor::RecalcAfterLineEdit(int)
{
    RecalcTotals();
}

}  // namespace tiz::documents
