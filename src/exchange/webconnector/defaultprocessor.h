#pragma once

#include "exchange/processor/requestprocessor.h"

#include <QString>
#include <memory>

namespace qb::webconnector {

// The processor the settings choose ([QuickBooks] Processor): the one over
// the QuickBooks Web Connector, or the one that reports that no request
// processor is installed.
std::unique_ptr<RequestProcessor> processorFromSettings();
// What the "Connecting to QuickBooks" notice says while the Web Connector is
// awaited; the empty text when the settings do not choose it.
QString waitingTextFromSettings();

} // namespace qb::webconnector
