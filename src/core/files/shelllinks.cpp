/*
 * Builds mailto links and opens links through UrlOpener. MailToLink percent-encodes the address,
 * subject and body into one link, OpenMailTo hands that link on, and ShellOpen turns field text
 * into a URL and passes it on only when it is http, https or mailto.
 */
#include "core/files/shelllinks.h"

#include "core/files/urlopener.h"

#include <QUrl>

namespace Module1 {

namespace {

const QString kMailTo = QStringLiteral("mailto:");

QString encoded(const QString &text, const QByteArray &keep = {})
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, keep));
}

}  // namespace

QString MailToLink(const QString &address, const QString &subject, const QString &body)
{
    const bool hasPrefix = address.startsWith(kMailTo, Qt::CaseInsensitive);
    QString link = hasPrefix ? address.left(kMailTo.size()) : kMailTo;
    // Several addresses may stand in one text; their separators stay.
    link += encoded(hasPrefix ? address.mid(kMailTo.size()) : address, "@,;+");
    if (!subject.isEmpty())
        link += QStringLiteral("?subject=") + encoded(subject);
    if (!body.isEmpty())
        link += (subject.isEmpty() ? QStringLiteral("?") : QStringLiteral("&")) + QStringLiteral("body=")
                + encoded(body);
    return link;
}

bool OpenMailTo(const QString &address, const QString &subject, const QString &body)
{
    return tiz::core::UrlOpener::open(QUrl::fromEncoded(MailToLink(address, subject, body).toLatin1()));
}

bool ShellOpen(QWidget *, const QString &link)
{
    QString text = link.trimmed();
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    // StrictMode makes malformed text invalid instead of patching it, so the check below refuses
    // it; the scheme is compared in lower case.
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                           && scheme != QLatin1String("mailto")))
        return false;
    return tiz::core::UrlOpener::open(url);
}

}  // namespace Module1
