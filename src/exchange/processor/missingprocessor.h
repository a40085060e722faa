#pragma once

#include "exchange/processor/requestprocessor.h"

namespace qb {

// Stands in where QuickBooks' request processor is not installed: every call
// fails with "class not registered", so opening a session reports it.
class MissingProcessor : public RequestProcessor
{
public:
    ProcessorStatus openConnection(
        const QString &applicationId, const QString &applicationName) override;
    ProcessorResult<QString> beginSession(const QString &companyFile, int fileMode) override;
    ProcessorResult<QString> processRequest(const QString &ticket, const QString &request) override;
    ProcessorStatus endSession(const QString &ticket) override;
    ProcessorStatus closeConnection() override;
    ProcessorResult<QString> companyFileName(const QString &ticket) override;
    ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) override;

    static ProcessorError error();
};

} // namespace qb
