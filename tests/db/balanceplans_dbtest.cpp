#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "support/generatedcompanytest.h"
#include "support/testdatabase.h"

#include <gtest/gtest.h>

#include <QStringList>

using tiz::db::Connection;
using tiz::test::TestDatabase;
using tiz::test::errorsOf;

namespace {

// The balance lists sum a customer's or an order's invoices. The invoices are
// too wide to stay in a server's cache at a shop's size, so the sums must
// come from an index alone; on a generated company of a tenth of the full
// size (statistics gathered as at open) both planners are asked how they
// read the invoices for each list.
class BalancePlans : public tiz::test::GeneratedCompanyTest
{
protected:
    // On the server: how many of the invoices' pages the visibility map shows
    // as visible to all, of how many (an index alone serves only those).
    static QString visiblePages()
    {
        if (connection().engine() != tiz::db::Engine::Postgres)
            return {};
        tiz::db::Statement query = connection().prepare(
            QStringLiteral("SELECT relallvisible, relpages FROM pg_class WHERE relname = 'invoice'"));
        if (!query.exec() || !query.next())
            return errorsOf(connection());
        return QStringLiteral(" (%1 of %2 invoice pages all-visible)")
            .arg(query.value(0).toText(), query.value(1).toText());
    }

    // The steps of the plan that read the Invoice table (not its lines).
    static QStringList invoiceSteps(const QString &view)
    {
        const bool server = connection().engine() == tiz::db::Engine::Postgres;
        const QString sql = (server ? QStringLiteral("EXPLAIN SELECT * FROM %1")
                                    : QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1"))
                                .arg(view);
        tiz::db::Statement query = connection().prepare(sql);
        EXPECT_TRUE(query.exec()) << errorsOf(connection()).toStdString();
        QStringList steps;
        while (query.next()) {
            // The server gives one text column; the file's detail is the last.
            const QString step = query.value(server ? 0 : 3).toText();
            const QString lower = step.toLower();
            const bool readsInvoices = server ? lower.contains(QStringLiteral(" on invoice "))
                                                || lower.endsWith(QStringLiteral(" on invoice"))
                                              : lower.contains(QStringLiteral("scan invoice "))
                                                || lower.contains(QStringLiteral("search invoice "));
            if (readsInvoices)
                steps << step.trimmed();
        }
        EXPECT_FALSE(query.failed()) << errorsOf(connection()).toStdString();
        return steps;
    }

};

TEST_F(BalancePlans, CustomerAndOrderSumsReadTheInvoicesFromAnIndexAlone)
{
    const bool server = connection().engine() == tiz::db::Engine::Postgres;
    for (const char *view : { "CustomerBalance", "CustomerBalance2", "OrderSale" }) {
        const QStringList steps = invoiceSteps(QLatin1String(view));
        ASSERT_FALSE(steps.isEmpty()) << view;
        for (const QString &step : steps) {
            const bool indexAlone = server ? step.contains(QStringLiteral("Index Only Scan"))
                                           : step.contains(QStringLiteral("COVERING INDEX"));
            EXPECT_TRUE(indexAlone) << view << ": " << step.toStdString() << visiblePages().toStdString();
        }
    }
}

} // namespace
