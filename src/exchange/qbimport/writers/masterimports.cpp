#include "exchange/qbimport/writers/masterimports.h"

#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/values/discountitem.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "exchange/qbimport/records/importnumbers.h"
#include "exchange/qbimport/writers/listimports.h"
#include "exchange/qbimport/pieces/pieceimport.h"
#include "exchange/qbimport/records/qbmatchers.h"
#include "exchange/qbimport/pieces/queryreader.h"
#include "exchange/qbimport/records/recordcolumns.h"
#include "exchange/qbimport/records/taxcodetaxability.h"
#include "platform/db/connection.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace modQuickBooks {

namespace {

    using qb::Conversion;
    using qb::RecordColumn;

    // The columns a customer and a vendor share.
    QList<RecordColumn> partyColumns()
    {
        return {
            { "CompanyName", "CompanyName" },
            { "FirstName", "FirstName" },
            { "LastName", "LastName" },
            { "BillingAddress1", "BillAddress_Addr1" },
            { "BillingAddress2", "BillAddress_Addr2" },
            { "BillingAddress3", "BillAddress_Addr3" },
            { "BillingAddress4", "BillAddress_Addr4" },
            { "BillingCity", "BillAddress_City" },
            { "BillingState", "BillAddress_State" },
            { "BillingCountry", "BillAddress_Country" },
            { "BillingPostalCode", "BillAddress_PostalCode" },
        };
    }

    QList<RecordColumn> contactColumns()
    {
        return {
            { "ListID", "ListID" },
            { "Phone1", "Phone" },
            { "Phone2", "AltPhone" },
            { "Hold", "IsActive", Conversion::InactiveFlag },
            { "Fax", "Fax" },
            { "Contact", "Contact" },
            { "AltContact", "AltContact" },
            { "Email", "Email" },
            { "AccountNumber", "AccountNumber" },
        };
    }

    const QList<RecordColumn> &customerColumns()
    {
        static const QList<RecordColumn> columns = partyColumns()
            + QList<RecordColumn> {
                  { "CustomNomer", "Name" },
                  { "FullName", "FullName" },
                  { "ShippAddress1", "ShipAddress_Addr1" },
                  { "ShippAddress2", "ShipAddress_Addr2" },
                  { "ShippAddress3", "ShipAddress_Addr3" },
                  { "ShippAddress4", "ShipAddress_Addr4" },
                  { "ShippCity", "ShipAddress_City" },
                  { "ShippState", "ShipAddress_State" },
                  { "ShippCountry", "ShipAddress_Country" },
                  { "ShippPostalCode", "ShipAddress_PostalCode" },
              }
            + contactColumns()
            + QList<RecordColumn> {
                  { "JobStatus", "JobStatus", Conversion::JobStatus },
                  { "CreditLimit", "CreditLimit", Conversion::Number },
                  { "ItemSalesTax", "ItemSalesTaxRef_ListID", Conversion::Match,
                      &Module1::MatchQbProduct, "ItemSalesTaxRef_FullName" },
                  { "Sublevel", "Sublevel", Conversion::WholeNumber },
                  { "JobDesc", "JobDesc" },
                  { "JobStartDate", "JobStartDate", Conversion::Date },
                  { "JobEndDate", "JobEndDate", Conversion::Date },
                  { "JobProjectedEndDate", "JobProjectedEndDate", Conversion::Date },
                  { "SalesTaxCode", "SalesTaxCodeRef_ListID", Conversion::Match,
                      &Module1::MatchQbSalesTaxCode, "SalesTaxCodeRef_FullName" },
                  { "Parent", "ParentRef_ListID", Conversion::Match, &Module1::MatchQbCustomer,
                      "ParentRef_FullName" },
                  { "Terms", "TermsRef_ListID", Conversion::Match, &Module1::MatchQbTerms,
                      "TermsRef_FullName" },
                  { "CustomerType", "CustomerTypeRef_ListID", Conversion::Match,
                      &Module1::MatchQbCustomerType, "CustomerTypeRef_FullName" },
                  { "JobType", "JobTypeRef_ListID", Conversion::Match, &Module1::MatchQbJobType,
                      "JobTypeRef_FullName" },
                  { "Comments", "Notes" },
              };
        return columns;
    }

    const QList<RecordColumn> &vendorColumns()
    {
        static const QList<RecordColumn> columns = partyColumns()
            + QList<RecordColumn> {
                  { "VendorNomer", "Name" },
                  { "FullName", "Name" },
              }
            + contactColumns()
            + QList<RecordColumn> {
                  { "CreditLimit", "CreditLimit", Conversion::Number },
                  { "Terms", "TermsRef_ListID", Conversion::Match, &Module1::MatchQbTerms,
                      "TermsRef_FullName" },
                  { "CustomerType", "VendorTypeRef_ListID", Conversion::Match,
                      &Module1::MatchQbVendorType, "VendorTypeRef_FullName" },
                  { "Eligible1099", "IsVendorEligibleFor1099", Conversion::NotFalseFlag },
              };
        return columns;
    }

    // The item kinds: the element name, ProdType and whether NonStock is set.
    struct ItemKind
    {
        const char *element;
        int prodType;
        bool nonStock;
    };

    constexpr ItemKind kItemKinds[] = {
        { "ItemServiceRet", 1, true },
        { "ItemInventoryRet", 2, false },
        { "ItemNonInventoryRet", 3, true },
        { "ItemFixedAssetRet", 4, false },
        { "ItemOtherChargeRet", 5, false },
        { "ItemSubtotalRet", 6, true },
        { "ItemGroupRet", 7, false },
        { "ItemDiscountRet", 8, true },
        { "ItemPaymentRet", 9, false },
        { "ItemSalesTaxRet", 10, true },
        { "ItemSalesTaxGroupRet", 11, true },
        { "ItemInventoryAssemblyRet", 12, false },
    };
    constexpr int kGroup = 7;
    constexpr int kDiscount = 8;
    constexpr int kSalesTax = 10;
    constexpr int kSalesTaxGroup = 11;
    constexpr int kAssembly = 12;

    const ItemKind *itemKind(const QString &element)
    {
        for (const ItemKind &kind : kItemKinds)
            if (element == QLatin1String(kind.element))
                return &kind;
        return nullptr;
    }

    const QString kProduct = QStringLiteral("Product");
    const QString kProductKey = QStringLiteral("ProductKey");

    // The sales and purchase texts and price of an item by the block it came with.
    void addDescriptions(qb::RowValues &row, const qb::EntryView &item)
    {
        const QString marker = item(u"SalesAndPurchase");
        if (marker == u"0") {
            row.setText(QStringLiteral("InvDescription"), item(u"Desc"));
            row.setText(QStringLiteral("PODescription"), item(u"Desc"));
            row.set(QStringLiteral("SalesPrice"), qb::importDouble(item(u"Price")));
            return;
        }
        // "1", and items with neither block, whose texts the reader put in the
        // sales and purchase members (a discount rate only in Price).
        row.setText(QStringLiteral("InvDescription"), item(u"SalesDesc"));
        row.setText(QStringLiteral("PODescription"), item(u"PurchaseDesc"));
        const QString price = marker.isEmpty() && item(u"SalesPrice").isEmpty() ? item(u"Price")
                                                                                 : item(u"SalesPrice");
        row.set(QStringLiteral("SalesPrice"), qb::importDouble(price));
    }

    // QuickBooks gives a discount by its size: a percent (DiscountRatePercent
    // 10: 10 % off) or a fixed amount (DiscountRate 5.00: 5.00 off). A line
    // of it here adds its price: the percent (-10) or the amount (-5.00),
    // the method telling which.
    void addDiscount(qb::RowValues &row, const qb::EntryView &item)
    {
        const QString percent = item(u"SalesPrice").trimmed();
        const QString fixed = item(u"Price").trimmed();
        const bool isFixed = percent.isEmpty() && !fixed.isEmpty();
        const double size = qb::importDouble(isFixed ? fixed : percent);
        row.set(QStringLiteral("SalesPrice"), size == 0 ? 0.0 : -size);
        row.setText(
            QStringLiteral("MethodSales"), isFixed ? tiz::DiscountItem::kFixedDiscountMethod : QStringLiteral("Manual"));
    }

    // The item's sales-tax code, and whether a sale of it is taxed: as
    // QuickBooks taxes a new line of the item, by that code (by the rule an
    // invoice line's code is read with, which counts a line without one
    // taxable), so that a line typed here is taxed as QuickBooks taxes it.
    void addSalesTaxCode(qb::ImportDatabase &db, qb::RowValues &row, const qb::EntryView &item)
    {
        row.add({ { "TaxCode", "SalesTaxCodeRef_ListID", Conversion::Match, &Module1::MatchQbSalesTaxCode,
                    "SalesTaxCodeRef_FullName" } },
            item);
        row.set(QStringLiteral("TaxInv"), qb::salesTaxCodeIsTaxable(db, item(u"SalesTaxCodeRef_FullName")) ? 1 : 0);
    }

    // The component product of a group line: by ListID, else by ProductCode
    // (taking the ListID when it has none), else a new product known by its
    // full name; a product code is the shop's own, never made up from a name.
    std::int32_t componentProduct(qb::ImportDatabase &db, const qb::EntryView &line)
    {
        const QString listId = line(u"ItemID");
        const QString code = qb::ImportDatabase::cut(kProduct, QStringLiteral("ProductCode"), line(u"ItemName"));
        if (!listId.trimmed().isEmpty()) {
            const std::int32_t byListId = Module1::MatchQbProduct(db, listId, QString());
            if (byListId > 0)
                return byListId;
        }
        db.refuseFailedReference(kProduct, listId);
        const QList<qb::Row> byCode = db.rows(
            QStringLiteral("SELECT ProductKey, ListID FROM Product WHERE ProductCode = ? ORDER BY ProductKey"),
            { code });
        const QString storedListId = qb::ImportDatabase::cut(kProduct, QStringLiteral("ListID"), listId);
        if (!byCode.isEmpty()) {
            const std::int32_t key = qb::keyOf(byCode.first().value(0));
            if (byCode.first().value(1).toText().trimmed().isEmpty() && !listId.trimmed().isEmpty())
                db.update(kProduct, kProductKey, key, { QStringLiteral("ListID") }, { storedListId });
            return key;
        }
        qb::RowValues product(db, kProduct);
        product.setText(QStringLiteral("FullName"), line(u"ItemName"));
        product.setText(QStringLiteral("InvDescription"), line(u"Desc"));
        product.setText(QStringLiteral("PODescription"), line(u"Desc"));
        product.set(QStringLiteral("ListID"), storedListId);
        const double rate = qb::importDouble(line(u"Rate"));
        if (rate != 0)
            product.set(QStringLiteral("SalesPrice"), rate);
        return db.insert(kProduct, kProductKey, product.columns(), product.values());
    }

    // The bulk walk over one collection of records.
    // A text set bound as one value: a JSON array of the texts.
    QString jsonTexts(const QStringList &texts)
    {
        return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
    }

    // The stored items the records first..last write, found as the item
    // import finds them: the items themselves and their parents (by ListID,
    // else by full name), and their components (by ListID, else by code),
    // held in key order as every writer of an item's cost or prices holds
    // them: a receipt costing one at the same moment waits for the batch,
    // or is counted before it. One statement, whatever the number of
    // records; none on the file, whose write transaction holds it all.
    bool holdItems(qb::ImportDatabase &db, const QList<qb::EntryView> &records, const qb::LineIndex &components,
        int first, int last)
    {
        QStringList listIds;
        QStringList names;
        QStringList codes;
        const auto add = [&](QStringList &texts, const char *column, const QString &text) {
            if (!text.trimmed().isEmpty())
                texts << qb::ImportDatabase::cut(kProduct, QLatin1String(column), text);
        };
        for (int position = first; position <= last; ++position) {
            const qb::EntryView &item = records[position - 1];
            add(listIds, "ListID", item(u"ListID"));
            add(names, "FullName", item(u"FullName").trimmed().isEmpty() ? item(u"Name") : item(u"FullName"));
            add(listIds, "ListID", item(u"ParentRef_ListID"));
            add(names, "FullName", item(u"ParentRef_FullName"));
            for (const qb::EntryView &line : components.value(item(u"ListID"))) {
                add(listIds, "ListID", line(u"ItemID"));
                add(codes, "ProductCode", line(u"ItemName"));
            }
        }
        const QString texts = QStringLiteral("SELECT CAST(json_array_elements_text(CAST(? AS json)) AS citext)");
        std::vector<tiz::db::BatchStep> hold = tiz::core::ItemRowsLock::of(db.connection().engine(),
            tiz::core::ItemKeySet({}),
            QStringLiteral("SELECT ProductKey FROM Product WHERE ListID IN (%1) OR FullName IN (%1)"
                           " OR ProductCode IN (%1)")
                .arg(texts),
            { tiz::Value(jsonTexts(listIds)), tiz::Value(jsonTexts(names)), tiz::Value(jsonTexts(codes)) });
        return hold.empty() || db.connection().executeBatch(hold);
    }

    qb::ImportReport importRecords(qb::ImportDatabase &db, const QList<qb::EntryView> &records,
        const std::function<int(const qb::EntryView &)> &importer, const char *what,
        const QString &table, const qb::RunHooks &hooks, const qb::LineIndex *itemComponents = nullptr)
    {
        qb::ImportReport report;
        report.read = true;
        const auto describe = [&](int position) {
            return QStringLiteral("%1 \"%2\"").arg(QLatin1String(what),
                records[position - 1](u"FullName").isEmpty() ? records[position - 1](u"Name")
                                                              : records[position - 1](u"FullName"));
        };
        qb::RecordLoop loop(db);
        // The item import holds what its batch writes of the items.
        if (itemComponents)
            loop.setBatchOpenedHook(
                [&](int first, int last) { return holdItems(db, records, *itemComponents, first, last); });
        loop.setSettledHook([&](int position, bool saved) {
            if (!saved)
                db.rememberFailed(table, records[position - 1](u"ListID"), describe(position));
        });
        const qb::LoopOutcome outcome = loop.run(
            int(records.size()), [&](int position) { return importer(records[position - 1]); },
            describe, hooks);
        report.updated = outcome.written();
        report.stopped = outcome.stopped;
        report.failures = outcome.failures;
        return report;
    }

} // namespace

int ImportCustomer(qb::ImportDatabase &db, const qb::EntryView &customer)
{
    if (customer(u"Name").isEmpty())
        return 0;
    const QString table = QStringLiteral("Customer");
    const std::int32_t key = qb::findImportedRow(db, table, QStringLiteral("CustomerKey"),
        customer(u"ListID"), QStringLiteral("FullName"), customer(u"FullName"));
    qb::RowValues row(db, table);
    row.add(customerColumns(), customer);
    qb::saveImportedRow(db, table, QStringLiteral("CustomerKey"), key, row);
    return 1;
}

int ImportVendor(qb::ImportDatabase &db, const qb::EntryView &vendor)
{
    if (vendor(u"Name").isEmpty())
        return 0;
    const QString table = QStringLiteral("Vendor");
    const QString fullName = vendor(u"FullName").isEmpty() ? vendor(u"Name") : vendor(u"FullName");
    const std::int32_t key = qb::findImportedRow(db, table, QStringLiteral("VendorKey"),
        vendor(u"ListID"), QStringLiteral("VendorNomer"), fullName);
    qb::RowValues row(db, table);
    row.add(vendorColumns(), vendor);
    qb::saveImportedRow(db, table, QStringLiteral("VendorKey"), key, row);
    return 1;
}

int ImportItem(qb::ImportDatabase &db, const qb::EntryView &item, const qb::LineIndex &components)
{
    if (item(u"Name").isEmpty())
        return 0;
    const QString fullName
        = item(u"FullName").trimmed().isEmpty() ? item(u"Name") : item(u"FullName");
    const std::int32_t key = qb::findImportedRow(
        db, kProduct, kProductKey, item(u"ListID"), QStringLiteral("FullName"), fullName);

    qb::RowValues row(db, kProduct);
    row.setText(QStringLiteral("ProductName"), item(u"Name"));
    row.setText(QStringLiteral("FullName"), fullName);
    row.add({ { "ListID", "ListID" }, { "HoldSales", "IsActive", Conversion::InactiveFlag },
                { "YourCost", "PurchaseCost", Conversion::Number } },
        item);
    addDescriptions(row, item);
    row.add({ { "PrefVendorKey", "PrefVendorID", Conversion::Match, &Module1::MatchQbVendor,
                  "PrefVendor" },
                { "Sublevel", "Sublevel", Conversion::WholeNumber },
                { "Parent", "ParentRef_ListID", Conversion::Match, &Module1::MatchQbProduct,
                    "ParentRef_FullName" } },
        item);

    const ItemKind *kind = itemKind(item(u"ItemType"));
    if (kind) {
        row.set(QStringLiteral("ProdType"), kind->prodType);
        if (kind->nonStock)
            row.set(QStringLiteral("NonStock"), true);
        if (kind->prodType == kSalesTax) {
            row.setText(QStringLiteral("InvDescription"), item(u"SalesDesc"));
            row.set(QStringLiteral("SalesPrice"), qb::importDouble(item(u"SalesPrice")));
        }
        if (kind->prodType == kDiscount)
            addDiscount(row, item);
    }
    row.add({ { "PrintItemsGroup", "IsPrintItemsInGroup", Conversion::UpperTrueFlag } }, item);
    addSalesTaxCode(db, row, item);

    // Without a sales description the item shows its code.
    const QList<qb::Row> stored = key > 0
        ? db.rows(QStringLiteral("SELECT ProductCode, ProdType FROM Product WHERE ProductKey = ?"), { key })
        : QList<qb::Row>();
    if (row.value(QStringLiteral("InvDescription")).toText().trimmed().isEmpty())
        row.setText(QStringLiteral("InvDescription"),
            stored.isEmpty() ? QString() : stored.first().value(0).toText());

    qb::saveImportedRow(db, kProduct, kProductKey, key, row);
    const std::int32_t prodType = kind ? kind->prodType
                                       : (stored.isEmpty() ? 0 : qb::keyOf(stored.first().value(1)));
    if (prodType == kGroup || prodType == kAssembly || prodType == kSalesTaxGroup)
        ImportItemComponents(db, item(u"ListID"), components);
    return 1;
}

void ImportItemComponents(qb::ImportDatabase &db, const QString &listID, const qb::LineIndex &components)
{
    const std::int32_t group = Module1::MatchQbProduct(db, listID, QString());
    if (group <= 0)
        return;
    const QList<qb::EntryView> lines = components.value(listID);
    const QString table = QStringLiteral("ProductSet");
    const QList<qb::Row> stored = db.rows(
        QStringLiteral("SELECT Pkey FROM ProductSet WHERE ProductGroup = ? ORDER BY Pkey"), { group });
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qb::EntryView &line = lines[i];
        qb::RowValues row(db, table);
        row.set(QStringLiteral("ProductGroup"), group);
        const QString quantity = line(u"Quantity");
        row.set(QStringLiteral("Quantity"), quantity.isEmpty() ? 1.0 : qb::importDouble(quantity));
        row.set(QStringLiteral("Component"),
            line(u"ItemName").trimmed().isEmpty() ? Module1::MatchQbProduct(db, line(u"ItemID"), QString())
                                                  : componentProduct(db, line));
        qb::saveImportedRow(db, table, QStringLiteral("Pkey"),
            i < stored.size() ? qb::keyOf(stored[i].value(0)) : 0, row);
    }
    for (qsizetype i = lines.size(); i < stored.size(); ++i)
        db.execute(QStringLiteral("DELETE FROM ProductSet WHERE Pkey = ?"), { stored[i].value(0) });
}

qb::ImportReport ImportCustomerRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return qb::importInPieces(0, {}, {}, hooks, [&](const qb::RunHooks &pieceHooks) {
        return importRecords(
            db, qb::takeEntries(QbCustomers), [&](const qb::EntryView &record) { return ImportCustomer(db, record); },
            "Customer", QStringLiteral("Customer"), pieceHooks);
    });
}

qb::ImportReport ImportVendorRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return qb::importInPieces(2, {}, {}, hooks, [&](const qb::RunHooks &pieceHooks) {
        return importRecords(
            db, qb::takeEntries(QbVendors), [&](const qb::EntryView &record) { return ImportVendor(db, record); },
            "Vendor", QStringLiteral("Vendor"), pieceHooks);
    });
}

qb::ImportReport ImportItemRecords(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return qb::importInPieces(4, {}, {}, hooks, [&](const qb::RunHooks &pieceHooks) {
        const QList<qb::EntryView> records = qb::takeEntries(QbItems);
        const qb::LineIndex components = qb::takeLineIndex(QbItemGroupLines);
        return importRecords(
            db, records, [&](const qb::EntryView &record) { return ImportItem(db, record, components); }, "Item",
            kProduct, pieceHooks, &components);
    });
}

namespace {

    using ListImport = qb::ImportReport (*)(qb::ImportDatabase &, bool);
    using RecordImport = qb::ImportReport (*)(qb::ImportDatabase &, const qb::RunHooks &);

    qb::ImportReport importAll(qb::ImportDatabase &db, std::initializer_list<ListImport> lists,
        RecordImport records, const qb::RunHooks &hooks)
    {
        QStringList failures;
        for (ListImport list : lists)
            failures += list(db, false).failures;
        qb::ImportReport report = records(db, hooks);
        report.failures = failures + report.failures;
        return report;
    }

} // namespace

qb::ImportReport ImportAllCustomers(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return importAll(db, { &ImportTerms, &ImportSalesTaxCodes, &ImportCustomerTypes, &ImportJobTypes },
        &ImportCustomerRecords, hooks);
}

qb::ImportReport ImportAllVendors(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return importAll(db, { &ImportTerms, &ImportSalesTaxCodes, &ImportVendorTypes, &ImportJobTypes },
        &ImportVendorRecords, hooks);
}

qb::ImportReport ImportAllItems(qb::ImportDatabase &db, const qb::RunHooks &hooks)
{
    return importAll(db, { &ImportSalesTaxCodes }, &ImportItemRecords, hooks);
}

} // namespace modQuickBooks
