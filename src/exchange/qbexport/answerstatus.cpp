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

namespace answerstatus_detail {

    // Whether the text ends by closing its root element: an answer that
    // broke off on its way is refused even when what is needed came first.
    bool closesRoot(const QString &response, QStringView root)
    {
        QStringView rest = QStringView(response).trimmed();
        if (!rest.endsWith(u'>'))
            return false;
        rest = rest.chopped(1).trimmed();
        if (!rest.endsWith(root))
            return false;
        return rest.chopped(root.size()).endsWith(u"</");
    }

} // namespace answerstatus_detail

std::optional<AnswerValue> readAnswerValue(
    const QString &response, const QString &answerElement, const QString &valueElement)
{
    using namespace tiz::ui;
    QXmlStreamReader reader(response);
    std::optional<AnswerValue> found;
    QString root;
    int answerDepth = -1; // the depth of the answer element while inside it
    int depth = 0;
    bool complete = false; // the answer's status and value are read
    while (!complete && !reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            complete = depth-- == answerDepth; // the answer element ends without the value
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (++depth == 1)
            root = reader.name().toString();
        if (!found && reader.name() == answerElement) {
            const QXmlStreamAttributes attributes = reader.attributes();
            found = AnswerValue { attributes.value(QStringLiteral("statusCode")).toString(),
                attributes.value(QStringLiteral("statusSeverity")).toString(),
                attributes.value(QStringLiteral("statusMessage")).toString(), {} };
            answerDepth = depth;
        } else if (answerDepth >= 0 && depth == answerDepth + 2 && reader.name() == valueElement) {
            found->value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            complete = true;
        }
    }
    QString failure;
    if (reader.hasError())
        failure = reader.errorString();
    else if (complete && !answerstatus_detail::closesRoot(response, root))
        failure = QStringLiteral("The text ends before its %1 element is closed.").arg(root);
    if (!failure.isEmpty()) {
        msgBox(QStringLiteral("loadXML failed, reason: ") + failure, vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
        return std::nullopt;
    }
    if (!found)
        msgBox(QStringLiteral("QuickBooks' answer holds no %1.").arg(answerElement), vbOKOnly | vbExclamation,
            QStringLiteral("Error"));
    return found;
}

} // namespace qb
