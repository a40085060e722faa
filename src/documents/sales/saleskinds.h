#pragma once

#include <QList>

namespace tiz::documents {

struct DocumentKind;
struct DocumentTraits;

// The sales editor's kinds: "Invoice", "SaleReceipt", "Estimate", "Order".
const QList<DocumentKind> &salesDocumentKinds();
// What the sales kinds share: the customer header, "&Paste Invoice", the
// frame's sales lines, totals and output.
const DocumentTraits &salesTraits();

}  // namespace tiz::documents
