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
    gAmountFormat = DecimalsFormat(amountDecimals);
    gAmountDecimals = amountDecimals > 0 ? amountDecimals : 2;
}

} // namespace Module1
