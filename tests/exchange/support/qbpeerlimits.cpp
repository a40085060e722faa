/*
 * Checks qbXML requests against limits kept as space-separated text tables: string lengths per
 * aggregate and element, integer ranges per element, and the qbXML version in which a request
 * first appears. expand turns each table into a hash, and the hashes are built once, on first use,
 * in function-local statics. tooLong descends through nested aggregates to find the first
 * over-long leaf. outOfRange, iteratorRefusal and inVersion each judge one element or request. An
 * empty string means nothing was found wrong.
 */
#include "qbpeerlimits.h"

#include <QHash>
#include <QStringList>
#include <QVersionNumber>

namespace tiz::test {

namespace qbpeerlimits_detail {

    // "aggregates" : "element length ..." — the maxLength of each STRTYPE.
    const char *const kLengths[][2] = {
        { "CustomerAdd VendorAdd CustomerMod VendorMod",
            "Name 41 CompanyName 41 Salutation 15 FirstName 25 MiddleName 5 LastName 25 PrintAs 110 Phone 21 "
            "Mobile 21 Pager 21 AltPhone 21 Fax 21 Email 1023 Contact 41 AltContact 41 ResaleNumber 15 "
            "AccountNumber 99 JobDesc 99 Notes 4095 NameOnCheck 41 VendorTaxIdent 15" },
        { "BillAddress ShipAddress VendorAddress",
            "Addr1 41 Addr2 41 Addr3 41 Addr4 41 Addr5 41 City 31 State 21 PostalCode 13 Country 31 Note 41" },
        { "ItemServiceAdd ItemNonInventoryAdd ItemOtherChargeAdd ItemInventoryAdd ItemInventoryAssemblyAdd "
          "ItemSubtotalAdd ItemGroupAdd ItemDiscountAdd ItemPaymentAdd ItemSalesTaxAdd ItemSalesTaxGroupAdd "
          "ItemServiceMod ItemNonInventoryMod ItemInventoryMod ItemFixedAssetMod",
            "Name 31 ManufacturerPartNumber 31 SalesDesc 4095 PurchaseDesc 4095 ItemDesc 4095" },
        { "SalesOrPurchase SalesOrPurchaseMod", "Desc 4095" },
        { "SalesAndPurchase SalesAndPurchaseMod", "SalesDesc 4095 PurchaseDesc 4095" },
        { "StandardTermsAdd DateDrivenTermsAdd PaymentMethodAdd CustomerTypeAdd VendorTypeAdd JobTypeAdd",
            "Name 31" },
        { "ShipMethodAdd", "Name 15" },
        { "CustomerMsgAdd", "Name 101" },
        { "SalesTaxCodeAdd", "Name 3 Desc 31" },
        { "InvoiceAdd InvoiceMod", "RefNumber 11 PONumber 25 FOB 13 Memo 4095 Other 29" },
        { "InvoiceLineAdd InvoiceLineMod", "Desc 4095 Other1 29 Other2 29" },
    };

    // "elements" : "minimum maximum" — INTTYPE ranges.
    const char *const kRanges[][2] = {
        { "DayOfMonthDue DiscountDayOfMonth", "1 31" },
        { "DueNextMonthDays StdDueDays StdDiscountDays", "0 2147483647" },
    };

    // "requests" : "version" — the requests that came after qbXML 1.0.
    const char *const kVersions[][2] = {
        { "CustomerModRq VendorModRq ItemServiceModRq ItemNonInventoryModRq ItemInventoryModRq "
          "ItemInventoryAssemblyAddRq",
            "2.0" },
        { "InvoiceModRq", "2.1" },
        { "ItemOtherChargeModRq ItemFixedAssetModRq", "3.0" },
    };

    // With pairs, the second column alternates element and limit, and every key gets "Key/Element"
    // entries: "SalesTaxCodeAdd" with "Name 3 Desc 31" yields SalesTaxCodeAdd/Name → 3 and
    // SalesTaxCodeAdd/Desc → 31. Without pairs, each key maps to the whole second column, as "1
    // 31". A lone trailing word is skipped by the i + 1 bound, and a later row replaces an earlier
    // one for the same key.
    template <std::size_t N>
    QHash<QString, QString> expand(const char *const (&rows)[N][2], bool pairs)
    {
        QHash<QString, QString> table;
        for (const auto &row : rows) {
            const QStringList keys = QString::fromLatin1(row[0]).split(u' ', Qt::SkipEmptyParts);
            if (!pairs) {
                for (const QString &key : keys)
                    table.insert(key, QString::fromLatin1(row[1]));
                continue;
            }
            const QStringList values = QString::fromLatin1(row[1]).split(u' ', Qt::SkipEmptyParts);
            for (const QString &key : keys)
                for (qsizetype i = 0; i + 1 < values.size(); i += 2)
                    table.insert(key + u'/' + values[i], values[i + 1]);
        }
        return table;
    }

    const QHash<QString, QString> &lengths()
    {
        static const QHash<QString, QString> table = expand(kLengths, true);
        return table;
    }

} // namespace qbpeerlimits_detail

// Any child that has element children is searched with itself as the aggregate, so an address's
// City is looked up as BillAddress/City rather than under the customer request. The search stops
// at the first hit, whose tag is returned and whose text is written through text; the pointer is
// dereferenced only then.
QString QbPeerLimits::tooLong(const QDomElement &entity, QString *text)
{
    using namespace qbpeerlimits_detail;
    for (QDomElement child = entity.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!child.firstChildElement().isNull()) {
            const QString inner = tooLong(child, text);
            if (!inner.isEmpty())
                return inner;
            continue;
        }
        // Leaves without a table entry go unchecked. Length counts QString UTF-16 units, so a
        // 42-character CustomerAdd Name fails against its limit of 41.
        const QString limit = lengths().value(entity.tagName() + u'/' + child.tagName());
        if (!limit.isEmpty() && child.text().size() > limit.toInt()) {
            *text = child.text();
            return child.tagName();
        }
    }
    return {};
}

// Elements missing from the range table pass. The text is trimmed before parsing, so " 5 " is
// accepted, while "5.0" is reported as not a whole number. DayOfMonthDue "32" gives "DayOfMonthDue
// 32 is outside 1 to 31."
QString QbPeerLimits::outOfRange(const QDomElement &element)
{
    using namespace qbpeerlimits_detail;
    static const QHash<QString, QString> ranges = expand(kRanges, false);
    const auto range = ranges.constFind(element.tagName());
    if (range == ranges.cend())
        return {};
    const QStringList bounds = range->split(u' ');
    bool whole = false;
    const qint64 value = element.text().trimmed().toLongLong(&whole);
    if (!whole)
        return QStringLiteral("%1 is not a whole number: \"%2\".").arg(element.tagName(), element.text());
    if (value < bounds[0].toLongLong() || value > bounds[1].toLongLong())
        return QStringLiteral("%1 %2 is outside %3 to %4.").arg(element.tagName(), element.text(), bounds[0], bounds[1]);
    return {};
}

// A request with neither attribute passes. Otherwise the checks run in order: version, request
// kind, step, then iteratorID. A request carrying only iteratorID has an empty step and is refused
// at the step check.
QString QbPeerLimits::iteratorRefusal(const QString &version, const QDomElement &request)
{
    static const QStringList iterated { "CustomerQueryRq", "VendorQueryRq", "EmployeeQueryRq", "ItemQueryRq",
        "InvoiceQueryRq", "BillQueryRq", "PurchaseOrderQueryRq", "SalesReceiptQueryRq", "SalesOrderQueryRq",
        "EstimateQueryRq", "CreditMemoQueryRq", "ReceivePaymentQueryRq", "CheckQueryRq" };
    const QString name = request.tagName();
    const bool hasIterator = request.hasAttribute(QStringLiteral("iterator"));
    if (!hasIterator && !request.hasAttribute(QStringLiteral("iteratorID")))
        return {};
    // QVersionNumber compares segment by segment, so "13.0" counts as newer than "5.0", where a
    // plain string comparison would not.
    if (QVersionNumber::fromString(version) < QVersionNumber(5, 0))
        return QStringLiteral("The iterator of %1 is not in qbXML %2.").arg(name, version);
    if (!iterated.contains(name))
        return QStringLiteral("%1 takes no iterator.").arg(name);
    const QString step = request.attribute(QStringLiteral("iterator"));
    if (!QStringList { "Start", "Continue", "Stop" }.contains(step))
        return QStringLiteral("iterator does not take \"%1\".").arg(step);
    if (step != u"Start" && request.attribute(QStringLiteral("iteratorID")).isEmpty())
        return QStringLiteral("iterator \"%1\" needs an iteratorID.").arg(step);
    return {};
}

// A request missing from the table counts as present since 1.0. For example, InvoiceModRq under
// version "2.0" is refused, because 2.0 < 2.1.
bool QbPeerLimits::inVersion(const QString &version, const QString &request)
{
    using namespace qbpeerlimits_detail;
    static const QHash<QString, QString> versions = expand(kVersions, false);
    const QString first = versions.value(request, QStringLiteral("1.0"));
    return QVersionNumber::fromString(version) >= QVersionNumber::fromString(first);
}

} // namespace tiz::test
