#include "core/values/lookups.h"

#include "core/values/fieldvalues.h"
#include "core/windows/messages.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace Module1 {

namespace {

struct NameByKey
{
    const char *table;
    const char *keyColumn;
    const char *nameColumn;
};

struct KeyByText
{
    const char *table;
    const char *textColumn;
    const char *keyColumn;
};

QString nameByKey(tiz::db::Connection &connection, const NameByKey &lookup, std::int32_t key)
{
    if (key <= 0)
        return {};
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QString::fromLatin1(lookup.nameColumn), QString::fromLatin1(lookup.table),
                                 QString::fromLatin1(lookup.keyColumn));
    return FieldText(connection.scalar(sql, {key})).toText();
}

std::int32_t keyByText(tiz::db::Connection &connection, const KeyByText &lookup, const QString &text)
{
    if (text.trimmed().isEmpty())
        return 0;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(QString::fromLatin1(lookup.keyColumn), QString::fromLatin1(lookup.table),
                                 QString::fromLatin1(lookup.textColumn));
    return std::int32_t(NullToZero(connection.scalar(sql, {text})).toInteger());
}

constexpr NameByKey kProductName{"Product", "ProductKey", "ProductName"};
constexpr NameByKey kProductCode{"Product", "ProductKey", "ProductCode"};
constexpr NameByKey kProductDescription{"Product", "ProductKey", "InvDescription"};
constexpr NameByKey kVendorName{"Vendor", "VendorKey", "FullName"};
constexpr NameByKey kCustomerName{"Customer", "CustomerKey", "FullName"};
constexpr NameByKey kLocationName{"Warehouse", "PKey", "FullName"};
constexpr NameByKey kTermsName{"PaymentTerms", "PKey", "PaymentTerm"};
constexpr NameByKey kShipViaName{"ShipMethod", "PKey", "ShippingMethod"};
constexpr NameByKey kPaymentMethodName{"PaymentMethod", "PKey", "PaymentMethod"};
constexpr NameByKey kTaxCodeName{"SalesTaxCode", "PKey", "TaxCode"};
constexpr NameByKey kVendorTypeName{"VendorType", "PKey", "VendorType"};
constexpr NameByKey kCustomerTypeName{"CustomerType", "PKey", "CustomerType"};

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

constexpr DocumentParty kDocumentParties[] = {
    {"Invoice", "Invoice", "InvKey", "Customer"},
    {"SOrder", "SOrder", "InvKey", "Customer"},
    {"POrder", "POrder", "POrdKey", "Vendor"},
    {"Receiver", "Receiver", "ReceiverKey", "Vendor"},
    {"Payment", "Payment", "PaymentKey", "Customer"},
    {"PaymentVen", "PaymentVen", "PaymentKey", "Customer"},
};

}  // namespace

QString GetProductName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductName, key); }
QString GetProductCode(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductCode, key); }
QString GetProductDescription(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kProductDescription, key); }
QString GetVendorName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kVendorName, key); }
QString GetCustomerName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kCustomerName, key); }
QString GetLocationName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kLocationName, key); }
QString GetTermsName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kTermsName, key); }
QString GetShipViaName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kShipViaName, key); }
QString GetPaymentMethodName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kPaymentMethodName, key); }
QString GetTaxCodeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kTaxCodeName, key); }
QString GetVendorTypeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kVendorTypeName, key); }
QString GetCustomerTypeName(tiz::db::Connection &c, std::int32_t key) { return nameByKey(c, kCustomerTypeName, key); }

std::int32_t GetProductKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kProductKey, text); }
std::int32_t GetVendorKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kVendorKey, text); }
std::int32_t GetLocationKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kLocationKey, text); }
std::int32_t GetTermsKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kTermsKey, text); }
std::int32_t GetCustomerKeyByNumber(tiz::db::Connection &c, const QString &text) { return keyByText(c, kCustomerByNumber, text); }
std::int32_t GetVendorTypeKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kVendorTypeKey, text); }
std::int32_t GetCustomerTypeKey(tiz::db::Connection &c, const QString &text) { return keyByText(c, kCustomerTypeKey, text); }

double GetSalesPrice(tiz::db::Connection &connection, std::int32_t productKey)
{
    if (productKey < 1)
        return 0;
    const tiz::Value price =
        connection.scalar(QStringLiteral("SELECT SalesPrice FROM Product WHERE ProductKey = ?"), {productKey});
    return NumOrZero(FieldNum(price));
}

QString GetProductTaxPO(tiz::db::Connection &connection, std::int32_t productKey)
{
    if (productKey <= 0)
        return {};
    const tiz::Value flag =
        connection.scalar(QStringLiteral("SELECT TaxPO FROM Product WHERE ProductKey = ?"), {productKey});
    return (!flag.isEmptyOrNull() && flag.toBool()) ? QStringLiteral("Y") : QStringLiteral("N");
}

QString FindProductByCode(tiz::db::Connection &connection, const QString &code, QString &description,
                          std::int32_t &productKey)
{
    if (code.trimmed().isEmpty())
        return {};
    tiz::db::Recordset item;
    if (!item.open(connection,
                   QStringLiteral("SELECT ProductKey, FullName, InvDescription FROM Product WHERE ProductCode = ?"),
                   {code})
        || item.isEOF())
        return {};
    description = FieldText(item.value(2)).toText();
    productKey = std::int32_t(NumOrZero(FieldNum(item.value(0))));
    return FieldText(item.value(1)).toText();
}

std::int32_t GetDocumentParty(tiz::db::Connection &connection, const QString &kind, std::int32_t documentKey)
{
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
        return (value.isEmptyOrNull() || !ok) ? -1 : std::int32_t(key);
    }
    return -1;
}

QString UniqueProductCode(tiz::db::Connection &connection, const QString &code)
{
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductCode = ?");
    QString candidate = code;
    for (int counter = 1;; ++counter) {
        const tiz::Value used = connection.scalar(sql, {candidate});
        if (used.isEmpty() || used.toInteger() == 0)
            return candidate;
        candidate = code + QString::number(counter);
    }
}

bool UpdateProductPrices(tiz::db::Connection &connection, std::int32_t productKey, double cost,
                         double listPrice, double salesPrice, const QString &description)
{
    const tiz::Value exists =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Product WHERE ProductKey = ?"), {productKey});
    if (exists.isEmpty()) {
        ShowErrorList(connection.errors());
        return false;
    }
    if (exists.toInteger() == 0)
        return false;
    const bool written =
        description.isEmpty()
            ? connection.execute(
                  QStringLiteral("UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = ? WHERE ProductKey = ?"),
                  {cost, listPrice, salesPrice, productKey})
            : connection.execute(QStringLiteral("UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = ?, "
                                                "InvDescription = ? WHERE ProductKey = ?"),
                                 {cost, listPrice, salesPrice, description, productKey});
    if (!written)
        ShowErrorList(connection.errors());
    return written;
}

}  // namespace Module1
