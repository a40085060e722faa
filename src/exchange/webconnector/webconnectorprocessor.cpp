#include "exchange/webconnector/webconnectorprocessor.h"

#include "exchange/webconnector/connectorservice.h"
#include "exchange/webconnector/connectorsession.h"
#include "exchange/webconnector/processorrunscope.h"
#include "exchange/webconnector/qwcfile.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace qb::webconnector {

namespace webconnectorprocessor_detail {

    // How often a wait looks at the Stop flag, in milliseconds.
    constexpr int kStopPollMs = 50;
    // How long the end of a session waits for the Web Connector to close it.
    constexpr int kCloseWaitMs = 10000;

    ProcessorError noSession()
    {
        return { kErrorNoSession, QStringLiteral("There is no session with QuickBooks.") };
    }

    QString refusalText(qint64 size, qint64 limit)
    {
        return QStringLiteral("QuickBooks' answer (%L1 bytes) was larger than the %L2 bytes this program takes at "
                              "once. Ask for fewer records at a time: for documents, a shorter date range.")
            .arg(size)
            .arg(limit);
    }

} // namespace webconnectorprocessor_detail

WebConnectorProcessor::WebConnectorProcessor(ConnectorSettings settings)
    : m_settings(std::move(settings))
    , m_session(std::make_unique<ConnectorSession>(m_settings.userName, m_settings.password))
{
    m_session->setProgressSource([] { return ProcessorRunScope::percent(); });
    m_session->setLoginDelays(m_settings.limits.loginDelayFirstMs, m_settings.limits.loginDelayMostMs);
}

WebConnectorProcessor::~WebConnectorProcessor()
{
    closeService();
}

QString WebConnectorProcessor::waitingText(const ConnectorSettings &settings)
{
    return QStringLiteral("Waiting for the QuickBooks Web Connector at %1. Add %2 to it once, "
                          "then press Update Selected.")
        .arg(settings.serviceUrl(settings.port), QString::fromLatin1(ConnectorSettings::kQwcFileName));
}

QString WebConnectorProcessor::serviceUrl() const
{
    return isListening() ? m_settings.serviceUrl(m_service->port()) : QString();
}

bool WebConnectorProcessor::isListening() const
{
    return m_service && m_service->isListening();
}

ProcessorStatus WebConnectorProcessor::openConnection(const QString &, const QString &)
{
    return std::nullopt;
}

ProcessorResult<QString> WebConnectorProcessor::beginSession(const QString &, int)
{
    closeService();
    m_lost.reset();
    m_service = std::make_unique<ConnectorService>(*m_session);
    QString problem;
    if (!m_service->start(m_settings, &problem)) {
        m_service.reset();
        return { {}, ProcessorError { kErrorService, problem } };
    }
    if (!QwcFile::writeIfChanged(m_settings, serviceUrl(), &problem)) {
        closeService();
        return { {},
            ProcessorError { kErrorService,
                QStringLiteral("%1 cannot be written: %2").arg(m_settings.qwcPath, problem) } };
    }
    m_session->awaitLogin();
    if (m_loginWaitHook)
        m_loginWaitHook();
    // Open once the Web Connector has logged in and asked for its first
    // request: that call names the company file and the qbXML version.
    const WaitEnd end = waitUntil(
        [this] {
            return m_session->phase() == ConnectorSession::Phase::Open || m_session->failure();
        },
        m_settings.timeoutSeconds * 1000);
    if (const std::optional<ProcessorError> failure = m_session->failure()) {
        closeService();
        return { {}, failure };
    }
    if (end != WaitEnd::Done) {
        closeService();
        return { {},
            end == WaitEnd::Stopped
                ? ProcessorError { kErrorStopped, QStringLiteral("Stopped while waiting for the QuickBooks Web Connector.") }
                : ProcessorError { kErrorTimeout,
                      QStringLiteral("The QuickBooks Web Connector did not call within %1 seconds.")
                          .arg(m_settings.timeoutSeconds) } };
    }
    return { m_session->ticket(), std::nullopt };
}

ProcessorResult<QString> WebConnectorProcessor::processRequest(
    const QString &ticket, const QString &request)
{
    if (!ticketValid(ticket))
        return { {}, webconnectorprocessor_detail::noSession() };
    // A Web Connector that let one request time out is not waited for again.
    if (m_lost)
        return { {}, m_lost };
    const quint64 id = m_session->submit(request);
    std::optional<ProcessorResult<QString>> answer;
    const WaitEnd end = waitUntil(
        [&] {
            if (!answer)
                answer = m_session->takeResponse(id);
            if (answer || m_session->failure())
                return true;
            const std::optional<ConnectorSession::RefusedAnswer> refused = m_session->refusedAnswer(id);
            return refused && refused->ticketMatched;
        },
        m_settings.timeoutSeconds * 1000);
    if (answer)
        return *answer;
    // The answer that was refused as too large is the reason, whatever the
    // Web Connector did after it (closed the session, or went silent).
    // One whose ticket could not be read is the reason only once the Web
    // Connector has ended the session or gone silent.
    std::optional<ConnectorSession::RefusedAnswer> refused = m_session->refusedAnswer(id);
    if (refused && !refused->ticketMatched && !m_session->failure() && end != WaitEnd::TimedOut)
        refused.reset();
    std::optional<ProcessorError> error = m_session->failure();
    // A size whose sender showed no ticket is anybody's word: the pieces are
    // then only halved, never sized down from it.
    if (refused)
        error = ProcessorError { kErrorAnswerTooLarge,
            webconnectorprocessor_detail::refusalText(refused->size, refused->limit),
            refused->ticketMatched ? refused->size : 0 };
    else if (!error)
        error = end == WaitEnd::Stopped
            ? ProcessorError { kErrorStopped,
                  QStringLiteral("Stopped while waiting for the QuickBooks Web Connector's answer.") }
            : ProcessorError { kErrorTimeout,
                  QStringLiteral("The QuickBooks Web Connector did not answer within %1 seconds.")
                      .arg(m_settings.timeoutSeconds) };
    error->requestHandedOver = m_session->handedOver(id);
    m_session->abandon(id, error->description);
    if (refused || end == WaitEnd::TimedOut)
        m_lost = error;
    return { {}, error };
}

ProcessorStatus WebConnectorProcessor::endSession(const QString &ticket)
{
    if (!ticketValid(ticket))
        return webconnectorprocessor_detail::noSession();
    m_session->finish();
    // The Web Connector closes the session when it hears there is nothing
    // more; the service stays until then (briefly) so that it gets its answers.
    // One that stopped answering is not waited for.
    if (!m_lost)
        waitUntil([this] { return m_session->phase() == ConnectorSession::Phase::Ended; },
            qMin(m_settings.timeoutSeconds * 1000, webconnectorprocessor_detail::kCloseWaitMs));
    closeService();
    return std::nullopt;
}

ProcessorStatus WebConnectorProcessor::closeConnection()
{
    if (m_session->phase() == ConnectorSession::Phase::Open)
        m_session->finish();
    closeService();
    return std::nullopt;
}

ProcessorResult<QString> WebConnectorProcessor::companyFileName(const QString &ticket)
{
    if (!ticketValid(ticket))
        return { {}, webconnectorprocessor_detail::noSession() };
    return { m_session->companyFile(), std::nullopt };
}

ProcessorResult<QStringList> WebConnectorProcessor::qbXmlVersionsForSession(const QString &ticket)
{
    if (!ticketValid(ticket))
        return { {}, webconnectorprocessor_detail::noSession() };
    return { m_session->qbXmlVersions(), std::nullopt };
}

bool WebConnectorProcessor::ticketValid(const QString &ticket) const
{
    return isListening() && m_session->phase() != ConnectorSession::Phase::Ended
        && !m_session->ticket().isEmpty() && ticket == m_session->ticket();
}

void WebConnectorProcessor::closeService()
{
    if (!m_service)
        return;
    m_service->stop();
    m_service.reset();
}

WebConnectorProcessor::WaitEnd WebConnectorProcessor::waitUntil(
    const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return WaitEnd::Done;
    QEventLoop loop;
    const QDeadlineTimer deadline(timeoutMs);
    WaitEnd end = WaitEnd::Done;
    auto check = [&] {
        if (done())
            end = WaitEnd::Done;
        else if (ProcessorRunScope::stopRequested())
            end = WaitEnd::Stopped;
        else if (deadline.hasExpired())
            end = WaitEnd::TimedOut;
        else
            return;
        loop.quit();
    };
    const QMetaObject::Connection changed
        = QObject::connect(m_session.get(), &ConnectorSession::changed, &loop, check, Qt::QueuedConnection);
    QTimer poll;
    poll.setInterval(webconnectorprocessor_detail::kStopPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    loop.exec();
    QObject::disconnect(changed);
    return end;
}

} // namespace qb::webconnector
