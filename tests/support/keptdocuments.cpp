/*
 * Holds the one list of balance-keeping document kinds and the lookups both watches of balance
 * writers make over it. They recognise document and application tables in any case, map an
 * application's word back to its document table, turn keys into text and tell which kinds keep a
 * balance. keeperStatements cuts the keeper's stored-balance update of each kind around its key
 * list, once per engine, so that a watch can put its own keys between head and tail.
 */
#include "support/keptdocuments.h"

#include "db/views/documentpaidquery.h"

#include <QRegularExpression>

#include <cmath>

namespace tiz::test {

const std::vector<KeptKind> &keptKinds()
{
    // Built on the first call and kept for the run; every loop here searches the entries in this
    // order, each given as word, document table and application table.
    static const std::vector<KeptKind> kinds = {
        { "Invoice", "Invoice", "PaymentDetail" },
        { "Order", "SOrder", "PaymentDetail" },
        { "POrder", "POrder", "PaymentDetailVen" },
        { "Receive", "Receiver", "PaymentDetailVen" },
    };
    return kinds;
}

bool isDocumentTable(const QString &table)
{
    for (const KeptKind &kind : keptKinds())
        if (table.compare(QLatin1String(kind.documents), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool isApplicationTable(const QString &table)
{
    return table.compare(QLatin1String("PaymentDetail"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("PaymentDetailVen"), Qt::CaseInsensitive) == 0;
}

QString keptTableNamed(const QString &name)
{
    for (const KeptKind &kind : keptKinds()) {
        // Within one kind a document-table match is looked for before an application-table match;
        // the answer is the table's own spelling, so "paymentdetail" gives "PaymentDetail" from
        // the first kind.
        if (name.compare(QLatin1String(kind.documents), Qt::CaseInsensitive) == 0)
            return QLatin1String(kind.documents);
        if (name.compare(QLatin1String(kind.applications), Qt::CaseInsensitive) == 0)
            return QLatin1String(kind.applications);
    }
    return {};
}

QString documentKeyText(const Value &value)
{
    // Empty and null values both give an empty key.
    if (value.isEmptyOrNull())
        return {};
    bool number = false;
    // A numeric key is rounded to the nearest whole number, so 42.0 and 42 both give "42"; a value
    // that is not a number keeps its own text.
    const double key = value.toDouble(&number);
    return number ? QString::number(std::llround(key)) : value.toText();
}

const char *documentsOf(const QString &applications, const QString &word)
{
    // The word is trimmed, so "Invoice  " still finds Invoice; the table must match too, so
    // "POrder" under PaymentDetail finds nothing.
    const QString trimmed = word.trimmed();
    for (const KeptKind &kind : keptKinds())
        if (applications.compare(QLatin1String(kind.applications), Qt::CaseInsensitive) == 0
            && trimmed.compare(QLatin1String(kind.word), Qt::CaseInsensitive) == 0)
            return kind.documents;
    return nullptr;
}

bool keptKind(const QString &documents, double kind)
{
    // Invoice kinds other than 0 and 1 keep no balance, receipts keep one for every kind but 4,
    // and every other document table keeps one for each kind.
    if (documents.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0)
        return kind == 0 || kind == 1;
    if (documents.compare(QLatin1String("Receiver"), Qt::CaseInsensitive) == 0)
        return kind != 4;
    return true;
}

double owedWithNothingPaid(const QString &documents, double kind, double total)
{
    // Invoice kind 0 with total 250 owes 250, Invoice kind 1 owes 0, and an SOrder of any kind
    // owes its total.
    return documents.compare(QLatin1String("Invoice"), Qt::CaseInsensitive) == 0 && kind == 1 ? 0.0 : total;
}

namespace {

    std::vector<KeeperStatement> keeperStatementsOf(db::Engine engine)
    {
        // Captures the column after the table qualifier in a "WHERE t.col IN (?)" clause; static,
        // so the pattern is compiled once.
        static const QRegularExpression keyColumn(QStringLiteral("WHERE \\w+\\.(\\w+) IN \\(\\?\\)"));
        std::vector<KeeperStatement> all;
        for (const KeptKind &kind : keptKinds()) {
            const QString sql = ModuleSQL::StoredBalanceUpdate(engine, QLatin1String(kind.word), 1);
            // A kind whose statement holds no " IN (?)" list is left out.
            const qsizetype keys = sql.indexOf(QStringLiteral(" IN (?)"));
            if (keys < 0)
                continue;
            // keys points at the space before IN, so left(keys + 5) ends with "IN (" and mid(keys
            // + 6) starts at the ")"; for "... WHERE d.Key IN (?) AND x" the tail is ") AND x".
            all.push_back({ QLatin1String(kind.documents), keyColumn.match(sql).captured(1), sql.left(keys + 5),
                sql.mid(keys + 6) });
        }
        return all;
    }

}  // namespace

const std::vector<KeeperStatement> &keeperStatements(db::Engine engine)
{
    // Each engine's list is built on first use and kept; any engine but Sqlite gets the Postgres
    // statements.
    static const std::vector<KeeperStatement> onFile = keeperStatementsOf(db::Engine::Sqlite);
    static const std::vector<KeeperStatement> onServer = keeperStatementsOf(db::Engine::Postgres);
    return engine == db::Engine::Sqlite ? onFile : onServer;
}

}  // namespace tiz::test
