#pragma once

#include <QString>
#include <QStringList>

namespace qb {

// What an add or modify answer said.
struct AddAnswer
{
    bool accepted = false;
    QString listId; // of the first returned record, "" when none
    // Not sent, as QuickBooks would refuse it: the run's report says why.
    bool notSent = false;
};

// Reads QuickBooks' answer to an add or modify request: its first element of
// the given name (such as "PaymentMethodAddRs") and its status. Status 0
// accepts; otherwise a warning is shown ("Warning from QuickBooks") and
// accepts, an error is shown ("Error from QuickBooks") and refuses, any other
// severity accepts silently. A text that is not XML ("loadXML failed, reason:
// ") or an answer without that element is shown under "Error" and refuses.
// The ListID is taken from the first child named in retElements.
AddAnswer readAddAnswer(
    const QString &response, const QString &answerElement, const QStringList &retElements = {});

} // namespace qb
