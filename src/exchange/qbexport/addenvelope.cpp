#include "exchange/qbexport/addenvelope.h"

#include "exchange/modquickbooks.h"
#include "exchange/qbexport/addrequests.h"
#include "platform/ui/dialogs.h"

namespace qb {

AddEnvelope::AddEnvelope(const QString &kind, MessageSet messageSet, const QString &verb)
    : m_kind(kind)
    , m_verb(verb)
    , m_envelope(kind + verb + QStringLiteral("Rq"), QStringLiteral("continueOnError"))
{
    QDomElement request = m_envelope.request();
    request.setAttribute(QStringLiteral("requestID"), QStringLiteral("101"));
    if (messageSet == WithMessageSetId)
        request.parentNode().toElement().setAttribute(
            QStringLiteral("newMessageSetID"), modQuickBooks::NewMessageSetId());
    m_entity = m_envelope.appendElement(request, kind + verb);
}

void AddEnvelope::appendReference(QDomElement parent, const QString &name, const QString &fullName)
{
    QDomElement reference = appendElement(parent, name);
    appendText(reference, QStringLiteral("FullName"), fullName);
}

AddAnswer AddEnvelope::send(const QStringList &retElements) const
{
    const ProcessorResult<QString> version = modQuickBooks::HostQbXmlVersion(
        modQuickBooks::gQbRequestProcessor.get(), modQuickBooks::gQbTicket);
    if (!version.ok()) {
        // As the queries do: the user sees why, and nothing was added.
        tiz::ui::msgBox(version.error->description, tiz::ui::vbOKOnly);
        return {};
    }
    QString response;
    if (!modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(version.value, body()), response))
        return {};
    return readAddAnswer(response, m_kind + m_verb + QStringLiteral("Rs"), retElements);
}

} // namespace qb
