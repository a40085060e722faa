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

}  // namespace

QString mendedEarlierCaption(const QString &kind, int label, const QString &stored)
{
    for (const EarlierCaption &earlier : kEarlierCaptions)
        if (earlier.label == label && kind == QLatin1String(earlier.kind) && stored == QLatin1String(earlier.stored))
            return earlier.mended ? QString::fromLatin1(earlier.mended) : documentTitle(kind);
    return stored;
}

}  // namespace tiz::core
