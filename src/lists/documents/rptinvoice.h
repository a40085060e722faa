#pragma once

#include "lists/print/listreport.h"

namespace tiz::lists {

struct DocumentMode;

// RptInvoice: the printed document list, its columns adapted to the mode
// (number, date, party, total, status), the title the list's caption.
ListReport rptInvoice(const DocumentMode &mode, const QString &title);

} // namespace tiz::lists
