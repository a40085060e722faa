/*
 * Turns a file size into megabytes for display and into the question asked before a large file is
 * used.
 */
#include "mail/message/largeattachment.h"

#include <cmath>

namespace tiz::mail {

QString LargeAttachment::sizeText(qint64 sizeBytes)
{
    // Rounds to hundredths of a MiB. Example: 3670016 bytes gives 350 hundredths, which is "3"
    // with fraction "50"; the fraction is chopped to "5", so the result is "3.5". For 2097152
    // bytes the fraction "00" chops to empty, so the result is "2".
    const auto hundredths = static_cast<qint64>(std::floor(double(sizeBytes) * 100.0 / 1048576.0 + 0.5));
    QString text = QString::number(hundredths / 100);
    QString fraction = QStringLiteral("%1").arg(hundredths % 100, 2, 10, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return text;
}

QString LargeAttachment::question(qint64 sizeBytes)
{
    return QStringLiteral("The current file is ") + sizeText(sizeBytes)
           + QStringLiteral(" MB of size, extracting from it could take a few minutes, Click Yes to go "
                            "ahead, No to skip it or Cancel if you don't want to get this message again");
}

}  // namespace tiz::mail
