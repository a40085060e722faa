#include "exchange/qbexport/answers/addanswer.h"

#include "exchange/qbexport/answers/answerstatus.h"

#include <QDomDocument>

namespace qb {

AddAnswer readAddAnswer(
    const QString &response, const QString &answerElement, const QStringList &retElements)
{
    QDomDocument document;
    QDomElement answer;
    if (!loadAnswerElement(response, answerElement, document, answer))
        return {};
    if (!acceptStatus(answer))
        return {};
    AddAnswer result { true, {} };
    for (QDomElement record = answer.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        if (retElements.contains(record.tagName())) {
            result.listId = record.firstChildElement(QStringLiteral("ListID")).text();
            break;
        }
    return result;
}

} // namespace qb
