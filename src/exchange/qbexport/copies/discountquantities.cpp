#include "exchange/qbexport/copies/discountquantities.h"

#include "core/values/discountitem.h"
#include "exchange/qbexport/requests/exportrow.h"

namespace qb {

DiscountQuantities::DiscountQuantities(const QList<ExportRow> &details)
{
    bool inGroup = false;
    for (const ExportRow &detail : details) {
        const LineValues line = LineValues::of(detail);
        if (line.itemType == LineValues::kGroupHead || line.itemType == LineValues::kGroupEnd) {
            inGroup = line.itemType == LineValues::kGroupHead;
            continue;
        }
        if (!inGroup && !tiz::DiscountItem::takenOnce(line.itemType, line.quantity))
            m_lines.append({ detail.text("TxnLineID").trimmed(), line.code.trimmed(), line.quantity });
    }
}

std::optional<QString> DiscountQuantities::notSent(const QString &number) const
{
    if (m_lines.isEmpty())
        return std::nullopt;
    const Line &line = m_lines.first();
    return QStringLiteral("The invoice %1 was not sent: its line \"%2\" takes a discount of a fixed amount at the "
                          "quantity %3 here, and QuickBooks takes a discount line's amount once, so it would bill "
                          "another total. Open the invoice, give the line the quantity 1 and add a line of \"%2\" "
                          "for each further time the discount is given: the next export sends it, billed as it is "
                          "here.")
        .arg(number, line.item, LineValues::numberText(line.quantity));
}

} // namespace qb
