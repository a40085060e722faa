#pragma once

#include "exchange/processor/processorerror.h"

#include <QStringList>
#include <functional>
#include <memory>

namespace qb {

// QuickBooks' request processor: accepts qbXML request texts on a session
// with the open company file and returns qbXML response texts.
class RequestProcessor
{
public:
    virtual ~RequestProcessor() = default;

    virtual ProcessorStatus openConnection(
        const QString &applicationId, const QString &applicationName)
        = 0;
    // The ticket every later call passes. An empty file name means the
    // company file that is open in QuickBooks.
    virtual ProcessorResult<QString> beginSession(const QString &companyFile, int fileMode) = 0;
    virtual ProcessorResult<QString> processRequest(const QString &ticket, const QString &request)
        = 0;
    virtual ProcessorStatus endSession(const QString &ticket) = 0;
    virtual ProcessorStatus closeConnection() = 0;
    virtual ProcessorResult<QString> companyFileName(const QString &ticket) = 0;
    virtual ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) = 0;
    // The largest answer the link carries, in bytes as it travels; 0 when it
    // carries any.
    virtual qint64 answerSizeLimit() const { return 0; }
};

using RequestProcessorFactory = std::function<std::unique_ptr<RequestProcessor>()>;

// A new processor from the installed factory.
std::unique_ptr<RequestProcessor> createRequestProcessor();
// Installs a factory (tests install a peer); an empty one restores the
// default, which reports that no request processor is installed here.
void setRequestProcessorFactory(RequestProcessorFactory factory);

} // namespace qb
