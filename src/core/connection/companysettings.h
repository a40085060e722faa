#pragma once

#include <QString>

// Values of the company row that the whole program uses, read when the
// company database is opened.
namespace Module1 {

extern QString gCompanyName;
extern QString gCompanyEmail;
extern QString gSmtpServer;
extern bool gSmtpAuth; // "Use authentication"

// Number formats of unit prices ("###,##0.00") and of amounts (AmountFormat)
// and their decimals.
extern QString gPriceFormat;
extern int gPriceDecimals;
extern QString gAmountFormat;
extern int gAmountDecimals;

// "###,##0." and `decimals` zeros; "###,##0" for 0 or less.
QString DecimalsFormat(int decimals);
// How amounts show at `decimals`: at least at them, and at every further
// place a stored amount holds (money is stored at four), so that what a
// previous setting stored shows as it is held and its figures add up:
// "###,##0.00##" at 2, "###,##0.####" at 0. An amount is still typed and
// computed at `decimals` (gAmountDecimals).
QString AmountFormat(int decimals);
// Sets the four format globals from the stored decimals: both are 2 when no
// version is stored; 0 or less shows no decimals; a price then still rounds
// to 2, an amount to whole units (what an amount shows is what it holds).
void BuildNumberFormats(int priceDecimals, int amountDecimals, bool versionStored);
// The amount decimals alone, as the company stores them now (changed on
// another workstation while this program ran).
void TakeAmountDecimals(int amountDecimals);

} // namespace Module1
