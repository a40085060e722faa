#include "layouts/payments/fixedpaymentreader.h"

#include "platform/db/connection.h"
#include "platform/db/statement.h"

namespace tiz::layouts {

FixedPaymentReader::FixedPaymentReader(db::Connection &connection)
    : LayoutRowReader(connection, QStringLiteral("A query of the layout failed."))
{
}

FixedPaymentReader::Found FixedPaymentReader::readHeader(const QString &kind, std::int32_t key,
                                                         FixedPayment &payment)
{
    payment = FixedPayment{};
    payment.vendor = kind == QLatin1String("PaymentVen");
    return readRow(QStringLiteral("SELECT * FROM %1 WHERE PaymentKey = ?")
                       .arg(payment.vendor ? QLatin1String("PaymentVen") : QLatin1String("Payment")),
                   {Value(qint64(key))}, payment.header);
}

bool FixedPaymentReader::readRest(FixedPayment &payment)
{
    const Value partyKey = payment.header.value(QStringLiteral("Customer"));
    if (!partyKey.isEmptyOrNull()) {
        const QString sql =
            payment.vendor
                ? QStringLiteral("SELECT VendorNomer AS CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                 "BillingAddress3, BillingAddress4, Phone1 FROM Vendor WHERE VendorKey = ?")
                : QStringLiteral("SELECT CustomNomer, CompanyName, BillingAddress1, BillingAddress2, "
                                 "BillingAddress3, BillingAddress4, Phone1 FROM Customer WHERE CustomerKey = ?");
        if (!readOptionalRow(sql, {partyKey}, payment.party))
            return false;
    }
    if (!readCompany(payment.company))
        return false;

    const Value number = payment.header.value(QStringLiteral("PaymentNomer"));
    if (number.isEmptyOrNull() || number.toText().isEmpty())
        return true;
    db::Statement rows = m_connection.prepare(
        QStringLiteral("SELECT PayDetKey, Payment, InvNomer, Date, BalanceDue, PaidAmount, Notes FROM %1 "
                       "WHERE PaymentNomer = ? ORDER BY PayDetKey")
            .arg(payment.vendor ? QLatin1String("PaymentDetailVen") : QLatin1String("PaymentDetail")),
        db::Connection::StatementUse::Once);
    if (!rows.isValid() || !rows.exec({Value(number.toText())}))
        return failed();
    LayoutRow::Labels labels;
    while (rows.next())
        payment.applications.push_back(LayoutRow::fromStatement(rows, labels));
    return rows.failed() ? failed() : true;
}

}  // namespace tiz::layouts
