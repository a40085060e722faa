#include "documents/purchasing/receiving/itemcosts.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "db/storednumber.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QHash>

#include <cmath>

namespace tiz::documents {

namespace itemcosts_detail {

    struct ItemFigures
    {
        double received = 0;
        double amount = 0;
        QString method;
        double percent = 0;
        // A discount item: its cost is its percent or amount, never costed.
        bool discount = false;
        // What the item holds now, so that an item already costed as the
        // receipt gives is not written again.
        tiz::Value yourCost, listPrice, salesPrice, preferredVendor;
    };

    // Money is stored to 4 decimals: a figure within half of the last
    // decimal is the one stored.
    bool sameAmount(const tiz::Value &stored, double amount)
    {
        return !stored.isEmptyOrNull() && Module1::IsNumeric(stored)
            && std::fabs(Module1::NumOrZero(stored) - amount) < 0.00005;
    }

    bool sameValue(const tiz::Value &stored, const tiz::Value &value)
    {
        if (value.isEmptyOrNull())
            return stored.isEmptyOrNull();
        return sameAmount(stored, Module1::NumOrZero(value));
    }

    // The sums over the item's counted stock rows and its pricing, for every
    // item of the receipt, in one read.
    QString figuresSql()
    {
        return QStringLiteral(
            "SELECT Product.ProductKey, Product.MethodSales, Product.PercentSales, Sums.SumReceived, Sums.SumAmount,"
            " Product.YourCost, Product.ListPrice, Product.SalesPrice, Product.PrefVendorKey, Product.ProdType"
            " FROM Product LEFT JOIN (SELECT ReceiverDetail.ProductKey AS ProductKey,"
            " SUM(ReceiverDetail.ToDayReceiv) AS SumReceived,"
            " SUM(ReceiverDetail.ToDayReceiv * ReceiverDetail.Costs) AS SumAmount"
            " FROM ReceiverDetail WHERE ReceiverDetail.Transfer = 0"
            " AND (ReceiverDetail.Status < 2 OR ReceiverDetail.Status IS NULL)"
            " AND ReceiverDetail.ProductKey IN (SELECT Mine.ProductKey FROM ReceiverDetail Mine"
            " WHERE Mine.ReceiverNomer = ?)"
            " GROUP BY ReceiverDetail.ProductKey) Sums ON Sums.ProductKey = Product.ProductKey"
            " WHERE Product.ProductKey IN (SELECT Mine.ProductKey FROM ReceiverDetail Mine"
            " WHERE Mine.ReceiverNomer = ?)");
    }

    std::optional<QHash<std::int64_t, ItemFigures>> readFigures(db::Connection &connection, const QString &number)
    {
        const db::BatchStep read = ItemCosts::figuresRead(number);
        db::Statement rows = connection.prepare(read.sql, db::Connection::StatementUse::Once);
        if (!rows.isValid() || !rows.exec(read.values))
            return std::nullopt;
        QHash<std::int64_t, ItemFigures> figures;
        while (rows.next()) {
            ItemFigures item;
            item.method = Module1::FieldText(rows.value(1)).toText().trimmed();
            item.percent = Module1::NumOrZero(Module1::FieldNum(rows.value(2)));
            item.received = Module1::NumOrZero(Module1::NullToZero(rows.value(3)));
            item.amount = Module1::NumOrZero(Module1::NullToZero(rows.value(4)));
            item.yourCost = rows.value(5);
            item.listPrice = rows.value(6);
            item.salesPrice = rows.value(7);
            item.preferredVendor = rows.value(8);
            item.discount = Module1::NumOrZero(Module1::NullToZero(rows.value(9))) == DiscountItem::kItemKind;
            figures.insert(rows.value(0).toInteger(), item);
        }
        if (rows.failed())
            return std::nullopt;
        return figures;
    }

}  // namespace itemcosts_detail

std::optional<double> ItemCosts::salesPrice(const QString &method, double percent, double cost, double listPrice)
{
    if (method == QLatin1String("% Markup from Cost"))
        return (100 + percent) / 100 * cost;
    if (method == QLatin1String("Margin from Cost")) {
        // No price keeps a margin of all of it or more.
        if (percent >= 100)
            return std::nullopt;
        return cost / ((100 - percent) / 100);
    }
    if (method == QLatin1String("Discount from List"))
        return (100 - percent) / 100 * listPrice;
    return std::nullopt;
}

db::BatchStep ItemCosts::figuresRead(const QString &receiptNumber)
{
    return { itemcosts_detail::figuresSql(), { receiptNumber, receiptNumber } };
}

bool ItemCosts::update(db::Connection &connection, const QString &receiptNumber, const std::vector<Line> &lines,
                       const tiz::Value &vendor)
{
    std::optional<std::vector<db::BatchStep>> steps = updates(connection, receiptNumber, lines, vendor);
    return steps && (steps->empty() || connection.executeBatch(*steps));
}

std::optional<std::vector<db::BatchStep>> ItemCosts::updates(db::Connection &connection,
                                                             const QString &receiptNumber,
                                                             const std::vector<Line> &lines, const tiz::Value &vendor)
{
    using namespace itemcosts_detail;
    // Each item once, in the order of its last line, which gives its list price.
    QHash<std::int64_t, size_t> lastLine;
    std::vector<std::int64_t> order;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::int64_t key = lines[i].productKey;
        if (key <= 0)
            continue;
        if (!lastLine.contains(key))
            order.push_back(key);
        lastLine.insert(key, i);
    }
    std::vector<db::BatchStep> steps;
    if (order.empty())
        return steps;
    const std::optional<QHash<std::int64_t, ItemFigures>> figures = readFigures(connection, receiptNumber);
    if (!figures)
        return std::nullopt;
    const bool hasVendor = Module1::NumOrZero(Module1::FieldNum(vendor)) > 0;
    const QString withVendor = QStringLiteral(
        "UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = COALESCE(?, SalesPrice), PrefVendorKey = ?"
        " WHERE ProductKey = ?");
    const QString withoutVendor = QStringLiteral(
        "UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = COALESCE(?, SalesPrice) WHERE ProductKey = ?");
    for (std::int64_t key : order) {
        const auto found = figures->constFind(key);
        if (found == figures->cend())
            continue;  // no such item
        const ItemFigures &item = *found;
        if (item.discount)
            continue;  // what its lines hold is a share of the others, not a cost
        const double cost = item.received != 0 ? item.amount / item.received : 0;
        const tiz::Value &listValue = lines[lastLine.value(key)].receivPrice;
        const tiz::Value list = listValue.isEmptyOrNull() ? tiz::Value::null() : Module1::FieldNum(listValue);
        const std::optional<double> price
            = salesPrice(item.method, item.percent, cost, Module1::NumOrZero(Module1::FieldNum(listValue)));
        const tiz::Value sales = price ? tiz::Value(*price) : tiz::Value::null();
        // Every item of the receipt is costed, also on a re-save whose line
        // of it is unchanged (its cost may have been changed elsewhere);
        // only an item that holds these figures already is left unwritten.
        if (sameAmount(item.yourCost, cost) && sameValue(item.listPrice, list)
            && (!price || sameAmount(item.salesPrice, *price))
            && (!hasVendor || sameValue(item.preferredVendor, Module1::FieldNum(vendor))))
            continue;
        // The prices keep their columns' places.
        const tiz::Value listBound = schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("ListPrice"), list);
        const tiz::Value salesBound =
            schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("SalesPrice"), sales);
        if (hasVendor)
            steps.push_back({ withVendor, { cost, listBound, salesBound, Module1::FieldNum(vendor), tiz::Value(key) } });
        else
            steps.push_back({ withoutVendor, { cost, listBound, salesBound, tiz::Value(key) } });
    }
    return steps;
}

}  // namespace tiz::documents
