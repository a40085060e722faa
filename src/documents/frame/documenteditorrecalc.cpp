// Totals of the open document: the work is SalesTotals'.
#include "documents/frame/documenteditor.h"

#include "documents/frame/documenttraits.h"
#include "documents/frame/totals/salestotals.h"

namespace tiz::documents {

void DocumentEditor::installTotals()
{
    m_totals = new SalesTotals(*this);
    m_totals->install();
}

// A kind with its own recalculation runs it whole after any change.
void DocumentEditor::RecalcTotals()
{
    const KindStrategies *own = traits().strategies;
    if (own && own->recalc)
        own->recalc(*this);
    else
        m_totals->recalcAll();
}

void DocumentEditor::RecalcAfterLineEdit(int row)
{
    const KindStrategies *own = traits().strategies;
    if (own && own->recalc)
        own->recalc(*this);
    else
        m_totals->recalcLine(row);
}

}  // namespace tiz::documents
