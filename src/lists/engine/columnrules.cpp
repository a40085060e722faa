/*
 * Decides how the master-data grid shows a column from its field name and the list's mode.
 * kListColumnRules is scanned top to bottom, and each rule that applies to the mode and matches
 * the field writes only the attributes it sets: a width that is not -1, a caption, hiding, right
 * alignment, or a number format. Attributes a rule leaves at keep-values survive from earlier
 * rules, so the table order decides the result. The column starts locked, and nothing in the scan
 * unlocks it.
 */
#include "lists/engine/columnrules.h"

#include <QStringList>
#include <iterator>
#include <span>

namespace tiz::lists {

namespace {

    using Test = ColumnRule::Test;
    using Format = ColumnRule::Format;
    using Align = ColumnRule::Align;

    using namespace column_rule_letters;

    // Order matters here. "Sum_Sale" first takes width 1000, right alignment and the quantity
    // format from the "Sum" rule; the later "Sum_Sale" rule then switches it to the amount format.
    // "Balan" keeps width 1000 and right alignment and only gains the caption "Balance". In
    // Product mode, "Nomer" first becomes "Product #" and is then overridden to "Item" with width
    // 2000.
    const ColumnRule kListColumnRules[] = {
        { C, "Key", nullptr, 200, "Key", true, K, N, "KeyCode" },
        { C, "Nomer", nullptr, 1100, "%1 #", false, K, N },
        { C, "Nomer", "Product", 2000, "Item", false, K, N },
        { C, "Name|Descrip", nullptr, 2000, "Description", false, K, N },
        { I, "CompanyName", "Customer|Vendor", 2000, "Company Name", false, K, N },
        { C, "FullName", nullptr, 7500, nullptr, false, K, N },
        { C, "FullName", "Warehouse", -1, "Location", false, K, N },
        { C, "FullName", "Vendor", 1800, "Vendor", false, K, N },
        { C, "FullName", "Customer", 1800, "Customer", false, K, N },
        { C, "FullName", "Product", 1800, "Item", false, K, N },
        { C, "Phon", nullptr, 1200, "Phone", true, K, N },
        { C, "Addres", nullptr, 2000, "Address", false, K, N },
        { C, "PaymentTerm", nullptr, 4000, "Payment Term", false, K, N },
        { C, "PaymentMethod", nullptr, 4000, "Payment Method", false, K, N },
        { C, "PaymentType", nullptr, 4000, "Payment Type", false, K, N },
        { I, "Comments", nullptr, 6000, "Customer message", false, K, N },
        { I, "ShippingMethod", nullptr, 4000, "Shipping method", false, K, N },
        { C, "Balan", nullptr, 1000, nullptr, false, R, Format::Amount },
        { C, "Price|Cost", nullptr, 1000, nullptr, false, R, Format::Price },
        { I, "ListPrice", nullptr, -1, "Vend.Price", false, K, N },
        { C, "Sum", nullptr, 1000, nullptr, false, R, Format::Quantity },
        { I, "On_Hand", nullptr, 1000, nullptr, false, R, Format::Quantity },
        { C, "KeyCode", nullptr, 1400, "Type", false, K, N },
        { C, "KeyCode", "Product", -1, "Department", false, K, N },
        { C, "Total", nullptr, 1000, "Total", false, R, Format::Amount },
        { C, "Paid", nullptr, 1000, "Paid", false, R, Format::Amount },
        { C, "Balan", nullptr, -1, "Balance", false, K, N },
        { C, "Receiv", nullptr, -1, "Received", false, K, N },
        { C, "Quant", nullptr, -1, "Sold", false, R, N },
        { I, "Sum_Paid", nullptr, -1, "Sum buying", false, K, N },
        { I, "Sum_Sale", nullptr, -1, nullptr, false, K, Format::Amount },
        { I, "TaxInv", nullptr, -1, nullptr, true, K, N },
        { I, "TaxCode", nullptr, 1000, "Tax Code", false, K, N },
        { I, "CustomerType", nullptr, 2000, "Customer Type", false, K, N },
        { I, "JobType", nullptr, 2000, "Job Type", false, K, N },
        { I, "Active", nullptr, 600, "Active", true, K, N },
        { I, "Allocated", nullptr, 1000, nullptr, false, R, N },
        { C, "IType", nullptr, 1000, "Type", false, K, N },
        { C, "ProdType|PrintItemsGroup|ListID|Email", nullptr, -1, nullptr, true, K, N },
    };

    // Splits `names` on '|'. A name hits on equality for Is rules and on a case-sensitive
    // substring for Contains rules. A field equal to `except` never matches, so "CustomerKey" is
    // hidden by the "Key" rule but "KeyCode" is not.
    bool matches(const ColumnRule &rule, const QString &field)
    {
        const QStringList names = QString::fromLatin1(rule.names).split(QLatin1Char('|'));
        for (const QString &name : names) {
            // The old rules compared case-sensitively; so do these.
            const bool hit = rule.test == Test::Is ? field == name
                                                   : field.contains(name, Qt::CaseSensitive);
            if (hit && !(rule.except && field == QLatin1String(rule.except)))
                return true;
        }
        return false;
    }

    // A rule without modes applies to every mode. Otherwise the mode must equal one of its
    // '|'-separated entries.
    bool appliesTo(const ColumnRule &rule, const QString &regim)
    {
        return !rule.modes
            || QString::fromLatin1(rule.modes).split(QLatin1Char('|')).contains(regim);
    }

} // namespace

// Every "%1" in a caption is replaced by the mode name. Hiding and right alignment are only ever
// switched on, never back off. The quantity format is fixed, while amount and price come from
// `formats`.
grid::GridColumn columnByRules(const ColumnRule *rules, int count, const QString &fieldName,
    const QString &regim, const ColumnFormats &formats)
{
    grid::GridColumn column;
    column.locked = true;
    for (const ColumnRule &rule : std::span(rules, size_t(count))) {
        if (!appliesTo(rule, regim) || !matches(rule, fieldName))
            continue;
        if (rule.width >= 0)
            column.widthTwips = rule.width;
        if (rule.caption)
            column.caption = QString::fromLatin1(rule.caption).replace(QLatin1String("%1"), regim);
        if (rule.hide)
            column.hidden = true;
        if (rule.align == Align::Right)
            column.alignment = Qt::AlignRight | Qt::AlignVCenter;
        switch (rule.format) {
        case Format::Amount:
            column.numberFormat = formats.amount;
            break;
        case Format::Price:
            column.numberFormat = formats.price;
            break;
        case Format::Quantity:
            column.numberFormat = QStringLiteral("#0.####");
            break;
        case Format::None:
            break;
        }
    }
    return column;
}

// Applies the built-in table; std::size keeps the count in step with the table.
grid::GridColumn masterDataColumn(
    const QString &fieldName, const QString &regim, const ColumnFormats &formats)
{
    return columnByRules(kListColumnRules, int(std::size(kListColumnRules)), fieldName, regim, formats);
}

} // namespace tiz::lists
