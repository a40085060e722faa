#include "exchange/requestprocessor.h"

#include "exchange/missingprocessor.h"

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
    if (installedFactory())
        return installedFactory()();
    return std::make_unique<MissingProcessor>();
}

void setRequestProcessorFactory(RequestProcessorFactory factory)
{
    installedFactory() = std::move(factory);
}

} // namespace qb
