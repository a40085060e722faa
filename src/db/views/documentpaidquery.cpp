// The balance views sum the applications of every document before they
// join them onto the documents; an editor needs the sum of one document.
#include "db/views/documentpaidquery.h"

#include "db/views/viewsql.h"

namespace ModuleSQL {

using tiz::ViewSql;

namespace {

    // How a balance view finds its documents and their applications.
    struct PaidSource
    {
        const char *view;
        const char *documents; // the header table
        const char *key; // its key column, the view's InvKey
        const char *applications; // PaymentDetail / PaymentDetailVen
        const char *kind; // the applications' Payment value
        const char *onlyDocuments; // which headers the view keeps; nullptr: every one
    };

    const PaidSource kPaidSources[] = {
        { "InvPay", "Invoice", "InvKey", "PaymentDetail", "Invoice",
            "Invoice.TxnType = 0 AND (Invoice.Status < 2 OR Invoice.Status IS NULL)" },
        { "OrderSale", "SOrder", "InvKey", "PaymentDetail", "Order", nullptr },
        { "POrderPay", "POrder", "POrdKey", "PaymentDetailVen", "POrder", nullptr },
    };

} // namespace

QString DocumentPaidQuery(tiz::db::Engine engine, const QString &balanceView)
{
    for (const PaidSource &source : kPaidSources) {
        if (balanceView.compare(QLatin1String(source.view), Qt::CaseInsensitive) != 0)
            continue;
        const QString applications = QString::fromLatin1(source.applications);
        const QString documents = QString::fromLatin1(source.documents);
        // The applications that count, as the view's own application views
        // take them (the index on Payment, InvKey finds them).
        const QString paid = QStringLiteral("(SELECT %1 FROM %2 WHERE %2.Payment = '%3' AND %2.InvKey = %4.%5 AND %6)")
                                 .arg(ViewSql(engine).number(QStringLiteral("SUM(%1.PaidAmount)").arg(applications)),
                                     applications, QLatin1String(source.kind), documents,
                                     QLatin1String(source.key), ViewSql::counted(applications + QStringLiteral(".Status")));
        QString sql = QStringLiteral("SELECT %1 AS Paid FROM %2 WHERE %2.%3 = ?")
                          .arg(paid, documents, QLatin1String(source.key));
        if (source.onlyDocuments)
            sql += QStringLiteral(" AND ") + QLatin1String(source.onlyDocuments);
        return sql;
    }
    return {};
}

} // namespace ModuleSQL
