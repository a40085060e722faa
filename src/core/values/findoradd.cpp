/*
 * Finds the key of a master-data row by its name column and inserts the row when none matches,
 * then reads the key back with the same lookup. lookUp keeps a failed statement (Empty) apart from
 * no row (0). findOrAdd chains the lookup, the insert and the second lookup, and
 * findOrAddShowingErrors turns Empty into 0 after showing the connection's errors. Vendors,
 * customers and locations build their insert from NamedTable; terms and payment methods also trim
 * the caller's text and rewrite the stored name; products bring their own insert.
 */
#include "core/values/findoradd.h"

#include "core/values/fieldvalues.h"
#include "core/windows/dialogs/messages.h"
#include "db/storednumber.h"
#include "platform/db/connection.h"

namespace Module1 {

namespace {

// A table whose rows are found by one name column; a new row receives the
// name in every column of `insertColumns`.
struct NamedTable
{
    const char *table;
    const char *keyColumn;
    const char *nameColumn;
    // Comma-separated; the number of commas plus one sets how many placeholders and copies of the
    // name the insert gets.
    const char *insertColumns;
};

// A new vendor gets the name as both VendorNomer and FullName: "INSERT INTO Vendor (VendorNomer,
// FullName) VALUES (?, ?)".
constexpr NamedTable kVendorTable{"Vendor", "VendorKey", "FullName", "VendorNomer, FullName"};
constexpr NamedTable kCustomerTable{"Customer", "CustomerKey", "FullName", "CustomNomer, FullName"};
constexpr NamedTable kLocationTable{"Warehouse", "PKey", "FullName", "WarehouseName, FullName"};
constexpr NamedTable kTermsTable{"PaymentTerms", "PKey", "PaymentTerm", "PaymentTerm"};
constexpr NamedTable kPaymentMethodTable{"PaymentMethod", "PKey", "PaymentMethod", "PaymentMethod"};

QString lookupSql(const NamedTable &table)
{
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(QString::fromLatin1(table.keyColumn), QString::fromLatin1(table.table),
             QString::fromLatin1(table.nameColumn));
}

// The key (0 when none) or Empty when the lookup failed.
tiz::Value lookUp(tiz::db::Connection &connection, const NamedTable &table, const QString &name)
{
    const tiz::Value key = connection.scalar(lookupSql(table), {name});
    // An Empty result counts as a failure only when the connection holds errors. findOrAdd clears
    // them first, so an earlier statement's error cannot turn a missing row into a failure. No row
    // and Null become "0" through FieldNum, and then 0.
    if (key.isEmpty() && !connection.errors().isEmpty())
        return {};
    return tiz::Value(std::int32_t(NumOrZero(FieldNum(key))));
}

// Finds the row or adds it with `insertValues` for `insertSql`; the key, 0
// when nothing could be found or added; Empty after a failure.
tiz::Value findOrAdd(tiz::db::Connection &connection, const NamedTable &table, const QString &name,
                     const QString &insertSql, const QList<tiz::Value> &insertValues)
{
    connection.clearErrors();
    const tiz::Value found = lookUp(connection, table, name);
    // A key of 0 or below counts as no row and leads to the insert.
    if (found.isEmpty() || found.toInteger() > 0)
        return found;
    if (!connection.execute(insertSql, insertValues))
        return {};
    // The new key is read back by name, not taken from the insert, so the result is 0 when this
    // second lookup finds nothing.
    return lookUp(connection, table, name);
}

std::int32_t findOrAddShowingErrors(tiz::db::Connection &connection, const NamedTable &table,
                                    const QString &name, const QString &insertSql,
                                    const QList<tiz::Value> &insertValues)
{
    const tiz::Value key = findOrAdd(connection, table, name, insertSql, insertValues);
    if (key.isEmpty()) {
        ShowErrorList(connection.errors());
        return 0;
    }
    return std::int32_t(key.toInteger());
}

std::int32_t findOrAddByName(tiz::db::Connection &connection, const NamedTable &table, const QString &typed)
{
    const QString name = typed.trimmed();
    const QString columns = QString::fromLatin1(table.insertColumns);
    const qsizetype columnCount = columns.count(QLatin1Char(',')) + 1;
    QStringList marks;
    QList<tiz::Value> values;
    for (qsizetype i = 0; i < columnCount; ++i) {
        marks << QStringLiteral("?");
        values << tiz::Value(name);
    }
    const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(QString::fromLatin1(table.table), columns, marks.join(QStringLiteral(", ")));
    return findOrAddShowingErrors(connection, table, name, insert, values);
}

// Terms and payment methods: blank gives 0; the caller's text is trimmed.
std::int32_t findOrAddTrimmingCaller(tiz::db::Connection &connection, const NamedTable &table, QString &typed)
{
    // A blank text gives 0 before anything is written and leaves the caller's text as it was.
    if (typed.trimmed().isEmpty())
        return 0;
    typed = typed.trimmed();
    const std::int32_t key = findOrAddByName(connection, table, typed);
    // The row takes the name as typed now (its letter case may differ).
    if (key > 0
        && !connection.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                   .arg(QString::fromLatin1(table.table), QString::fromLatin1(table.nameColumn),
                                        QString::fromLatin1(table.keyColumn)),
                               {typed, key}))
        ShowErrorList(connection.errors());
    // A failed rename only shows the errors; the key that was found is still returned.
    return key;
}

}  // namespace

std::int32_t GetOrAddVendor(tiz::db::Connection &c, const QString &name) { return findOrAddByName(c, kVendorTable, name); }
std::int32_t GetOrAddCustomer(tiz::db::Connection &c, const QString &name) { return findOrAddByName(c, kCustomerTable, name); }
std::int32_t GetOrAddLocation(tiz::db::Connection &c, const QString &name) { return findOrAddByName(c, kLocationTable, name); }
std::int32_t GetOrAddTerms(tiz::db::Connection &c, QString &name) { return findOrAddTrimmingCaller(c, kTermsTable, name); }
std::int32_t GetOrAddPaymentMethod(tiz::db::Connection &c, QString &name) { return findOrAddTrimmingCaller(c, kPaymentMethodTable, name); }

std::int32_t GetOrAddProduct(tiz::db::Connection &connection, const QString &code, const QString &name,
                             double cost, std::int32_t itemKind)
{
    // insertColumns stays empty because the insert below is written out in full; the lookup
    // compares the trimmed code with FullName, which that insert fills with the same code.
    static constexpr NamedTable kProductTable{"Product", "ProductKey", "FullName", ""};
    const QString trimmedCode = code.trimmed();
    return findOrAddShowingErrors(
        connection, kProductTable, trimmedCode,
        QStringLiteral("INSERT INTO Product (ProductName, FullName, InvDescription, PODescription, YourCost, ProdType) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        {trimmedCode, trimmedCode, name, name,
         tiz::schema::StoredNumber::bound(QStringLiteral("Product"), QStringLiteral("YourCost"), tiz::Value(cost)),
         itemKind});
}

}  // namespace Module1
