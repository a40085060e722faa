#pragma once

namespace tiz::documents {

struct DocumentKind;

// The purchase order ("POrder") on the document editor frame: its tables,
// columns, controls, screen template and traits.
const DocumentKind &purchaseOrderKind();

}  // namespace tiz::documents
