#include "exchange/qbdate.h"

#include <QLocale>

namespace qb {

std::optional<QDate> QbDate::read(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The user's short format, with a four-digit year so "05" never reads as 1905.
    QString userFormat = QLocale().dateFormat(QLocale::ShortFormat);
    if (!userFormat.contains(QStringLiteral("yyyy")))
        userFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    for (const QString &format : { QStringLiteral("yyyy-M-d"), userFormat }) {
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString QbDate::write(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace qb
