// Totals of the open document: the work is SalesTotals'.
#include "documents/frame/documenteditor.h"

#include "documents/frame/totals/salestotals.h"

namespace tiz::documents {

void DocumentEditor::installTotals()
{
    m_totals = new SalesTotals(*this);
    m_totals->install();
}

void DocumentEditor::RecalcTotals()
{
    m_totals->recalcAll();
}

void DocumentEditor::RecalcAfterLineEdit(int row)
{
    m_totals->recalcLine(row);
}

}  // namespace tiz::documents
