/*
 * Reads one payment for its fixed layout through LayoutRowReader::readAsOne(). read() picks the
 * table from the kind. readAsOne() reads the header row, sends restReads() ahead in one exchange,
 * and then calls readRest() to fill in the party, company and applications. restReads() and
 * readRest() build their queries from the same partyRead() and applicationsRead(). This keeps the
 * reads sent ahead matching the ones run afterwards, in the order party, company, applications.
 * Both depend on payment.header already holding the row just read.
 */
#include "layouts/payments/fixedpaymentreader.h"

#include "core/values/rowrecheck.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::layouts {

FixedPaymentReader::FixedPaymentReader(db::Connection &connection)
    : LayoutRowReader(connection, QStringLiteral("A query of the layout failed."))
{
}

FixedPaymentReader::Found FixedPaymentReader::read(const QString &kind, std::int32_t key, FixedPayment &payment,
                                                   bool &complete)
{
    // The payment is reset first, so nothing from an earlier call is left behind whatever the
    // result.
    payment = FixedPayment{};
    // Any kind other than "PaymentVen" reads from the customer table "Payment".
    payment.vendor = kind == QLatin1String("PaymentVen");
    const QString table = payment.vendor ? QStringLiteral("PaymentVen") : QStringLiteral("Payment");
    const core::RowRecheck recheck(table, QStringLiteral("PaymentKey"));
    // The lambdas capture payment by reference. Each read of readAsOne() therefore builds its
    // follow-up reads from the header it has just read into payment.header.
    return readAsOne(recheck, QStringLiteral("SELECT * FROM %1 WHERE PaymentKey = ?").arg(table), key,
                     payment.header, [&] { return restReads(payment); }, [&] { return readRest(payment); },
                     complete);
}

std::optional<db::BatchStep> FixedPaymentReader::partyRead(const FixedPayment &payment) const
{
    // The Customer column holds the party key for both kinds. An empty or null key means no party
    // read at all, so party stays empty.
    const Value partyKey = payment.header.value(QStringLiteral("Customer"));
    if (partyKey.isEmptyOrNull())
        return std::nullopt;
    return db::BatchStep{
        payment.vendor ? QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, "
                                        "BillingAddress2, BillingAddress3, BillingAddress4, Phone1 FROM Vendor "
                                        "WHERE VendorKey = ?")
                       : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                        "BillingAddress3, BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?"),
        { partyKey } };
}

std::optional<db::BatchStep> FixedPaymentReader::applicationsRead(const FixedPayment &payment) const
{
    const Value number = payment.header.value(QStringLiteral("PaymentNomer"));
    // Applications are matched by PaymentNomer, so a payment without a number has none to look up.
    if (number.isEmptyOrNull() || number.toText().isEmpty())
        return std::nullopt;
    return db::BatchStep{
        QStringLiteral("SELECT PayDetKey, Payment, InvNomer, Date, BalanceDue, PaidAmount, Notes FROM %1 "
                       "WHERE PaymentNomer = ? ORDER BY PayDetKey")
            .arg(payment.vendor ? QLatin1String("PaymentDetailVen") : QLatin1String("PaymentDetail")),
        { Value(number.toText()) } };
}

std::vector<db::BatchStep> FixedPaymentReader::restReads(const FixedPayment &payment) const
{
    std::vector<db::BatchStep> reads;
    if (std::optional<db::BatchStep> party = partyRead(payment))
        reads.push_back(std::move(*party));
    reads.push_back(companyRead());
    if (std::optional<db::BatchStep> applications = applicationsRead(payment))
        reads.push_back(std::move(*applications));
    return reads;
}

bool FixedPaymentReader::readRest(FixedPayment &payment)
{
    // These are cleared first because a changed header has the whole read run again, and each run
    // must start empty.
    payment.party.reset();
    payment.company.reset();
    payment.applications.clear();
    if (const std::optional<db::BatchStep> party = partyRead(payment))
        if (!readOptionalRow(*party, payment.party))
            return false;
    if (!readCompany(payment.company))
        return false;

    const std::optional<db::BatchStep> read = applicationsRead(payment);
    if (!read)
        return true;
    db::Statement rows = m_connection.prepare(read->sql, db::Connection::StatementUse::Once);
    // Either an invalid statement or a failed exec records the connection's error through
    // failed().
    if (!rows.isValid() || !rows.exec(read->values))
        return failed();
    LayoutRow::Labels labels;
    while (rows.next())
        payment.applications.push_back(LayoutRow::fromStatement(rows, labels));
    // A failure while stepping through rows counts as a failed read. Any applications already
    // added stay in payment.applications.
    return rows.failed() ? failed() : true;
}

}  // namespace tiz::layouts
