// Billed, paid and balance figures of customers and vendors. Vendors are
// presented in the customer layout (VendorKey AS CustomerKey) so that the
// same list and picker forms read both.
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // What differs between the customer and the vendor side of the balance views.
    struct Party
    {
        QString table; // Customer / Vendor
        QString key; // CustomerKey / VendorKey
        QString totalView; // CustomerTotal / VendorTotal
        QString paidView; // CustomerPaid / VendorPaid
        QString typeTable; // CustomerType / VendorType
        QString typeText; // the party's own type column of the full set
    };

    const Party &customers()
    {
        static const Party party { "Customer", "CustomerKey", "CustomerTotal", "CustomerPaid",
            "CustomerType", "CustomerType" };
        return party;
    }

    const Party &vendors()
    {
        static const Party party { "Vendor", "VendorKey", "VendorTotal", "VendorPaid", "VendorType",
            "Type" };
        return party;
    }

    // SUM(<document>.<column>) AS Sum_<column> per party over the documents
    // that meet `condition`; `partyColumn` is the document's link to the party.
    QString partySum(const char *view, const ViewSql &sql, const Party &party, const char *join,
        const char *document, const char *column, const QString &condition,
        const char *partyColumn = "Customer")
    {
        return ViewSql::createView(view,
            QStringLiteral("SELECT %1.%2, %1.CompanyName, %8 AS Sum_%5 "
                           "FROM %1 %3 JOIN %4 ON %4.%6 = %1.%2 "
                           "WHERE %7 "
                           "GROUP BY %1.%2, %1.CompanyName")
                .arg(party.table, party.key, QLatin1String(join), QLatin1String(document),
                    QLatin1String(column), QLatin1String(partyColumn), condition,
                    sql.number(QStringLiteral("SUM(%1.%2)").arg(document, column))));
    }

    enum class WithPaid { No, Yes };

    // "<party columns>" qualified by the party table.
    QString partyColumns(const Party &party, const QStringList &columns)
    {
        QStringList qualified;
        for (const QString &column : columns)
            qualified << party.table + QLatin1Char('.') + column;
        return qualified.join(QStringLiteral(", "));
    }

    // The leading columns every balance view shares.
    QString leadingColumns(const Party &party, WithPaid withPaid, const ViewSql &sql)
    {
        QString columns = QStringLiteral("%1.%2 AS CustomerKey, %3, %4.Sum_Total")
                              .arg(party.table, party.key,
                                  partyColumns(party, { "FullName", "CompanyName", "Phone1" }),
                                  party.totalView);
        if (withPaid == WithPaid::Yes) {
            columns += QStringLiteral(", %1.Sum_PaidAmount, %2")
                           .arg(party.paidView,
                               sql.balanceDue(party.totalView + QStringLiteral(".Sum_Total"),
                                   party.paidView + QStringLiteral(".Sum_PaidAmount")));
        }
        return columns;
    }

    // The type's full name in place of the party's own group, then the e-mail.
    QString typeColumns(const Party &party)
    {
        return QStringLiteral("%1.FullName AS KeyCode, %2.Email").arg(party.typeTable, party.table);
    }

    QString wideColumns(const Party &party, const ViewSql &sql)
    {
        return QStringLiteral("%1, %2 AS InActive, %3")
            .arg(partyColumns(party,
                     { "FirstName", "LastName", "Fax", "Contact", "BillingCity", "BillingState",
                         "BillingCountry" }),
                sql.whenZero(party.table + QStringLiteral(".Hold"), "'No'", "'Yes'"),
                partyColumns(
                    party, { "CreditLimit", "JobStartDate", "JobProjectedEndDate", "JobEndDate" }));
    }

    // The party, its paid and billed sums, then the last table joined.
    QString sources(const Party &party, WithPaid withPaid, const QString &lastJoin)
    {
        QString from = party.table;
        if (withPaid == WithPaid::Yes) {
            from += QStringLiteral(" LEFT JOIN %1 ON %1.%2 = %3.%2")
                        .arg(party.paidView, party.key, party.table);
        }
        from += QStringLiteral(" LEFT JOIN %1 ON %1.%2 = %3.%2 ")
                    .arg(party.totalView, party.key, party.table);
        return from + lastJoin;
    }

    QString typeJoin(const Party &party)
    {
        return QStringLiteral("LEFT JOIN %1 ON %2.CustomerType = %1.PKey")
            .arg(party.typeTable, party.table);
    }

    QString fullBalance(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns = leadingColumns(party, WithPaid::Yes, sql) + QStringLiteral(", ")
            + partyColumns(party,
                { "KeyCode", "BillingAddress1", "BillingAddress2", "BillingAddress3",
                    "BillingAddress4", "Email", party.typeText, "PaymentTerm" })
            + QStringLiteral(", Users.UserName, ") + partyColumns(party, { "DateEdit", "Web" });
        const QString users
            = QStringLiteral("LEFT JOIN Users ON %1.UserKey = Users.UserKey").arg(party.table);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2").arg(columns, sources(party, WithPaid::Yes, users)));
    }

    QString listBalance(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns
            = leadingColumns(party, WithPaid::Yes, sql) + QStringLiteral(", ") + typeColumns(party);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::Yes, typeJoin(party))));
    }

    QString wideBalance(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns = leadingColumns(party, WithPaid::Yes, sql) + QStringLiteral(", ")
            + typeColumns(party) + QStringLiteral(", ") + wideColumns(party, sql);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::Yes, typeJoin(party))));
    }

    QString wideBilled(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns = leadingColumns(party, WithPaid::No, sql) + QStringLiteral(", ")
            + typeColumns(party) + QStringLiteral(", ") + wideColumns(party, sql);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::No, typeJoin(party))));
    }

    QString shortBilled(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns
            = leadingColumns(party, WithPaid::No, sql) + QStringLiteral(", ") + typeColumns(party);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::No, typeJoin(party))));
    }

} // namespace

// Open invoices (not sales receipts, work orders or transfers) per customer;
// a customer without one has no row.
QString CustomerTotal(tiz::db::Engine engine)
{
    return partySum("CustomerTotal", ViewSql(engine), customers(), "INNER", "Invoice", "Total",
        ViewSql::open("Invoice.Status") + QStringLiteral(" AND Invoice.TxnType = 0"));
}

// Open payments per customer; a customer without payments keeps a row with an
// empty sum.
QString CustomerPaid(tiz::db::Engine engine)
{
    return partySum("CustomerPaid", ViewSql(engine), customers(), "LEFT", "Payment", "PaidAmount",
        ViewSql::open("Payment.Status"));
}

QString CustomerBalance(tiz::db::Engine engine)
{
    return fullBalance("CustomerBalance", customers(), ViewSql(engine));
}

QString CustomerBalance0(tiz::db::Engine engine)
{
    return listBalance("CustomerBalance0", customers(), ViewSql(engine));
}

QString CustomerBalance1(tiz::db::Engine engine)
{
    return wideBalance("CustomerBalance1", customers(), ViewSql(engine));
}

QString CustomerBalance2(tiz::db::Engine engine)
{
    return wideBilled("CustomerBalance2", customers(), ViewSql(engine));
}

QString CustomerBalance3(tiz::db::Engine engine)
{
    return shortBilled("CustomerBalance3", customers(), ViewSql(engine));
}

// Receipts and adjustments per vendor. Receipts and payments follow the same
// counted rule, so a receipt whose status was never set counts like its payment.
QString VendorTotal(tiz::db::Engine engine)
{
    return partySum("VendorTotal", ViewSql(engine), vendors(), "INNER", "Receiver", "Total",
        ViewSql::counted("Receiver.Status"), "Vendor");
}

QString VendorPaid(tiz::db::Engine engine)
{
    return partySum("VendorPaid", ViewSql(engine), vendors(), "LEFT", "PaymentVen", "PaidAmount",
        ViewSql::counted("PaymentVen.Status"));
}

QString VendorBalance0(tiz::db::Engine engine)
{
    return listBalance("VendorBalance0", vendors(), ViewSql(engine));
}

QString VendorBalance(tiz::db::Engine engine)
{
    return fullBalance("VendorBalance", vendors(), ViewSql(engine));
}

QString VendorBalance1(tiz::db::Engine engine)
{
    return wideBalance("VendorBalance1", vendors(), ViewSql(engine));
}

QString VendorBalance2(tiz::db::Engine engine)
{
    return wideBilled("VendorBalance2", vendors(), ViewSql(engine));
}

QString VendorBalance3(tiz::db::Engine engine)
{
    return shortBilled("VendorBalance3", vendors(), ViewSql(engine));
}

} // namespace ModuleSQL
