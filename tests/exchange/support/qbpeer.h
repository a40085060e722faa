#pragma once

#include "exchange/processor/processorerror.h"
#include "qbpeercompany.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <deque>

namespace tiz::test {

// The calls of the request processor, for the call log and for failures.
enum class PeerCall {
    OpenConnection,
    BeginSession,
    Request, // process request
    EndSession,
    CloseConnection,
    CompanyFileName,
    VersionsForSession,
};

struct PeerCallRecord
{
    PeerCall call;
    QString ticket; // the ticket passed (or, for begin session, returned)
};

struct PeerRequest
{
    QString ticket;
    QString text;
};

// A qbXML peer in place of QuickBooks: while it lives, every session the link
// opens talks to it. It holds a small company (QbPeerCompany), answers
// queries and adds from it as QuickBooks does (a list query without
// ActiveStatus gets the active entries only; a request that breaks the qbXML
// element order is refused whole), records every call and request, and can be told
// to fail: a processor error on a call, an error status or a malformed
// answer on the next request. Destroying it ends any open session.
class QbPeer
{
public:
    QbPeer();
    ~QbPeer();
    QbPeer(const QbPeer &) = delete;
    QbPeer &operator=(const QbPeer &) = delete;

    QbPeerCompany &company() { return m_company; }

    // The versions HostQueryRq reports and the session lists (at first those
    // of a current QuickBooks, "1.0" to "13.0").
    void setVersions(const QStringList &versions) { m_versions = versions; }
    void setCompanyFile(const QString &file) { m_companyFile = file; }

    // Each failure is used once, by the next call it fits.
    void failNextCall(PeerCall call, qint32 hresult, const QString &description);
    // The next request other than a version query answers its first request
    // element with this status and nothing else.
    void answerNextWithStatus(int statusCode, const QString &severity, const QString &message);
    // Answers leave out the optional statusMessage attribute, as some
    // QuickBooks answers do.
    void omitStatusMessages(bool omit) { m_omitStatusMessages = omit; }
    // The next request other than a version query gets a text that is not XML.
    void answerNextMalformed();

    const QList<PeerCallRecord> &calls() const { return m_calls; }
    // Every request received, version queries included, in order.
    const QList<PeerRequest> &requests() const { return m_requests; }
    // The requests other than version queries.
    QList<PeerRequest> dataRequests() const;
    static bool isVersionQuery(const QString &request);

    // Used by the peer's processors.
    qb::ProcessorStatus takeFailure(PeerCall call);
    void record(PeerCall call, const QString &ticket) { m_calls.append({ call, ticket }); }
    QString newTicket();
    qb::ProcessorResult<QString> answer(const QString &ticket, const QString &request);
    QString companyFile() const { return m_companyFile; }
    QStringList versions() const { return m_versions; }

    // Why the last request was refused as a parse error ("" when it was not):
    // an unknown element, one out of order, a value an enumeration lacks.
    QString lastRefusal() const { return m_lastRefusal; }

    // The processor's answer to text that is not qbXML, or to a request
    // QuickBooks' definitions do not allow.
    static qb::ProcessorError parseError();

private:
    QString answerVersionQuery() const;

    QbPeerCompany m_company;
    QStringList m_versions { "1.0", "1.1", "2.0", "2.1", "3.0", "4.0", "4.1", "5.0", "6.0", "7.0", "8.0", "9.0",
        "10.0", "11.0", "12.0", "13.0" };
    QString m_companyFile = QStringLiteral("C:\\Company\\Peer Hardware.QBW");
    QMap<PeerCall, std::deque<qb::ProcessorError>> m_failures;
    std::deque<std::pair<int, QStringList>> m_statusAnswers; // code, {severity, message}
    int m_malformedAnswers = 0;
    QList<PeerCallRecord> m_calls;
    QList<PeerRequest> m_requests;
    int m_ticketCounter = 0;
    QString m_lastRefusal;
    bool m_omitStatusMessages = false;
};

} // namespace tiz::test
