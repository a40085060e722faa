/*
 * Builds and runs the SQL that reads one printed record into recordsets the caller supplies: the
 * header by its key, then the party, the company, the amounts paid and the detail rows. The party
 * query binds columns of the opened header, so the header must be read first, and the detail query
 * binds the document number. Each read except the header's is also offered as a BatchStep holding
 * query text and bound values. An absent step means the kind has no such record; opening it leaves
 * the recordset closed and still succeeds. A failed query keeps its reason in m_error.
 */
#include "preview/loading/printdatasource.h"

#include "db/views/locationname.h"
#include "platform/db/columncatalogue.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"

namespace tiz::preview {

namespace {

// %1 takes the extra phone column: documents and payments add Phone2, labels do not. Ordering by
// CompanyKey makes the lowest key the first row.
const QString company = QStringLiteral(
    "SELECT CompanyName, BillingAddress1, BillingAddress2, BillingAddress3, BillingAddress4, "
    "BillingAddress5, Phone1%1 FROM Company ORDER BY CompanyKey");

// The party of a payment: the customer's or vendor's own columns.
QString paymentParty(bool vendor)
{
    // The customer's and the vendor's own numbers both come out as CustomNomer, so one field code
    // reads either. The key bound to the WHERE is the header's Customer value (see partyRead).
    return QStringLiteral("SELECT %1 AS CustomNomer, CompanyName, BillingAddress1, "
                          "BillingAddress2, BillingAddress3, BillingAddress4, Phone1, FullName "
                          "FROM %2 WHERE %3 = ?")
        .arg(vendor ? QStringLiteral("VendorNomer") : QStringLiteral("CustomNomer"),
             vendor ? QStringLiteral("Vendor") : QStringLiteral("Customer"),
             vendor ? QStringLiteral("VendorKey") : QStringLiteral("CustomerKey"));
}

}  // namespace

PrintDataSource::PrintDataSource(db::Connection &connection) : m_connection(connection)
{
    registerColumnNames();
}

void PrintDataSource::registerColumnNames()
{
    // Each name appears in a query below, most of them as an alias or a joined column; every new
    // source registers them again.
    for (const char *name : {"ShipVia", "TaxAgency", "TaxAgency2", "LocationName",
                             "WarehouseNameD", "CustomerName", "VendorName", "DescriptionS",
                             "TotalWeight", "StorageLoc", "BarCode", "PaidAmount", "OldPaid",
                             "Paid", "CustomNomer", "Extention", "PaymentTerm", "PaymentMethod"})
        db::ColumnCatalogue::registerName(QLatin1String(name));
}

bool PrintDataSource::open(db::Recordset &rows, const QString &sql, const QList<Value> &values)
{
    // Closing first discards the rows of an earlier read before the new query runs.
    rows.close();
    if (rows.open(m_connection, sql, values))
        return true;
    // The connection's first error gives the reason; when it holds none, the reason names the
    // query text.
    m_error = m_connection.errors().isEmpty() ? QStringLiteral("The query failed: ") + sql
                                              : m_connection.errors().first().description;
    return false;
}

// Every column of the header with its terms, shipping method, location and
// both tax agencies by name.
QString PrintDataSource::salesHeader(const QString &table, const QString &key) const
{
    // %1 is the header table, %2 its key column and %3 the shown location name. The left joins
    // keep a header whose terms, shipping method, warehouse or tax codes match nothing, with nulls
    // in the joined columns. Product is joined once per tax code, so the second join needs the
    // alias Product_1.
    return QStringLiteral(
               "SELECT %1.*, PaymentTerms.PaymentTerm, ShipMethod.ShippingMethod AS ShipVia, "
               "Product.FullName AS TaxAgency, Product_1.FullName AS TaxAgency2, "
               "%3 AS LocationName FROM %1 "
               "LEFT JOIN PaymentTerms ON %1.TermPkey = PaymentTerms.PKey "
               "LEFT JOIN ShipMethod ON %1.ShipMethod = ShipMethod.PKey "
               "LEFT JOIN Warehouse ON %1.Warehouse = Warehouse.PKey "
               "LEFT JOIN Product ON %1.TaxCode = Product.ProductKey "
               "LEFT JOIN Product Product_1 ON %1.TaxCode2 = Product_1.ProductKey "
               "WHERE %1.%2 = ?")
        .arg(table, key, LocationName::shownSql());
}

bool PrintDataSource::openHeader(const PrintKind &kind, std::int32_t key, db::Recordset &rows)
{
    const QString name = QLatin1String(kind.kind);
    QString sql;
    // Work orders read the receiver detail line their OrdKey points at, with its quantity times
    // unit price as Extention and its customer by name. They show two locations: the invoice's
    // warehouse as LocationName and the line's as WarehouseNameD.
    if (name == QLatin1String("WorkOrder")) {
        sql = QStringLiteral(
            "SELECT Invoice.*, ReceiverDetail.ProductCode, ReceiverDetail.Description, "
            "ReceiverDetail.ToDayReceiv, ReceiverDetail.UnitPrice, "
            "ReceiverDetail.ToDayReceiv * ReceiverDetail.UnitPrice AS Extention, "
            "ReceiverDetail.Serial, ReceiverDetail.Customer, ReceiverDetail.Warehouse, "
            "%1 AS LocationName, Customer.FullName AS CustomerName, "
            "%2 AS WarehouseNameD FROM Invoice "
            "LEFT JOIN ReceiverDetail ON Invoice.OrdKey = ReceiverDetail.RecDetKey "
            "LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey "
            "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey "
            "LEFT JOIN Warehouse Warehouse_1 ON ReceiverDetail.Warehouse = Warehouse_1.PKey "
            "WHERE Invoice.InvKey = ?")
                  .arg(LocationName::shownSql(), LocationName::shownSql(QStringLiteral("Warehouse_1")));
    } else if (name == QLatin1String("Transfer")) {
        // Transfers keep their destination location in TermPkey.
        sql = QStringLiteral(
            "SELECT Invoice.*, %1 AS LocationName, "
            "%2 AS WarehouseNameD FROM Invoice "
            "LEFT JOIN Warehouse ON Invoice.Warehouse = Warehouse.PKey "
            "LEFT JOIN Warehouse Warehouse_1 ON Invoice.TermPkey = Warehouse_1.PKey "
            "WHERE Invoice.InvKey = ?")
                  .arg(LocationName::shownSql(), LocationName::shownSql(QStringLiteral("Warehouse_1")));
    } else if (name == QLatin1String("Receiver")) {
        // Receivers join their terms through TermsKey, so they do not use the common sales header
        // query.
        sql = QStringLiteral("SELECT Receiver.*, PaymentTerms.PaymentTerm FROM Receiver "
                             "LEFT JOIN PaymentTerms ON Receiver.TermsKey = PaymentTerms.PKey "
                             "WHERE Receiver.ReceiverKey = ?");
    } else if (kind.layout == LayoutClass::Payment) {
        // The method's name comes first, so that the data field PaymentMethod
        // finds the name rather than the key column of the same label.
        sql = QStringLiteral("SELECT PaymentMethod.PaymentMethod, %1.* FROM %1 "
                             "LEFT JOIN PaymentMethod ON %1.PaymentMethod = PaymentMethod.PKey "
                             "WHERE %1.PaymentKey = ?")
                  .arg(QLatin1String(kind.headerTable));
    } else if (kind.layout == LayoutClass::Document) {
        // Every other document uses the common sales header query for its own table and key
        // column.
        sql = salesHeader(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn));
    } else {
        // Any other layout reads the header table's own row with no joins.
        sql = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                  .arg(QLatin1String(kind.headerTable), QLatin1String(kind.keyColumn));
    }
    // Every header query above has exactly one placeholder, and the key is bound there as a 64-bit
    // integer.
    return open(rows, sql, {Value(qint64(key))});
}

bool PrintDataSource::open(db::Recordset &rows, const std::optional<db::BatchStep> &read)
{
    rows.close();
    // An absent step opens nothing and succeeds; RecordsetLayoutRecords::value then finds the
    // closed recordset and yields nothing.
    return !read || open(rows, read->sql, read->values);
}

std::optional<db::BatchStep> PrintDataSource::partyRead(const PrintKind &kind, const db::Recordset &header) const
{
    const QString name = QLatin1String(kind.kind);
    // Only documents and payments have a party; labels and any other layout get no step.
    if (kind.layout != LayoutClass::Document && kind.layout != LayoutClass::Payment)
        return std::nullopt;
    // Purchase orders and receivers read their vendor by the header's Vendor column.
    if (name == QLatin1String("POrder") || name == QLatin1String("Receiver"))
        return db::BatchStep{QStringLiteral("SELECT * FROM Vendor WHERE VendorKey = ?"),
                             {header.value(QStringLiteral("Vendor"))}};
    // Work orders and Invoicem use, as their party, the receiver detail line that the header's
    // OrdKey points at.
    if (name == QLatin1String("WorkOrder") || name == QLatin1String("Invoicem"))
        return db::BatchStep{QStringLiteral("SELECT * FROM ReceiverDetail WHERE RecDetKey = ?"),
                             {header.value(QStringLiteral("OrdKey"))}};
    // Transfers read the receiver detail lines tied to their InvKey. With an InvKey of 0, no line
    // matches, since Transfer <> 0 excludes it.
    if (name == QLatin1String("Transfer"))
        return db::BatchStep{QStringLiteral("SELECT * FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0"),
                             {header.value(QStringLiteral("InvKey"))}};
    // A payment's party is the vendor for PaymentVen and the customer for any other payment, both
    // keyed by the header's Customer column.
    if (kind.layout == LayoutClass::Payment)
        return db::BatchStep{paymentParty(name == QLatin1String("PaymentVen")),
                             {header.value(QStringLiteral("Customer"))}};
    // Every remaining document reads its customer.
    return db::BatchStep{QStringLiteral("SELECT * FROM Customer WHERE CustomerKey = ?"),
                         {header.value(QStringLiteral("Customer"))}};
}

bool PrintDataSource::openParty(const PrintKind &kind, db::Recordset &header, db::Recordset &rows)
{
    return open(rows, partyRead(kind, header));
}

std::optional<db::BatchStep> PrintDataSource::companyRead(const PrintKind &kind) const
{
    switch (kind.layout) {
    case LayoutClass::Document:
    case LayoutClass::Payment:
        // Documents and payments read Phone2 as well.
        return db::BatchStep{company.arg(QStringLiteral(", Phone2")), {}};
    case LayoutClass::Label:
        // Product labels read no company; other labels read it without Phone2.
        if (QLatin1String(kind.kind) == QLatin1String("Product"))
            return std::nullopt;
        return db::BatchStep{company.arg(QString()), {}};
    default:
        return std::nullopt;
    }
}

bool PrintDataSource::openCompany(const PrintKind &kind, db::Recordset &rows)
{
    return open(rows, companyRead(kind));
}

std::optional<db::BatchStep> PrintDataSource::paymentsRead(const PrintKind &kind, std::int32_t key) const
{
    // An empty paid view name means the kind has no paid amounts, so no step is made.
    if (*kind.paidView == '\0')
        return std::nullopt;
    // Paid is selected twice, the second time as PaidAmount, so a field code of either name finds
    // it. Rows are matched by the record's key.
    return db::BatchStep{
        QStringLiteral("SELECT Paid, Paid AS PaidAmount FROM %1 WHERE InvKey = ?").arg(QLatin1String(kind.paidView)),
        {Value(qint64(key))}};
}

bool PrintDataSource::openPayments(const PrintKind &kind, std::int32_t key, db::Recordset &rows)
{
    return open(rows, paymentsRead(kind, key));
}

// The columns every document's detail rows add: the description with its
// serial number, the item's comments, weight, department and code, and the
// location's name.
QString PrintDataSource::detailExtras(const QString &table, const QString &quantity) const
{
    const db::Dialect &dialect = m_connection.dialect();
    // The description with the serial appended when there is one: Description "Bolt" and Serial
    // "A7" give "Bolt; Serial #A7", and an empty Serial gives "Bolt". The dialect supplies the
    // concatenation and conditional syntax.
    const QString description = dialect.concat(
        {table + QStringLiteral(".Description"),
         dialect.conditional(table + QStringLiteral(".Serial <> ''"), QStringLiteral("'; Serial #'"),
                             QStringLiteral("''")),
         table + QStringLiteral(".Serial")});
    // %2.%3 is the line's quantity column, so TotalWeight is the item's weight times the quantity:
    // weight 2.5 and quantity 4 give 10. The item's code comes out again as BarCode. The query
    // using these columns must join Product, as both detail queries below do.
    return QStringLiteral("(%1) AS DescriptionS, Product.Comments, Product.Weight, "
                          "Product.Weight * %2.%3 AS TotalWeight, %4 AS StorageLoc, "
                          "Product.KeyCode, Product.ProductCode AS BarCode")
        .arg(description, table, quantity, LocationName::shownSql());
}

std::optional<db::BatchStep> PrintDataSource::detailsRead(const PrintKind &kind,
                                                          const QString &documentNumber) const
{
    // An empty detail table name means the kind has no detail rows, so no step is made.
    if (*kind.detailTable == '\0')
        return std::nullopt;
    const QString table = QLatin1String(kind.detailTable);
    const QString number = QLatin1String(kind.numberColumn);
    QString sql;
    if (kind.layout == LayoutClass::Payment) {
        // Payment lines are selected by payment number in key order, and their PaidAmount is read
        // again as OldPaid.
        sql = QStringLiteral("SELECT PayDetKey, PaymentNomer, InvKey, Payment, InvNomer, Date, "
                             "BalanceDue, PaidAmount, Notes, PaidAmount AS OldPaid FROM %1 "
                             "WHERE PaymentNomer = ? ORDER BY PayDetKey")
                  .arg(table);
    } else if (table == QLatin1String("ReceiverDetail")) {
        // Receiver lines come out under the names other detail rows use: ToDayReceiv as Quantity
        // and Costs as UnitPrice. ToDayReceiv is also the quantity behind their TotalWeight.
        sql = QStringLiteral("SELECT ReceiverDetail.RecDetKey, ReceiverDetail.ProductCode, "
                             "ReceiverDetail.Description, ReceiverDetail.Taxable, "
                             "ReceiverDetail.ToDayReceiv AS Quantity, "
                             "ReceiverDetail.Costs AS UnitPrice, ReceiverDetail.Extention, "
                             "Customer.FullName AS CustomerName, %1 FROM ReceiverDetail "
                             "LEFT JOIN Product ON ReceiverDetail.ProductKey = Product.ProductKey "
                             "LEFT JOIN Warehouse ON ReceiverDetail.Warehouse = Warehouse.PKey "
                             "LEFT JOIN Customer ON ReceiverDetail.Customer = Customer.CustomerKey "
                             "WHERE ReceiverDetail.ReceiverNomer = ? ORDER BY ReceiverDetail.RecDetKey")
                  .arg(detailExtras(table, QStringLiteral("ToDayReceiv")));
    } else {
        // Purchase order lines name their customer. Lines of every other detail table name their
        // vendor through VendorK.
        const bool purchase = table == QLatin1String("POrderDetail");
        const QString third =
            purchase ? QStringLiteral("Customer.FullName AS CustomerName")
                     : QStringLiteral("Vendor.FullName AS VendorName");
        const QString thirdJoin =
            purchase ? QStringLiteral("LEFT JOIN Customer ON %1.Customer = Customer.CustomerKey")
                     : QStringLiteral("LEFT JOIN Vendor ON %1.VendorK = Vendor.VendorKey");
        // %1 is the detail table throughout and %5 the kind's number column. The join text has its
        // own %1 filled with the table before it goes in as %4. Purchase lines are ordered by
        // POrdDetKey and all others by InvDetKey.
        sql = QStringLiteral("SELECT %1.*, %2, %3 FROM %1 "
                             "LEFT JOIN Product ON %1.ProductKey = Product.ProductKey "
                             "LEFT JOIN Warehouse ON %1.Warehouse = Warehouse.PKey %4 "
                             "WHERE %1.%5 = ? ORDER BY %1.%6")
                  .arg(table, detailExtras(table, QStringLiteral("Quantity")), third,
                       thirdJoin.arg(table), number,
                       purchase ? QStringLiteral("POrdDetKey") : QStringLiteral("InvDetKey"));
    }
    // Each detail query has one placeholder, and the document number is bound to it as text.
    return db::BatchStep{sql, {Value(documentNumber)}};
}

bool PrintDataSource::openDetails(const PrintKind &kind, const QString &documentNumber,
                                  db::Recordset &rows)
{
    return open(rows, detailsRead(kind, documentNumber));
}

}  // namespace tiz::preview
