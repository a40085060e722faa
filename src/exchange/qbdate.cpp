#include "exchange/qbdate.h"

#include <QLocale>

namespace qb {

std::optional<QDate> QbDate::read(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    for (const QString &format : {QStringLiteral("yyyy-M-d"), QLocale::system().dateFormat(QLocale::ShortFormat)}) {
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

}  // namespace qb
