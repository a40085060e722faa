#pragma once

namespace tiz::documents {

struct DocumentKind;
struct ColumnSetups;

// The work order ("WorkOrder") and the transfer order ("Transfer") on the
// document editor frame: Invoice rows of their own transaction types whose
// lines leave a source location, with what arrives kept beside them.
const DocumentKind &workOrderKind();
const DocumentKind &transferKind();
// The kind a stored transaction type belongs to (2 work order, 3
// transfer); nullptr for another type.
const DocumentKind *stockMoveKindOfType(int txnType);

// The line grid of both kinds: the sales columns, the description 2800 and
// the warranty 1000 twips wide, nothing locked but by a template's record.
const ColumnSetups &stockMoveColumnSetups();

}  // namespace tiz::documents
