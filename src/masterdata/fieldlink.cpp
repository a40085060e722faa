/*
 * Sorts a box's text into no link, a mail address, or something handed to the shell, and reports
 * whether the opener accepted it.
 */
#include "masterdata/fieldlink.h"

#include "core/files/shelllinks.h"

#include <QRegularExpression>

namespace tiz::masterdata {

FieldLink::Outcome FieldLink::open(const QString &text)
{
    const QString link = text.trimmed();
    // Text without a point is never a link, so "localhost" returns NotALink.
    if (!link.contains(QLatin1Char('.')))
        return Outcome::NotALink;
    // "name@example.com" alone is an address to write to.
    static const QRegularExpression address(QStringLiteral("^[^\\s:/@]+@[^\\s:/@]+$"));
    if (address.match(link).hasMatch())
        return Module1::OpenMailTo(link, {}, {}) ? Outcome::Opened : Outcome::Refused;
    // Anything else with a point goes to ShellOpen, and a false return there becomes Refused.
    return Module1::ShellOpen(nullptr, link) ? Outcome::Opened : Outcome::Refused;
}

QString FieldLink::refusedText()
{
    return QStringLiteral("Only web (http, https) and mail links can be opened.");
}

}  // namespace tiz::masterdata
