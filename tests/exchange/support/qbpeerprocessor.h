#pragma once

#include "exchange/processor/requestprocessor.h"

namespace tiz::test {

class QbPeer;

// One request processor talking to the test peer; the link creates a new one
// for every session it opens. It accepts requests only on the ticket of its
// own open session.
class QbPeerProcessor : public qb::RequestProcessor
{
public:
    explicit QbPeerProcessor(QbPeer &peer)
        : m_peer(peer)
    {
    }

    qb::ProcessorStatus openConnection(
        const QString &applicationId, const QString &applicationName) override;
    qb::ProcessorResult<QString> beginSession(const QString &companyFile, int fileMode) override;
    qb::ProcessorResult<QString> processRequest(
        const QString &ticket, const QString &request) override;
    qb::ProcessorStatus endSession(const QString &ticket) override;
    qb::ProcessorStatus closeConnection() override;
    qb::ProcessorResult<QString> companyFileName(const QString &ticket) override;
    qb::ProcessorResult<QStringList> qbXmlVersionsForSession(const QString &ticket) override;

    static qb::ProcessorError invalidTicket();

private:
    bool ticketValid(const QString &ticket) const
    {
        return !m_ticket.isEmpty() && ticket == m_ticket;
    }

    QbPeer &m_peer;
    bool m_connected = false;
    QString m_ticket;
};

} // namespace tiz::test
