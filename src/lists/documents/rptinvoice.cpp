/*
 * Builds the column set of the printed document list for one mode. The mode is looked up in the
 * kLayouts table, which supplies the number caption and the field and caption pairs of three
 * mode-dependent columns. Every report gets number and date columns, then a party column and a
 * total column. A fourth column is added only when the layout names a status field. The amount
 * format comes from the global gAmountFormat, falling back to "0.00".
 */
#include "lists/documents/rptinvoice.h"

#include "core/connection/companysettings.h"
#include "lists/documents/documentmode.h"

namespace tiz::lists {

namespace {

    // The five columns as the mode prints them: field and caption each;
    // an empty field leaves the column out.
    struct Layout
    {
        // Blank-separated modes that share this layout.
        const char *modes;
        const char *number;
        // Each pair is the row field, then the printed caption. An empty status field leaves that
        // column out.
        const char *party[2];
        const char *total[2];
        const char *status[2];
        // Whether the third slot's column is summed into the "Total:" line.
        bool summed;
    };

    // Some modes fill the slots with other data. Transfer puts its To Location in the total slot
    // and its Total in the status slot, and is not summed. WorkOrder puts its amount in the status
    // slot.
    const Layout kLayouts[] = {
        { "Invoice Order", "Number.", { "FullName", "Customer" }, { "Total", "Total" },
            { "StatusName", "Status" }, true },
        { "Estimate SaleReceipt", "Number", { "FullName", "Customer" }, { "Total", "Total" },
            { "", "" }, true },
        // The amount of the produced assembly, where the status stood.
        { "WorkOrder", "Number", { "ProductCode", "Inventory Assembly" },
            { "ToDayReceiv", "Total" }, { "BalanceDue", "Amount" }, true },
        { "Transfer", "Number.", { "Source", "From Location" }, { "Destination", "To Location" },
            { "Total", "Total" }, false },
        { "Adjustment", "Number.", { "Location", "Location" }, { "Total", "Total" }, { "", "" },
            true },
        { "POrder", "Number.", { "VendorName", "Vendor" }, { "Total", "Total" },
            { "StatusName", "Status" }, true },
        { "Receiver", "Number.", { "FullName", "Vendor" }, { "Total", "Total" },
            { "StatusName", "Status" }, true },
        { "Payment", "Number.", { "FullName", "Customer" }, { "Total", "Total" },
            { "KeyCode", "Group" }, true },
        { "PaymentVen", "Number.", { "FullName", "Vendor" }, { "Total", "Total" },
            { "KeyCode", "Group" }, true },
    };

} // namespace

ListReport rptInvoice(const DocumentMode &mode, const QString &title)
{
    const QString regim = QString::fromLatin1(mode.regim);
    // If no layout names the mode, the first layout (Invoice Order) is used. Since no mode appears
    // twice in the table, the loop keeps the single match.
    const Layout *layout = &kLayouts[0];
    for (const Layout &l : kLayouts) {
        if (QString::fromLatin1(l.modes).split(QLatin1Char(' ')).contains(regim))
            layout = &l;
    }
    const QString amount
        = Module1::gAmountFormat.isEmpty() ? QStringLiteral("0.00") : Module1::gAmountFormat;
    // For Transfer, the third column is text rather than money: wider, with the fourth flag off,
    // no format and no sum. The party column is narrowed from 3900 to 2590 to make room.
    const bool transfer = regim == QLatin1String("Transfer");
    ListReport report;
    report.title = title;
    report.totalCaption = QStringLiteral("Total:");
    report.columns << ReportColumn { QStringLiteral("InvNomer"), QString::fromLatin1(layout->number),
        1410, false, {}, false };
    report.columns << ReportColumn { QStringLiteral("Date"), QStringLiteral("Date"), 1170, false,
        {}, false };
    report.columns << ReportColumn { QString::fromLatin1(layout->party[0]),
        QString::fromLatin1(layout->party[1]), transfer ? 2590.0 : 3900.0, false, {}, false };
    // For example, Invoice gives a "Total" column of width 1185 with the amount format, summed.
    // Transfer gives "To Location" at 2500 with no format, not summed.
    report.columns << ReportColumn { QString::fromLatin1(layout->total[0]),
        QString::fromLatin1(layout->total[1]), transfer ? 2500.0 : 1185.0, !transfer,
        transfer ? QString() : amount, layout->summed };
    // Estimate, SaleReceipt and Adjustment leave the status field empty and print four columns.
    // The fifth column is never summed.
    if (*layout->status[0]) {
        // Only Transfer's Total and WorkOrder's BalanceDue are amounts in this slot, so only they
        // get the amount format.
        const bool money = transfer || regim == QLatin1String("WorkOrder");
        report.columns << ReportColumn { QString::fromLatin1(layout->status[0]),
            QString::fromLatin1(layout->status[1]), 1344, money, money ? amount : QString(),
            false };
    }
    return report;
}

} // namespace tiz::lists
