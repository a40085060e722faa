#include "exchange/qbimport/pieces/queryreader.h"

#include "platform/ui/dialogs.h"

namespace qb {

bool readQuery(modQuickBooks::QbQueryKind kind, QString fromDate, QString toDate)
{
    const ProcessorResult<QString> request
        = modQuickBooks::BuildQueryRequest(kind, fromDate, toDate);
    if (!request.ok()) {
        tiz::ui::msgBox(request.error->description, tiz::ui::vbOKOnly);
        return false;
    }
    QString response;
    if (!modQuickBooks::ProcessQbRequest(request.value, response))
        return false;
    return modQuickBooks::ParseResponse(response, kind);
}

} // namespace qb
