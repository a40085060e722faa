#pragma once

namespace tiz::lists {

// Makes the pickers built here available to the editors through
// tiz::core::RecordPickers ("CustomerListN", "InvoiceList").
void installPickers();

} // namespace tiz::lists
