#pragma once

#include "exchange/readoutcome.h"

#include <QDomElement>
#include <QString>

namespace qb {

// Turns QuickBooks' response to one query into entity records: renews the
// collections of the query's kind, checks the status of every response
// element and reads each record element into the collection of its own kind.
// Shows nothing; the outcome says what went wrong.
class ResponseReader
{
public:
    ReadOutcome read(const QString &responseText, int kind);

private:
    bool readRecordElement(const QDomElement &element, QString &failure);
    bool readItem(const QDomElement &element, QString &failure);

    // Numbers the components of group and assembly items across the
    // responses this reader reads (the pieces of one answer).
    int m_componentCounter = 0;
};

} // namespace qb
