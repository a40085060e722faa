#pragma once

namespace tiz::documents {

struct ColumnSetups;
struct DocumentKind;

// The item receipt ("Receiver") on the document editor frame: its header
// and line tables, controls, screen template, line columns and strategies.
const DocumentKind &receiverKind();
// The line grid's column set-ups of the receipt.
const ColumnSetups &receiverColumnSetups();

}  // namespace tiz::documents
