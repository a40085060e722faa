#include "exchange/qbexport/copies/unansweredaddmark.h"

#include "exchange/qbexport/copies/invoicelinelist.h"
#include "exchange/qbexport/requests/exportrow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace qb {

namespace unansweredaddmark_detail {

    // What an earlier build kept: that the add went unanswered, nothing more.
    const QString kBareMark = QStringLiteral("sent, no answer");
    // The mark's own key, which no copy carries.
    constexpr const char *kMarkVersion = "unanswered";

    QJsonObject rowObject(const UnansweredAddMark::SentRow &row)
    {
        QJsonObject object;
        object.insert(QLatin1String("k"), row.key);
        if (row.described)
            object.insert(QLatin1String("d"), true);
        return object;
    }

    UnansweredAddMark::SentRow rowOf(const QJsonObject &object)
    {
        return { std::int32_t(object.value(QLatin1String("k")).toInteger()),
            object.value(QLatin1String("d")).toBool() };
    }

} // namespace unansweredaddmark_detail

UnansweredAddMark UnansweredAddMark::of(
    const QMap<QString, QString> &header, const QList<ExportRow> &details, const InvoiceLineList &sent)
{
    UnansweredAddMark mark;
    mark.m_knowsSent = true;
    mark.m_header = header;
    const auto sentRow = [&](int row) {
        return SentRow { details[row].key("InvDetKey"), !sent.values()[row].description.isEmpty() };
    };
    for (const SentLine &line : sent.sent()) {
        if (line.row < 0 || line.row >= details.size())
            continue;
        SentEntry entry;
        entry.row = sentRow(line.row);
        entry.group = line.group;
        if (line.closingRow >= 0)
            entry.closingKey = details[line.closingRow].key("InvDetKey");
        for (const int component : line.components)
            if (component >= 0)
                entry.components.append(sentRow(component));
        mark.m_entries.append(entry);
    }
    return mark;
}

std::optional<UnansweredAddMark> UnansweredAddMark::fromText(const QString &text)
{
    using namespace unansweredaddmark_detail;
    if (text == kBareMark)
        return UnansweredAddMark();
    if (!text.startsWith(u'{'))
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
    const QJsonObject root = document.object();
    if (!document.isObject() || root.value(QLatin1String(kMarkVersion)).toInt() != 1)
        return std::nullopt;
    UnansweredAddMark mark;
    mark.m_knowsSent = true;
    const QJsonObject header = root.value(QLatin1String("h")).toObject();
    for (auto field = header.constBegin(); field != header.constEnd(); ++field)
        mark.m_header.insert(field.key(), field.value().toString());
    for (const QJsonValue &value : root.value(QLatin1String("l")).toArray()) {
        const QJsonObject object = value.toObject();
        SentEntry entry;
        entry.row = rowOf(object);
        entry.group = object.value(QLatin1String("g")).toBool();
        entry.closingKey = std::int32_t(object.value(QLatin1String("f")).toInteger());
        for (const QJsonValue &component : object.value(QLatin1String("c")).toArray())
            entry.components.append(rowOf(component.toObject()));
        mark.m_entries.append(entry);
    }
    return mark;
}

QString UnansweredAddMark::toText() const
{
    using namespace unansweredaddmark_detail;
    if (!m_knowsSent)
        return kBareMark;
    QJsonObject header;
    for (auto field = m_header.cbegin(); field != m_header.cend(); ++field)
        header.insert(field.key(), field.value());
    QJsonArray lines;
    for (const SentEntry &entry : m_entries) {
        QJsonObject object = rowObject(entry.row);
        if (entry.group)
            object.insert(QLatin1String("g"), true);
        if (entry.closingKey > 0)
            object.insert(QLatin1String("f"), entry.closingKey);
        if (!entry.components.isEmpty()) {
            QJsonArray components;
            for (const SentRow &component : entry.components)
                components.append(rowObject(component));
            object.insert(QLatin1String("c"), components);
        }
        lines.append(object);
    }
    QJsonObject root;
    root.insert(QLatin1String(kMarkVersion), 1);
    root.insert(QLatin1String("h"), header);
    root.insert(QLatin1String("l"), lines);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
}

bool UnansweredAddMark::followMovedRows(const QHash<std::int64_t, std::int64_t> &moved)
{
    bool changed = false;
    const auto follow = [&](std::int32_t &key) {
        const auto found = moved.constFind(key);
        if (key <= 0 || found == moved.constEnd() || *found == key)
            return;
        key = std::int32_t(*found);
        changed = true;
    };
    for (SentEntry &entry : m_entries) {
        follow(entry.row.key);
        follow(entry.closingKey);
        for (SentRow &component : entry.components)
            follow(component.key);
    }
    return changed;
}

QString UnansweredAddMark::number() const
{
    return m_header.value(QStringLiteral("RefNumber"));
}

QString UnansweredAddMark::customer() const
{
    return m_header.value(QStringLiteral("CustomerRef/FullName"));
}

} // namespace qb
