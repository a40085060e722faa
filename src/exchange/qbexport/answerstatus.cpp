#include "exchange/qbexport/answerstatus.h"

#include "platform/ui/dialogs.h"

namespace qb {

bool loadAnswerElement(const QString &response, const QString &answerElement,
    QDomDocument &document, QDomElement &answer)
{
    using namespace tiz::ui;
    QString reason;
    if (!document.setContent(response, &reason)) {
        msgBox(QStringLiteral("loadXML failed, reason: ") + reason, vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
        return false;
    }
    const QDomNodeList found = document.elementsByTagName(answerElement);
    if (found.isEmpty()) {
        msgBox(QStringLiteral("QuickBooks' answer holds no %1.").arg(answerElement),
            vbOKOnly | vbExclamation, QStringLiteral("Error"));
        return false;
    }
    answer = found.at(0).toElement();
    return true;
}

bool acceptStatus(const QDomElement &answer)
{
    using namespace tiz::ui;
    if (answer.attribute(QStringLiteral("statusCode")) == u"0")
        return true;
    const QString severity = answer.attribute(QStringLiteral("statusSeverity"));
    const QString message = answer.attribute(QStringLiteral("statusMessage"));
    if (severity == u"Warning") {
        msgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Warning from QuickBooks"));
        return true;
    }
    if (severity == u"Error") {
        msgBox(message, vbOKOnly | vbExclamation, QStringLiteral("Error from QuickBooks"));
        return false;
    }
    return true;
}

} // namespace qb
