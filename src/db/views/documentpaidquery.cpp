// The balance views sum the applications of every document before they
// join them onto the documents; an editor needs the sum of one document.
#include "db/views/documentpaidquery.h"

#include "db/views/viewsql.h"

#include <QStringList>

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
        // The header's status column when the view keeps a document only
        // while its status counts (a cancelled or returned one drops out);
        // nullptr: whatever its status.
        const char *countedStatus;
        // The kept documents the view leaves out by their kind or status,
        // with what they owe as their editor computes it ("<condition>
        // THEN <balance>" pairs of a CASE); nullptr: none.
        const char *ownBalances = nullptr;
        // The headers the keeper stores, when more than the view keeps.
        const char *keptByKeeper = nullptr;
    };

    const PaidSource kPaidSources[] = {
        // A sales receipt is paid when it is made; an invoice returned,
        // waiting or cancelled counts nothing paid and owes its total.
        { "InvPay", "Invoice", "InvKey", "PaymentDetail", "Invoice", "Invoice.TxnType = 0", "Invoice.Status",
            "WHEN Invoice.TxnType = 1 THEN 0 WHEN NOT %1 THEN %2", "Invoice.TxnType IN (0, 1)" },
        { "OrderSale", "SOrder", "InvKey", "PaymentDetail", "Order", nullptr, nullptr },
        { "POrderPay", "POrder", "POrdKey", "PaymentDetailVen", "POrder", nullptr, nullptr },
        { "ReceivPay", "Receiver", "ReceiverKey", "PaymentDetailVen", "Receive", nullptr, nullptr },
    };

    // " AND " and the headers the view keeps (those of any status when not
    // `byStatus`); empty when it keeps every one.
    QString keptDocuments(const PaidSource &source, bool byStatus)
    {
        QStringList conditions;
        if (source.onlyDocuments)
            conditions << QLatin1String(source.onlyDocuments);
        if (byStatus && source.countedStatus)
            conditions << ViewSql::counted(QLatin1String(source.countedStatus));
        return conditions.isEmpty() ? QString() : QStringLiteral(" AND ") + conditions.join(QStringLiteral(" AND "));
    }

    const PaidSource *sourceOfView(const QString &balanceView)
    {
        for (const PaidSource &source : kPaidSources)
            if (balanceView.compare(QLatin1String(source.view), Qt::CaseInsensitive) == 0)
                return &source;
        return nullptr;
    }

    // What the counted applications of the source paid on the document of
    // the outer statement.
    QString paidOnDocument(tiz::db::Engine engine, const PaidSource &source)
    {
        const QString applications = QString::fromLatin1(source.applications);
        const QString documents = QString::fromLatin1(source.documents);
        // The applications that count, as the view's own application views
        // take them (the index on Payment, InvKey finds them).
        return QStringLiteral("(SELECT %1 FROM %2 WHERE %2.Payment = '%3' AND %2.InvKey = %4.%5 AND %6)")
            .arg(ViewSql(engine).moneySum(applications + QStringLiteral(".PaidAmount")), applications,
                QLatin1String(source.kind), documents, QLatin1String(source.key),
                ViewSql::counted(applications + QStringLiteral(".Status")));
    }

    // The Paid of one document, counted by the view's rule for the
    // document's status, or whatever its status.
    QString paidQuery(tiz::db::Engine engine, const QString &balanceView, bool byStatus)
    {
        const PaidSource *source = sourceOfView(balanceView);
        if (!source)
            return {};
        const QString documents = QString::fromLatin1(source->documents);
        return QStringLiteral("SELECT %1 AS Paid FROM %2 WHERE %2.%3 = ?")
                   .arg(paidOnDocument(engine, *source), documents, QLatin1String(source->key))
            + keptDocuments(*source, byStatus);
    }

} // namespace

QString DocumentPaidQuery(tiz::db::Engine engine, const QString &balanceView)
{
    return paidQuery(engine, balanceView, true);
}

QString DocumentAppliedQuery(tiz::db::Engine engine, const QString &balanceView)
{
    return paidQuery(engine, balanceView, false);
}

bool PaidCountsAtStatus(const QString &balanceView, const tiz::Value &status)
{
    const PaidSource *source = sourceOfView(balanceView);
    if (!source || !source->countedStatus || status.isEmptyOrNull())
        return true;
    // The rule ViewSql::counted() gives the views: below 2.
    bool number = false;
    const double code = status.toDouble(&number);
    return !number || code < 2;
}

namespace {

    const PaidSource *sourceOfKind(const QString &applicationKind)
    {
        for (const PaidSource &source : kPaidSources)
            if (applicationKind.compare(QLatin1String(source.kind), Qt::CaseInsensitive) == 0)
                return &source;
        return nullptr;
    }

    QString marksFor(int count)
    {
        return QStringList(count, QStringLiteral("?")).join(QStringLiteral(", "));
    }

} // namespace

QString StoredBalanceUpdate(tiz::db::Engine engine, const QString &applicationKind, int documentCount)
{
    if (documentCount < 1)
        return {};
    if (const PaidSource *found = sourceOfKind(applicationKind)) {
        const PaidSource &source = *found;
        const ViewSql sql(engine);
        const QString documents = QString::fromLatin1(source.documents);
        // The editors store Total less what the view counts as paid; a
        // document the view leaves out by its status or kind owes what its
        // editor gives it, and one of another kind keeps its balance.
        const QString total = sql.nullAs(documents + QStringLiteral(".Total"), "0");
        QString balance = sql.money(QStringLiteral("%1 - %2").arg(total, sql.nullAs(paidOnDocument(engine, source), "0")));
        if (source.ownBalances)
            balance = QStringLiteral("CASE %1 ELSE %2 END")
                          .arg(QString::fromLatin1(source.ownBalances)
                                   .arg(ViewSql::counted(QLatin1String(source.countedStatus)), sql.money(total)),
                              balance);
        const QString update = QStringLiteral("UPDATE %1 SET BalanceDue = %2 WHERE %1.%3 IN (%4)")
                                   .arg(documents, balance, QLatin1String(source.key), marksFor(documentCount));
        if (source.keptByKeeper)
            return update + QStringLiteral(" AND ") + QLatin1String(source.keptByKeeper);
        return update + keptDocuments(source, true);
    }
    return {};
}

QString DocumentRowsLock(tiz::db::Engine engine, const QString &applicationKind, int documentCount)
{
    const PaidSource *source = sourceOfKind(applicationKind);
    if (documentCount < 1 || !source)
        return {};
    // Every named row, those the balance update leaves out too: the lock is
    // cheap, and a document's own save holds its row already. By key, so two
    // clerks who name the same documents never hold one each.
    QString sql = QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                      .arg(QLatin1String(source->documents), QLatin1String(source->key), marksFor(documentCount));
    if (engine == tiz::db::Engine::Postgres)
        sql += QStringLiteral(" FOR UPDATE");
    return sql;
}

QString StoredBalanceLock(tiz::db::Engine engine, const QString &applicationKind, int documentCount)
{
    if (engine != tiz::db::Engine::Postgres)
        return {};
    return DocumentRowsLock(engine, applicationKind, documentCount);
}

QList<QPair<QString, QString>> StoredBalanceDocumentKeys()
{
    QList<QPair<QString, QString>> queries;
    for (const PaidSource &source : kPaidSources)
        queries.append({ QString::fromLatin1(source.kind),
            QStringLiteral("SELECT %2 FROM %1 ORDER BY %2")
                .arg(QLatin1String(source.documents), QLatin1String(source.key)) });
    return queries;
}

QList<QPair<QString, QString>> LeftOutBalanceDocumentKeys()
{
    QList<QPair<QString, QString>> queries;
    for (const PaidSource &source : kPaidSources) {
        if (!source.ownBalances || !source.onlyDocuments)
            continue;
        queries.append({ QString::fromLatin1(source.kind),
            QStringLiteral("SELECT %2 FROM %1 WHERE %3 AND NOT (%4 AND %5) ORDER BY %2")
                .arg(QLatin1String(source.documents), QLatin1String(source.key), QLatin1String(source.keptByKeeper),
                    QLatin1String(source.onlyDocuments), ViewSql::counted(QLatin1String(source.countedStatus))) });
    }
    return queries;
}

QString PaidApplicationKind(const QString &balanceView)
{
    const PaidSource *source = sourceOfView(balanceView);
    return source ? QString::fromLatin1(source->kind) : QString();
}

} // namespace ModuleSQL
