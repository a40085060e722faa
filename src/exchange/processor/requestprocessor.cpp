#include "exchange/processor/requestprocessor.h"

#include "exchange/webconnector/defaultprocessor.h"

namespace qb {

namespace {

    RequestProcessorFactory &installedFactory()
    {
        static RequestProcessorFactory factory;
        return factory;
    }

} // namespace

// Without an installed factory, section [QuickBooks] of the settings chooses:
// the processor over the QuickBooks Web Connector, or the one that reports
// that none is installed.
std::unique_ptr<RequestProcessor> createRequestProcessor()
{
    if (installedFactory())
        return installedFactory()();
    return webconnector::processorFromSettings();
}

void setRequestProcessorFactory(RequestProcessorFactory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace qb
