/*
 * Looks up the items that document lines are entered with. Each lookup builds a SELECT over the
 * column list from itemColumns(), whose column names come from the LinePolicy while the typed text
 * is bound as parameters. It runs through run(), which throws on any failure, and turns each row
 * into a LineItem with read(). Stock figures come from ModuleSQL query texts, built once per
 * engine in function-local statics shared by every catalogue. byCodeOrName() can also read stock:
 * on a server it sends the item and stock reads ahead together, while SQLite reads the stock by
 * the name it found.
 */
#include "documents/frame/lines/itemcatalogue.h"

#include "core/values/discountitem.h"
#include "core/values/fieldvalues.h"
#include "db/views/itemstockquery.h"
#include "documents/frame/lines/linepolicy.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <stdexcept>

namespace tiz::documents {

void ItemCatalogue::raise() const
{
    // QList::value(0) yields an empty entry when there are no errors, so the fixed message is used
    // then.
    const QString description = m_connection.errors().value(0).description;
    throw std::runtime_error(
        (description.isEmpty() ? QStringLiteral("The item list could not be read.") : description)
            .toStdString());
}

db::Statement ItemCatalogue::run(const QString &sql, const QList<tiz::Value> &values) const
{
    db::Statement query = m_connection.prepare(sql);
    // An invalid prepare, a failed exec or a failed state all end in raise(); callers step the
    // returned statement with next().
    if (!query.isValid() || !query.exec(values) || query.failed())
        raise();
    return query;
}

QString ItemCatalogue::itemColumns(bool typed) const
{
    // A typed lookup uses the policy's typed description and tax sources where they are set, and
    // falls back to the regular ones where they are not.
    const char *description = typed && m_policy.typedDescriptionSource ? m_policy.typedDescriptionSource
                                                                        : m_policy.descriptionSource;
    const char *tax = typed && m_policy.typedTaxSource ? m_policy.typedTaxSource : m_policy.taxSource;
    // The policy names fixed columns of Product, never outside text.
    QString columns = QStringLiteral(
        "Product.ProductKey, Product.FullName, Product.%1 AS ItemDescription, Product.ProdType,"
        " Product.%2 AS ItemTaxable, Product.%3 AS ItemPrice, Product.HoldSales,"
        " Product.PrintItemsGroup, Product.NonStock, Product.NonDepleting, Product.MethodSales")
        .arg(QLatin1String(description), QLatin1String(tax), QLatin1String(m_policy.priceSource));
    // ItemCost is selected only when the policy has a cost source, and read() reads it under the
    // same test, so the two conditions must stay matched.
    if (m_policy.costSource)
        columns += QStringLiteral(", Product.%1 AS ItemCost").arg(QLatin1String(m_policy.costSource));
    return columns;
}

LineItem ItemCatalogue::read(const db::Statement &row) const
{
    LineItem item;
    // Numbers pass through NumOrZero, so a Null key, type or price reads as 0, and each flag is
    // true for any non-zero value.
    item.key = std::int32_t(
        Module1::NumOrZero(Module1::FieldNum(row.value(QStringLiteral("ProductKey")))));
    item.fullName = Module1::FieldText(row.value(QStringLiteral("FullName"))).toText();
    item.description = Module1::FieldText(row.value(QStringLiteral("ItemDescription"))).toText();
    item.prodType
        = int(Module1::NumOrZero(Module1::FieldNum(row.value(QStringLiteral("ProdType")))));
    // The line's kind is derived from the product type together with the MethodSales text.
    item.lineType = DiscountItem::lineKind(
        item.prodType, Module1::FieldText(row.value(QStringLiteral("MethodSales"))).toText());
    item.taxable = Module1::NumOrZero(row.value(QStringLiteral("ItemTaxable"))) != 0;
    item.price = Module1::NumOrZero(Module1::FieldNum(row.value(QStringLiteral("ItemPrice"))));
    item.holdSales = Module1::NumOrZero(row.value(QStringLiteral("HoldSales"))) != 0;
    // PrintItemsGroup is kept as read, Null included.
    item.printItemsGroup = row.value(QStringLiteral("PrintItemsGroup"));
    item.nonStock = Module1::NumOrZero(row.value(QStringLiteral("NonStock"))) != 0;
    item.nonDepleting = Module1::NumOrZero(row.value(QStringLiteral("NonDepleting"))) != 0;
    if (m_policy.costSource)
        item.cost = row.value(QStringLiteral("ItemCost"));
    return item;
}

QString ItemCatalogue::byCodeOrNameCondition(const QString &product)
{
    // Both placeholders take the same text, so one lookup matches either column; when a code and a
    // name hit different items, the caller's ORDER BY picks the lowest key.
    return QStringLiteral("%1.ProductCode = ? OR %1.ProductName = ?").arg(product);
}

std::optional<LineItem> ItemCatalogue::byCodeOrName(const QString &text, bool withStock) const
{
    const QString sql = QStringLiteral("SELECT %1 FROM Product WHERE %2 ORDER BY Product.ProductKey")
                            .arg(itemColumns(true), byCodeOrNameCondition(QStringLiteral("Product")));
    const QList<tiz::Value> values { tiz::Value(text), tiz::Value(text) };
    // A server takes both reads in one round trip; a file reads the stock
    // by the name found, without finding the item a second time.
    const bool byFoundName = m_connection.engine() == db::Engine::Sqlite;
    // The stock statement gets the same two bound values, so its subquery finds the same item as
    // the item read.
    if (withStock && !byFoundName)
        m_connection.readAhead({ { sql, values }, { onHandByCodeOrNameSql(), values } });
    db::Statement query = run(sql, values);
    // An empty result is "no such item" unless the statement failed.
    if (!query.next()) {
        if (query.failed())
            raise();
        return std::nullopt;
    }
    LineItem item = read(query);
    // The stock read looks the item up by the name the line shows, as
    // onHand() does; a name with outer blanks is looked up by itself.
    if (!withStock || item.fullName != item.fullName.trimmed())
        return item;
    // SQLite with a non-empty name reads stock by the found full name; a server, or an empty name,
    // uses the code-or-name form, which on a server matches the statement sent ahead.
    db::Statement stock = byFoundName && !item.fullName.isEmpty()
        ? run(onHandSql(), { tiz::Value(item.fullName) })
        : run(onHandByCodeOrNameSql(), values);
    // stockRead is set even when the stock query returns no row; onHand then keeps the value
    // read() gave it.
    item.stockRead = true;
    if (stock.next())
        item.onHand = Module1::NumOrZero(Module1::NullToZero(stock.value(QStringLiteral("On_Hand"))));
    else if (stock.failed())
        raise();
    return item;
}

std::optional<LineItem> ItemCatalogue::byKey(std::int32_t key) const
{
    // byKey uses the regular, not the typed, description and tax sources.
    db::Statement query
        = run(QStringLiteral("SELECT %1 FROM Product WHERE ProductKey = ?").arg(itemColumns()),
            { tiz::Value(key) });
    if (!query.next()) {
        if (query.failed())
            raise();
        return std::nullopt;
    }
    return read(query);
}

QList<LineItem> ItemCatalogue::components(std::int32_t groupKey) const
{
    db::Statement query
        = run(QStringLiteral("SELECT %1, ProductSet.Quantity AS SetQuantity FROM ProductSet"
                             " LEFT JOIN Product ON ProductSet.Component = Product.ProductKey"
                             " WHERE ProductSet.ProductGroup = ? ORDER BY ProductSet.Pkey")
                  .arg(itemColumns(true)),
            { tiz::Value(groupKey) });
    QList<LineItem> result;
    while (query.next()) {
        LineItem item = read(query);
        // Each component carries its ProductSet quantity beside the item's own fields.
        item.setQuantity
            = Module1::NumOrZero(Module1::FieldNum(query.value(QStringLiteral("SetQuantity"))));
        result << item;
    }
    if (query.failed())
        raise();
    return result;
}

namespace itemcatalogue_detail {

    // A statement text made once for each engine: the stock reads run at
    // every item or quantity typed.
    class EngineTexts
    {
    public:
        // Both texts are built at construction, whatever engine is in use.
        template <typename Make>
        explicit EngineTexts(Make make)
            : m_file(make(db::Engine::Sqlite))
            , m_server(make(db::Engine::Postgres))
        {
        }
        // Only Postgres gets the server text; every other engine gets the file text.
        const QString &of(db::Engine engine) const { return engine == db::Engine::Postgres ? m_server : m_file; }

    private:
        QString m_file;
        QString m_server;
    };

} // namespace itemcatalogue_detail

QString ItemCatalogue::onHandSql() const
{
    // The Stock view's figure for this item, read through the item's own lines.
    static const itemcatalogue_detail::EngineTexts texts(
        [](db::Engine engine) { return ModuleSQL::ItemStockQuery(engine, QStringLiteral("FullName")); });
    return texts.of(m_connection.engine());
}

// The stock figures of the item that byCodeOrName() finds, through its full name.
QString ItemCatalogue::onHandByCodeOrNameSql() const
{
    // The subquery takes the lowest-keyed item matching the code or name, the same item
    // byCodeOrName() reads first, so the stock belongs to the item shown.
    static const itemcatalogue_detail::EngineTexts texts([](db::Engine engine) {
        return ModuleSQL::ItemStockQueryWhere(engine,
            QStringLiteral("Product.FullName = (SELECT Found.FullName FROM Product Found WHERE %1"
                           " ORDER BY Found.ProductKey LIMIT 1)")
                .arg(byCodeOrNameCondition(QStringLiteral("Found"))));
    });
    return texts.of(m_connection.engine());
}

std::optional<ItemCatalogue::ItemStock> ItemCatalogue::stock(const QString &fullName) const
{
    static const itemcatalogue_detail::EngineTexts texts(
        [](db::Engine engine) { return ModuleSQL::ItemOnHandQuery(engine, QStringLiteral("FullName")); });
    // One statement returns both flags and the on-hand quantity; a Null on-hand reads as 0.
    db::Statement query = run(texts.of(m_connection.engine()), { tiz::Value(fullName) });
    if (!query.next()) {
        if (query.failed())
            raise();
        return std::nullopt;
    }
    return ItemStock { Module1::NumOrZero(query.value(QStringLiteral("NonStock"))) != 0,
        Module1::NumOrZero(query.value(QStringLiteral("NonDepleting"))) != 0,
        Module1::NumOrZero(Module1::NullToZero(query.value(QStringLiteral("On_Hand")))) };
}

std::optional<double> ItemCatalogue::onHand(const QString &fullName) const
{
    // An item with no row gives none, while a Null figure on an existing row gives 0.
    db::Statement query = run(onHandSql(), { tiz::Value(fullName) });
    if (!query.next()) {
        if (query.failed())
            raise();
        return std::nullopt;
    }
    return Module1::NumOrZero(Module1::NullToZero(query.value(QStringLiteral("On_Hand"))));
}

} // namespace tiz::documents
