#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <optional>

namespace qb {

// Loads an answer and finds its first element of the given name. False after
// "loadXML failed, reason: " (text that is not XML) or, for a missing
// element, a message titled "Error".
bool loadAnswerElement(const QString &response, const QString &answerElement,
    QDomDocument &document, QDomElement &answer);

// The status of one answer element: code 0 passes; a warning is shown and
// passes; an error is shown and fails; any other severity passes silently.
bool acceptStatus(const QDomElement &answer);
bool acceptStatus(const QString &code, const QString &severity, const QString &message);

// The first answer element of that name, read without building a document:
// its status and, from the first of its records that has one, the text of
// the child element valueElement. Reading stops there (an invoice run reads
// one answer per invoice); text that is not XML up to that point, or that
// breaks off before its root element closes, fails as loadAnswerElement
// does, with the same messages.
struct AnswerValue
{
    QString statusCode;
    QString statusSeverity;
    QString statusMessage;
    QString value;
};
std::optional<AnswerValue> readAnswerValue(
    const QString &response, const QString &answerElement, const QString &valueElement);

} // namespace qb
