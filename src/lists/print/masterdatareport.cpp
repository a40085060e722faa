/*
 * Fills a ListReport with its title and a fixed set of columns chosen by the mode's editor. Party
 * lists get name, company, phone and a summed total, and item lists get name, description, on hand
 * and sales price. For any other editor it sets only the title and returns false.
 */
#include "lists/print/masterdatareport.h"

#include "core/connection/companysettings.h"
#include "lists/engine/listmode.h"


namespace tiz::lists {

namespace {

    ReportColumn column(const char *field, const char *caption, double width, bool right = false,
        const QString &format = {}, bool summed = false)
    {
        return ReportColumn { QString::fromLatin1(field), QString::fromLatin1(caption), width,
            right, format, summed };
    }

} // namespace

bool masterDataReport(const ListMode &mode, const QString &title, ListReport &report)
{
    report.title = title;
    // An empty amount format falls back to "###,##0.00", and an empty price format falls back to
    // the amount format in turn.
    const QString amount
        = Module1::gAmountFormat.isEmpty() ? QStringLiteral("###,##0.00") : Module1::gAmountFormat;
    const QString price = Module1::gPriceFormat.isEmpty() ? amount : Module1::gPriceFormat;
    if (mode.editor == ListMode::Editor::Party) {
        // Only the regim "Vendor" heads the column "Vendor"; any other party regim reads
        // "Customer".
        const char *word = mode.regim == QLatin1String("Vendor") ? "Vendor" : "Customer";
        report.columns = { column("FullName", word, 3000),
            column("CompanyName", "Company Name", 3400), column("Phone1", "Phone", 1800),
            column("Sum_Total", "Total", 1800, true, amount, true) };
        return true;
    }
    if (mode.editor == ListMode::Editor::Item) {
        report.columns = { column("FullName", "Item", 2800),
            column("CompanyName", "Product Description", 3800),
            column("On_Hand", "On Hand", 1400, true, QStringLiteral("#0.####")),
            column("SalesPrice", "Sales Price", 1600, true, price) };
        return true;
    }
    return false;
}


} // namespace tiz::lists
