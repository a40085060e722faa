/*
 * Settles one side's payments as a staged machine, one piece for each settleNextPiece() call.
 * First, application runs are read and given settled amounts. Next, payment runs are settled and
 * written. Last, the changed applications are written in runs. m_applications is filled by both
 * reads and emptied once the writes are taken, and m_appliedChange holds each payment's net change
 * before any payment is read. Applications are written only after every payment, so each payment's
 * SUM still reads stored amounts. passed() turns the stage and the runs taken into progress
 * against work().
 */
#include "core/balances/paymentsettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/settlementrule.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

using namespace settlementrule;

// Each side names its payments and applications tables, then for each paid kind the word its
// applications carry in Payment, the document header and the header's key column.
const PaymentSettlement::Side PaymentSettlement::kCustomers {
    "Payment", "PaymentDetail", { { "Invoice", "Invoice", "InvKey" }, { "Order", "SOrder", "InvKey" } }
};
const PaymentSettlement::Side PaymentSettlement::kVendors {
    "PaymentVen", "PaymentDetailVen", { { "Receive", "Receiver", "ReceiverKey" }, { "POrder", "POrder", "POrdKey" } }
};

PaymentSettlement::PaymentSettlement(db::Connection &connection, const Side &side, int decimals,
                                     ShownAmountsSettlement::Shown shown)
    : m_connection(connection), m_side(side), m_decimals(decimals), m_shown(shown),
      m_applicationRuns(connection, side.applications, "PayDetKey", kPieceRows),
      m_paymentRuns(connection, side.payments, "PaymentKey", kPieceRows)
{
}

bool PaymentSettlement::settleNextPiece(BalanceKeeper &keeper)
{
    switch (m_stage) {
    case Stage::Applications:
        // A failed read returns false and leaves the stage unchanged.
        if (!m_applicationRuns.next() || !readApplicationsPastThePlaces())
            return false;
        for (const PaidKind &kind : m_side.paid)
            if (!readApplicationsOf(kind))
                return false;
        // Writes are taken only after the last run, so every payment's applied change is known
        // before the Payments stage reads any payment.
        if (m_applicationRuns.last()) {
            takeApplicationWrites();
            m_stage = Stage::Payments;
        }
        return true;
    case Stage::Payments:
        if (!m_paymentRuns.next() || !settlePayments())
            return false;
        if (m_paymentRuns.last())
            m_stage = m_applicationWrites.empty() ? Stage::Finished : Stage::Writes;
        return true;
    case Stage::Writes:
        return writeApplications(keeper);
    case Stage::Finished:
        return true;
    }
    return true;
}

qint64 PaymentSettlement::passed(qint64 applications, qint64 payments) const
{
    // While a stage's runs go on, it counts the keys its runs spanned, capped at the rows: 5000
    // rows after two runs of 2000 gives 4000. After the last run it counts all the rows.
    const auto through = [](const KeyRuns &runs, qint64 rows) {
        return runs.last() ? rows : qMin(rows, qint64(runs.taken()) * runs.size());
    };
    switch (m_stage) {
    case Stage::Applications:
        return through(m_applicationRuns, applications);
    case Stage::Payments:
        return applications + through(m_paymentRuns, payments);
    case Stage::Writes:
        // Writes add their share of the applications: 5000 applications with 150 of 300 writes
        // done add 2500. The max(1, ...) keeps an empty list from dividing by zero.
        return applications + payments
            + applications * qint64(m_written) / qint64(qMax<std::size_t>(1, m_applicationWrites.size()));
    case Stage::Finished:
        break;
    }
    return work(applications, payments);
}

// Each application of the run holding more places, as shown until its
// document says otherwise (one a document of an earlier run read is kept).
bool PaymentSettlement::readApplicationsPastThePlaces()
{
    QList<Value> values;
    const QString sql =
        QStringLiteral("SELECT a.PayDetKey, a.PaymentNomer, a.PaidAmount, a.Payment, a.InvKey FROM %1 a WHERE %2 AND %3")
            .arg(QLatin1String(m_side.applications), m_applicationRuns.within(QStringLiteral("a"), values),
                 pastThePlaces(QStringLiteral("a.PaidAmount"), m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    while (rows.next()) {
        const std::int64_t key = rows.value(0).toInteger();
        if (m_applications.contains(key))
            continue;
        Application application;
        application.payment = rows.value(1).toText();
        application.stored = moneyOf(rows.value(2));
        application.settled = shownAmount(application.stored, m_decimals, m_shown);
        application.word = rows.value(3).toText();
        // An InvKey that is not a number gives document 0, which writeApplications() then keeps
        // from the keeper.
        application.document = rows.value(4).isNumber() ? rows.value(4).toInteger() : 0;
        m_applications.insert(key, application);
    }
    return !rows.failed();
}

// Every application of a document one of whose applications of the run
// holds more places, beside the document's total: those that paid it in
// full pay its settled total. A document paid in several runs is read in
// each, to the same figures, as nothing is written before the last.
bool PaymentSettlement::readApplicationsOf(const PaidKind &kind)
{
    const QString documents =
        QStringLiteral("SELECT d.PayDetKey, d.PaymentNomer, d.PaidAmount, d.InvKey, h.Total FROM %1 d "
                       "JOIN %2 h ON h.%3 = d.InvKey WHERE d.Payment = ? AND d.InvKey IN "
                       "(SELECT a.InvKey FROM %1 a WHERE a.Payment = ? AND %4 AND %5) ORDER BY d.InvKey, d.PayDetKey");
    // The word fills both Payment placeholders, which come before the run condition's placeholders
    // in the statement. So `values` starts with them, and within() appends its own after.
    const Value word { QString::fromLatin1(kind.word) };
    QList<Value> values { word, word };
    const QString sql = documents.arg(QLatin1String(m_side.applications), QLatin1String(kind.header),
                                      QLatin1String(kind.key), m_applicationRuns.within(QStringLiteral("a"), values),
                                      pastThePlaces(QStringLiteral("a.PaidAmount"), m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    std::vector<std::int64_t> keys;
    std::vector<Money> parts;
    Money total;
    // Closes one document's group. settledParts() gets the stored amounts in PayDetKey order, the
    // stored total and the total as shown. Its results go back to the same keys by index,
    // replacing the shown amounts the first read set.
    const auto settleDocument = [&] {
        if (keys.empty())
            return;
        const std::vector<Money> settled =
            settledParts(parts, total, shownAmount(total, m_decimals, m_shown), m_decimals, m_shown);
        for (std::size_t at = 0; at < keys.size(); ++at)
            m_applications[keys[at]].settled = settled[at];
        keys.clear();
        parts.clear();
    };
    // -1 starts the first group on the first row. Rows are sorted by InvKey, so each change of
    // InvKey ends a document.
    std::int64_t document = -1;
    while (rows.next()) {
        if (rows.value(3).toInteger() != document) {
            settleDocument();
            document = rows.value(3).toInteger();
            total = moneyOf(rows.value(4));
        }
        Application &application = m_applications[rows.value(0).toInteger()];
        application.payment = rows.value(1).toText();
        application.stored = moneyOf(rows.value(2));
        application.word = word.toText();
        application.document = document;
        keys.push_back(rows.value(0).toInteger());
        parts.push_back(application.stored);
    }
    // The last document has no later row to close it.
    settleDocument();
    return !rows.failed();
}

// The changed applications, to write once every payment is settled, and
// what each payment's applications moved by.
void PaymentSettlement::takeApplicationWrites()
{
    const QString update = updateOf(m_side.applications, { QStringLiteral("PaidAmount") }, "PayDetKey");
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it) {
        // An unchanged application writes nothing and moves no payment.
        if (it->settled == it->stored)
            continue;
        // For example, two applications of 1.015 settled to 1.02 add 0.010 to their payment's
        // change.
        m_appliedChange[it->payment] += it->settled - it->stored;
        m_applicationWrites.push_back(
            { { update, { Value(it->settled.toDouble()), Value(it.key()) } }, it->word, it->document });
    }
    m_applications.clear();
}

// The next run of the changed applications, their documents to the keeper.
bool PaymentSettlement::writeApplications(BalanceKeeper &keeper)
{
    // At most kPieceRows writes per piece, starting where the last piece stopped.
    const std::size_t end = qMin(m_applicationWrites.size(), m_written + std::size_t(kPieceRows));
    std::vector<db::BatchStep> writes;
    for (std::size_t at = m_written; at < end; ++at) {
        const ApplicationWrite &application = m_applicationWrites[at];
        writes.push_back(application.write);
        // Only applications with a key above 0 and a word hand their document to the keeper.
        if (application.document > 0 && !application.word.isEmpty())
            keeper.add(application.word, application.document);
    }
    if (!m_connection.executeBatch(writes))
        return false;
    // m_written moves only after the batch succeeded.
    m_written = end;
    if (m_written == m_applicationWrites.size())
        m_stage = Stage::Finished;
    return true;
}

QString PaymentSettlement::heldPastThePlaces(const Side &side, int decimals)
{
    const QStringList amounts { QStringLiteral("p.Total"), QStringLiteral("p.Deposit"), QStringLiteral("p.PaidAmount") };
    // Asked a payment at a time through the payment number's index, so that
    // a run of payments reads its own applications, not every one stored.
    return QStringLiteral("(%1 OR EXISTS (SELECT 1 FROM %2 pa WHERE pa.PaymentNomer = p.PaymentNomer AND %3))")
        .arg(anyPastThePlaces(amounts, decimals), QLatin1String(side.applications),
             pastThePlaces(QStringLiteral("pa.PaidAmount"), decimals));
}

// The run's payments holding more places or whose applications changed,
// written as settled: the applied total the sum of its applications where
// it was, its paid amount that total with the deposit where it was, each
// else as shown. The applications are still as stored.
bool PaymentSettlement::settlePayments()
{
    std::vector<db::BatchStep> writes;
    const QStringList amounts { QStringLiteral("Total"), QStringLiteral("Deposit"), QStringLiteral("PaidAmount") };
    QList<Value> values;
    const QString sql =
        QStringLiteral("SELECT p.PaymentKey, p.PaymentNomer, p.Total, p.Deposit, p.PaidAmount, "
                       "(SELECT SUM(a.PaidAmount) FROM %2 a WHERE a.PaymentNomer = p.PaymentNomer) FROM %1 p "
                       "WHERE %3 AND %4")
            .arg(QLatin1String(m_side.payments), QLatin1String(m_side.applications),
                 m_paymentRuns.within(QStringLiteral("p"), values), heldPastThePlaces(m_side, m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec(values))
        return false;
    const QString update = updateOf(m_side.payments, amounts, "PaymentKey");
    while (rows.next()) {
        const Money total = moneyOf(rows.value(2));
        const Money deposit = moneyOf(rows.value(3));
        const Money paid = moneyOf(rows.value(4));
        const Money applied = moneyOf(rows.value(5));
        // A total equal to its applications' stored sum moves by their settled change. For
        // example, 2.030 applied as two 1.015 becomes 2.030 + 0.010 = 2.04. Any other total is
        // taken as shown.
        const Money settledTotal =
            total == applied ? applied + m_appliedChange.value(rows.value(1).toText()) : shownAmount(total, m_decimals, m_shown);
        const Money settledDeposit = shownAmount(deposit, m_decimals, m_shown);
        // A paid amount that equalled total plus deposit becomes their settled sum; any other paid
        // amount is taken as shown.
        const Money settledPaid =
            paid == total + deposit ? settledTotal + settledDeposit : shownAmount(paid, m_decimals, m_shown);
        // A payment with no figure moved writes nothing and is not counted.
        if (settledTotal == total && settledDeposit == deposit && settledPaid == paid)
            continue;
        // A column that is not a number, such as NULL, is written back as read, so only numeric
        // amounts take their settled value.
        const auto kept = [&rows](int column, Money settled) {
            return rows.value(column).isNumber() ? Value(settled.toDouble()) : rows.value(column);
        };
        writes.push_back({ update, { kept(2, settledTotal), kept(3, settledDeposit), kept(4, settledPaid),
                                     Value(rows.value(0).toInteger()) } });
        ++m_settledPayments;
    }
    if (rows.failed())
        return false;
    // The read statement is replaced before the batch writes to the same table.
    rows = db::Statement();
    // With no changed payment, no batch is sent.
    return writes.empty() || m_connection.executeBatch(writes);
}

}  // namespace tiz::core
