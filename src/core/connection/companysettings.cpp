#include "core/connection/companysettings.h"

namespace Module1 {

QString gCompanyName;
QString gCompanyEmail;
QString gSmtpServer;
bool gSmtpAuth = false;
QString gPriceFormat = DecimalsFormat(2);
int gPriceDecimals = 2;
QString gAmountFormat = DecimalsFormat(2);
int gAmountDecimals = 2;

QString DecimalsFormat(int decimals)
{
    if (decimals <= 0)
        return QStringLiteral("###,##0");
    return QStringLiteral("###,##0.") + QString(decimals, QLatin1Char('0'));
}

void BuildNumberFormats(int priceDecimals, int amountDecimals, bool versionStored)
{
    if (!versionStored) {
        priceDecimals = 2;
        amountDecimals = 2;
    }
    gPriceFormat = DecimalsFormat(priceDecimals);
    gPriceDecimals = priceDecimals > 0 ? priceDecimals : 2;
    // Amounts are rounded at the places they show: at 0, whole units are
    // what is shown, stored, owed and paid. Past the stored scale the
    // rounding is the stored scale's (Money rounds to at most 4 places).
    TakeAmountDecimals(amountDecimals);
}

void TakeAmountDecimals(int amountDecimals)
{
    gAmountFormat = DecimalsFormat(amountDecimals);
    gAmountDecimals = amountDecimals > 0 ? amountDecimals : 0;
}

} // namespace Module1
