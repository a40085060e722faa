#pragma once

#include <QString>

namespace tiz::masterdata {

// Which parts of the item editor an item kind (ProdType) shows. Kinds the
// table does not name look like an inventory part.
struct ItemKindLayout
{
    bool receivingDescription = true;
    QString descriptionCaption = QStringLiteral("Invoice Description");
    bool taxCode = true;
    bool paymentMethod = false;
    bool pricesFrame = true;      // Frame2: prices, cost, on hand
    bool limitsFrame = true;      // Frame4: bar code, department, vendor, limits
    bool extraFields = true;      // FrameDop: size, color, manufacturer, model
    bool subItem = true;
    bool componentsFrame = false; // Frame3
    bool componentsAtLeft = false; // under the description frame, not the prices
    bool loadComponents = false;
    bool taxFrame = false;        // FrameTax: rate and agency
    QString rateCaption;
    bool discountNote = false;
    bool taxAgency = false;
    int heightTwips = 7200;       // 0: as high as the shown frames need
};

enum ItemKind {
    kService = 1,
    kInventoryPart = 2,
    kNonInventoryPart = 3,
    kFixedAsset = 4,
    kOtherCharge = 5,
    kSubtotal = 6,
    kGroup = 7,
    kDiscount = 8,
    kPayment = 9,
    kSalesTaxItem = 10,
    kSalesTaxGroup = 11,
    kInventoryAssembly = 12,
};

ItemKindLayout itemKindLayout(int kind);

}  // namespace tiz::masterdata
