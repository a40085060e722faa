/*
 * Holds the three kinds of list the import can fill, in a fixed table, and looks one up by its
 * regim name. Each entry names the table, its generated key, its identifying column, the start of
 * the existence query and the importable columns for update and for append; selectOf() turns one
 * of those lists into a SELECT.
 */
#include "exchange/sheetimport/importkinds.h"

namespace tiz::sheetimport {

namespace {

// ProdType of an inventory part.
constexpr int kInventoryPartKind = 2;

// Each seek string ends in an opening quote, so a caller appends the key and a closing quote. Only
// Product sets an added default: ProdType receives kInventoryPartKind, while the other two entries
// have nullptr and 0.
const ImportKind kImportKinds[] = {
    { "Customer", "Customer", "CustomerKey", "CustomNomer",
      "SELECT CustomerKey,CustomNomer from Customer Where CustomNomer='",
      "CustomNomer, CompanyName, CustomerType, PaymentTerm, BillingAddress1, BillingAddress2, "
      "BillingAddress3, BillingAddress4, ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, "
      "Phone1, Phone2, Email, PrintNotesInv, PrintNotesSt, Comments, Hold, Salesperson, KeyCode, Web",
      "CustomNomer, CompanyName, FirstName, LastName, BillingAddress1, BillingAddress2, "
      "BillingAddress3, BillingAddress4, ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, "
      "Phone1, Phone2, Email, Comments, Salesperson, KeyCode, Web, FullName", nullptr, 0 },
    { "Vendor", "Vendor", "VendorKey", "VendorNomer",
      "SELECT VendorKey,VendorNomer from Vendor Where VendorNomer='",
      "VendorNomer, CompanyName, Type, PaymentTerm, BillingAddress1, BillingAddress2, "
      "BillingAddress3, BillingAddress4, ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, "
      "Phone1, Phone2, Email, PrintNotesInv, PrintNotesSt, Comments, Hold, Salesperson, KeyCode, Web",
      "VendorNomer, CompanyName, FirstName, LastName, BillingAddress1, BillingAddress2, "
      "BillingAddress3, BillingAddress4, ShippAddress1, ShippAddress2, ShippAddress3, ShippAddress4, "
      "Phone1, Phone2, Email, Comments, Salesperson, KeyCode, Web, FullName", nullptr, 0 },
    { "Product", "Product", "ProductKey", "ProductName",
      "SELECT ProductKey,ProductCode from Product Where ProductCode='",
      "ProductCode, ProductName, FullName, InvDescription, PODescription, StorageLoc, YourCost, "
      "ListPrice, MethodList, PercentList, SalesPrice, MethodSales, PercentSales, HoldSales, Weight, "
      "KeyCode, TaxInv, TaxPo, NonStock, NonDepleting, MaxQuantity, MinQuantity, TargetQuantity, "
      "PrefVendor, Comments, Serial",
      "ProductName, InvDescription, ProductCode, PODescription, YourCost, ListPrice, SalesPrice, "
      "Weight, KeyCode, MaxQuantity, MinQuantity, TargetQuantity, Comments, FullName",
      "ProdType", kInventoryPartKind },
};

}  // namespace

// True selects updateColumns and false selects appendColumns; for Vendor, selectOf(false) gives
// "SELECT VendorNomer, CompanyName, … FROM Vendor".
QString ImportKind::selectOf(bool update) const
{
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(QLatin1String(update ? updateColumns : appendColumns), QLatin1String(table));
}

// The comparison is exact and case-sensitive; the pointer returned is into the static table, so it
// stays valid for the whole program.
const ImportKind *findImportKind(const QString &regim)
{
    for (const ImportKind &kind : kImportKinds)
        if (regim == QLatin1String(kind.regim))
            return &kind;
    return nullptr;
}

}  // namespace tiz::sheetimport
