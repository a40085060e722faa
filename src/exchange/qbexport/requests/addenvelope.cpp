#include "exchange/qbexport/requests/addenvelope.h"

#include "exchange/modquickbooks.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/requests/qblimits.h"
#include "exchange/qbexport/runs/runlog.h"
#include "platform/ui/dialogs.h"

namespace qb {

AddEnvelope::AddEnvelope(const QString &kind, MessageSet messageSet, const QString &verb)
    : m_kind(kind)
    , m_verb(verb)
    , m_envelope(kind + verb + QStringLiteral("Rq"), QStringLiteral("continueOnError"))
{
    QDomElement request = m_envelope.request();
    const QString number = QString::number(modQuickBooks::NextRequestNumber());
    request.setAttribute(QStringLiteral("requestID"), number);
    if (messageSet == WithMessageSetId)
        request.parentNode().toElement().setAttribute(
            QStringLiteral("newMessageSetID"), modQuickBooks::NewMessageSetId() + number);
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
    const QString request = m_kind + m_verb;
    const AddAnswer notSent { false, {}, true };
    if (!QbLimits::supports(version.value, request)) {
        RunLog::write(QbLimits::tooOld(version.value, request));
        return notSent;
    }
    const QDomElement name = m_entity.firstChildElement(QStringLiteral("Name"));
    if (!name.isNull() && name.text().trimmed().isEmpty()) {
        RunLog::write(QStringLiteral("The %1 has no name, which QuickBooks requires; it was not sent.")
                          .arg(m_description.isEmpty() ? m_kind : m_description));
        return notSent;
    }
    // QuickBooks refuses an entry whose name is too long, and with it every
    // document naming it: such an entry is not sent. Other texts are cut, as
    // QuickBooks cuts them.
    if (const int limit = QbLimits::nameOverLimit(m_entity)) {
        RunLog::write(QStringLiteral("%1 \"%2\" is longer than QuickBooks allows (%3 characters); it was not sent.")
                          .arg(m_kind, m_entity.firstChildElement(QStringLiteral("Name")).text())
                          .arg(limit));
        return notSent;
    }
    QbLimits::cutTexts(m_entity);
    QString response;
    if (!modQuickBooks::ProcessQbRequest(modQuickBooks::QbXmlProlog(version.value, body()), response))
        return {};
    return readAddAnswer(response, m_kind + m_verb + QStringLiteral("Rs"), retElements);
}

} // namespace qb
