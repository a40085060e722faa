// Reading QuickBooks' responses, with the messages the user sees on failure.
#include "exchange/modquickbooks.h"
#include "exchange/processor/responsereader.h"
#include "platform/ui/dialogs.h"

namespace modQuickBooks {

// A fresh reader parses the text into the collections of the kind, and the outcome goes straight
// to ShowReadOutcome, so a caller sees one message box at most and gets true only on success.
bool ParseResponse(const QString &responseText, QbQueryKind kind)
{
    return ShowReadOutcome(qb::ResponseReader().read(responseText, kind));
}

// Each failure shows one exclamation box: a text that did not parse gets the parser's reason after
// a fixed prefix, a non-zero status gets QuickBooks' own statusMessage, any other failure the
// reader's text.
bool ShowReadOutcome(const qb::ReadOutcome &outcome)
{
    using Result = qb::ReadOutcome::Result;
    switch (outcome.result) {
    case Result::Read:
        return true;
    case Result::NotLoaded:
        tiz::ui::msgBox(QStringLiteral("loadXML failed, reason: ") + outcome.message,
            tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Error"));
        break;
    case Result::StatusFailure:
        tiz::ui::msgBox(outcome.message, tiz::ui::vbOKOnly | tiz::ui::vbExclamation,
            QStringLiteral("Error from QuickBooks"));
        break;
    case Result::ReadFailure:
        tiz::ui::msgBox(
            outcome.message, tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Error"));
        break;
    }
    return false;
}

} // namespace modQuickBooks
