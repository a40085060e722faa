/*
 * Builds an invoice PrintTemplate through TemplateBuilder's chained calls: the band heights come
 * first, then the labels, data fields and frames of each band, placed by top and left in twips,
 * and get() returns the result. Each field name starts with the code of the record it reads: a for
 * the invoice, b and c for the two companies, d for a line and w for the weight.
 */
#pragma once

// An invoice print template in the shape of the built-in one: company and
// customer in the head, a column heading, one row per line and the totals
// in the footer.

#include "templatebuilder.h"

namespace tiz::test {

inline templates::PrintTemplate invoiceTemplate()
{
    using Band = templates::TemplateBand;
    // Each item field has the left and width of the ItemHead label above it, so values line up
    // under their headings; for example, Rate is at 6600 and 1400 wide. The footer values stand in
    // the Amount column at 8100.
    return TemplateBuilder()
        .bands(3252, 576, 408, 4204, 9864)
        .label(Band::Head, 100, 6500, QStringLiteral("Invoice"), 3000, 500)
        .field(Band::Head, 100, 0, QStringLiteral("bCompanyName"))
        .field(Band::Head, 700, 6500, QStringLiteral("aInvNomer"))
        .field(Band::Head, 1000, 6500, QStringLiteral("aInvDate"), QStringLiteral("Short Date"))
        .field(Band::Head, 1500, 0, QStringLiteral("cCompanyName"))
        .shape(Band::Head, 1400, 0, 1200, 4000)
        .label(Band::ItemHead, 150, 0, QStringLiteral("Item"), 1500)
        .label(Band::ItemHead, 150, 1600, QStringLiteral("Description"), 4000)
        .label(Band::ItemHead, 150, 5700, QStringLiteral("Qty"), 800)
        .label(Band::ItemHead, 150, 6600, QStringLiteral("Rate"), 1400)
        .label(Band::ItemHead, 150, 8100, QStringLiteral("Amount"), 1700)
        .field(Band::Item, 50, 0, QStringLiteral("dProductCode"), {}, 1500)
        .field(Band::Item, 50, 1600, QStringLiteral("dDescriptionS"), {}, 4000)
        .field(Band::Item, 50, 5700, QStringLiteral("dQuantity"), {}, 800)
        .field(Band::Item, 50, 6600, QStringLiteral("dUnitPrice"), QStringLiteral("DecimalPrice"), 1400)
        .field(Band::Item, 50, 8100, QStringLiteral("dExtention"), QStringLiteral("DecimalExt"), 1700)
        .label(Band::Footer, 300, 6600, QStringLiteral("Total"), 1400)
        .field(Band::Footer, 300, 8100, QStringLiteral("aTotal"), QStringLiteral("DecimalExt"), 1700)
        .label(Band::Footer, 700, 6600, QStringLiteral("Balance Due"), 1400)
        .field(Band::Footer, 700, 8100, QStringLiteral("aBalanceDue"), QStringLiteral("DecimalExt"), 1700)
        .field(Band::Footer, 1100, 6600, QStringLiteral("wWeight"), {}, 1400)
        .shape(Band::Footer, 200, 6500, 1000, 3300)
        .get();
}

}  // namespace tiz::test
