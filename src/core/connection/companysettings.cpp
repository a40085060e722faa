#include "core/connection/companysettings.h"

#include "platform/db/rows/storedplaces.h"

namespace Module1 {

QString gCompanyName;
QString gCompanyEmail;
QString gSmtpServer;
bool gSmtpAuth = false;
QString gPriceFormat = DecimalsFormat(2);
int gPriceDecimals = 2;
QString gAmountFormat = AmountFormat(2);
int gAmountDecimals = 2;

QString DecimalsFormat(int decimals)
{
    if (decimals <= 0)
        return QStringLiteral("###,##0");
    return QStringLiteral("###,##0.") + QString(decimals, QLatin1Char('0'));
}

QString AmountFormat(int decimals)
{
    const int shown = decimals > 0 ? decimals : 0;
    const int held = tiz::db::StoredPlaces::kMoneyPlaces;
    if (shown >= held)
        return DecimalsFormat(shown);
    return (shown == 0 ? QStringLiteral("###,##0.") : DecimalsFormat(shown)) + QString(held - shown, QLatin1Char('#'));
}

void BuildNumberFormats(int priceDecimals, int amountDecimals, bool versionStored)
{
    if (!versionStored) {
        priceDecimals = 2;
        amountDecimals = 2;
    }
    gPriceFormat = DecimalsFormat(priceDecimals);
    gPriceDecimals = priceDecimals > 0 ? priceDecimals : 2;
    // Amounts are rounded at the amount decimals: at 0, whole units are
    // what is computed, stored, owed and paid. Past the stored scale the
    // rounding is the stored scale's (Money rounds to at most 4 places).
    TakeAmountDecimals(amountDecimals);
}

void TakeAmountDecimals(int amountDecimals)
{
    gAmountFormat = AmountFormat(amountDecimals);
    gAmountDecimals = amountDecimals > 0 ? amountDecimals : 0;
}

} // namespace Module1
