#include "exchange/qbexport/copies/invoicecopy.h"

#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/requests/qblimits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qb {

namespace invoicecopy_detail {

    // The copy's own names, short: an invoice of a hundred lines keeps them all.
    constexpr const char *kVersion = "v";
    constexpr const char *kHeader = "h";
    constexpr const char *kLines = "l";

    QJsonObject lineObject(const CopiedLine &line)
    {
        QJsonObject object;
        object.insert(QLatin1String("id"), line.id);
        if (line.groupHead)
            object.insert(QLatin1String("head"), true);
        if (!line.group.isEmpty())
            object.insert(QLatin1String("g"), line.group);
        if (!line.listId.isEmpty())
            object.insert(QLatin1String("i"), line.listId);
        if (!line.name.isEmpty())
            object.insert(QLatin1String("n"), line.name);
        if (!line.description.isEmpty())
            object.insert(QLatin1String("d"), line.description);
        // Said where held, so that a copy kept before this was recorded
        // reads as not held: its emptied description is never sent.
        if (line.descriptionHeldHere)
            object.insert(QLatin1String("dh"), true);
        object.insert(QLatin1String("q"), line.quantity);
        object.insert(QLatin1String("r"), line.rate);
        if (line.taxable >= 0)
            object.insert(QLatin1String("t"), line.taxable);
        return object;
    }

    CopiedLine lineOf(const QJsonObject &object)
    {
        CopiedLine line;
        line.id = object.value(QLatin1String("id")).toString();
        line.groupHead = object.value(QLatin1String("head")).toBool();
        line.group = object.value(QLatin1String("g")).toString();
        line.listId = object.value(QLatin1String("i")).toString();
        line.name = object.value(QLatin1String("n")).toString();
        line.description = object.value(QLatin1String("d")).toString();
        line.descriptionHeldHere = object.value(QLatin1String("dh")).toBool();
        line.quantity = object.value(QLatin1String("q")).toDouble();
        line.rate = object.value(QLatin1String("r")).toDouble();
        line.taxable = object.value(QLatin1String("t")).toInt(-1);
        return line;
    }

} // namespace invoicecopy_detail

void InvoiceCopy::keepTax(QMap<QString, QString> &header, const ExportRow &row)
{
    header.insert(taxKey(), QString::number(row.number("Tax"), 'g', 17));
}

std::optional<double> InvoiceCopy::keptTax() const
{
    bool read = false;
    const double tax = header.value(taxKey()).toDouble(&read);
    return read ? std::optional<double>(tax) : std::nullopt;
}

LineValues LineValues::of(const ExportRow &detail)
{
    LineValues values;
    values.listId = detail.text("ItemListID");
    values.name = detail.text("ItemFullName");
    values.code = detail.text("ProductCode");
    if (values.name.isEmpty())
        values.name = values.code;
    values.description = QbLimits::cut(u"InvoiceLineAdd", u"Desc", detail.text("Description"));
    values.quantity = detail.number("Quantity");
    values.rate = detail.number("UnitPrice");
    values.itemType = int(detail.number("ItemType"));
    // QuickBooks takes a fixed discount's amount as its rate: one given
    // back with returned goods (the quantity -1) goes as the amount it
    // gives back.
    if (values.itemType == kFixedDiscountLine && values.quantity == -1)
        values.rate = -values.rate;
    values.taxable = detail.text("Taxable").compare(u"Y", Qt::CaseInsensitive) == 0;
    values.taxabilityStated = !detail.text("Taxable").isEmpty();
    values.itemTaxable = detail.flag("ItemCodeTaxable");
    return values;
}

bool LineValues::takesTaxCode() const
{
    return itemType != kGroupHead && itemType != kGroupEnd && itemType != kSubtotalLine;
}

QLatin1StringView LineValues::rateElement() const
{
    return isPercent() ? QLatin1StringView("RatePercent") : QLatin1StringView("Rate");
}

QString LineValues::numberText(double value)
{
    return QString::number(value == 0.0 ? 0.0 : value, 'g', 15);
}

CopiedLine CopiedLine::of(const LineValues &local, const QString &id, const QString &group)
{
    CopiedLine line;
    line.id = id;
    line.groupHead = local.itemType == LineValues::kGroupHead;
    line.group = group;
    line.listId = local.listId;
    line.name = local.name;
    line.description = local.description;
    line.quantity = local.quantity;
    line.rate = local.rate;
    line.taxable = local.taxabilityStated ? int(local.taxable) : -1;
    return line;
}

QString InvoiceCopy::toText() const
{
    using namespace invoicecopy_detail;
    QJsonObject headerObject;
    for (auto field = header.cbegin(); field != header.cend(); ++field)
        headerObject.insert(field.key(), field.value());
    QJsonArray lineArray;
    for (const CopiedLine &line : lines)
        lineArray.append(lineObject(line));
    QJsonObject root;
    root.insert(QLatin1String(kVersion), 1);
    root.insert(QLatin1String(kHeader), headerObject);
    root.insert(QLatin1String(kLines), lineArray);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

std::optional<InvoiceCopy> InvoiceCopy::fromText(const QString &text)
{
    using namespace invoicecopy_detail;
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String(kVersion)).toInt() != 1)
        return std::nullopt;
    InvoiceCopy copy;
    const QJsonObject headerObject = root.value(QLatin1String(kHeader)).toObject();
    for (auto field = headerObject.constBegin(); field != headerObject.constEnd(); ++field)
        copy.header.insert(field.key(), field.value().toString());
    for (const QJsonValue &line : root.value(QLatin1String(kLines)).toArray())
        copy.lines.append(lineOf(line.toObject()));
    return copy;
}

const CopiedLine *InvoiceCopy::line(const QString &id) const
{
    if (id.isEmpty())
        return nullptr;
    for (const CopiedLine &line : lines)
        if (line.id == id)
            return &line;
    return nullptr;
}

bool itemDiffers(const LineValues &local, const CopiedLine &copied)
{
    if (!local.listId.isEmpty() || !copied.listId.isEmpty())
        return local.listId != copied.listId;
    return local.name != copied.name;
}

} // namespace qb
