#include "exchange/qbexport/requests/addrequests.h"

#include "core/values/fieldvalues.h"
#include "exchange/modquickbooks.h"
#include "exchange/qbexport/answers/addanswer.h"
#include "exchange/qbexport/requests/addenvelope.h"
#include "exchange/qbexport/answers/answerstatus.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "platform/db/connection.h"
#include "platform/db/statement.h"
#include "platform/ui/clock.h"

#include <QDateTime>
#include <atomic>
#include <iterator>

namespace modQuickBooks {

QString NewMessageSetId()
{
    // An invoice run asks once per invoice, and the text changes once a
    // second. The date and time as shown are compared: arithmetic on a local
    // time would consult the time zone each time.
    thread_local QDate shownDay;
    thread_local int shownSecond = -1;
    thread_local QString text;
    const QDateTime now = tiz::ui::clock().now();
    const QDate day = now.date();
    const int second = now.time().msecsSinceStartOfDay() / 1000;
    if (text.isEmpty() || day != shownDay || second != shownSecond) {
        shownDay = day;
        shownSecond = second;
        text = now.toString(QStringLiteral("'X'yyyyMMdd'T'HHmmss"));
    }
    return text;
}

int NextRequestNumber()
{
    static std::atomic<int> last { 0 };
    return ++last;
}

QString ItemElementName(int prodType)
{
    static const char *const names[] = { "ItemService", "ItemService", "ItemInventory",
        "ItemNonInventory", "ItemFixedAsset", "ItemOtherCharge", "ItemSubtotal", "ItemGroup",
        "ItemDiscount", "ItemPayment", "ItemSalesTax", "ItemSalesTaxGroup",
        "ItemInventoryAssembly" };
    if (prodType < 0 || prodType >= int(std::size(names)))
        return {};
    return QLatin1String(names[prodType]);
}

bool AddListEntry(
    const QString &kind, const QString &name, const QString &isTaxable, const QString &description)
{
    qb::AddEnvelope envelope(kind, qb::AddEnvelope::WithMessageSetId);
    envelope.appendText(envelope.entity(), QStringLiteral("Name"), name);
    envelope.appendText(envelope.entity(), QStringLiteral("IsActive"), QStringLiteral("true"));
    if (kind == u"SalesTaxCode") {
        envelope.appendText(envelope.entity(), QStringLiteral("IsTaxable"),
            isTaxable.isEmpty() ? QStringLiteral("true") : isTaxable);
        if (!description.isEmpty())
            envelope.appendText(envelope.entity(), QStringLiteral("Desc"), description);
    }
    return envelope.send().accepted;
}

bool AddTermsEntry(tiz::db::Connection &connection, std::int32_t termsKey)
{
    tiz::db::Statement row
        = connection.prepare(QStringLiteral("SELECT * FROM PaymentTerms WHERE PKey = ?"),
            tiz::db::Connection::StatementUse::Once);
    if (!row.exec({ tiz::Value(std::int64_t(termsKey)) }))
        throw qb::ExportFailure::reading(connection, QStringLiteral("PaymentTerms"));
    if (!row.next())
        return false;
    const bool dateDriven = row.value(QStringLiteral("DateDriven")).toBool();
    qb::AddEnvelope envelope(dateDriven ? QStringLiteral("DateDrivenTerms") : QStringLiteral("StandardTerms"),
        qb::AddEnvelope::WithMessageSetId);
    envelope.describeAs(QStringLiteral("payment terms with key %1").arg(termsKey));
    QDomElement add = envelope.entity();
    envelope.appendText(
        add, QStringLiteral("Name"), Module1::FieldText(row.value(QStringLiteral("PaymentTerm"))).toText());
    envelope.appendText(add, QStringLiteral("IsActive"),
        row.value(QStringLiteral("InActive")).toBool() ? QStringLiteral("false") : QStringLiteral("true"));
    const QStringList columns = dateDriven
        ? QStringList { "DayOfMonthDue", "DueNextMonthDays", "DiscountDayOfMonth", "DiscountPct" }
        : QStringList { "StdDueDays", "StdDiscountDays", "DiscountPct" };
    for (const QString &column : columns) {
        const tiz::Value number = Module1::FieldNum(row.value(column));
        // No discount day is no element: QuickBooks takes days of the month from 1 only.
        if (column == u"DiscountDayOfMonth" && number.toDouble() < 1)
            continue;
        envelope.appendText(add, column, number.toText());
    }
    return envelope.send().accepted;
}

QString ResponseValue(
    const QString &response, const QString &requestName, const QString &elementName)
{
    if (response.size() <= 9)
        return {};
    // Read as it streams by: an invoice run reads one answer per invoice.
    const std::optional<qb::AnswerValue> answer
        = qb::readAnswerValue(response, requestName + QStringLiteral("Rs"), elementName);
    if (!answer || !qb::acceptStatus(answer->statusCode, answer->statusSeverity, answer->statusMessage))
        return {};
    return answer->value;
}

} // namespace modQuickBooks
