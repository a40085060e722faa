#include "exchange/qbexport/requests/qblimits.h"

#include <QHash>
#include <QStringList>
#include <QVersionNumber>

namespace qb {

namespace qblimits_detail {

    // Aggregates sharing their limits, and the limits as "element length" pairs.
    struct LimitRow
    {
        const char *aggregates;
        const char *limits;
    };

    const LimitRow kLimits[] = {
        { "CustomerAdd VendorAdd",
            "Name 41 CompanyName 41 Salutation 15 FirstName 25 MiddleName 5 LastName 25 PrintAs 110 "
            "Phone 21 Mobile 21 Pager 21 AltPhone 21 Fax 21 Email 1023 Contact 41 AltContact 41 "
            "ResaleNumber 15 AccountNumber 99 JobDesc 99 Notes 4095 NameOnCheck 41 VendorTaxIdent 15" },
        { "BillAddress ShipAddress VendorAddress",
            "Addr1 41 Addr2 41 Addr3 41 Addr4 41 Addr5 41 City 31 State 21 PostalCode 13 Country 31 Note 41" },
        { "ItemServiceAdd ItemNonInventoryAdd ItemOtherChargeAdd ItemInventoryAdd ItemInventoryAssemblyAdd "
          "ItemSubtotalAdd ItemGroupAdd ItemDiscountAdd ItemPaymentAdd ItemSalesTaxAdd ItemSalesTaxGroupAdd "
          "ItemServiceMod ItemNonInventoryMod ItemInventoryMod ItemFixedAssetMod",
            "Name 31 ManufacturerPartNumber 31 SalesDesc 4095 PurchaseDesc 4095 ItemDesc 4095" },
        { "SalesOrPurchase SalesOrPurchaseMod", "Desc 4095" },
        { "SalesAndPurchase SalesAndPurchaseMod", "SalesDesc 4095 PurchaseDesc 4095" },
        { "StandardTermsAdd DateDrivenTermsAdd PaymentMethodAdd CustomerTypeAdd VendorTypeAdd", "Name 31" },
        { "ShipMethodAdd", "Name 15" },
        { "CustomerMsgAdd", "Name 101" },
        { "SalesTaxCodeAdd", "Name 3 Desc 31" },
        { "InvoiceAdd InvoiceMod", "RefNumber 11 PONumber 25 FOB 13 Memo 4095 Other 29" },
        { "InvoiceLineAdd InvoiceLineMod", "Desc 4095 Other1 29 Other2 29" },
    };

    // Requests that came after qbXML 1.0, by the version that brought them,
    // as QuickBooks' published qbXML definitions give them.
    const LimitRow kFirstVersions[] = {
        { "CustomerMod VendorMod ItemServiceMod ItemNonInventoryMod ItemInventoryMod ItemInventoryAssemblyAdd",
            "2.0" },
        { "InvoiceMod", "2.1" },
        { "ItemOtherChargeMod ItemFixedAssetMod", "3.0" },
    };

    const QHash<QString, int> &limitTable()
    {
        static const QHash<QString, int> table = [] {
            QHash<QString, int> built;
            for (const LimitRow &row : kLimits) {
                const QStringList pairs = QString::fromLatin1(row.limits).split(u' ', Qt::SkipEmptyParts);
                for (const QString &aggregate : QString::fromLatin1(row.aggregates).split(u' ', Qt::SkipEmptyParts))
                    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
                        built.insert(aggregate + u'/' + pairs[i], pairs[i + 1].toInt());
            }
            return built;
        }();
        return table;
    }

    void cutBelow(QDomElement parent, bool keepName)
    {
        for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (!child.firstChildElement().isNull()) {
                cutBelow(child, false);
                continue;
            }
            if (keepName && child.tagName() == u"Name")
                continue;
            const QString text = child.text();
            const QString cut = QbLimits::cut(parent.tagName(), child.tagName(), text);
            if (cut.size() != text.size()) {
                while (!child.firstChild().isNull())
                    child.removeChild(child.firstChild());
                child.appendChild(child.ownerDocument().createTextNode(cut));
            }
        }
    }

} // namespace qblimits_detail

int QbLimits::maxLength(QStringView aggregate, QStringView element)
{
    return qblimits_detail::limitTable().value(aggregate.toString() + u'/' + element.toString(), 0);
}

QString QbLimits::cut(QStringView aggregate, QStringView element, const QString &text)
{
    const int limit = maxLength(aggregate, element);
    return limit > 0 && text.size() > limit ? text.left(limit) : text;
}

void QbLimits::cutTexts(QDomElement entity)
{
    qblimits_detail::cutBelow(entity, true);
}

int QbLimits::nameOverLimit(const QDomElement &entity)
{
    const int limit = maxLength(entity.tagName(), u"Name");
    const QDomElement name = entity.firstChildElement(QStringLiteral("Name"));
    return limit > 0 && !name.isNull() && name.text().size() > limit ? limit : 0;
}

QString QbLimits::firstVersion(QStringView request)
{
    for (const qblimits_detail::LimitRow &row : qblimits_detail::kFirstVersions)
        if (QString::fromLatin1(row.aggregates).split(u' ').contains(request))
            return QString::fromLatin1(row.limits);
    return QStringLiteral("1.0");
}

bool QbLimits::supports(const QString &version, QStringView request)
{
    // A Canadian or British version ("CA2.0", "UK2.0") counts by its number.
    QString number = version;
    while (!number.isEmpty() && !number.front().isDigit())
        number.remove(0, 1);
    const QVersionNumber spoken = QVersionNumber::fromString(number);
    return spoken.isNull() || spoken >= QVersionNumber::fromString(firstVersion(request));
}

QString QbLimits::tooOld(const QString &version, QStringView request)
{
    const QString what = request == u"InvoiceMod" ? QStringLiteral("modifying invoices")
                                                  : request.toString() + QStringLiteral(" requests");
    return QStringLiteral("The QuickBooks version (qbXML %1) is too old for %2: it needs qbXML %3 or later.")
        .arg(version, what, firstVersion(request));
}

} // namespace qb
