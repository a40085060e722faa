#include "exchange/qbexport/requests/itemrequests.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "core/values/lookups.h"
#include "exchange/records/item.h"
#include "exchange/qbexport/requests/addenvelope.h"
#include "exchange/qbexport/requests/addrequests.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbimport/records/importnumbers.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"

#include <QList>
#include <cmath>

namespace modQuickBooks {

namespace itemrequests_detail {

    // The parts an add request carries after Name, IsActive and ParentRef.
    enum class Part {
        TaxCode, // SalesTaxCodeRef
        SalesOrPurchase, // Desc, Price, AccountRef
        InventorySales, // SalesDesc ... AssetAccountRef
        AssemblyLines,
        ItemDesc, // always
        ItemDescIfAny,
        PrintItemsInGroup,
        GroupLines,
        DiscountRate, // DiscountRatePercent or DiscountRate, then AccountRef
        PaymentMethod,
        TaxRate, // TaxRate, then TaxVendorRef
    };

    struct ItemKind
    {
        int prodType;
        bool hasParent; // the kind's add and mod take a ParentRef
        QList<Part> parts;
    };

    const QList<ItemKind> kItemKinds {
        { 1, true, { Part::TaxCode, Part::SalesOrPurchase } },
        { 2, true, { Part::TaxCode, Part::InventorySales } },
        { 3, true, { Part::TaxCode, Part::SalesOrPurchase } },
        { 4, true, {} },
        { 5, true, { Part::TaxCode, Part::SalesOrPurchase } },
        { 6, false, { Part::ItemDesc } },
        { 7, false, { Part::ItemDesc, Part::PrintItemsInGroup, Part::GroupLines } },
        { 8, true, { Part::ItemDesc, Part::TaxCode, Part::DiscountRate } },
        { 9, false, { Part::ItemDescIfAny, Part::PaymentMethod } },
        { 10, false, { Part::ItemDesc, Part::TaxRate } },
        { 11, false, {} },
        { 12, true, { Part::TaxCode, Part::InventorySales, Part::AssemblyLines } },
    };

    constexpr int kFixedAsset = 4;
    constexpr int kInventory = 2;
    const QString kIncomeAccount = QStringLiteral("Other Income");
    const QString kCostOfGoodsAccount = QStringLiteral("Cost Of Goods Sold");
    const QString kExpenseAccount = QStringLiteral("Other Expenses");
    const QString kTaxVendor = QStringLiteral("State Board of Equalization");

    const QStringList kItemRets { "ItemServiceRet", "ItemNonInventoryRet", "ItemOtherChargeRet",
        "ItemInventoryRet", "ItemInventoryAssemblyRet", "ItemSubtotalRet", "ItemDiscountRet",
        "ItemPaymentRet", "ItemSalesTaxRet", "ItemSalesTaxGroupRet", "ItemGroupRet" };

    // Any type without a kind of its own is sent as a service.
    const ItemKind &kindOf(int prodType)
    {
        for (const ItemKind &kind : kItemKinds)
            if (kind.prodType == prodType)
                return kind;
        return kItemKinds.first();
    }

    QString kindWord(int prodType)
    {
        const QString name = ItemElementName(prodType);
        return name.isEmpty() ? QStringLiteral("ItemService") : name;
    }

    double asSent(double amount)
    {
        return std::round(amount * 100.0) / 100.0;
    }

    // "#0.00" whatever the user's locale.
    QString amountText(double amount)
    {
        const double rounded = asSent(amount);
        return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
    }

    QString lookedUp(tiz::db::Connection &connection, const std::optional<QString> &name, const char *table)
    {
        if (!name)
            throw qb::ExportFailure::reading(connection, QLatin1String(table));
        return *name;
    }

    struct ItemSource
    {
        tiz::db::Connection &connection;
        const qb::ExportRow &row;
        std::int32_t key;

        QString text(const char *column) const { return row.text(QLatin1String(column)); }
        double number(const char *column) const { return row.number(QLatin1String(column)); }
        QString parentName() const
        {
            return lookedUp(connection, Module1::GetProductName(connection, row.key(QStringLiteral("Parent"))),
                "Product");
        }
        QString taxCodeName() const
        {
            return lookedUp(connection, Module1::GetTaxCodeName(connection, row.key(QStringLiteral("TaxCode"))),
                "SalesTaxCode");
        }
        // An item without a code of its own: a code of its taxability, one
        // QuickBooks holds before the program's own, else QuickBooks would
        // give it its default (taxable) code. "" when there is none.
        QString codeOfTaxability() const
        {
            tiz::db::Statement code = connection.prepare(
                QStringLiteral("SELECT TaxCode FROM SalesTaxCode WHERE Taxable = ? ORDER BY CASE WHEN ListID IS NULL "
                               "OR ListID = '' THEN 1 ELSE 0 END, InActive, PKey"),
                tiz::db::Connection::StatementUse::Once);
            if (!code.exec({ row.flag(QStringLiteral("TaxInv")) ? 1 : 0 }))
                throw qb::ExportFailure::reading(connection, QStringLiteral("SalesTaxCode"));
            const QString name = code.next() ? Module1::FieldText(code.value(0)).toText() : QString();
            if (code.failed())
                throw qb::ExportFailure::reading(connection, QStringLiteral("SalesTaxCode"));
            return name;
        }
    };

    void appendComponents(qb::AddEnvelope &envelope, const ItemSource &item, const QString &lineElement,
        const QString &referenceElement)
    {
        tiz::db::Statement lines = item.connection.prepare(
            QStringLiteral("SELECT Product.FullName, ProductSet.Quantity FROM ProductSet "
                           "LEFT JOIN Product ON ProductSet.Component = Product.ProductKey "
                           "WHERE ProductSet.ProductGroup = ? ORDER BY ProductSet.Pkey"),
            tiz::db::Connection::StatementUse::Once);
        if (!lines.exec({ int(item.key) }))
            throw qb::ExportFailure::reading(item.connection, QStringLiteral("ProductSet"));
        while (lines.next()) {
            const QString fullName = Module1::FieldText(lines.value(0)).toText();
            if (fullName.trimmed().isEmpty())
                continue; // the component is gone
            QDomElement line = envelope.appendElement(envelope.entity(), lineElement);
            envelope.appendReference(line, referenceElement, fullName);
            envelope.appendText(line, QStringLiteral("Quantity"), Module1::FieldNum(lines.value(1)).toText());
        }
        if (lines.failed())
            throw qb::ExportFailure::reading(item.connection, QStringLiteral("ProductSet"));
    }

    void appendInventorySales(qb::AddEnvelope &envelope, const ItemSource &item)
    {
        QDomElement add = envelope.entity();
        if (!item.text("InvDescription").isEmpty())
            envelope.appendText(add, QStringLiteral("SalesDesc"), item.text("InvDescription"));
        if (item.number("SalesPrice") != 0)
            envelope.appendText(add, QStringLiteral("SalesPrice"), amountText(item.number("SalesPrice")));
        envelope.appendReference(add, QStringLiteral("IncomeAccountRef"), kIncomeAccount);
        if (!item.text("PODescription").isEmpty())
            envelope.appendText(add, QStringLiteral("PurchaseDesc"), item.text("PODescription"));
        if (item.number("YourCost") != 0)
            envelope.appendText(add, QStringLiteral("PurchaseCost"), amountText(item.number("YourCost")));
        envelope.appendReference(add, QStringLiteral("COGSAccountRef"), kCostOfGoodsAccount);
        envelope.appendReference(add, QStringLiteral("AssetAccountRef"), kExpenseAccount);
    }

    void appendPart(qb::AddEnvelope &envelope, const ItemSource &item, Part part)
    {
        QDomElement add = envelope.entity();
        switch (part) {
        case Part::TaxCode: {
            QString name = item.taxCodeName();
            if (name.isEmpty())
                name = item.codeOfTaxability();
            if (!name.isEmpty())
                envelope.appendReference(add, QStringLiteral("SalesTaxCodeRef"), name);
            return;
        }
        case Part::SalesOrPurchase: {
            QDomElement block = envelope.appendElement(add, QStringLiteral("SalesOrPurchase"));
            envelope.appendText(block, QStringLiteral("Desc"), item.text("InvDescription"));
            envelope.appendText(block, QStringLiteral("Price"), amountText(item.number("SalesPrice")));
            envelope.appendReference(block, QStringLiteral("AccountRef"), kExpenseAccount);
            return;
        }
        case Part::InventorySales:
            appendInventorySales(envelope, item);
            return;
        case Part::AssemblyLines:
            appendComponents(envelope, item, QStringLiteral("ItemInventoryAssemblyLine"),
                QStringLiteral("ItemInventoryRef"));
            return;
        case Part::ItemDesc:
            envelope.appendText(add, QStringLiteral("ItemDesc"), item.text("InvDescription"));
            return;
        case Part::ItemDescIfAny:
            if (!item.text("InvDescription").isEmpty())
                envelope.appendText(add, QStringLiteral("ItemDesc"), item.text("InvDescription"));
            return;
        case Part::PrintItemsInGroup:
            envelope.appendText(add, QStringLiteral("IsPrintItemsInGroup"),
                item.row.flag(QStringLiteral("PrintItemsGroup")) ? QStringLiteral("true") : QStringLiteral("false"));
            return;
        case Part::GroupLines:
            appendComponents(envelope, item, QStringLiteral("ItemGroupLine"), QStringLiteral("ItemRef"));
            return;
        case Part::DiscountRate:
            // QuickBooks takes the size of the discount: a line price of -10
            // here is 10 % off, or 10.00 off for a discount of a fixed amount.
            envelope.appendText(add,
                tiz::DiscountItem::isFixed(item.row.key(QStringLiteral("ProdType")), item.text("MethodSales"))
                    ? QStringLiteral("DiscountRate")
                    : QStringLiteral("DiscountRatePercent"),
                amountText(-item.number("SalesPrice")));
            envelope.appendReference(add, QStringLiteral("AccountRef"), kExpenseAccount);
            return;
        case Part::PaymentMethod: {
            const std::int32_t method = item.row.key(QStringLiteral("PaymentMethod"));
            if (method > 0)
                envelope.appendReference(add, QStringLiteral("PaymentMethodRef"),
                    lookedUp(item.connection, Module1::GetPaymentMethodName(item.connection, method), "PaymentMethod"));
            return;
        }
        case Part::TaxRate:
            envelope.appendText(add, QStringLiteral("TaxRate"), amountText(item.number("SalesPrice")));
            envelope.appendReference(add, QStringLiteral("TaxVendorRef"), kTaxVendor);
            return;
        }
    }

    // How the run's report names an item it cannot name by its name.
    QString itemDescription(const ItemSource &item)
    {
        return QStringLiteral("item with code \"%1\"").arg(item.text("ProductCode"));
    }

    // Sends the request and keeps the ListID of the returned item record.
    AddResult sendAndStore(const qb::AddEnvelope &envelope, tiz::db::Connection &connection, std::int32_t key)
    {
        const qb::AddAnswer answer = envelope.send(kItemRets);
        if (answer.notSent)
            return AddNotSent;
        if (!answer.accepted || answer.listId.isEmpty())
            return answer.accepted ? AddDone : AddFailed;
        if (!connection.execute(QStringLiteral("UPDATE Product SET ListID = ? WHERE ProductKey = ?"),
                { answer.listId, int(key) })) {
            tiz::ui::msgBox(tiz::errorDescriptions(connection.errors()),
                tiz::ui::vbOKOnly | tiz::ui::vbExclamation, QStringLiteral("Error"));
            return AddFailed;
        }
        return AddDone;
    }

    // QuickBooks writes amounts with a point whatever the user's locale.
    bool amountDiffers(double local, const QString &quickBooks)
    {
        return asSent(local) != asSent(qb::importDouble(quickBooks));
    }

    // The part of a modification after its head, for the kinds QuickBooks'
    // copy of which the export brings up to date.
    void appendModifiedSales(qb::AddEnvelope &envelope, const ItemSource &item, const qb::Item &qbItem, int prodType)
    {
        QDomElement mod = envelope.entity();
        const auto textIf = [&](const QString &element, const QString &local, int member) {
            if (local != qbItem[member])
                envelope.appendText(mod, element, local);
        };
        const auto amountIf = [&](const QString &element, double local, int member) {
            if (amountDiffers(local, qbItem[member]))
                envelope.appendText(mod, element, amountText(local));
        };
        const QString parent = item.parentName();
        if (!parent.isEmpty() && parent != qbItem[qb::Item::ParentRef_FullName])
            envelope.appendReference(mod, QStringLiteral("ParentRef"), parent);
        const QString taxCode = item.taxCodeName();
        if (!taxCode.isEmpty() && taxCode != qbItem[qb::Item::SalesTaxCodeRef_FullName])
            envelope.appendReference(mod, QStringLiteral("SalesTaxCodeRef"), taxCode);

        const QString salesDesc = item.text("InvDescription");
        const double salesPrice = item.number("SalesPrice");
        const QString purchaseDesc = item.text("PODescription");
        const double cost = item.number("YourCost");
        if (prodType == kInventory) {
            textIf(QStringLiteral("SalesDesc"), salesDesc, qb::Item::SalesDesc);
            amountIf(QStringLiteral("SalesPrice"), salesPrice, qb::Item::SalesPrice);
            textIf(QStringLiteral("PurchaseDesc"), purchaseDesc, qb::Item::PurchaseDesc);
            amountIf(QStringLiteral("PurchaseCost"), cost, qb::Item::PurchaseCost);
            return;
        }
        if (qbItem[qb::Item::SalesAndPurchase] != u"1") {
            if (salesDesc != qbItem[qb::Item::Desc] || amountDiffers(salesPrice, qbItem[qb::Item::Price])) {
                QDomElement block = envelope.appendElement(mod, QStringLiteral("SalesOrPurchaseMod"));
                envelope.appendText(block, QStringLiteral("Desc"), salesDesc);
                envelope.appendText(block, QStringLiteral("Price"), amountText(salesPrice));
            }
            return;
        }
        if (salesDesc != qbItem[qb::Item::SalesDesc] || amountDiffers(salesPrice, qbItem[qb::Item::SalesPrice])
            || purchaseDesc != qbItem[qb::Item::PurchaseDesc] || amountDiffers(cost, qbItem[qb::Item::PurchaseCost])) {
            QDomElement block = envelope.appendElement(mod, QStringLiteral("SalesAndPurchaseMod"));
            envelope.appendText(block, QStringLiteral("SalesDesc"), salesDesc);
            envelope.appendText(block, QStringLiteral("SalesPrice"), amountText(salesPrice));
            envelope.appendText(block, QStringLiteral("PurchaseDesc"), purchaseDesc);
            envelope.appendText(block, QStringLiteral("PurchaseCost"), amountText(cost));
        }
    }

} // namespace itemrequests_detail

AddResult AddItem(tiz::db::Connection &connection, std::int32_t productKey)
{
    using namespace itemrequests_detail;
    const std::optional<qb::ExportRow> row
        = qb::ExportRow::read(connection, QStringLiteral("Product"), QStringLiteral("ProductKey"), productKey);
    if (!row)
        return AddFailed;
    const int prodType = row->key(QStringLiteral("ProdType"));
    if (prodType == kFixedAsset)
        return AddFailed;
    const ItemKind &kind = kindOf(prodType);
    const ItemSource item { connection, *row, productKey };
    qb::AddEnvelope envelope(kindWord(prodType), qb::AddEnvelope::WithoutMessageSetId);
    envelope.describeAs(itemDescription(item));
    envelope.appendText(envelope.entity(), QStringLiteral("Name"), item.text("ProductName"));
    envelope.appendText(envelope.entity(), QStringLiteral("IsActive"), QStringLiteral("1"));
    if (kind.hasParent) {
        const QString parent = item.parentName();
        if (!parent.isEmpty())
            envelope.appendReference(envelope.entity(), QStringLiteral("ParentRef"), parent);
    }
    for (Part part : kind.parts)
        appendPart(envelope, item, part);
    return sendAndStore(envelope, connection, productKey);
}

int ModifyItem(tiz::db::Connection &connection, const qb::Item &qbItem, std::int32_t productKey)
{
    using namespace itemrequests_detail;
    const std::optional<qb::ExportRow> row
        = qb::ExportRow::read(connection, QStringLiteral("Product"), QStringLiteral("ProductKey"), productKey);
    if (!row)
        return ModifyFailed;
    const int prodType = row->key(QStringLiteral("ProdType"));
    const ItemSource item { connection, *row, productKey };
    qb::AddEnvelope envelope(kindWord(prodType), qb::AddEnvelope::WithoutMessageSetId, QStringLiteral("Mod"));
    envelope.describeAs(itemDescription(item));
    QDomElement mod = envelope.entity();
    envelope.appendText(mod, QStringLiteral("ListID"), qbItem[qb::Item::ListID]);
    envelope.appendText(mod, QStringLiteral("EditSequence"), qbItem[qb::Item::EditSequence]);
    if (item.text("ProductName") != qbItem[qb::Item::Name])
        envelope.appendText(mod, QStringLiteral("Name"), item.text("ProductName"));
    const QString active = row->flag(QStringLiteral("HoldSales")) ? QStringLiteral("false") : QStringLiteral("true");
    if (active.compare(qbItem[qb::Item::IsActive], Qt::CaseInsensitive) != 0)
        envelope.appendText(mod, QStringLiteral("IsActive"), active);
    // Services (and types without a kind of their own), inventory and
    // non-inventory parts carry their sales fields; a fixed asset and the
    // other kinds only their name and state.
    if (prodType < kFixedAsset || kindOf(prodType).prodType == 1)
        appendModifiedSales(envelope, item, qbItem, prodType);
    if (mod.childNodes().size() == 2)
        return ModifyNothingToSend;
    switch (sendAndStore(envelope, connection, productKey)) {
    case AddDone:
        return ModifyDone;
    case AddNotSent:
        return ModifyNothingToSend;
    case AddFailed:
        break;
    }
    return ModifyFailed;
}

} // namespace modQuickBooks
