/*
 * Reads single values from master and document tables by key or by text. firstRow and firstValue
 * run one prepared statement and keep three outcomes apart: nullopt for a failure (its reason left
 * on the connection), an empty row or Empty for no row, and the values otherwise. nameByKey and
 * keyByText build their SELECT from a small table-driven description, and each public getter
 * passes its constant. Most other functions write their own query but also answer nullopt for a
 * failure. nameByKey, keyByText and most getters answer a key of 0 or below, or a blank text,
 * without any query.
 */
#include "core/values/lookups.h"

#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "db/storednumber.h"
#include "db/views/locationname.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace Module1 {

namespace {

// Names one column read from the row whose key column equals the key.
struct NameByKey
{
    const char *table;
    const char *keyColumn;
    const char *nameColumn;
};

// Names the key read from the first row whose text column equals the text as given.
struct KeyByText
{
    const char *table;
    const char *textColumn;
    const char *keyColumn;
};

// The first row's columns; no row gives an empty list, a failed statement
// no value (its reason stays on the connection).
std::optional<QList<tiz::Value>> firstRow(tiz::db::Connection &connection, const QString &sql,
                                          const QList<tiz::Value> &values)
{
    tiz::db::Statement query = connection.prepare(sql, tiz::db::Connection::StatementUse::Once);
    if (!query.isValid() || !query.exec(values))
        return std::nullopt;
    QList<tiz::Value> row;
    // When next() finds no row, failed() separates a read error from an empty result; only an
    // empty result gives the empty list.
    if (!query.next())
        return query.failed() ? std::nullopt : std::optional(row);
    // Columns come in SELECT order, and callers index them by position.
    for (int i = 0; i < query.columnCount(); ++i)
        row.append(query.value(i));
    return row;
}

// The first column of the first row: Empty for no row.
std::optional<tiz::Value> firstValue(tiz::db::Connection &connection, const QString &sql,
                                     const QList<tiz::Value> &values)
{
    const auto row = firstRow(connection, sql, values);
    if (!row)
        return std::nullopt;
    // An empty row gives Empty, while a row holding Null passes its Null on, so callers smooth
    // over both with FieldText, FieldNum or NullToZero.
    return row->isEmpty() ? tiz::Value() : row->first();
}

std::optional<QString> nameByKey(tiz::db::Connection &connection, const NameByKey &lookup, std::int32_t key)
{
    if (key <= 0)
        return QString();
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QString::fromLatin1(lookup.nameColumn), QString::fromLatin1(lookup.table),
                                 QString::fromLatin1(lookup.keyColumn));
    const auto name = firstValue(connection, sql, {key});
    if (!name)
        return std::nullopt;
    // FieldText turns no row (Empty), Null and a blank name into the empty text, so an unknown key
    // and a nameless row look alike.
    return FieldText(*name).toText();
}

std::optional<std::int32_t> keyByText(tiz::db::Connection &connection, const KeyByText &lookup,
                                      const QString &text)
{
    // The blank test trims, but the query compares the text untrimmed, so a text with surrounding
    // blanks matches only a row stored with those blanks.
    if (text.trimmed().isEmpty())
        return 0;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QString::fromLatin1(lookup.keyColumn), QString::fromLatin1(lookup.table),
                                 QString::fromLatin1(lookup.textColumn));
    const auto key = firstValue(connection, sql, {text});
    if (!key)
        return std::nullopt;
    // No row and Null both give 0 through NullToZero, the same answer as a blank text.
    return std::int32_t(NullToZero(*key).toInteger());
}

constexpr NameByKey kProductName{"Product", "ProductKey", "ProductName"};
constexpr NameByKey kProductCode{"Product", "ProductKey", "ProductCode"};
constexpr NameByKey kProductDescription{"Product", "ProductKey", "InvDescription"};
constexpr NameByKey kVendorName{"Vendor", "VendorKey", "FullName"};
constexpr NameByKey kCustomerName{"Customer", "CustomerKey", "FullName"};
constexpr NameByKey kTermsName{"PaymentTerms", "PKey", "PaymentTerm"};
constexpr NameByKey kShipViaName{"ShipMethod", "PKey", "ShippingMethod"};
constexpr NameByKey kPaymentMethodName{"PaymentMethod", "PKey", "PaymentMethod"};
constexpr NameByKey kTaxCodeName{"SalesTaxCode", "PKey", "TaxCode"};
constexpr NameByKey kVendorTypeName{"VendorType", "PKey", "VendorType"};
constexpr NameByKey kCustomerTypeName{"CustomerType", "PKey", "CustomerType"};

// Text lookups match FullName, except terms, matched by PaymentTerm, and customers, matched by
// CustomNomer.
constexpr KeyByText kProductKey{"Product", "FullName", "ProductKey"};
constexpr KeyByText kVendorKey{"Vendor", "FullName", "VendorKey"};
constexpr KeyByText kLocationKey{"Warehouse", "FullName", "PKey"};
constexpr KeyByText kTermsKey{"PaymentTerms", "PaymentTerm", "PKey"};
constexpr KeyByText kCustomerByNumber{"Customer", "CustomNomer", "CustomerKey"};
constexpr KeyByText kVendorTypeKey{"VendorType", "FullName", "PKey"};
constexpr KeyByText kCustomerTypeKey{"CustomerType", "FullName", "PKey"};

// Document kinds and where their party is kept.
struct DocumentParty
{
    const char *kind;
    const char *table;
    const char *keyColumn;
    const char *partyColumn;
};

// Entries are found by exact kind name; a kind that is not listed gives -1 from GetDocumentParty.
constexpr DocumentParty kDocumentParties[] = {
    {"Invoice", "Invoice", "InvKey", "Customer"},
    {"SOrder", "SOrder", "InvKey", "Customer"},
    {"POrder", "POrder", "POrdKey", "Vendor"},
    {"Receiver", "Receiver", "ReceiverKey", "Vendor"},
    {"Payment", "Payment", "PaymentKey", "Customer"},
    {"PaymentVen", "PaymentVen", "PaymentKey", "Customer"},
};

}  // namespace

std::optional<QString> GetProductName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductName, key); }
std::optional<QString> GetProductCode(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductCode, key); }
std::optional<QString> GetProductDescription(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductDescription, key); }
std::optional<QString> GetVendorName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kVendorName, key); }
std::optional<QString> GetCustomerName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kCustomerName, key); }
std::optional<QString> GetTermsName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kTermsName, key); }
std::optional<QString> GetShipViaName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kShipViaName, key); }
std::optional<QString> GetPaymentMethodName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kPaymentMethodName, key); }
std::optional<QString> GetTaxCodeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kTaxCodeName, key); }
std::optional<QString> GetVendorTypeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kVendorTypeName, key); }
std::optional<QString> GetCustomerTypeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kCustomerTypeName, key); }

std::optional<std::int32_t> GetProductKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kProductKey, text); }
std::optional<std::int32_t> GetVendorKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kVendorKey, text); }
std::optional<std::int32_t> GetLocationKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kLocationKey, text); }
std::optional<std::int32_t> GetTermsKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kTermsKey, text); }
std::optional<std::int32_t> GetCustomerKeyByNumber(tiz::db::Connection &c, const QString &text) { return keyByText(c, kCustomerByNumber, text); }
std::optional<std::int32_t> GetVendorTypeKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kVendorTypeKey, text); }
std::optional<std::int32_t> GetCustomerTypeKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kCustomerTypeKey, text); }

// By the name the location is shown by: the company's own by its name.
std::optional<QString> GetLocationName(tiz::db::Connection &c, std::int32_t key)
{
    if (key <= 0)
        return QString();
    // The selected expression is whatever LocationName::shownSql() returns, spliced into the query
    // as text.
    const auto name = firstValue(
        c, QStringLiteral("SELECT %1 FROM Warehouse WHERE PKey = ?").arg(tiz::LocationName::shownSql()), { key });
    if (!name)
        return std::nullopt;
    return FieldText(*name).toText();
}

std::optional<double> GetSalesPrice(tiz::db::Connection &connection, std::int32_t productKey)
{
    // Keys below 1 give 0 without a query; no row and a Null price also give 0, through FieldNum's
    // "0".
    if (productKey < 1)
        return 0.0;
    const auto price = firstValue(connection, QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"),
                                  {productKey});
    if (!price)
        return std::nullopt;
    return NumOrZero(FieldNum(*price));
}

std::optional<QString> GetProductTaxPO(tiz::db::Connection &connection, std::int32_t productKey)
{
    if (productKey <= 0)
        return QString();
    const auto flag =
        firstValue(connection, QStringLiteral("SELECT TaxPO FROM Product WHERE ProductKey = ?"), {productKey});
    if (!flag)
        return std::nullopt;
    // The answer is "Y" only for a stored value that reads as true; no row, Null and false all
    // give "N".
    return (!flag->isEmptyOrNull() && flag->toBool()) ? QStringLiteral("Y") : QStringLiteral("N");
}

std::optional<QString> FindProductByCode(tiz::db::Connection &connection, const QString &code,
                                         QString &description, std::int32_t &productKey)
{
    // When the code is blank, no item matches, or the lookup fails, `description` and `productKey`
    // keep whatever the caller put in them; they change only when a row is found.
    if (code.trimmed().isEmpty())
        return QString();
    const auto item = firstRow(
        connection, QStringLiteral("SELECT ProductKey, FullName, InvDescription FROM Product WHERE ProductCode = ?"),
        {code});
    if (!item)
        return std::nullopt;
    if (item->isEmpty())
        return QString();
    // Indexes follow the SELECT: 0 is ProductKey, 1 is FullName, 2 is InvDescription.
    description = FieldText(item->at(2)).toText();
    productKey = std::int32_t(NumOrZero(FieldNum(item->at(0))));
    return FieldText(item->at(1)).toText();
}

std::int32_t GetDocumentParty(tiz::db::Connection &connection, const QString &kind, std::int32_t documentKey)
{
    // Only the first entry whose kind matches is queried, and its result is returned at once.
    for (const DocumentParty &party : kDocumentParties) {
        if (kind != QLatin1String(party.kind))
            continue;
        const tiz::Value value = connection.scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QString::fromLatin1(party.partyColumn), QString::fromLatin1(party.table),
                     QString::fromLatin1(party.keyColumn)),
            {documentKey});
        bool ok = false;
        const std::int64_t key = value.toInteger(&ok);
        // -1 stands alike for a missing document, a Null or non-integer party, and an Empty
        // result; a found party's key is returned as stored.
        return (value.isEmptyOrNull() || !ok) ? -1 : std::int32_t(key);
    }
    return -1;
}

std::optional<QString> UniqueProductCode(tiz::db::Connection &connection, const QString &code)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?");
    // Each item's code matches at most one candidate: one more try than
    // there are items always finds a free one.
    const auto items = firstValue(connection, QStringLiteral("SELECT COUNT(*) FROM Product"), {});
    if (!items)
        return std::nullopt;
    // With two items, coded "A" and "A1", the code "A" gets tries = 3: "A" and "A1" are taken, so
    // "A2" is returned on the third try.
    const std::int64_t tries = items->toInteger() + 1;
    QString candidate = code;
    // Candidates run code, code1, code2 and so on; the counter names the next candidate only after
    // the current one proved taken.
    for (std::int64_t counter = 1; counter <= tries; ++counter) {
        const auto used = firstValue(connection, sql, {candidate});
        if (!used)
            return std::nullopt;
        if (used->toInteger() == 0)
            return candidate;
        candidate = code + QString::number(counter);
    }
    // Reached only when every candidate counted as taken; the reason is set on the connection, so
    // this nullopt carries a message just as a failed statement's does.
    connection.setError(0, QStringLiteral("No free item code was found for %1.").arg(code));
    return std::nullopt;
}

bool UpdateProductPrices(tiz::db::Connection &connection, std::int32_t productKey, double cost,
                         double listPrice, double salesPrice, const QString &description)
{
    const tiz::Value exists =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductKey = ?"), {productKey});
    // COUNT(*) yields a row even when nothing matches, so Empty here is treated as a failed
    // statement and its errors are shown; a missing product returns false without a message.
    if (exists.isEmpty()) {
        ShowErrorList(connection.errors());
        return false;
    }
    if (exists.toInteger() == 0)
        return false;
    // The cost and prices keep their columns' places.
    const tiz::Value kept =
        tiz::schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("YourCost"), tiz::Value(cost));
    const tiz::Value list =
        tiz::schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("ListPrice"), tiz::Value(listPrice));
    const tiz::Value sales =
        tiz::schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("SalesPrice"), tiz::Value(salesPrice));
    // An empty description leaves InvDescription as stored and any other text replaces it, so this
    // call cannot clear the description.
    const bool written =
        description.isEmpty()
            ? connection.execute(
                  QStringLiteral("UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = ? WHERE ProductKey = ?"),
                  {kept, list, sales, productKey})
            : connection.execute(QStringLiteral("UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = ?, "
                                                "InvDescription = ? WHERE ProductKey = ?"),
                                 {kept, list, sales, description, productKey});
    if (!written)
        ShowErrorList(connection.errors());
    return written;
}

}  // namespace Module1
