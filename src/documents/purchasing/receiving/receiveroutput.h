#pragma once

#include "documents/frame/output/outputdescriptor.h"

namespace tiz::documents {

// The output commands of the item receipt.
const OutputDescriptor &receiverOutput();

}  // namespace tiz::documents
