#pragma once

#include "exchange/processor/processorerror.h"

#include <QStringList>
#include <stdexcept>

namespace qb {

// The link to QuickBooks is gone for the rest of the session: the QuickBooks
// Web Connector stopped answering or closed it, or the clerk stopped the wait
// for an answer. Nothing more can be sent, so
// a run does not try record after record, each waiting and showing its own
// failure: it ends at once, and each step it passes on the way out notes what
// it had done and what it leaves unsent, for the run's one closing message.
class LinkLost : public std::runtime_error
{
public:
    // request: the request whose answer never came, when one was sent.
    explicit LinkLost(ProcessorError error, QString request = {});

    // Whether a failure of the request processor means the link is gone.
    static bool endsSession(const ProcessorError &error);
    // Throws LinkLost when the failure means the link is gone.
    static void throwIfEndsSession(const ProcessorError &error, const QString &request = {});

    const ProcessorError &error() const { return m_error; }
    // The request handed over to QuickBooks whose answer never came (which
    // QuickBooks may or may not have carried out); "" when none was.
    const QString &unansweredRequest() const { return m_request; }
    // What a step had done when the link went; the innermost step notes
    // first, which is also the order the steps ran in.
    void note(const QString &line) { m_notes.append(line); }
    // The reason, then what each step sent and left, in the order they ran.
    QString message() const;

private:
    ProcessorError m_error;
    QString m_request;
    QStringList m_notes;
};

} // namespace qb
