#include "core/printsettings/earliercaptions.h"

#include "core/printsettings/documenttitle.h"

namespace tiz::core {

namespace {

    constexpr int kTitle = 6;

    struct EarlierCaption
    {
        const char *kind;
        int label;
        const char *stored;
        const char *mended;  // nullptr: the kind's title
    };

    constexpr EarlierCaption kEarlierCaptions[] = {
        { "POrder", kTitle, "InvKey:", nullptr },
        { "POrder", 19, "Paid &Amount:", "Paid Amount:" },
        { "Invoice", kTitle, "Invoice:", nullptr },
        { "Order", kTitle, "Invoice:", nullptr },
        { "Estimate", kTitle, "Invoice:", nullptr },
        { "SaleReceipt", kTitle, "Invoice:", nullptr },
        { "Receiver", kTitle, "Receiver", nullptr },
    };

    QString labelKey(int n)
    {
        return QStringLiteral("Label") + QString::number(n);
    }

}  // namespace

QString EarlierCaptions::mendedKey()
{
    return QStringLiteral("CaptionsMended");
}

bool EarlierCaptions::mayHold(const QString &kind)
{
    for (const EarlierCaption &earlier : kEarlierCaptions)
        if (kind == QLatin1String(earlier.kind))
            return true;
    return false;
}

QList<ini::ProfileEntry> EarlierCaptions::mend(const QString &kind, QList<ini::ProfileEntry> &entries)
{
    QList<ini::ProfileEntry> mended;
    for (ini::ProfileEntry &entry : entries)
        for (const EarlierCaption &earlier : kEarlierCaptions)
            if (kind == QLatin1String(earlier.kind)
                && entry.key.trimmed().compare(labelKey(earlier.label), Qt::CaseInsensitive) == 0
                && entry.value == QLatin1String(earlier.stored)) {
                entry.value = earlier.mended ? QString::fromLatin1(earlier.mended) : documentTitle(kind);
                mended.append(entry);
                break;
            }
    return mended;
}

}  // namespace tiz::core
