#pragma once

#include <QString>

namespace tiz::test {

class QbPeerCompany;

// How big a generated company is.
struct GeneratedCompanySize
{
    int customers = 300;
    int vendors = 60;
    int items = 400;
    int invoices = 2000;
    int bills = 500;
    int purchaseOrders = 500;
};

// Whether a few customer and item names run past what QuickBooks allows (as
// an import must cope with) or every name fits QuickBooks' own limits (as a
// company sent back to QuickBooks must).
enum class GeneratedNames { SomeOverLong, WithinQuickBooksLimits };

// Replaces the peer's records by a realistic company made from a seed: types
// nested (a sub-type before its parent), terms, tax codes, customers with
// jobs (some jobs before their customer), vendors, items of every kind with
// sub-items, groups and assemblies, and invoices, bills and purchase orders
// with group and percent lines; repeated and empty RefNumbers, over-long
// names (unless `names` says otherwise), "&" and "Ä" in names.
void generateCompany(QbPeerCompany &company, const GeneratedCompanySize &size, unsigned seed = 27,
    GeneratedNames names = GeneratedNames::SomeOverLong);

// Edits in QuickBooks after a first import: a customer renamed, lines dropped
// from an invoice, another invoice renumbered. The TxnIDs and the ListID
// touched are returned through the arguments.
struct GeneratedEdits
{
    QString renamedCustomerListId;
    QString newCustomerName;
    QString shortenedInvoiceTxnId;
    int linesLeft = 0;
    QString renumberedInvoiceTxnId;
    QString newRefNumber;
};
GeneratedEdits editGeneratedCompany(QbPeerCompany &company);

} // namespace tiz::test
