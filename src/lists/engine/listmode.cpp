/*
 * Holds one table row per master-data list mode and the lookups over it. findListMode returns the
 * row whose regim equals the name exactly, and listModeNames gives every regim in table order. A
 * row's query() joins its select and from into one statement, and shows() decides which toolbar
 * buttons the mode displays. The TIZ_ACTIVE macro gives every lookup list the same Yes/No Active
 * column, built from Inactive, and is undefined after the table.
 */
#include "lists/engine/listmode.h"

#include "db/views/locationname.h"

namespace tiz::lists {

namespace {

    // Yes/no columns as the lists show them, the same on both engines.
#define TIZ_ACTIVE "CASE WHEN Inactive <> 0 THEN 'No' ELSE 'Yes' END AS Active"

    // Customer and Vendor share this button set.
    constexpr const char *kPartyButtons = "cmdPrint cmdFilter cmdCustomerData cmdSelect "
                                          "cmdPrintLabel cmdStatement cmdOptions cmdTemplate";
    constexpr ListMode::Editor Lookup = ListMode::Editor::Lookup;

    // Each lookup select aliases PKey as CustomerKey, so its first column carries the name the
    // header requires of every mode's key. Warehouse uses the Lookup editor, yet isLookup()
    // excludes it by name.
    const ListMode kListModes[] = {
        { "Customer", "CustomerList", "Customers", 1010,
            { "Customer", "Customer Balance", "Customer Label", "Print Customer List" },
            kPartyButtons, "Select customers for print,F5", nullptr, "*", "CustomerBalance2", true,
            ListMode::Editor::Party, "CustDet", "Customer", "CustomerKey", "Customer" },
        { "Vendor", "VendorList", "Vendors", 1005,
            { "Vendor", "Vendor Balance", "Vendor Label", "Print Vendor List" }, kPartyButtons,
            "Select vendors for print,F5", nullptr, "*", "VendorBalance2", true,
            ListMode::Editor::Party, "CustDet", "Vendor", "VendorKey", "Vendor" },
        { "Product", "ProductList", "Products", 1021,
            { "Product", nullptr, "View Product data", "Print Product data" },
            "cmdPrint cmdFilter cmdCustomerData cmdSelect cmdPrintLabel cmdPrint2 cmdTemplate "
            "cmbGroup",
            "Select products for print labels,F5", "Last Sale", "*", "Stock", true,
            ListMode::Editor::Item, "ProduDet", "Product", "ProductKey", "Product" },
        // Every location by the name it is shown by.
        { "Warehouse", "Warehouse", "Warehouse", 1021, {}, "cmdProduct", nullptr, nullptr,
            "PKey AS CustomerKey, " TIZ_LOCATION_SHOWN_SQL("Warehouse") " AS FullName, " TIZ_ACTIVE, "Warehouse",
            true, Lookup, "frmWarehouse",
            "Warehouse", "PKey", nullptr },
        { "PaymentTerms", "PaymentTerms", "Payment Terms", 1021,
            { "Payment terms", nullptr, "View Payment Terms", "Print Payment Terms" }, "", nullptr,
            nullptr, "PKey AS CustomerKey, PaymentTerm, " TIZ_ACTIVE, "PaymentTerms", false, Lookup,
            "frmPaymentTerms", "PaymentTerms", "PKey", nullptr },
        { "Comments", "Comments", "Comments", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, Comments, " TIZ_ACTIVE, "Comments", false, Lookup, "frmComments",
            "Comments", "PKey", nullptr },
        { "CustomerType", "CustomerType", "CustomerType", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, FullName, " TIZ_ACTIVE, "CustomerType", false, Lookup,
            "frmCustomerType", "CustomerType", "PKey", nullptr },
        { "JobType", "JobType", "JobType", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, FullName, " TIZ_ACTIVE, "JobType", false, Lookup, "frmJobType",
            "JobType", "PKey", nullptr },
        { "CustomerTax", "CustomerTax", "CustomerTax", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, TaxCode, Description, "
            "CASE WHEN Taxable <> 0 THEN 'Yes' ELSE 'No' END AS Taxable, " TIZ_ACTIVE,
            "SalesTaxCode", false, Lookup, "frmSalesTaxCode", "SalesTaxCode", "PKey", nullptr },
        { "ShipVia", "ShipVia", "ShipVia", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, ShippingMethod, " TIZ_ACTIVE, "ShipMethod", false, Lookup,
            "frmShipVia", "ShipMethod", "PKey", nullptr },
        { "PaymentMethod", "PaymentMethod", "PaymentMethod", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, PaymentMethod, PaymentType, " TIZ_ACTIVE, "PaymentMethod", false,
            Lookup, "frmPaymentMethod", "PaymentMethod", "PKey", nullptr },
        { "VendorType", "VendorType", "VendorType", 1021, {}, "", nullptr, nullptr,
            "PKey AS CustomerKey, FullName, " TIZ_ACTIVE, "VendorType", false, Lookup,
            "frmVendorType", "VendorType", "PKey", nullptr },
    };

#undef TIZ_ACTIVE

} // namespace

// For example, the ShipVia row gives "SELECT PKey AS CustomerKey, ShippingMethod, CASE WHEN
// Inactive <> 0 THEN 'No' ELSE 'Yes' END AS Active FROM ShipMethod".
QString ListMode::query() const
{
    return QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(select), QLatin1String(from));
}

// Five buttons show in every mode; the rest come from the blank-separated `buttons` string. Empty
// parts are skipped, so "" adds nothing. For example, Warehouse shows cmdProduct plus the five.
bool ListMode::shows(const QString &button) const
{
    static const QStringList always = { QStringLiteral("cmdNew"), QStringLiteral("cmdEdit"),
        QStringLiteral("cmdDelete"), QStringLiteral("cmdFind"), QStringLiteral("cmdHelp") };
    return always.contains(button)
        || QString::fromLatin1(buttons)
               .split(QLatin1Char(' '), Qt::SkipEmptyParts)
               .contains(button);
}

// The comparison is exact and case-sensitive; an unknown name gives nullptr.
const ListMode *findListMode(const QString &regim)
{
    for (const ListMode &mode : kListModes) {
        if (regim == QLatin1String(mode.regim))
            return &mode;
    }
    return nullptr;
}

// The names come out in table order, starting with Customer, Vendor and Product.
QStringList listModeNames()
{
    QStringList names;
    for (const ListMode &mode : kListModes)
        names << QString::fromLatin1(mode.regim);
    return names;
}

} // namespace tiz::lists
