#pragma once

#include "documents/frame/output/outputdescriptor.h"

namespace tiz::documents {

// The output commands of the purchase order.
const OutputDescriptor &purchaseOrderOutput();

}  // namespace tiz::documents
