/*
 * Plays one request processor for the test peer. Each call is first recorded with the peer, and a
 * failure the peer holds for that call is returned in place of the result. Otherwise the processor
 * keeps its own state: a connection flag set by openConnection and a ticket made by beginSession.
 * Requests, the file name, the versions and endSession pass only with that ticket, so the calls
 * must come as open, begin, then the rest, and endSession clears the ticket again.
 */
#include "qbpeerprocessor.h"

#include "qbpeer.h"

namespace tiz::test {

qb::ProcessorError QbPeerProcessor::invalidTicket()
{
    return { qint32(0x80040408u), QStringLiteral("Invalid ticket parameter.") };
}

qb::ProcessorStatus QbPeerProcessor::openConnection(const QString &, const QString &)
{
    m_peer.record(PeerCall::OpenConnection, {});
    if (auto failure = m_peer.takeFailure(PeerCall::OpenConnection))
        return failure;
    // beginSession refuses until this is set, and closeConnection clears it.
    m_connected = true;
    return std::nullopt;
}

qb::ProcessorResult<QString> QbPeerProcessor::beginSession(const QString &, int)
{
    // A failed begin is recorded without a ticket; only a successful one records the new ticket.
    if (auto failure = m_peer.takeFailure(PeerCall::BeginSession)) {
        m_peer.record(PeerCall::BeginSession, {});
        return { {}, failure };
    }
    if (!m_connected) {
        m_peer.record(PeerCall::BeginSession, {});
        return { {},
            qb::ProcessorError {
                qint32(0x80040402u), QStringLiteral("The connection is not open.") } };
    }
    m_ticket = m_peer.newTicket();
    m_peer.record(PeerCall::BeginSession, m_ticket);
    return { m_ticket, std::nullopt };
}

qb::ProcessorResult<QString> QbPeerProcessor::processRequest(
    const QString &ticket, const QString &request)
{
    m_peer.record(PeerCall::Request, ticket);
    if (auto failure = m_peer.takeFailure(PeerCall::Request))
        return { {}, failure };
    // ticketValid also refuses while m_ticket is empty, so any ticket is refused before
    // beginSession or after endSession.
    if (!ticketValid(ticket))
        return { {}, invalidTicket() };
    // The answer, including any error it carries, is whatever the peer gives for this ticket and
    // text.
    return m_peer.answer(ticket, request);
}

qb::ProcessorStatus QbPeerProcessor::endSession(const QString &ticket)
{
    m_peer.record(PeerCall::EndSession, ticket);
    if (auto failure = m_peer.takeFailure(PeerCall::EndSession))
        return failure;
    if (!ticketValid(ticket))
        return invalidTicket();
    // From here on, every call that checks the ticket refuses it.
    m_ticket.clear();
    return std::nullopt;
}

qb::ProcessorStatus QbPeerProcessor::closeConnection()
{
    m_peer.record(PeerCall::CloseConnection, {});
    if (auto failure = m_peer.takeFailure(PeerCall::CloseConnection))
        return failure;
    m_connected = false;
    return std::nullopt;
}

qb::ProcessorResult<QString> QbPeerProcessor::companyFileName(const QString &ticket)
{
    m_peer.record(PeerCall::CompanyFileName, ticket);
    if (auto failure = m_peer.takeFailure(PeerCall::CompanyFileName))
        return { {}, failure };
    if (!ticketValid(ticket))
        return { {}, invalidTicket() };
    return { m_peer.companyFile(), std::nullopt };
}

qb::ProcessorResult<QStringList> QbPeerProcessor::qbXmlVersionsForSession(const QString &ticket)
{
    m_peer.record(PeerCall::VersionsForSession, ticket);
    if (auto failure = m_peer.takeFailure(PeerCall::VersionsForSession))
        return { {}, failure };
    if (!ticketValid(ticket))
        return { {}, invalidTicket() };
    return { m_peer.versions(), std::nullopt };
}

} // namespace tiz::test
