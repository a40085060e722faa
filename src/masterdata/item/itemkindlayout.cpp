/*
 * Maps an item kind number to the parts of the item editor it shows. It starts from the default
 * struct, which is the inventory-part layout, and turns parts off or on for each kind. Two helpers
 * build the shared shapes: description only, for subtotals and payments, and percent items, for
 * discounts and sales tax. Each caller then adds one flag of its own to the helper's result.
 */
#include "masterdata/item/itemkindlayout.h"

namespace tiz::masterdata {

namespace {

// Only the code and a description: subtotals and payments.
ItemKindLayout descriptionOnly(int heightTwips)
{
    ItemKindLayout layout;
    layout.receivingDescription = false;
    layout.descriptionCaption = QStringLiteral("Description");
    layout.pricesFrame = false;
    layout.limitsFrame = false;
    layout.extraFields = false;
    layout.subItem = false;
    layout.taxCode = false;
    layout.heightTwips = heightTwips;
    return layout;
}

// A percent kept in SalesPrice: discounts and sales tax items.
ItemKindLayout percentItem(const QString &rateCaption)
{
    ItemKindLayout layout;
    layout.receivingDescription = false;
    layout.descriptionCaption = QStringLiteral("Description");
    layout.pricesFrame = false;
    layout.limitsFrame = false;
    layout.extraFields = false;
    layout.taxFrame = true;
    layout.rateCaption = rateCaption;
    // Unlike descriptionOnly, the tax code and subitem rows keep their default and stay shown.
    layout.heightTwips = 3500;
    return layout;
}

}  // namespace

// kService, kInventoryPart, kNonInventoryPart, kFixedAsset and any number outside the enum reach
// default and keep the inventory-part layout unchanged.
ItemKindLayout itemKindLayout(int kind)
{
    ItemKindLayout layout;
    switch (kind) {
    case kOtherCharge:
        layout.extraFields = false;
        break;
    case kSubtotal:
        return descriptionOnly(3000);
    case kPayment: {
        ItemKindLayout payment = descriptionOnly(3000);
        payment.paymentMethod = true;
        return payment;
    }
    case kGroup:
    case kInventoryAssembly:
        layout.componentsFrame = true;
        layout.loadComponents = true;
        break;
    case kDiscount: {
        ItemKindLayout discount = percentItem(QStringLiteral("Discount %"));
        discount.discountNote = true;
        return discount;
    }
    case kSalesTaxItem: {
        ItemKindLayout tax = percentItem(QStringLiteral("Tax Rate %"));
        tax.taxAgency = true;
        return tax;
    }
    case kSalesTaxGroup:
        layout.limitsFrame = false;
        layout.pricesFrame = false;
        layout.extraFields = false;
        layout.componentsFrame = true;
        layout.componentsAtLeft = true;
        // With only the description and the components left, 0 sizes the window to those frames
        // rather than to a fixed height.
        layout.heightTwips = 0;
        break;
    default:
        break;
    }
    return layout;
}

}  // namespace tiz::masterdata
