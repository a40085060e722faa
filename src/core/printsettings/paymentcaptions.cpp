/*
 * Gives a vendor payment (kind "PaymentVen", in any letter case) its own caption for labels 0 and
 * 19; every other kind and label gets the shared caption passed in.
 */
#include "core/printsettings/paymentcaptions.h"

namespace tiz::core {

QString paymentCaption(const QString &kind, int n, const QString &shared)
{
    static const struct
    {
        int n;
        const char *text;
    } vendorOwn[] = { { 0, "Vendor:" }, { 19, "Credit:" } };
    if (kind.compare(QLatin1String("PaymentVen"), Qt::CaseInsensitive) == 0)
        for (const auto &own : vendorOwn)
            if (own.n == n)
                return QLatin1String(own.text);
    return shared;
}

}  // namespace tiz::core
