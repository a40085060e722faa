#include "exchange/qbexport/answerstatus.h"

#include "platform/ui/dialogs.h"

#include <QXmlStreamReader>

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
    return acceptStatus(answer.attribute(QStringLiteral("statusCode")),
        answer.attribute(QStringLiteral("statusSeverity")), answer.attribute(QStringLiteral("statusMessage")));
}

bool acceptStatus(const QString &code, const QString &severity, const QString &message)
{
    using namespace tiz::ui;
    if (code == u"0")
        return true;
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

std::optional<AnswerValue> readAnswerValue(
    const QString &response, const QString &answerElement, const QString &valueElement)
{
    using namespace tiz::ui;
    QXmlStreamReader reader(response);
    std::optional<AnswerValue> found;
    int answerDepth = -1; // the depth of the answer element while inside it
    int depth = 0;
    bool valueRead = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth-- == answerDepth) // the answer element ends
                answerDepth = -1;
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        if (!found && reader.name() == answerElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            found = AnswerValue { attributes.value(QStringLiteral("statusCode")).toString(),
                attributes.value(QStringLiteral("statusSeverity")).toString(),
                attributes.value(QStringLiteral("statusMessage")).toString(), {} };
            answerDepth = depth;
        } else if (answerDepth >= 0 && !valueRead && depth == answerDepth + 2 && reader.name() == valueElement) {
            found->value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            valueRead = true;
            --depth; // readElementText consumed the end of the element
        }
    }
    if (reader.hasError()) {
        msgBox(QStringLiteral("loadXML failed, reason: ") + reader.errorString(), vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
        return std::nullopt;
    }
    if (!found)
        msgBox(QStringLiteral("QuickBooks' answer holds no %1.").arg(answerElement), vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
    return found;
}

} // namespace qb
