/*
 * Keeps the fixed tables that tie the item editor's text boxes and check boxes to Product columns,
 * with the caption and kind each box shows. An entry's position in itemFields() is the index in
 * its box's object name txtFields(i), because ProduDet::addField searches the list and names the
 * box after the position it finds, so reordering the list renames the boxes. name() turns a
 * caption into the text used for accessible names and messages.
 */
#include "masterdata/item/itemfield.h"

namespace tiz::masterdata {

const QList<ItemField> &itemFields()
{
    using K = ItemField::Kind;
    // Built on the first call only, so the returned reference stays valid for the rest of the run.
    // Captions keep the trailing colon or space the form shows; name() strips these.
    static const QList<ItemField> fields = {
        {QStringLiteral("ProductKey"), QStringLiteral("Key"), K::Number},
        {QStringLiteral("ProductName"), QStringLiteral("Item Code"), K::Text},
        {QStringLiteral("InvDescription"), QStringLiteral("Invoice Description"), K::Text},
        {QStringLiteral("PODescription"), QStringLiteral("Receiving  Description:"), K::Text},
        {QStringLiteral("ProductCode"), QStringLiteral("Bar code"), K::Text},
        {QStringLiteral("ListPrice"), QStringLiteral("Vendors Price:"), K::Price},
        {QStringLiteral("YourCost"), QStringLiteral("Cost:"), K::Price},
        {QStringLiteral("PercentList"), QStringLiteral("Percentage"), K::Number,
         QStringLiteral("Vendors Price Percentage")},
        {QStringLiteral("PercentSales"), QStringLiteral("Percentage"), K::Number,
         QStringLiteral("Sales Price Percentage")},
        {QStringLiteral("Weight"), QStringLiteral("Weight"), K::Number},
        {QStringLiteral("MinQuantity"), QStringLiteral("Minimum"), K::Number},
        {QStringLiteral("MaxQuantity"), QStringLiteral("Maximum "), K::Number},
        {QStringLiteral("TargetQuantity"), QStringLiteral("Target Qty"), K::Number},
        {QStringLiteral("SalesPrice"), QStringLiteral("Sales Price:"), K::Price},
        {QStringLiteral("Adjust"), QStringLiteral("Size"), K::Text},
        {QStringLiteral("StorageLoc"), QStringLiteral("Color"), K::Text},
        {QStringLiteral("BarCode"), QStringLiteral("Manufacturer"), K::Text},
        {QStringLiteral("Serial"), QStringLiteral("Model"), K::Text},
        {QStringLiteral("Comments"), QStringLiteral("Comments:"), K::MultiLine},
    };
    return fields;
}

QString ItemField::name() const
{
    // Examples: "Cost:" gives "Cost", "Maximum " trims to "Maximum", and the two "Percentage"
    // boxes give their ownName instead. Only one trailing colon is removed.
    QString shown = (ownName.isEmpty() ? caption : ownName).trimmed();
    if (shown.endsWith(QLatin1Char(':')))
        shown.chop(1);
    return shown;
}

const QList<QPair<QString, QString>> &itemCheckBoxes()
{
    // PrintItemsGroup gets no row in the limits frame: buildLimitsFrame skips it and
    // buildComponentFrame puts it under the components grid.
    static const QList<QPair<QString, QString>> boxes = {
        {QStringLiteral("HoldSales"), QStringLiteral("Inactive")},
        {QStringLiteral("NonStock"), QStringLiteral("Non-stock")},
        {QStringLiteral("NonDepleting"), QStringLiteral("Non-deplting")},
        {QStringLiteral("TaxInv"), QStringLiteral("Tax Invoice")},
        {QStringLiteral("TaxPO"), QStringLiteral("Tax Receiving")},
        {QStringLiteral("PrintItemsGroup"), QStringLiteral(" Print items in group")},
    };
    return boxes;
}

}  // namespace tiz::masterdata
