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

    // The earlier Page Options of every kind but the statements showed a
    // single blank in each box nobody gave a caption and stored it at Ok,
    // hiding the caption the page prints; the statements showed their own
    // texts.
    constexpr const char *kStatementKinds[] = { "Customer", "Vendor" };
    constexpr QLatin1StringView kEarlierBlank { " " };

    QString labelKey(int n)
    {
        return QStringLiteral("Label") + QString::number(n);
    }

    bool isLabelKey(const QString &key)
    {
        const QString trimmed = key.trimmed();
        if (!trimmed.startsWith(QLatin1String("Label"), Qt::CaseInsensitive))
            return false;
        bool isNumber = false;
        trimmed.mid(5).toInt(&isNumber);
        return isNumber;
    }

    bool storedBlanks(const QString &kind)
    {
        for (const char *statement : kStatementKinds)
            if (kind == QLatin1String(statement))
                return false;
        return true;
    }

    bool mendOwnCaption(const QString &kind, ini::ProfileEntry &entry)
    {
        for (const EarlierCaption &earlier : kEarlierCaptions)
            if (kind == QLatin1String(earlier.kind)
                && entry.key.trimmed().compare(labelKey(earlier.label), Qt::CaseInsensitive) == 0
                && entry.value == QLatin1String(earlier.stored)) {
                entry.value = earlier.mended ? QString::fromLatin1(earlier.mended) : documentTitle(kind);
                return true;
            }
        return false;
    }

    // A blank the earlier dialog stored is no caption given: it goes back
    // (stored empty), so the caption the page prints shows and prints again.
    bool mendBlank(const QString &kind, ini::ProfileEntry &entry)
    {
        if (!storedBlanks(kind) || entry.value != kEarlierBlank || !isLabelKey(entry.key))
            return false;
        entry.value.clear();
        return true;
    }

}  // namespace

QString EarlierCaptions::mendedKey()
{
    return QStringLiteral("CaptionsMended");
}

bool EarlierCaptions::mayHold(const QString &kind)
{
    if (storedBlanks(kind))
        return true;
    for (const EarlierCaption &earlier : kEarlierCaptions)
        if (kind == QLatin1String(earlier.kind))
            return true;
    return false;
}

QList<ini::ProfileEntry> EarlierCaptions::mend(const QString &kind, QList<ini::ProfileEntry> &entries)
{
    QList<ini::ProfileEntry> mended;
    for (ini::ProfileEntry &entry : entries)
        if (mendOwnCaption(kind, entry) || mendBlank(kind, entry))
            mended.append(entry);
    return mended;
}

}  // namespace tiz::core
