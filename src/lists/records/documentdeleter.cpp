#include "lists/records/documentdeleter.h"

#include "core/balances/applieddocuments.h"
#include "core/stock/itemcosts.h"
#include "core/stock/itemkeyset.h"
#include "core/stock/itemrowslock.h"
#include "lists/records/referringrows.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/text/decimalrounding.h"

#include <QDateTime>
#include <QLocale>
#include <optional>
#include <vector>

namespace tiz::lists {

namespace {

    // Rows at other places that go with the document.
    enum class Extra {
        None,
        ProducedLine, // a work order's assembly receipt line, named by OrdKey
        Arrivals, // a transfer's incoming lines at the destination
    };

    // Rows that keep a document from being deleted: the query (the key bound
    // to its one '?') and the message's first line.
    struct Reference
    {
        const char *sql;
        const char *message;
        bool payments; // rows are payment applications: number, date, amount
    };

    struct Rule
    {
        const char *modes; // separated by blanks
        const char *table;
        const char *keyColumn;
        const char *numberColumn;
        const char *linesTable;
        Extra extra;
        Reference references[2];
        bool applications = false; // the lines apply a payment to documents, which keep their balances
    };

    const Rule kRules[] = {
        { "Invoice", "Invoice", "InvKey", "InvNomer", "InvoiceDetail", Extra::None,
            { { "SELECT PaymentNomer, Date, PaidAmount FROM PaymentDetaili WHERE InvKey = ?",
                "You can not delete this invoice. You should at first delete appropriate "
                "Payments:",
                true } } },
        { "SaleReceipt", "Invoice", "InvKey", "InvNomer", "InvoiceDetail", Extra::None, {} },
        { "WorkOrder", "Invoice", "InvKey", "InvNomer", "InvoiceDetail", Extra::ProducedLine, {} },
        { "Transfer", "Invoice", "InvKey", "InvNomer", "InvoiceDetail", Extra::Arrivals, {} },
        { "Order", "SOrder", "InvKey", "InvNomer", "OrderDetail", Extra::None,
            { { "SELECT PaymentNomer, Date, PaidAmount FROM PaymentDetailo WHERE InvKey = ?",
                  "You can not delete this order. You should at first delete appropriate "
                  "Payments:",
                  true },
                { "SELECT InvNomer FROM Invoice WHERE OrdKey = ? AND TxnType <> 2",
                    "You can not delete this order. You should at first delete the invoices "
                    "made from it:",
                    false } } },
        { "Estimate", "Estimate", "InvKey", "InvNomer", "EstimateDetail", Extra::None, {} },
        { "POrder", "POrder", "POrdKey", "POrdNomer", "POrderDetail", Extra::None,
            { { "SELECT PaymentNomer, Date, PaidAmount FROM PaymentDetailVeno WHERE InvKey = ?",
                  "You can not delete this Purchase order. You should at first delete "
                  "appropriate Payments:",
                  true },
                { "SELECT ReceiverNomer FROM Receiver WHERE POrdKey = ?",
                    "You can not delete this Purchase order. You should at first delete the "
                    "receipts made from it:",
                    false } } },
        { "Receiver Adjustment", "Receiver", "ReceiverKey", "ReceiverNomer", "ReceiverDetail",
            Extra::None,
            { { "SELECT PaymentNomer, Date, PaidAmount FROM PaymentDetailVenR WHERE InvKey = ?",
                "You can not delete this Receiving List. You should at first delete "
                "appropriate Payments:",
                true } } },
        { "Payment", "Payment", "PaymentKey", "PaymentNomer", "PaymentDetail", Extra::None, {}, true },
        { "PaymentVen", "PaymentVen", "PaymentKey", "PaymentNomer", "PaymentDetailVen",
            Extra::None, {}, true },
    };

    const Rule *findRule(const QString &regim)
    {
        for (const Rule &rule : kRules) {
            if (QString::fromLatin1(rule.modes).split(QLatin1Char(' ')).contains(regim))
                return &rule;
        }
        return nullptr;
    }

    QString entry(const Reference &reference, db::Statement &row)
    {
        if (!reference.payments)
            return QStringLiteral(" # ") + entryText(row.value(0)) + QStringLiteral("\r\n");
        const Value date = row.value(1);
        const QDateTime when = date.isEmptyOrNull() ? QDateTime() : date.toDateTime();
        const QString dateText = date.isEmptyOrNull() ? QString()
            : when.isValid() ? QLocale().toString(when.date(), QLocale::ShortFormat)
                             : date.toText();
        const Value paid = row.value(2);
        const double amount = paid.isEmptyOrNull() ? 0.0 : paid.toDouble();
        return QStringLiteral(" Payment # ") + entryText(row.value(0)) + QStringLiteral(" from: ")
            + dateText + QStringLiteral(" Amount: ")
            + QString::number(tiz::text::roundedOnDecimalValue(amount, 2), 'f', 2)
            + QStringLiteral("\r\n");
    }

    bool deleteExtra(db::Connection &connection, const Rule &rule, std::int64_t key)
    {
        const Value documentKey(static_cast<long long>(key));
        switch (rule.extra) {
        case Extra::None:
            return true;
        case Extra::Arrivals:
            return connection.execute(
                QStringLiteral("DELETE FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0"), { documentKey });
        case Extra::ProducedLine: {
            const Value ordKey = connection.scalar(
                QStringLiteral("SELECT OrdKey FROM Invoice WHERE InvKey = ?"), { documentKey });
            if (!connection.errors().isEmpty())
                return false;
            const long long produced = ordKey.isEmptyOrNull() ? 0 : ordKey.toInteger();
            return produced <= 0
                || connection.execute(
                    QStringLiteral("DELETE FROM ReceiverDetail WHERE RecDetKey = ?"),
                    { Value(produced) });
        }
        }
        return false;
    }

    // The lines carry the header's number. When another header of the table
    // has the same number, the lines cannot be told apart and stay.
    bool deleteLines(db::Connection &connection, const Rule &rule, const Value &number)
    {
        const QString table = QString::fromLatin1(rule.table);
        const QString numberColumn = QString::fromLatin1(rule.numberColumn);
        const Value others = connection.scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table, numberColumn),
            { number });
        if (!connection.errors().isEmpty())
            return false;
        if (others.toInteger() > 0)
            return true;
        return connection.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                      .arg(QLatin1String(rule.linesTable), numberColumn),
            { number });
    }

    // The documents the payment's applications name.
    std::optional<core::AppliedDocuments> appliedDocuments(
        db::Connection &connection, const Rule &rule, const Value &number)
    {
        core::AppliedDocuments named;
        if (!rule.applications || number.isEmptyOrNull())
            return named;
        db::Statement rows = connection.prepare(
            QStringLiteral("SELECT Payment, InvKey FROM %1 WHERE %2 = ?")
                .arg(QLatin1String(rule.linesTable), QLatin1String(rule.numberColumn)),
            db::Connection::StatementUse::Once);
        if (!rows.isValid() || !rows.exec({ number }))
            return std::nullopt;
        while (rows.next())
            if (!rows.value(1).isEmptyOrNull())
                named.add(rows.value(0).toText(), rows.value(1).toInteger());
        if (rows.failed())
            return std::nullopt;
        return named;
    }

    // The documents' rows are taken before their applications go, as every
    // road that changes applications takes them: a clerk's invoice save that
    // moves an order's prepayment holds the invoice and then the order
    // before it touches the applications. Another clerk may move an
    // application to another document while this one waits for a row: the
    // applications are read again until every document they name is held.
    std::optional<core::AppliedDocuments> lockAppliedDocuments(
        db::Connection &connection, const Rule &rule, const Value &number)
    {
        std::optional<core::AppliedDocuments> held = appliedDocuments(connection, rule, number);
        if (!held || held->isEmpty())
            return held;

        for (;;) {
            // Rows taken out of order are let go again (to the savepoint)
            // before the larger set is taken in order.
            db::Transaction attempt(connection);
            core::AppliedDocuments gone;
            if (!attempt.isActive() || !held->lockRows(connection, gone))
                return std::nullopt;
            const std::optional<core::AppliedDocuments> now = appliedDocuments(connection, rule, number);
            if (!now)
                return std::nullopt;
            core::AppliedDocuments both = *held;
            both.add(*now);
            if (both == *held)
                return attempt.commit() ? held : std::nullopt;
            held = both;
        }
    }

    // Their balances, stored again once the applications are gone.
    bool storeBalances(db::Connection &connection, const core::AppliedDocuments &named)
    {
        std::vector<db::BatchStep> steps = named.balanceUpdates(connection.engine());
        if (steps.empty())
            return true;
        return connection.executeBatch(steps);
    }

    // The document's number, its row held from here to the commit (on the
    // server; the file's write transaction holds the whole database): the
    // check for what refers to it and its delete hold the same lock that a
    // payment's save takes on the documents it applies to, so one of the
    // two waits for the other.
    std::optional<Value> lockDocument(db::Connection &connection, const Rule &rule, std::int64_t key)
    {
        QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                          .arg(QLatin1String(rule.numberColumn), QLatin1String(rule.table), QLatin1String(rule.keyColumn));
        if (connection.engine() == db::Engine::Postgres)
            sql += QStringLiteral(" FOR UPDATE");
        const Value number = connection.scalar(sql, { Value(static_cast<long long>(key)) });
        if (!connection.errors().isEmpty())
            return std::nullopt;
        return number;
    }

    // The items whose stock or cost the document's rows count in, held in
    // key order before any of the rows goes, as every save that writes them
    // holds them: a receipt saved by another clerk at the same moment
    // costs its items either with these rows or without them, never from a
    // read made while they were going. Orders and estimates move no stock.
    bool lockItems(db::Connection &connection, const Rule &rule, const Value &number, std::int64_t key)
    {
        const QString lines = QString::fromLatin1(rule.linesTable);
        if (lines != QLatin1String("InvoiceDetail") && lines != QLatin1String("ReceiverDetail"))
            return true;
        QString items = QStringLiteral("SELECT ProductKey FROM %1 WHERE %2 = ?")
                            .arg(lines, QLatin1String(rule.numberColumn));
        QList<Value> values { number };
        const Value documentKey(static_cast<long long>(key));
        if (rule.extra == Extra::ProducedLine) {
            items += QStringLiteral(" UNION SELECT ProductKey FROM ReceiverDetail WHERE RecDetKey ="
                                    " (SELECT OrdKey FROM Invoice WHERE InvKey = ?)");
            values << documentKey;
        } else if (rule.extra == Extra::Arrivals) {
            items += QStringLiteral(" UNION SELECT ProductKey FROM ReceiverDetail WHERE Transfer = ? AND Transfer <> 0");
            values << documentKey;
        }
        std::vector<db::BatchStep> lock = core::ItemRowsLock::of(connection.engine(), core::ItemKeySet({}), items, values);
        return lock.empty() || connection.executeBatch(lock);
    }

    // The items whose cost the document's rows count in (a receipt's or an
    // adjustment's lines, a work order's produced assembly), read under
    // their hold: once the rows are gone they take what their other rows
    // give. Sold, used and moved rows count in no cost.
    std::optional<std::vector<std::int64_t>> costedItems(
        db::Connection &connection, const Rule &rule, const Value &number, std::int64_t key)
    {
        QString sql;
        Value bound = number;
        if (QLatin1String(rule.linesTable) == QLatin1String("ReceiverDetail"))
            sql = QStringLiteral("SELECT DISTINCT ProductKey FROM ReceiverDetail WHERE ReceiverNomer = ? AND Transfer = 0");
        else if (rule.extra == Extra::ProducedLine) {
            sql = QStringLiteral("SELECT ProductKey FROM ReceiverDetail WHERE RecDetKey ="
                                 " (SELECT OrdKey FROM Invoice WHERE InvKey = ?)");
            bound = Value(static_cast<long long>(key));
        } else
            return std::vector<std::int64_t>();
        db::Statement rows = connection.prepare(sql, db::Connection::StatementUse::Once);
        if (!rows.isValid() || !rows.exec({ bound }))
            return std::nullopt;
        std::vector<std::int64_t> items;
        while (rows.next())
            if (!rows.value(0).isEmptyOrNull() && rows.value(0).toInteger() > 0)
                items.push_back(rows.value(0).toInteger());
        if (rows.failed())
            return std::nullopt;
        return items;
    }

    // Their cost and prices as the rows left give them, still under the hold.
    bool costItems(db::Connection &connection, const std::vector<std::int64_t> &items)
    {
        std::vector<db::BatchStep> steps = core::ItemCosts::fromRows(connection.engine(), items);
        return steps.empty() || connection.executeBatch(steps);
    }

} // namespace

DocumentDeleter::Result DocumentDeleter::remove(
    db::Connection &connection, const QString &regim, std::int64_t key)
{
    Result result;
    const Rule *rule = findRule(regim);
    if (!rule) {
        connection.setError(0, QStringLiteral("No delete rule for the list '%1'.").arg(regim));
        return result;
    }
    connection.clearErrors();
    db::Transaction transaction(connection);
    if (!transaction.isActive())
        return result;
    const std::optional<Value> number = lockDocument(connection, *rule, key);
    if (!number)
        return result;
    // No row at all (a row without a number reads as Null): another clerk
    // deleted it since the list was read.
    if (number->isEmpty()) {
        result.outcome = Outcome::Gone;
        result.message = QStringLiteral("This document has been deleted by another user meanwhile.");
        return result;
    }
    for (const Reference &reference : rule->references) {
        if (!reference.sql)
            continue;
        const std::optional<QString> entries
            = referringRows(connection, QString::fromLatin1(reference.sql), key,
                [&reference](db::Statement &row) { return entry(reference, row); });
        if (!entries)
            return result;
        if (!entries->isEmpty()) {
            result.outcome = Outcome::Refused;
            result.message
                = QString::fromLatin1(reference.message) + QStringLiteral("\r\n") + *entries;
            return result;
        }
    }
    const Value documentKey(static_cast<long long>(key));
    const std::optional<core::AppliedDocuments> applied = lockAppliedDocuments(connection, *rule, *number);
    if (!applied || !lockItems(connection, *rule, *number, key))
        return result;
    const std::optional<std::vector<std::int64_t>> costed = costedItems(connection, *rule, *number, key);
    if (!costed || !deleteExtra(connection, *rule, key))
        return result;
    if (!connection.execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                .arg(QLatin1String(rule->table), QLatin1String(rule->keyColumn)),
            { documentKey }))
        return result;
    if (!number->isEmptyOrNull() && !deleteLines(connection, *rule, *number))
        return result;
    if (!storeBalances(connection, *applied) || !costItems(connection, *costed))
        return result;
    if (!transaction.commit())
        return result;
    result.outcome = Outcome::Deleted;
    return result;
}

} // namespace tiz::lists
