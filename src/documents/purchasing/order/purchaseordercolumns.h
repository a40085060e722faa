#pragma once

namespace tiz::documents {

struct ColumnSetups;

// The purchase order's line grid: the set-up at load, after a screen
// template, and SetupGridColumns with the captions of lblLabels(30..35).
const ColumnSetups &purchaseOrderColumnSetups();

}  // namespace tiz::documents
