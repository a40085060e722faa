/*
 * Chooses the request processor and the waiting-notice text from the main settings, reading the
 * settings file again on each call.
 */
#include "exchange/webconnector/defaultprocessor.h"

#include "exchange/processor/missingprocessor.h"
#include "exchange/webconnector/webconnectorprocessor.h"

namespace qb::webconnector {

std::unique_ptr<RequestProcessor> processorFromSettings()
{
    ConnectorSettings settings = ConnectorSettings::fromMainSettings();
    if (!settings.enabled)
        return std::make_unique<MissingProcessor>();
    return std::make_unique<WebConnectorProcessor>(std::move(settings));
}

QString waitingTextFromSettings()
{
    const ConnectorSettings settings = ConnectorSettings::fromMainSettings();
    return settings.enabled ? WebConnectorProcessor::waitingText(settings) : QString();
}

} // namespace qb::webconnector
