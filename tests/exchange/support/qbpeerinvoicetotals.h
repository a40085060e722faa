#pragma once

#include <QDomElement>
#include <functional>

namespace tiz::test {

class QbPeerCompany;

// How QuickBooks keeps an invoice's money after each add or modification:
// a new line without a sales-tax code takes its item's; every priced line's
// Amount is its quantity (1 when none) times its Rate, or its RatePercent of
// the line above, or (a subtotal item's line) the sum of the lines since
// the last one, each rounded to the cent; a group's TotalAmount sums its
// lines; Subtotal sums the invoice's lines; the sales tax is, for each rate
// of the invoice's tax item (a group's components one by one), that rate of
// the amounts of the lines whose code is taxable (a line without a code
// counts taxable), rounded to the cent, and those added; a customer whose
// own code is not taxable is taxed nothing.
class QbPeerInvoiceTotals
{
public:
    using ItemOf = std::function<QDomElement(const QDomElement &line)>;

    // A new invoice that names no tax item or customer code takes its
    // customer's (ItemSalesTaxRef, SalesTaxCodeRef); one whose customer has
    // no tax item takes the company's default (PreferencesRet's
    // SalesTaxPreferences/DefaultItemSalesTaxRef), where it has one.
    static void fillCustomerTax(QDomElement invoice, const QbPeerCompany &company);
    // A new InvoiceLineRet that carries no code takes its item's.
    static void fillTaxCode(QDomElement line, const QDomElement &item);
    // The amounts and totals of an InvoiceRet as QuickBooks computes them.
    static void recompute(QDomElement invoice, const QbPeerCompany &company, const ItemOf &itemOf);
};

} // namespace tiz::test
