#pragma once

#include "documents/frame/output/outputdescriptor.h"

namespace tiz::documents {

// The output commands of the work order and the transfer.
const OutputDescriptor &stockMoveOutput();

}  // namespace tiz::documents
