/*
 * Makes request processors from an installed factory when one is set, and otherwise from settings.
 */
#include "exchange/requestprocessor.h"

#include "exchange/webconnector/defaultprocessor.h"

namespace qb {

namespace {

    RequestProcessorFactory &installedFactory()
    {
        static RequestProcessorFactory factory;
        return factory;
    }

} // namespace

std::unique_ptr<RequestProcessor> createRequestProcessor()
{
    // Installing a factory that tests false returns creation to the settings path.
    if (installedFactory())
        return installedFactory()();
    return webconnector::processorFromSettings();
}

void setRequestProcessorFactory(RequestProcessorFactory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace qb
