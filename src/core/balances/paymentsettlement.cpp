#include "core/balances/paymentsettlement.h"

#include "core/balances/balancekeeper.h"
#include "core/balances/settlementrule.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

#include <QStringList>

namespace tiz::core {

using namespace settlementrule;

const PaymentSettlement::Side PaymentSettlement::kCustomers {
    "Payment", "PaymentDetail", { { "Invoice", "Invoice", "InvKey" }, { "Order", "SOrder", "InvKey" } }
};
const PaymentSettlement::Side PaymentSettlement::kVendors {
    "PaymentVen", "PaymentDetailVen", { { "Receive", "Receiver", "ReceiverKey" }, { "POrder", "POrder", "POrdKey" } }
};

PaymentSettlement::PaymentSettlement(db::Connection &connection, const Side &side, int decimals,
                                     ShownAmountsSettlement::Shown shown)
    : m_connection(connection), m_side(side), m_decimals(decimals), m_shown(shown)
{
}

bool PaymentSettlement::settle(BalanceKeeper &keeper)
{
    if (!readApplicationsPastThePlaces())
        return false;
    for (const PaidKind &kind : m_side.paid)
        if (!readApplicationsOf(kind))
            return false;
    std::vector<db::BatchStep> writes;
    // The payments are read with their applications as stored, before any is written.
    if (!paymentWrites(writes))
        return false;
    applicationWrites(keeper, writes);
    return writes.empty() || m_connection.executeBatch(writes);
}

// Each application holding more places, as shown until its document says otherwise.
bool PaymentSettlement::readApplicationsPastThePlaces()
{
    const QString sql = QStringLiteral("SELECT PayDetKey, PaymentNomer, PaidAmount, Payment, InvKey FROM %1 WHERE %2")
                            .arg(QLatin1String(m_side.applications),
                                 pastThePlaces(QStringLiteral("PaidAmount"), m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return false;
    while (rows.next()) {
        Application application;
        application.payment = rows.value(1).toText();
        application.stored = moneyOf(rows.value(2));
        application.settled = shownAmount(application.stored, m_decimals, m_shown);
        application.word = rows.value(3).toText();
        application.document = rows.value(4).isNumber() ? rows.value(4).toInteger() : 0;
        m_applications.insert(rows.value(0).toInteger(), application);
    }
    return !rows.failed();
}

// Every application of a document one of whose applications holds more
// places, beside the document's total: those that paid it in full pay its
// settled total.
bool PaymentSettlement::readApplicationsOf(const PaidKind &kind)
{
    const QString sql =
        QStringLiteral("SELECT d.PayDetKey, d.PaymentNomer, d.PaidAmount, d.InvKey, h.Total FROM %1 d "
                       "JOIN %2 h ON h.%3 = d.InvKey WHERE d.Payment = ? AND d.InvKey IN "
                       "(SELECT InvKey FROM %1 WHERE Payment = ? AND %4) ORDER BY d.InvKey, d.PayDetKey")
            .arg(QLatin1String(m_side.applications), QLatin1String(kind.header), QLatin1String(kind.key),
                 pastThePlaces(QStringLiteral("PaidAmount"), m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    const Value word { QString::fromLatin1(kind.word) };
    if (!rows.isValid() || !rows.exec({ word, word }))
        return false;
    std::vector<std::int64_t> keys;
    std::vector<Money> parts;
    Money total;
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
    settleDocument();
    return !rows.failed();
}

void PaymentSettlement::applicationWrites(BalanceKeeper &keeper, std::vector<db::BatchStep> &writes)
{
    const QString update = updateOf(m_side.applications, { QStringLiteral("PaidAmount") }, "PayDetKey");
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it) {
        if (it->settled == it->stored)
            continue;
        writes.push_back({ update, { Value(it->settled.toDouble()), Value(it.key()) } });
        if (it->document > 0 && !it->word.isEmpty())
            keeper.add(it->word, it->document);
    }
}

QString PaymentSettlement::heldPastThePlaces(const Side &side, int decimals)
{
    const QStringList amounts { QStringLiteral("p.Total"), QStringLiteral("p.Deposit"), QStringLiteral("p.PaidAmount") };
    return QStringLiteral("(%1 OR p.PaymentNomer IN (SELECT PaymentNomer FROM %2 WHERE %3))")
        .arg(anyPastThePlaces(amounts, decimals), QLatin1String(side.applications),
             pastThePlaces(QStringLiteral("PaidAmount"), decimals));
}

// A payment holding more places or whose applications changed: its applied
// total the sum of its applications where it was, its paid amount that
// total with the deposit where it was, each else as shown.
bool PaymentSettlement::paymentWrites(std::vector<db::BatchStep> &writes)
{
    for (auto it = m_applications.cbegin(); it != m_applications.cend(); ++it)
        if (it->settled != it->stored)
            m_appliedChange[it->payment] += it->settled - it->stored;
    const QStringList amounts { QStringLiteral("Total"), QStringLiteral("Deposit"), QStringLiteral("PaidAmount") };
    const QString sql =
        QStringLiteral("SELECT p.PaymentKey, p.PaymentNomer, p.Total, p.Deposit, p.PaidAmount, "
                       "(SELECT SUM(a.PaidAmount) FROM %2 a WHERE a.PaymentNomer = p.PaymentNomer) FROM %1 p "
                       "WHERE %3")
            .arg(QLatin1String(m_side.payments), QLatin1String(m_side.applications),
                 heldPastThePlaces(m_side, m_decimals));
    db::Statement rows = m_connection.prepare(sql, db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec())
        return false;
    const QString update = updateOf(m_side.payments, amounts, "PaymentKey");
    while (rows.next()) {
        const Money total = moneyOf(rows.value(2));
        const Money deposit = moneyOf(rows.value(3));
        const Money paid = moneyOf(rows.value(4));
        const Money applied = moneyOf(rows.value(5));
        const Money settledTotal =
            total == applied ? applied + m_appliedChange.value(rows.value(1).toText()) : shownAmount(total, m_decimals, m_shown);
        const Money settledDeposit = shownAmount(deposit, m_decimals, m_shown);
        const Money settledPaid =
            paid == total + deposit ? settledTotal + settledDeposit : shownAmount(paid, m_decimals, m_shown);
        if (settledTotal == total && settledDeposit == deposit && settledPaid == paid)
            continue;
        const auto kept = [&rows](int column, Money settled) {
            return rows.value(column).isNumber() ? Value(settled.toDouble()) : rows.value(column);
        };
        writes.push_back({ update, { kept(2, settledTotal), kept(3, settledDeposit), kept(4, settledPaid),
                                     Value(rows.value(0).toInteger()) } });
        ++m_settledPayments;
    }
    return !rows.failed();
}

}  // namespace tiz::core
