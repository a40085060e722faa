// Billed, paid and balance figures of customers and vendors. Vendors are
// presented in the customer layout (VendorKey AS CustomerKey) so that the
// same list and picker forms read both.
#include "db/views/modulesqlviews.h"
#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // One side of a party's figures: the documents summed per party.
    struct PartySide
    {
        QString documents; // Invoice, Payment / Receiver, PaymentVen
        QString partyColumn; // the document's link to the party
        QString column; // Total / PaidAmount
        QString rule; // which documents count
        QString plainKind; // a kind column that must be 0 as well, or empty
    };

    // The side's rule with its kind test; see ViewSql::outsideIndex.
    QString sideRule(const ViewSql &sql, const PartySide &side)
    {
        if (side.plainKind.isEmpty())
            return side.rule;
        return side.rule + QStringLiteral(" AND ") + sql.outsideIndex(side.plainKind) + QStringLiteral(" = 0");
    }

    // What differs between the customer and the vendor side of the balance views.
    struct Party
    {
        QString table; // Customer / Vendor
        QString key; // CustomerKey / VendorKey
        QString totalView; // CustomerTotal / VendorTotal
        QString paidView; // CustomerPaid / VendorPaid
        QString typeTable; // CustomerType / VendorType
        QString typeText; // the party's own type column of the full set
        PartySide billed;
        PartySide paid;
    };

    // Open invoices (not sales receipts, work orders or transfers) and open
    // payments. The invoices are summed from the customer index, which holds
    // every column the sum needs; nearly every invoice has type 0, so the
    // type index must not lead the way.
    const Party &customers()
    {
        static const Party party { "Customer", "CustomerKey", "CustomerTotal", "CustomerPaid",
            "CustomerType", "CustomerType",
            { "Invoice", "Customer", "Total", ViewSql::open("Invoice.Status"), "Invoice.TxnType" },
            { "Payment", "Customer", "PaidAmount", ViewSql::open("Payment.Status"), {} } };
        return party;
    }

    // Receipts and adjustments, and payments, by the same counted rule, so a
    // receipt whose status was never set counts like its payment.
    const Party &vendors()
    {
        static const Party party { "Vendor", "VendorKey", "VendorTotal", "VendorPaid", "VendorType",
            "Type", { "Receiver", "Vendor", "Total", ViewSql::counted("Receiver.Status"), {} },
            { "PaymentVen", "Customer", "PaidAmount", ViewSql::counted("PaymentVen.Status"), {} } };
        return party;
    }

    // "(SELECT <party key>, Sum_<column> ... GROUP BY ...) AS <alias>": the
    // side summed per party over its own table, before it meets the parties,
    // so a list of parties costs one pass over the documents grouped by their
    // party (the party index gives that order) and not a join of every
    // document to its party first.
    QString perParty(const ViewSql &sql, const Party &party, const PartySide &side, const QString &alias)
    {
        return QStringLiteral("(SELECT %1.%2 AS %3, %4 AS Sum_%5 FROM %1 WHERE %6 GROUP BY %1.%2) AS %7")
            .arg(side.documents, side.partyColumn, party.key,
                sql.moneySum(QStringLiteral("%1.%2").arg(side.documents, side.column)), side.column,
                sideRule(sql, side), alias);
    }

    // SUM(<document>.<column>) AS Sum_<column> per party over the side's
    // documents that count, with the party's company name.
    QString partySum(const char *view, const ViewSql &sql, const Party &party, const char *join,
        const PartySide &side)
    {
        return ViewSql::createView(view,
            QStringLiteral("SELECT %1.%2, %1.CompanyName, %8 AS Sum_%5 "
                           "FROM %1 %3 JOIN %4 ON %4.%6 = %1.%2 "
                           "WHERE %7 "
                           "GROUP BY %1.%2, %1.CompanyName")
                .arg(party.table, party.key, QLatin1String(join), side.documents, side.column,
                    side.partyColumn, sideRule(sql, side),
                    sql.moneySum(QStringLiteral("%1.%2").arg(side.documents, side.column))));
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

    // The party, its paid and billed sums (under the names of the views that
    // give the same sums), then the last table joined.
    QString sources(const Party &party, WithPaid withPaid, const QString &lastJoin, const ViewSql &sql)
    {
        QString from = party.table;
        if (withPaid == WithPaid::Yes) {
            from += QStringLiteral(" LEFT JOIN %1 ON %2.%3 = %4.%3")
                        .arg(perParty(sql, party, party.paid, party.paidView), party.paidView, party.key,
                            party.table);
        }
        from += QStringLiteral(" LEFT JOIN %1 ON %2.%3 = %4.%3 ")
                    .arg(perParty(sql, party, party.billed, party.totalView), party.totalView, party.key,
                        party.table);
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
            QStringLiteral("SELECT %1 FROM %2").arg(columns, sources(party, WithPaid::Yes, users, sql)));
    }

    QString listBalance(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns
            = leadingColumns(party, WithPaid::Yes, sql) + QStringLiteral(", ") + typeColumns(party);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::Yes, typeJoin(party), sql)));
    }

    QString wideBalance(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns = leadingColumns(party, WithPaid::Yes, sql) + QStringLiteral(", ")
            + typeColumns(party) + QStringLiteral(", ") + wideColumns(party, sql);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::Yes, typeJoin(party), sql)));
    }

    QString wideBilled(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns = leadingColumns(party, WithPaid::No, sql) + QStringLiteral(", ")
            + typeColumns(party) + QStringLiteral(", ") + wideColumns(party, sql);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::No, typeJoin(party), sql)));
    }

    QString shortBilled(const QString &name, const Party &party, const ViewSql &sql)
    {
        const QString columns
            = leadingColumns(party, WithPaid::No, sql) + QStringLiteral(", ") + typeColumns(party);
        return ViewSql::createView(name,
            QStringLiteral("SELECT %1 FROM %2")
                .arg(columns, sources(party, WithPaid::No, typeJoin(party), sql)));
    }

} // namespace

// Open invoices (not sales receipts, work orders or transfers) per customer;
// a customer without one has no row.
QString CustomerTotal(tiz::db::Engine engine)
{
    return partySum("CustomerTotal", ViewSql(engine), customers(), "INNER", customers().billed);
}

// Open payments per customer; a customer without payments keeps a row with an
// empty sum.
QString CustomerPaid(tiz::db::Engine engine)
{
    return partySum("CustomerPaid", ViewSql(engine), customers(), "LEFT", customers().paid);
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

// Receipts and adjustments per vendor.
QString VendorTotal(tiz::db::Engine engine)
{
    return partySum("VendorTotal", ViewSql(engine), vendors(), "INNER", vendors().billed);
}

QString VendorPaid(tiz::db::Engine engine)
{
    return partySum("VendorPaid", ViewSql(engine), vendors(), "LEFT", vendors().paid);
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
