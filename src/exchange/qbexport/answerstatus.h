#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QString>

namespace qb {

// Loads an answer and finds its first element of the given name. False after
// "loadXML failed, reason: " (text that is not XML) or, for a missing
// element, a message titled "Error".
bool loadAnswerElement(const QString &response, const QString &answerElement,
    QDomDocument &document, QDomElement &answer);

// The status of one answer element: code 0 passes; a warning is shown and
// passes; an error is shown and fails; any other severity passes silently.
bool acceptStatus(const QDomElement &answer);

} // namespace qb
