#include "layouts/documents/fixeddocumentlayout.h"

#include "layouts/documents/documentheaderlayout.h"
#include "layouts/documents/documenttotalslayout.h"

namespace tiz::layouts {

void layOutFixedDocument(FixedLayoutKit &kit, const FixedDocument &document)
{
    DocumentHeaderLayout header(kit, document);
    header.PrintDocHeaderCaptions();
    header.PrintDocHeaderData();
    DocumentTotalsLayout totals(kit, document);
    totals.PrintTotalsCaptions();
    totals.PrintTotalsValues();
}

}  // namespace tiz::layouts
