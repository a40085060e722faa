#pragma once

#include "exchange/qbexport/answers/addanswer.h"
#include "exchange/processor/qbxmlenvelope.h"

namespace qb {

// One add or modify request of a kind ("PaymentMethod" with verb "Add" sends
// PaymentMethodAddRq, with its own requestID, holding PaymentMethodAdd, and
// is answered in PaymentMethodAddRs).
class AddEnvelope
{
public:
    enum MessageSet { WithMessageSetId, WithoutMessageSetId };

    AddEnvelope(const QString &kind, MessageSet messageSet, const QString &verb = QStringLiteral("Add"));

    QDomElement entity() const { return m_entity; }
    // How the run's report names the entry when it cannot name it by its
    // Name ("item with code \"HTB\""); the kind by default.
    void describeAs(const QString &description) { m_description = description; }
    QDomElement appendText(QDomElement parent, const QString &name, const QString &text)
    {
        return m_envelope.appendText(parent, name, text);
    }
    QDomElement appendElement(QDomElement parent, const QString &name)
    {
        return m_envelope.appendElement(parent, name);
    }
    // A reference element holding its FullName.
    void appendReference(QDomElement parent, const QString &name, const QString &fullName);
    QString body() const { return m_envelope.body(); }

    // Sends the request on the session and reads the answer; the ListID is
    // that of the first child named in retElements. Refused when the request
    // could not be sent (the link has told the user), and without sending
    // when QuickBooks would refuse it: a Name that is empty or too long (the
    // run's report says why).
    AddAnswer send(const QStringList &retElements = {}) const;

private:
    QString m_kind;
    QString m_verb;
    QString m_description;
    QbXmlEnvelope m_envelope;
    QDomElement m_entity;
};

} // namespace qb
