#include "exchange/qbexport/quietquery.h"

#include "exchange/responsereader.h"

namespace qb {

std::optional<QString> readQueryQuietly(modQuickBooks::QbQueryKind kind)
{
    QString from;
    QString to;
    const ProcessorResult<QString> request = modQuickBooks::BuildQueryRequest(kind, from, to);
    if (!request.ok())
        return request.error->description;
    if (!modQuickBooks::gQbRequestProcessor)
        return QStringLiteral("There is no session with QuickBooks.");
    const ProcessorResult<QString> response
        = modQuickBooks::gQbRequestProcessor->processRequest(modQuickBooks::gQbTicket, request.value);
    if (!response.ok())
        return response.error->description;
    const ReadOutcome outcome = ResponseReader().read(response.value, kind);
    if (!outcome.ok())
        return outcome.message;
    return std::nullopt;
}

} // namespace qb
