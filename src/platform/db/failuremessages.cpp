#include "platform/db/failuremessages.h"

namespace tiz::db {

namespace failuremessages_detail {
const QString &inUseEnding()
{
    static const QString text = QStringLiteral(" Nothing was changed; try again in a moment.");
    return text;
}
const QString &reopenedEnding()
{
    static const QString text = QStringLiteral(" It has been opened again: try again.");
    return text;
}
const QString &laterEnding()
{
    static const QString text = QStringLiteral(" The unfinished work was not stored; try again.");
    return text;
}
const QString &awayEnding()
{
    static const QString text = QStringLiteral(" The server cannot be reached now; try again when it is back.");
    return text;
}
}  // namespace failuremessages_detail

QString FailureMessages::fileInUse(const QString &engineText)
{
    return engineText + QStringLiteral(": another user or program is using the company file.")
           + failuremessages_detail::inUseEnding();
}

QString FailureMessages::serverDataInUse(const QString &engineText)
{
    return QStringLiteral("Another user is saving or changing the same data and did not finish in time (")
           + engineText + QStringLiteral(").") + failuremessages_detail::inUseEnding();
}

QString FailureMessages::connectionLost(const QString &engineText, Reopening reopening)
{
    const QString what = QStringLiteral("The connection to the server was lost (") + engineText + QStringLiteral(").");
    switch (reopening) {
    case Reopening::Done:
        return what + failuremessages_detail::reopenedEnding();
    case Reopening::Failed:
        return what + failuremessages_detail::awayEnding();
    case Reopening::Later:
        break;
    }
    return what + failuremessages_detail::laterEnding();
}

bool FailureMessages::mayTryAgain(const ProviderErrors &errors)
{
    if (errors.isEmpty())
        return false;
    const QString &text = errors.first().description;
    return text.endsWith(failuremessages_detail::inUseEnding())
           || text.endsWith(failuremessages_detail::reopenedEnding())
           || text.endsWith(failuremessages_detail::awayEnding())
           || text.endsWith(failuremessages_detail::laterEnding());
}

}  // namespace tiz::db
