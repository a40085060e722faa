#include "exchange/qbimport/writers/transactionimports.h"

#include "core/balances/balancekeeper.h"
#include "core/connection/companysettings.h"
#include "core/numbering/importednumbers.h"
#include "core/numbering/numberholds.h"
#include "core/numbering/numbering.h"
#include "core/stock/itemcosts.h"
#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "core/stock/linelocation.h"
#include "core/stock/receiptrecalc.h"
#include "core/values/fieldvalues.h"
#include "core/values/decimals/money.h"
#include "db/linerole.h"
#include "exchange/records/qbcollections.h"
#include "exchange/qbdate.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/copies/invoicecopy.h"
#include "exchange/qbexport/runs/importedinvoicecopies.h"
#include "exchange/qbimport/writers/documentitemshold.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "exchange/qbimport/writers/importfailure.h"
#include "exchange/qbimport/records/importnumbers.h"
#include "exchange/qbimport/pieces/pieceimport.h"
#include "exchange/qbimport/records/piecereferences.h"
#include "exchange/qbimport/records/qbmatchers.h"
#include "exchange/qbimport/pieces/queryreader.h"
#include "exchange/qbimport/records/recordcolumns.h"
#include "exchange/qbimport/records/taxcodetaxability.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"

#include <QHash>
#include <optional>

namespace qb {

namespace {

    // What the three kinds differ in.
    struct DocumentKind
    {
        modQuickBooks::QbQueryKind query;
        const char *table;
        const char *keyColumn;
        const char *numberColumn;
        const char *lineTable;
        const char *lineKeyColumn;
        const char *partyColumn;
        const char *partyKeyColumn; // of the party's own table, named as partyColumn
        MatchFunction partyMatch;
        const char *priceColumn;
        QList<RecordColumn> dates;
        bool needsParty; // skipped without the party's name
        bool newHasTxnType; // new headers get TxnType 0 (invoices, receipts)
        bool linesTaxable; // lines carry Taxable and the header's location
        bool billLines; // lines carry their own location, customer and received quantity
        bool lineRoles; // lines carry their role (schema::LineRole)
        Module1::NumberGenerator nextNumber; // what a new document of the kind is proposed
        bool movesStock; // its lines count in the items' stock (invoices, bills)
    };

    const DocumentKind &documentKind(TransactionKind kind)
    {
        static const DocumentKind invoice { 8, "Invoice", "InvKey", "InvNomer", "InvoiceDetail",
            "InvDetKey", "Customer", "CustomerKey", &Module1::MatchQbCustomer, "UnitPrice",
            { { "Date", "TxnDate", Conversion::Date }, { "DateRequired", "DueDate", Conversion::Date } },
            false, true, true, false, true, &Module1::NextInvoiceNumber, true };
        static const DocumentKind bill { 20, "Receiver", "ReceiverKey", "ReceiverNomer",
            "ReceiverDetail", "RecDetKey", "Vendor", "VendorKey", &Module1::MatchQbVendor, "ReceivPrice",
            { { "Date", "TxnDate", Conversion::Date }, { "DateRequired", "DueDate", Conversion::Date } },
            true, true, false, true, false, &Module1::NextReceiverNumber, true };
        static const DocumentKind purchaseOrder { 22, "POrder", "POrdKey", "POrdNomer",
            "POrderDetail", "POrdDetKey", "Vendor", "VendorKey", &Module1::MatchQbVendor, "UnitPrice",
            { { "Date", "TxnDate", Conversion::Date }, { "DateRequired", "DueDate", Conversion::Date },
                { "DateReceived", "ShipDate", Conversion::Date } },
            false, false, true, false, false, &Module1::NextPOrderNumber, false };
        switch (kind) {
        case TransactionKind::Invoice:
            return invoice;
        case TransactionKind::Bill:
            return bill;
        case TransactionKind::PurchaseOrder:
            break;
        }
        return purchaseOrder;
    }

    QString latin(const char *text) { return QLatin1String(text); }

    // What the records of a piece refer to, read at once before they are
    // written: their parties and their lines' items by ListID; and each
    // sales-tax code's taxability, read once a run (the import writes none).
    // Without them (one record imported alone) each is looked up in turn.
    struct Lookups
    {
        std::optional<PieceReferences> parties;
        std::optional<PieceReferences> products; // with ProdType and ProductName
        QHash<QString, bool> taxable; // by the code's name
        QHash<QString, std::int32_t> codeKeys; // customers' codes by ListID, once a run

        void readPiece(ImportDatabase &db, const DocumentKind &kind, const QList<EntryView> &headers,
            const LineIndex &lines)
        {
            QStringList partyIds;
            QStringList itemIds;
            for (const EntryView &header : headers) {
                partyIds.append(header(u"CustomerRef_ListID"));
                itemIds.append(header(u"ItemSalesTaxRef_ListID"));
                for (const EntryView &line : lines.value(header(u"TxnID")))
                    itemIds.append(line(u"ItemID"));
            }
            parties.emplace(db, latin(kind.partyColumn), latin(kind.partyKeyColumn), QStringList(), partyIds);
            products.emplace(db, QStringLiteral("Product"), QStringLiteral("ProductKey"),
                QStringList { QStringLiteral("ProdType"), QStringLiteral("ProductName") }, itemIds);
        }
    };

    // The row of the product a line's item is, as it stood before the piece; nullptr when not known so.
    const Row *knownProduct(const Lookups *lookups, const EntryView &line)
    {
        return lookups && lookups->products ? lookups->products->find(line(u"ItemID")) : nullptr;
    }

    bool codeIsTaxable(ImportDatabase &db, Lookups *lookups, const QString &codeName)
    {
        if (!lookups)
            return salesTaxCodeIsTaxable(db, codeName);
        // By the name as QuickBooks spells it: the rule for a code not seen
        // reads its letters' case.
        const QString &key = codeName;
        const auto known = lookups->taxable.constFind(key);
        if (known != lookups->taxable.cend())
            return known.value();
        const bool taxable = salesTaxCodeIsTaxable(db, codeName);
        lookups->taxable.insert(key, taxable);
        return taxable;
    }

    // The key of the document's party: as it stood before the piece, or
    // through its matcher.
    std::int32_t partyKey(ImportDatabase &db, const DocumentKind &kind, const EntryView &header, const Lookups *lookups)
    {
        if (lookups && lookups->parties)
            if (const Row *known = lookups->parties->find(header(u"CustomerRef_ListID")))
                return keyOf(known->value(0));
        return kind.partyMatch(db, header(u"CustomerRef_ListID"), header(u"CustomerRef_FullName"));
    }

    // How payment applications name a document of the kind.
    QString applicationKind(TransactionKind kind)
    {
        switch (kind) {
        case TransactionKind::Invoice:
            return QStringLiteral("Invoice");
        case TransactionKind::Bill:
            return QStringLiteral("Receive");
        case TransactionKind::PurchaseOrder:
            break;
        }
        return QStringLiteral("POrder");
    }

    // The document's balance due follows its new total and the payments
    // applied here, in the record's own savepoint, whatever its status (the
    // keeper stores a cancelled invoice's too): a total rewritten is never
    // left beside the balance of the old one.
    void storeBalance(ImportDatabase &db, TransactionKind kind, std::int32_t key)
    {
        tiz::core::BalanceKeeper keeper;
        keeper.add(applicationKind(kind), key);
        if (keeper.store(db.connection()))
            return;
        const QString reason = tiz::errorDescriptions(db.connection().errors());
        throw ImportFailure(reason.isEmpty() ? QStringLiteral("The balance due could not be stored.") : reason);
    }

    // Header dates are written only when they are dates.
    void addDates(RowValues &row, const DocumentKind &kind, const EntryView &header)
    {
        for (const RecordColumn &date : kind.dates)
            if (const std::optional<QDate> day = QbDate::read(header(latin(date.member))))
                row.set(latin(date.column), *day);
    }

    double documentTotal(TransactionKind kind, const EntryView &header)
    {
        // An invoice's amount is its subtotal and tax; AppliedAmount is what was paid on it.
        if (kind == TransactionKind::Invoice)
            return importDouble(header(u"Subtotal")) + importDouble(header(u"SalesTaxTotal"));
        return importDouble(header(u"AppliedAmount"));
    }

    QString productName(ImportDatabase &db, std::int32_t productKey)
    {
        if (productKey <= 0)
            return {};
        return db.scalar(QStringLiteral("SELECT ProductName FROM Product WHERE ProductKey = ?"),
                     { productKey })
            .toText();
    }

    // The line's kind: a percent line as the reader marked it, else its
    // item's kind; a discount item priced by a fixed rate stays a fixed
    // amount, as the totals would take a discount line's price for a percent.
    std::int32_t lineKind(ImportDatabase &db, const EntryView &line, const Lookups *lookups)
    {
        const QString marked = line(u"ItemType");
        if (!marked.isEmpty())
            return std::int32_t(importLong(marked));
        const Row *known = knownProduct(lookups, line);
        const std::int32_t itemKind
            = known ? keyOf(known->value(1)) : Module1::GetProductTypeByListID(db, line(u"ItemID"));
        return itemKind == LineValues::kDiscountLine ? LineValues::kFixedDiscountLine : itemKind;
    }

    // The customer's code and the tax item QuickBooks taxes the invoice by
    // (a code that is not taxable means no tax on any line; a tax group is
    // taxed per component): as known before the piece, or by their matchers.
    void addCustomerTax(ImportDatabase &db, RowValues &row, const EntryView &header, Lookups *lookups)
    {
        const QString codeId = header(u"CustomerSalesTaxCodeRef_ListID");
        std::int32_t code = 0;
        if (lookups && lookups->codeKeys.contains(codeId)) {
            code = lookups->codeKeys.value(codeId);
        } else {
            code = Module1::MatchQbSalesTaxCode(db, codeId, header(u"CustomerSalesTaxCodeRef_FullName"));
            if (lookups)
                lookups->codeKeys.insert(codeId, code);
        }
        row.set(QStringLiteral("TaxCodeCust"), code);
        const QString itemId = header(u"ItemSalesTaxRef_ListID");
        const Row *known = lookups && lookups->products ? lookups->products->find(itemId) : nullptr;
        row.set(QStringLiteral("TaxCode"),
            known ? keyOf(known->value(0)) : Module1::MatchQbLineProduct(db, itemId, header(u"ItemSalesTaxRef_FullName")));
    }

    // QuickBooks' sales tax of an invoice: its rate, on the lines its tax
    // codes make taxable, and its amount; no discount or shipping of the
    // header's own, as QuickBooks has none. What the totals compute from
    // them is QuickBooks' tax and total.
    void addInvoiceTax(RowValues &row, const EntryView &header)
    {
        const QString rate = header(u"SalesTaxPercentage").trimmed();
        row.set(QStringLiteral("CalcTax"), rate.isEmpty() ? 0 : 1);
        row.set(QStringLiteral("TaxRate"), importDouble(rate));
        row.set(QStringLiteral("Tax"), importDouble(header(u"SalesTaxTotal")));
        row.set(QStringLiteral("SubTotal"), importDouble(header(u"Subtotal")));
        for (const char *none : { "DiscountProc", "Discount", "Shipping", "CalcTax2", "TaxRate2", "Tax2" })
            row.set(QLatin1String(none), 0);
    }

    // What a line is: its kind, then its item (as known before the piece,
    // or through its matcher, which may give a new item its ListID; 0 for a
    // line without an item).
    struct LineItem
    {
        std::int32_t kind = 0;
        std::int32_t product = 0;
    };

    LineItem lineItem(ImportDatabase &db, const EntryView &line, const Lookups *lookups)
    {
        LineItem item { lineKind(db, line, lookups), 0 };
        const QString itemId = line(u"ItemID");
        if (const Row *known = knownProduct(lookups, line))
            item.product = keyOf(known->value(0));
        else if (!itemId.trimmed().isEmpty())
            item.product = Module1::MatchQbLineProduct(db, itemId, line(u"ItemName"));
        return item;
    }

    // A fixed discount's line whose rate gives money back (over 0: the
    // discount given back with returned goods) is its discount at -1 here.
    bool givenBack(const EntryView &line, std::int32_t lineType)
    {
        return lineType == LineValues::kFixedDiscountLine && importDouble(line(u"Rate")) > 0;
    }

    // A line's quantity: a fixed discount counts once, as QuickBooks bills
    // it (its amount is its rate, whatever quantity its window shows), or
    // once given back; without one it comes from amount and rate; else
    // none is written and the stored quantity stays (Empty).
    tiz::Value lineQuantity(const EntryView &line, std::int32_t lineType)
    {
        const double rate = importDouble(line(u"Rate"));
        if (lineType == LineValues::kFixedDiscountLine)
            return givenBack(line, lineType) ? -1.0 : 1.0;
        if (!line(u"Quantity").isEmpty())
            return importDouble(line(u"Quantity"));
        if (rate != 0 && !line(u"Amount").isEmpty())
            return importDouble(line(u"Amount")) / rate;
        return {};
    }

    // A bill is a receipt of what it bills: each unit's landed cost is what
    // the receiving editor gives the same lines. QuickBooks' bill has no
    // discount, shipping or tax of its header, so the lines' amounts are
    // what it costs. A line whose quantity stays as stored counts none.
    std::vector<std::optional<double>> billCosts(const QList<EntryView> &lines, const std::vector<LineItem> &items)
    {
        std::vector<tiz::core::ReceiptLine> receipt;
        receipt.reserve(size_t(lines.size()));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            tiz::core::ReceiptLine costed;
            const tiz::Value quantity = lineQuantity(lines[i], items[size_t(i)].kind);
            costed.received = quantity.isEmpty() ? 0 : quantity.toDouble();
            costed.price = importDouble(lines[i](u"Rate")) * (givenBack(lines[i], items[size_t(i)].kind) ? -1 : 1);
            costed.itemType = items[size_t(i)].kind;
            receipt.push_back(costed);
        }
        tiz::core::ReceiptHeaderInput header;
        header.amountDecimals = Module1::gAmountDecimals;
        tiz::core::RecalcReceipt::run(receipt, header);
        std::vector<std::optional<double>> costs;
        costs.reserve(receipt.size());
        for (const tiz::core::ReceiptLine &line : receipt)
            costs.push_back(line.costs);
        return costs;
    }

    // The write of one line, to go with the document's other lines; `cost`
    // the landed cost of a bill's line.
    tiz::db::BatchStep lineWrite(ImportDatabase &db, const DocumentKind &kind, const EntryView &line,
        const QString &number, const tiz::Value &headerLocation, std::int32_t lineKey, int role,
        const LineItem &item, const std::optional<double> &cost, Lookups *lookups)
    {
        const QString table = latin(kind.lineTable);
        RowValues row(db, table);
        row.set(latin(kind.numberColumn), number);
        if (kind.lineRoles)
            row.set(QLatin1String(tiz::schema::LineRole::kColumn), role);
        row.add({ { "TxnLineID", "TxnLineID" }, { "Description", "Desc" },
                    { kind.priceColumn, "Rate", Conversion::Number } },
            line);
        const std::int32_t lineType = item.kind;
        row.set(QStringLiteral("ItemType"), lineType);
        if (kind.linesTaxable)
            row.set(QStringLiteral("Taxable"),
                codeIsTaxable(db, lookups, line(u"SalesTaxCodeRef_FullName")) ? QStringLiteral("Y")
                                                                              : QStringLiteral("N"));
        const tiz::Value quantity = lineQuantity(line, lineType);
        if (givenBack(line, lineType))
            row.set(latin(kind.priceColumn), -importDouble(line(u"Rate")));
        if (!quantity.isEmpty()) {
            row.set(QStringLiteral("Quantity"), quantity);
            if (kind.billLines)
                row.set(QStringLiteral("ToDayReceiv"), quantity);
        }
        row.add({ { "Extention", "Amount", Conversion::Number } }, line);
        // A bill line stands at the location its class names; a line of no
        // class, and the lines of the other kinds, where their document does.
        if (kind.billLines) {
            row.set(QStringLiteral("Costs"), cost ? tiz::Value(*cost) : tiz::Value::null());
            row.set(QStringLiteral("Warehouse"),
                tiz::core::LineLocation::stored(
                    Module1::MatchQbLocation(db, line(u"ClassRef_ListID"), line(u"ClassRef_FullName"))));
            row.add({ { "Customer", "CustomerRef_ListID", Conversion::Match, &Module1::MatchQbCustomer,
                        "CustomerRef_FullName" } },
                line);
        } else {
            row.set(QStringLiteral("Warehouse"), tiz::core::LineLocation::stored(headerLocation));
        }
        const std::int32_t product = item.product;
        const Row *known = knownProduct(lookups, line);
        row.set(QStringLiteral("ProductKey"), product);
        const QString itemName = line(u"ItemName");
        if (!itemName.trimmed().isEmpty())
            row.setText(QStringLiteral("ProductCode"), itemName);
        else
            row.setText(QStringLiteral("ProductCode"), known ? known->value(2).toText() : productName(db, product));
        return lineKey > 0 ? ImportDatabase::updateStep(table, latin(kind.lineKeyColumn), lineKey, row.columns(), row.values())
                           : ImportDatabase::insertStep(table, row.columns(), row.values());
    }

    // The items whose stock the document's lines count in, held as every
    // writer of an item's stock or cost holds them (in key order, to the
    // end of the transaction): the lines' new items and the items of the
    // lines stored under the number, which the writes replace. In a batch
    // of the walk its head holds them already (holdBatchItems); this hold
    // stands for a document imported alone. None for a kind whose lines
    // move no stock.
    std::vector<tiz::db::BatchStep> stockItemsHold(ImportDatabase &db, const DocumentKind &kind,
        const std::vector<std::int64_t> &products, const QString &number)
    {
        if (!kind.movesStock)
            return {};
        return tiz::core::ItemRowsLock::of(db.connection().engine(), tiz::core::ItemKeySet(products),
            QStringLiteral("SELECT ProductKey FROM %1 WHERE %2 = ?").arg(latin(kind.lineTable), latin(kind.numberColumn)),
            { tiz::Value(number) });
    }

    // The lines stored under the number are overwritten in key order by the
    // answer's lines; surplus rows go, missing ones are added: all of it
    // sent together after the hold of their items, whatever the number of
    // lines. A bill's items then take their cost from every receipt of
    // them as it stands under that hold, this one's lines included.
    void rewriteLines(ImportDatabase &db, const DocumentKind &kind, const QList<EntryView> &lines,
        const QString &number, const tiz::Value &headerLocation, const tiz::Value &party, Lookups *lookups)
    {
        // A bill's stored lines give their items too (the last column): an
        // item a line no longer names takes what its other rows give.
        const QList<Row> stored = db.rows(QStringLiteral("SELECT %1%4%5 FROM %2 WHERE %3 = ? ORDER BY %1")
                                              .arg(latin(kind.lineKeyColumn), latin(kind.lineTable),
                                                  latin(kind.numberColumn),
                                                  kind.lineRoles ? QStringLiteral(", TxnLineID, LineRole") : QString(),
                                                  kind.billLines ? QStringLiteral(", ProductKey") : QString()),
            { number });
        // QuickBooks' lines are the user's own, but for those the exchange
        // made of the shipping box or a header discount here and sent: the
        // same line of QuickBooks' (its TxnLineID) keeps its role, wherever
        // it now stands.
        QHash<QString, int> roles;
        if (kind.lineRoles)
            for (const Row &line : stored)
                if (const QString id = line.value(1).toText().trimmed(); !id.isEmpty())
                    roles.insert(id, int(Module1::NumOrZero(line.value(2))));
        std::vector<LineItem> items;
        std::vector<std::int64_t> products;
        items.reserve(size_t(lines.size()));
        products.reserve(size_t(lines.size()));
        for (const EntryView &line : lines) {
            items.push_back(lineItem(db, line, lookups));
            products.push_back(items.back().product);
        }
        const std::vector<std::optional<double>> costs
            = kind.billLines ? billCosts(lines, items) : std::vector<std::optional<double>>(items.size());
        std::vector<tiz::db::BatchStep> writes = stockItemsHold(db, kind, products, number);
        for (qsizetype i = 0; i < lines.size(); ++i)
            writes.push_back(lineWrite(db, kind, lines[i], number, headerLocation,
                i < stored.size() ? keyOf(stored[i].value(0)) : 0,
                roles.value(lines[i](u"TxnLineID").trimmed(), tiz::schema::LineRole::kOrdinary),
                items[size_t(i)], costs[size_t(i)], lookups));
        for (qsizetype i = lines.size(); i < stored.size(); ++i)
            writes.push_back({ QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                   .arg(latin(kind.lineTable), latin(kind.lineKeyColumn)),
                { stored[i].value(0) } });
        if (kind.billLines) {
            std::vector<tiz::core::ItemCosts::Line> costed;
            costed.reserve(items.size());
            for (qsizetype i = 0; i < lines.size(); ++i) {
                costed.emplace_back();
                costed.back().productKey = items[size_t(i)].product;
                costed.back().receivPrice = tiz::Value(importDouble(lines[i](u"Rate")));
            }
            std::vector<std::int64_t> storedItems;
            for (const Row &line : stored)
                storedItems.push_back(keyOf(line.value(line.size() - 1)));
            std::vector<tiz::db::BatchStep> itemCosts
                = tiz::core::ItemCosts::writes(db.connection().engine(), costed, party, storedItems);
            writes.insert(writes.end(), std::make_move_iterator(itemCosts.begin()),
                std::make_move_iterator(itemCosts.end()));
        }
        db.executeBatch(writes);
    }

    template<typename Record> std::shared_ptr<Record> recordOf(const EntryView &view)
    {
        auto record = std::make_shared<Record>();
        for (int member = 0; member < Record::memberCount; ++member)
            (*record)[member] = view(Record::memberName(member));
        return record;
    }

    // QuickBooks' invoice in the form the export's query reads it.
    HeldInvoice heldInvoice(const EntryView &header, const QList<EntryView> &lines)
    {
        HeldInvoice held { recordOf<cInvoice>(header), {} };
        for (const EntryView &line : lines)
            held.lines.append(recordOf<InvoiceItem>(line));
        return held;
    }

    // What the import does with an invoice found here. One changed here
    // since its last exchange with QuickBooks stays as it stands, for the
    // next export; so does one that bills what QuickBooks cannot bill as it
    // stands (its user mends it). An invoice whose changes QuickBooks
    // refused is written from QuickBooks' and named.
    enum class Judgement { Write, Kept, Unsendable, Replaced };

    // An invoice found here for QuickBooks' invoice: one whose add went
    // unanswered takes QuickBooks' TxnID and copy first; then one changed
    // here since its last exchange, or billing what QuickBooks cannot, is
    // kept.
    Judgement judgeFound(ImportedInvoiceCopies &copies, std::int32_t key, bool marked, const EntryView &header,
        const QList<EntryView> &lines)
    {
        try {
            const HeldInvoice held = heldInvoice(header, lines);
            if (marked)
                copies.takeHeld(key, held);
            switch (copies.changedHere(key, held)) {
            case ImportedInvoiceCopies::SinceExchange::Changed:
                return Judgement::Kept;
            case ImportedInvoiceCopies::SinceExchange::Unsendable:
                return Judgement::Unsendable;
            case ImportedInvoiceCopies::SinceExchange::Refused:
                return Judgement::Replaced;
            case ImportedInvoiceCopies::SinceExchange::Unchanged:
                break;
            }
            return Judgement::Write;
        } catch (const ExportFailure &failure) {
            throw ImportFailure(failure.description());
        }
    }

    // An invoice the import names in its closing box, by its number here.
    struct NamedInvoice
    {
        enum class Why {
            Kept, // changed here since its last exchange: kept as it stands
            Unsendable, // billing what QuickBooks cannot bill: kept as it stands
            Replaced, // written in place of changes QuickBooks refused
            Rebilled, // written from QuickBooks' invoice, which bills another total
        };
        QString number; // with the totals, for one rebilled
        Why why = Why::Kept;
    };

    // copies keeps what an imported invoice holds; it is made once per run.
    // An invoice kept as it stands here (changed since its last exchange,
    // or billing what QuickBooks cannot) gives its number in *named and
    // counts as not written; one written in place of changes QuickBooks
    // refused gives its number too, and one whose total the write changed
    // its number with both totals.
    // `stored`: the number the document was stored under, when written.
    int importTransaction(ImportDatabase &db, TransactionKind which, const EntryView &header,
        const LineIndex &lineIndex, ImportedInvoiceCopies *copies, Lookups *lookups, NamedInvoice *named = nullptr,
        QString *stored = nullptr)
    {
        const DocumentKind &kind = documentKind(which);
        if (kind.needsParty && header(u"CustomerRef_FullName").isEmpty())
            return 0;
        const QString table = latin(kind.table);
        const QString keyColumn = latin(kind.keyColumn);
        const QString numberColumn = latin(kind.numberColumn);
        const QString txnId = header(u"TxnID");

        std::int32_t key = 0;
        QString oldNumber;
        // A register sale's rounding under its prices, with the total it
        // describes: a total QuickBooks changed takes it off.
        std::optional<std::pair<double, double>> tillRounding;
        // An invoice's total before the import: one it changes is named.
        std::optional<tiz::core::Money> oldTotal;
        if (!txnId.trimmed().isEmpty()) {
            const QList<Row> found = db.rows(
                QStringLiteral("SELECT %1, %2%4 FROM %3 WHERE TxnID = ? ORDER BY %1")
                    .arg(keyColumn, numberColumn, table,
                        copies ? QStringLiteral(", TillRounding, Total") : QString()),
                { ImportDatabase::cut(table, QStringLiteral("TxnID"), txnId) });
            if (!found.isEmpty()) {
                key = keyOf(found.first().value(0));
                oldNumber = found.first().value(1).toText();
                if (copies && found.first().value(2).toDouble() != 0)
                    tillRounding = { found.first().value(2).toDouble(), found.first().value(3).toDouble() };
                if (copies)
                    oldTotal = tiz::core::Money::fromDouble(found.first().value(3).toDouble());
            }
        }
        bool marked = false;
        // An invoice whose add went unanswered here is this one of
        // QuickBooks: it takes QuickBooks' invoice rather than a second
        // invoice being added beside it.
        if (key == 0 && copies && !txnId.trimmed().isEmpty()) {
            try {
                if (const auto found = copies->takeMarked(header(u"RefNumber"), header(u"CustomerRef_FullName"))) {
                    key = found->key;
                    oldNumber = found->number;
                    marked = true;
                }
            } catch (const ExportFailure &failure) {
                throw ImportFailure(failure.description());
            }
        }

        // What changed here since the last exchange is never undone: the
        // next export sends it.
        if (copies && key > 0) {
            const Judgement judged = judgeFound(*copies, key, marked, header, lineIndex.value(txnId));
            if (judged != Judgement::Write && named)
                *named = { oldNumber,
                    judged == Judgement::Replaced         ? NamedInvoice::Why::Replaced
                        : judged == Judgement::Unsendable ? NamedInvoice::Why::Unsendable
                                                          : NamedInvoice::Why::Kept };
            if (judged == Judgement::Kept || judged == Judgement::Unsendable)
                return 0;
        }

        RowValues row(db, table);
        row.set(numberColumn, UniqueDocumentNumber(db, which, header(u"RefNumber"), key));
        addDates(row, kind, header);
        row.set(latin(kind.partyColumn), partyKey(db, kind, header, lookups));
        row.set(QStringLiteral("Total"), documentTotal(which, header));
        if (tillRounding
            && tiz::core::Money::fromDouble(tillRounding->second)
                != tiz::core::Money::fromDouble(documentTotal(which, header)))
            row.set(QStringLiteral("TillRounding"), 0);
        row.setText(QStringLiteral("TxnID"), txnId);
        // The customer's P.O. number comes back as the export sends it, so an
        // exported invoice reads back whole and compares equal next time.
        if (which == TransactionKind::Invoice) {
            addCustomerTax(db, row, header, lookups);
            addInvoiceTax(row, header);
            row.setText(QStringLiteral("POrder"), header(u"PONumber"));
            // The print flag too, or the next export would clear it in QuickBooks.
            const QString toBePrinted = header(u"IsToBePrinted").trimmed();
            if (!toBePrinted.isEmpty())
                row.set(QStringLiteral("TOBEPRINTED"),
                    toBePrinted.compare(u"true", Qt::CaseInsensitive) == 0 || toBePrinted == u"1" ? 1 : 0);
        }
        if (key == 0 && kind.newHasTxnType)
            row.set(QStringLiteral("TxnType"), 0);
        // QuickBooks names no location of a document: a new one stands at
        // the company's own, as a document saved here without one does.
        if (key == 0)
            row.set(QStringLiteral("Warehouse"), tiz::core::LineLocation::stored(tiz::Value(0)));
        const bool isNew = key == 0;
        key = saveImportedRow(db, table, keyColumn, key, row);

        const QList<Row> saved
            = db.rows(QStringLiteral("SELECT %1, Warehouse, %4 FROM %2 WHERE %3 = ?")
                          .arg(numberColumn, table, keyColumn, latin(kind.partyColumn)),
                { key });
        const QString number = saved.value(0).value(0).toText();
        const tiz::Value location = saved.value(0).value(1);
        if (stored)
            *stored = number;
        // A document whose number changed takes its stored lines along.
        if (!isNew && oldNumber != number)
            db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                           .arg(latin(kind.lineTable), numberColumn),
                { number, oldNumber });

        const QList<EntryView> lines = lineIndex.value(txnId);
        rewriteLines(db, kind, lines, number, location, saved.value(0).value(2), lookups);
        storeBalance(db, which, key);
        // A total QuickBooks changed is never taken silently: the closing
        // box names the invoice with what it billed and bills now.
        const tiz::core::Money newTotal = tiz::core::Money::fromDouble(documentTotal(which, header));
        if (oldTotal && !isNew && *oldTotal != newTotal && named && named->number.isEmpty())
            *named = { QStringLiteral("%1 (%2 now %3)")
                           .arg(number, oldTotal->toText(Module1::gAmountDecimals),
                               newTotal.toText(Module1::gAmountDecimals)),
                NamedInvoice::Why::Rebilled };
        // What the invoice holds now is what QuickBooks holds: an export
        // sends only what changes here from now on.
        if (copies) {
            try {
                copies->keep(key, header(u"EditSequence"));
            } catch (const ExportFailure &failure) {
                throw ImportFailure(failure.description());
            }
        }
        return 1;
    }

    // The items the documents first..last of the piece name, and those of
    // the lines stored under them, held at the head of their batch: the
    // hold of each document's own save then takes nothing new, so the
    // batch never takes one item after another out of key order. None for
    // a kind whose lines move no stock. False when the hold failed (the
    // connection holds the reason).
    bool holdBatchItems(ImportDatabase &db, const DocumentKind &kind, const QList<EntryView> &headers,
        const LineIndex &lineIndex, int first, int last, ImportedInvoiceCopies *copies)
    {
        // The batch stores many numbers: it holds the kind's numbers whole,
        // ahead of the items, and a clerk's save of one of them waits for
        // it (NumberHolds).
        std::vector<tiz::db::BatchStep> numbers
            = tiz::numbering::NumberHolds::ofTables(db.connection().engine(), { latin(kind.table) });
        if (!kind.movesStock)
            return numbers.empty() || db.connection().executeBatch(numbers);
        DocumentItemsHold hold(latin(kind.table), latin(kind.lineTable), latin(kind.numberColumn));
        try {
            for (int position = first; position <= last; ++position) {
                const EntryView &header = headers[position - 1];
                hold.addTxnId(header(u"TxnID"));
                hold.addNumber(header(u"RefNumber"));
                hold.addItem(header(u"ItemSalesTaxRef_ListID"), header(u"ItemSalesTaxRef_FullName"));
                // An invoice whose add went unanswered is written where it stands here.
                if (copies)
                    if (const auto marked = copies->findMarked(header(u"RefNumber"), header(u"CustomerRef_FullName")))
                        hold.addNumber(marked->number);
                for (const EntryView &line : lineIndex.value(header(u"TxnID")))
                    hold.addItem(line(u"ItemID"), line(u"ItemName"));
            }
        } catch (const ExportFailure &) {
            return false;
        }
        return hold.hold(db, std::move(numbers));
    }

    LineIndex takeLines(TransactionKind kind)
    {
        switch (kind) {
        case TransactionKind::Invoice:
            return takeLineIndex(modQuickBooks::QbInvoiceLines);
        case TransactionKind::Bill:
            return takeLineIndex(modQuickBooks::QbBillLines);
        case TransactionKind::PurchaseOrder:
            break;
        }
        return takeLineIndex(modQuickBooks::QbPurchaseOrderLines);
    }

    QList<EntryView> takeHeaders(TransactionKind kind)
    {
        switch (kind) {
        case TransactionKind::Invoice:
            return takeEntries(modQuickBooks::QbInvoices);
        case TransactionKind::Bill:
            return takeEntries(modQuickBooks::QbBills);
        case TransactionKind::PurchaseOrder:
            break;
        }
        return takeEntries(modQuickBooks::QbPurchaseOrders);
    }

} // namespace

QString UniqueDocumentNumber(
    ImportDatabase &db, TransactionKind which, const QString &refNumber, std::int32_t ownKey)
{
    const DocumentKind &kind = documentKind(which);
    const QString table = latin(kind.table);
    const QString numberColumn = latin(kind.numberColumn);
    const QString check = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 <> ?")
                              .arg(latin(kind.keyColumn), table, numberColumn);
    const QString base = refNumber.trimmed();
    // A document QuickBooks gave no number takes the one the program would
    // draw for a new document of its kind: in the kind's own series, past
    // every number stored.
    if (base.isEmpty()) {
        // One stored already keeps the number it was given.
        if (ownKey > 0) {
            const QList<Row> stored = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                                  .arg(numberColumn, table, latin(kind.keyColumn)),
                                              { ownKey });
            const QString number = stored.value(0).value(0).toText().trimmed();
            if (!number.isEmpty())
                return number;
        }
        const std::optional<QString> drawn = documentKind(which).nextNumber(db.connection());
        if (!drawn)
            throw ImportFailure(db.connection().errors().value(0).description);
        return *drawn;
    }
    const auto sixDigits = [](int i) { return QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')); };
    QString candidate = ImportDatabase::cut(table, numberColumn, base);
    for (int i = 1; i < 10000;) {
        if (db.rows(check, { candidate, ownKey }).isEmpty())
            return candidate;
        ++i;
        candidate = ImportDatabase::cut(table, numberColumn, sixDigits(i) + u'-' + candidate);
    }
    return candidate;
}

ImportReport importTransactions(ImportDatabase &db, TransactionKind kind, const QString &fromDate,
    const QString &toDate, const RunHooks &hooks)
{
    std::optional<ImportedInvoiceCopies> copies;
    if (kind == TransactionKind::Invoice)
        copies.emplace(db.connection());
    RecordLoop loop(db);
    Lookups lookups;
    // The invoices kept as they stand here or replaced, by their place in
    // the piece, listed once their batch is stored.
    QHash<int, NamedInvoice> namedAt;
    QStringList kept, unsendable, replaced, rebilled;
    // The numbers stored, by their place in the piece, for the kind's
    // counter once their batch is stored (the three kinds' LastNum columns
    // bear their number columns' names).
    QHash<int, QString> storedAt;
    tiz::numbering::ImportedNumbers numbers;
    const DocumentKind &numbered = documentKind(kind);
    loop.setSettledHook([&](int position, bool saved) {
        if (saved && namedAt.contains(position)) {
            const NamedInvoice &named = namedAt[position];
            switch (named.why) {
            case NamedInvoice::Why::Kept:
                kept.append(named.number);
                break;
            case NamedInvoice::Why::Unsendable:
                unsendable.append(named.number);
                break;
            case NamedInvoice::Why::Replaced:
                replaced.append(named.number);
                break;
            case NamedInvoice::Why::Rebilled:
                rebilled.append(named.number);
                break;
            }
        }
        if (saved && storedAt.contains(position))
            numbers.add(latin(numbered.numberColumn), { latin(numbered.table), latin(numbered.numberColumn) },
                        storedAt.value(position));
    });
    ImportReport report = importInPieces(documentKind(kind).query, fromDate, toDate, hooks, [&](const RunHooks &pieceHooks) {
        const QList<EntryView> headers = takeHeaders(kind);
        const LineIndex lines = takeLines(kind);
        lookups.readPiece(db, documentKind(kind), headers, lines);
        namedAt.clear();
        storedAt.clear();
        loop.setBatchOpenedHook([&](int first, int last) {
            return holdBatchItems(db, documentKind(kind), headers, lines, first, last, copies ? &*copies : nullptr);
        });
        const LoopOutcome outcome = loop.run(
            int(headers.size()),
            [&](int position) {
                NamedInvoice named;
                QString stored;
                const int written = importTransaction(db, kind, headers[position - 1], lines,
                                                      copies ? &*copies : nullptr, &lookups, &named, &stored);
                if (named.number.isEmpty())
                    namedAt.remove(position);
                else
                    namedAt.insert(position, named);
                if (stored.isEmpty())
                    storedAt.remove(position);
                else
                    storedAt.insert(position, stored);
                return written;
            },
            [&](int position) {
                const EntryView &header = headers[position - 1];
                return QStringLiteral("%1 \"%2\" (%3)")
                    .arg(latin(documentKind(kind).table), header(u"RefNumber"), header(u"TxnID"));
            },
            pieceHooks);
        ImportReport piece;
        piece.updated = outcome.written();
        piece.stopped = outcome.stopped;
        piece.failures = outcome.failures;
        return piece;
    });
    report.kept = kept;
    report.unsendable = unsendable;
    report.replaced = replaced;
    report.rebilled = rebilled;
    // The next document of the kind follows the ones QuickBooks gave.
    std::vector<tiz::db::BatchStep> raises = numbers.raises(db.connection().dialect());
    try {
        if (!raises.empty())
            db.executeBatch(raises);
    } catch (const ImportFailure &failure) {
        report.failures << QStringLiteral("LastNum: %1").arg(failure.description());
    }
    return report;
}

} // namespace qb

namespace modQuickBooks {

int ImportInvoice(qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines)
{
    qb::ImportedInvoiceCopies copies(db.connection());
    return qb::importTransaction(db, qb::TransactionKind::Invoice, header, lines, &copies, nullptr);
}

int ImportBill(qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines)
{
    return qb::importTransaction(db, qb::TransactionKind::Bill, header, lines, nullptr, nullptr);
}

int ImportPurchaseOrder(qb::ImportDatabase &db, const qb::EntryView &header, const qb::LineIndex &lines)
{
    return qb::importTransaction(db, qb::TransactionKind::PurchaseOrder, header, lines, nullptr, nullptr);
}

} // namespace modQuickBooks
