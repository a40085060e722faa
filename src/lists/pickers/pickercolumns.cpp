/*
 * Decides how the master-data picker shows each field. A rule table is matched by columnByRules on
 * field name and mode, and then the price columns that the calling document kind does not use are
 * hidden.
 */
#include "lists/pickers/pickercolumns.h"

#include <iterator>

namespace tiz::lists {

namespace {
    using namespace column_rule_letters;
    // A mode alternation naming both item modes, used in the rules' mode slot so that one rule
    // serves Product and ProductW alike.
    constexpr const char *kItems = "Product|ProductW";

    // Several fields have more than one rule, one for any mode (nullptr) and others for named
    // modes; FullName, for example, is captioned Customer, Vendor or Item by mode. Which matching
    // rule applies is decided by columnByRules. Field slots such as "Price|Cost" name alternative
    // fields in one rule.
    const ColumnRule kPickerColumnRules[] = {
        { C, "Key", nullptr, 0, "Key", true, K, N, "KeyCode" },
        { C, "Nomer", nullptr, 1100, "%1 #", false, K, N },
        { C, "Descrip", nullptr, 1700, "Description", false, K, N },
        { C, "CompanyName", nullptr, 1700, "Company Name", false, K, N },
        { C, "CompanyName", kItems, -1, "Description", false, K, N },
        { C, "FullName", "Customer", 1500, "Customer", false, K, N },
        { C, "FullName", "Vendor", 1500, "Vendor", false, K, N },
        { C, "FullName", kItems, 1500, "Item", false, K, N },
        { C, "Phon", nullptr, 1000, "Phone", false, K, N },
        { C, "Addres", nullptr, 2000, "Address", false, K, N },
        { C, "Balan", nullptr, 1000, nullptr, false, R, A },
        { C, "Price|Cost", nullptr, 1000, nullptr, false, R, P },
        { I, "SalesPrice", nullptr, 1000, "Sales Price", false, R, P },
        { I, "SalesPrice", "ProductW", -1, nullptr, true, K, N },
        { I, "ListPrice", nullptr, 1000, "Vendor Price", false, R, P },
        { I, "ListPrice", "ProductW", -1, nullptr, true, K, N },
        { C, "Sum", nullptr, 1000, nullptr, false, R, Q },
        { I, "On_Hand", nullptr, 1000, nullptr, false, R, Q },
        { C, "Sum", "ProductW", -1, nullptr, true, K, N },
        { I, "On_Hand", "ProductW", -1, nullptr, true, K, N },
        { C, "KeyCode", nullptr, 1200, "Group", false, K, N },
        { C, "KeyCode", kItems, -1, "Department", false, K, N },
        { C, "IType", nullptr, 1000, "Type", false, K, N },
        { C, "ProdType|PrintItemsGroup", nullptr, -1, nullptr, true, K, N },
        { C, "Total", nullptr, 1000, "Total", false, R, A },
        { C, "Paid", nullptr, 1000, "Paid", false, R, A },
        { C, "Balan", nullptr, -1, "Balance", false, K, N },
        { C, "Receiv|Quant", nullptr, -1, nullptr, true, K, N },
        { I, "Sum_Paid", nullptr, -1, nullptr, true, K, N },
        { I, "Sum_Sale", nullptr, -1, nullptr, true, K, A },
        { I, "TaxInv", nullptr, -1, nullptr, true, K, N },
        { I, "YourCost", nullptr, 1000, "Cost", false, R, P },
        { C, "On_Location", nullptr, 1000, nullptr, false, R, Q },
        { I, "ListID", nullptr, -1, nullptr, true, K, N },
    };

    // True when the text equals either literal; it keeps the two-kind tests below to one call.
    bool either(const QString &text, const char *a, const char *b)
    {
        return text == QLatin1String(a) || text == QLatin1String(b);
    }

} // namespace

grid::GridColumn pickerColumn(const QString &fieldName, const QString &regim,
    const QString &parentKind, const ColumnFormats &formats)
{
    // Trace: parentKind "Receiver" hides SalesPrice and YourCost and leaves ListPrice shown;
    // "POrder" hides only SalesPrice; "Invoice" hides ListPrice and YourCost. An empty parentKind
    // hides nothing here.
    grid::GridColumn column
        = columnByRules(kPickerColumnRules, int(std::size(kPickerColumnRules)), fieldName, regim, formats);
    // The prices the calling document has no use for are not shown: a sale
    // shows the sales price, a purchase order the vendor price and the
    // cost, receiving the vendor price only.
    if ((fieldName == QLatin1String("SalesPrice") && either(parentKind, "Receiver", "POrder"))
        || (fieldName == QLatin1String("ListPrice") && parentKind == QLatin1String("Invoice"))
        || (fieldName == QLatin1String("YourCost") && either(parentKind, "Receiver", "Invoice")))
        column.hidden = true;
    // This step only ever sets hidden, so a column the rules already hid stays hidden for every
    // parent kind.
    return column;
}

} // namespace tiz::lists
