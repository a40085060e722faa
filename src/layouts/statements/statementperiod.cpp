/*
 * Trims both days and parses them as MM/dd/yy. The first day is checked first, so when both fail
 * only its message is given. On failure both dates come back invalid, and the message is written
 * only when error is not null.
 */
#include "layouts/statements/statementperiod.h"

#include "platform/text/centurywindow.h"

namespace tiz::layouts {

StatementPeriod StatementPeriod::read(const QString &from, const QString &to, QString *error)
{
    const auto day = [](const QString &text) {
        return CenturyWindow::readDate(text.trimmed(), QStringLiteral("MM/dd/yy"));
    };
    StatementPeriod period{day(from), day(to)};
    QString problem;
    if (!period.from.isValid())
        problem = QStringLiteral("The first day of the statement period (\"%1\") is not a date.").arg(from);
    else if (!period.to.isValid())
        problem = QStringLiteral("The last day of the statement period (\"%1\") is not a date.").arg(to);
    if (problem.isEmpty())
        return period;
    if (error)
        *error = problem;
    return {};
}

}  // namespace tiz::layouts
