#include "exchange/qbexport/copies/invoicebaseline.h"

#include "core/values/decimals/numericconversion.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/qbimport/writers/importdatabase.h"

namespace qb {

namespace invoicebaseline_detail {

    QString cutToLineColumn(const QString &text, const char *column)
    {
        return ImportDatabase::cut(QStringLiteral("InvoiceDetail"), QLatin1String(column), text);
    }

} // namespace invoicebaseline_detail

InvoiceBaseline InvoiceBaseline::ofCopy(InvoiceCopy copy)
{
    InvoiceBaseline baseline;
    baseline.m_copy = std::move(copy);
    baseline.m_isCopy = true;
    return baseline;
}

InvoiceBaseline InvoiceBaseline::ofHeld(
    const QMap<QString, QString> &header, const QList<std::shared_ptr<InvoiceItem>> &lines)
{
    InvoiceBaseline baseline;
    baseline.m_copy.header = header;
    QString group; // the group whose components are being read
    for (const std::shared_ptr<InvoiceItem> &item : lines) {
        const InvoiceItem &line = *item;
        const QString type = line[InvoiceItem::ItemType];
        if (type == u"77") {
            group.clear();
            continue;
        }
        CopiedLine copied;
        copied.id = line[InvoiceItem::TxnLineID];
        copied.groupHead = type == u"7";
        copied.group = copied.groupHead ? QString() : group;
        copied.listId = line[InvoiceItem::ItemID];
        copied.name = line[InvoiceItem::ItemName];
        copied.description = line[InvoiceItem::Desc];
        // Read before copies were kept: whether it was emptied here is not known.
        copied.descriptionHeldHere = false;
        copied.quantity = modFunctions::ToDouble(tiz::Value(line[InvoiceItem::Quantity]));
        copied.rate = modFunctions::ToDouble(tiz::Value(line[InvoiceItem::Rate]));
        if (copied.groupHead)
            group = copied.id;
        baseline.m_copy.lines.append(copied);
    }
    return baseline;
}

bool InvoiceBaseline::itemDiffers(const LineValues &local, const CopiedLine &held) const
{
    if (m_isCopy)
        return qb::itemDiffers(local, held);
    // QuickBooks' own line: the ListID decides; a name is compared only
    // where it was not cut on its way into the line.
    if (!local.listId.isEmpty())
        return local.listId != held.listId;
    return local.code != held.name
        && local.code != invoicebaseline_detail::cutToLineColumn(held.name, "ProductCode");
}

bool InvoiceBaseline::descriptionDiffers(const LineValues &local, const CopiedLine &held) const
{
    // A description longer than the column holds was cut on its way in:
    // the part kept is no change.
    if (local.description == held.description
        || local.description == invoicebaseline_detail::cutToLineColumn(held.description, "Description"))
        return false;
    // Imports of old marked a percent line's description ("  %"); one
    // read so before copies were kept is no change either.
    return m_isCopy || !local.isPercent() || local.description != held.description + QStringLiteral("  %");
}

} // namespace qb
