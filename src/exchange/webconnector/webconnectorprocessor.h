#pragma once

#include "exchange/processor/requestprocessor.h"
#include "exchange/webconnector/connectorsettings.h"

#include <functional>
#include <memory>

namespace qb::webconnector {

class ConnectorService;
class ConnectorSession;

// QuickBooks' request processor over the QuickBooks Web Connector: the
// session begins when the Web Connector logs in to this program's service
// and asks for its first request; each request waits for the Web
// Connector's answer, with the run's Stop and the settings' time-out; the
// session ends by telling the Web Connector that nothing more is to be done.
// The service listens only while a session is being opened or runs.
class WebConnectorProcessor : public RequestProcessor
{
public:
    explicit WebConnectorProcessor(ConnectorSettings settings);
    ~WebConnectorProcessor() override;

    ProcessorStatus openConnection(
        const QString &applicationId, const QString &applicationName) override;
    ProcessorResult<QString> beginSession(const QString &companyFile, int fileMode) override;
    ProcessorResult<QString> processRequest(const QString &ticket, const QString &request) override;
    ProcessorStatus endSession(const QString &ticket) override;
    ProcessorStatus closeConnection() override;
    ProcessorResult<QString> companyFileName(const QString &ticket) override;
    ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) override;
    // The service's body limit: an answer travels escaped inside the Web Connector's call.
    qint64 answerSizeLimit() const override { return m_settings.limits.bodyLimit; }

    // The service's address while it listens, else the empty text.
    QString serviceUrl() const;
    bool isListening() const;
    // Called while the processor waits for the Web Connector to log in
    // (tests start their Web Connector from it).
    void setLoginWaitHook(std::function<void()> hook) { m_loginWaitHook = std::move(hook); }

    // What the user is shown while the processor waits for the Web Connector.
    static QString waitingText(const ConnectorSettings &settings);

    // Failures of the link itself.
    static constexpr qint32 kErrorTimeout = qb::kErrorTimeout;
    static constexpr qint32 kErrorStopped = qb::kErrorStopped;
    static constexpr qint32 kErrorService = qint32(0x80004005u);

private:
    enum class WaitEnd { Done, TimedOut, Stopped };
    // Runs events until `done` holds, the time-out passes or the run stops.
    WaitEnd waitUntil(const std::function<bool()> &done, int timeoutMs);
    bool ticketValid(const QString &ticket) const;
    void closeService();

    ConnectorSettings m_settings;
    std::unique_ptr<ConnectorSession> m_session;
    std::unique_ptr<ConnectorService> m_service;
    std::function<void()> m_loginWaitHook;
    std::optional<ProcessorError> m_lost; // a request timed out or its answer was refused: the session is given up
};

} // namespace qb::webconnector
