#include "exchange/qbexport/answers/invoiceexchange.h"

#include "core/values/decimals/numericconversion.h"
#include "exchange/records/cinvoice.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/qbexport/runs/exportfailure.h"
#include "exchange/qbexport/requests/exportrow.h"
#include "exchange/qbexport/copies/invoicelinelist.h"
#include "exchange/qbexport/answers/quickbooksbill.h"
#include "exchange/qbexport/copies/unansweredaddmark.h"
#include "exchange/qbimport/writers/importdatabase.h"
#include "platform/db/batchstep.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/transaction.h"

#include <QDomDocument>
#include <QHash>
#include <algorithm>
#include <optional>
#include <vector>

namespace qb {

namespace invoiceexchange_detail {

    QString childText(const QDomElement &element, const char *name)
    {
        return element.firstChildElement(QLatin1String(name)).text();
    }

    // A line of the answer as the local line would hold it: its description
    // cut to the column, as an import would store it.
    CopiedLine answeredLine(const QDomElement &element, const QString &group)
    {
        CopiedLine line;
        line.id = childText(element, "TxnLineID");
        line.group = group;
        QDomElement item = element.firstChildElement(QStringLiteral("ItemRef"));
        if (item.isNull())
            item = element.firstChildElement(QStringLiteral("ItemGroupRef"));
        line.listId = childText(item, "ListID");
        line.name = childText(item, "FullName");
        line.description = ImportDatabase::cut(
            QStringLiteral("InvoiceDetail"), QStringLiteral("Description"), childText(element, "Desc"));
        line.quantity = modFunctions::ToDouble(tiz::Value(childText(element, "Quantity")));
        const QDomElement percent = element.firstChildElement(QStringLiteral("RatePercent"));
        line.rate = modFunctions::ToDouble(tiz::Value(percent.isNull() ? childText(element, "Rate") : percent.text()));
        return line;
    }

} // namespace invoiceexchange_detail

InvoiceExchange InvoiceExchange::asStored(const QMap<QString, QString> &header, const QList<ExportRow> &details)
{
    InvoiceExchange exchange;
    exchange.m_copy.header = header;
    QString group; // the group whose components are being read
    for (const ExportRow &detail : details) {
        const LineValues values = LineValues::of(detail);
        if (values.itemType == LineValues::kGroupEnd) {
            group.clear();
            continue;
        }
        const QString id = detail.text("TxnLineID");
        const bool head = values.itemType == LineValues::kGroupHead;
        if (!id.isEmpty())
            exchange.m_copy.lines.append(CopiedLine::of(values, id, head ? QString() : group));
        if (head)
            group = id;
    }
    return exchange;
}

void InvoiceExchange::giveId(const QList<ExportRow> &details, int row, const QString &id)
{
    if (row < 0 || row >= details.size() || id.isEmpty())
        return;
    if (details[row].text("TxnLineID") != id)
        m_newLineIds.append({ details[row].key("InvDetKey"), id });
}

InvoiceExchange InvoiceExchange::answered(const QMap<QString, QString> &header, const QList<ExportRow> &details,
    const InvoiceLineList &sent, const QList<AnsweredLine> &answer, Kept kept)
{
    InvoiceExchange exchange;
    exchange.m_copy.header = header;
    const QList<LineValues> &values = sent.values();
    const qsizetype count = std::min(sent.sent().size(), answer.size());
    for (qsizetype i = 0; i < count; ++i) {
        const SentLine &entry = sent.sent()[i];
        const AnsweredLine &line = answer[i];
        if (entry.row < 0)
            continue; // a line named only to be kept: nothing here stands for it
        const QString id = line.line.id;
        exchange.giveId(details, entry.row, id);
        if (kept == Kept::AsAnswered) {
            CopiedLine held = line.line;
            held.descriptionHeldHere = !values[entry.row].description.isEmpty();
            exchange.m_copy.lines.append(held);
        } else {
            exchange.m_copy.lines.append(CopiedLine::of(values[entry.row], id, {}));
        }
        if (!entry.group)
            continue;
        exchange.giveId(details, entry.closingRow, id + QStringLiteral(":F"));
        exchange.m_laidOutGroups = exchange.m_laidOutGroups || entry.laidOut;
        for (qsizetype c = 0; c < line.components.size(); ++c) {
            const CopiedLine &component = line.components[c];
            const int row = c < entry.components.size() ? entry.components[c] : -1;
            if (entry.laidOut || (kept == Kept::AsAnswered && row >= 0)) {
                exchange.giveId(details, row, component.id);
                CopiedLine held = component; // as QuickBooks holds it
                held.descriptionHeldHere = row >= 0 && !values[row].description.isEmpty();
                exchange.m_copy.lines.append(held);
            } else if (row >= 0) {
                exchange.giveId(details, row, component.id);
                exchange.m_copy.lines.append(CopiedLine::of(values[row], component.id, id));
            } // else added in QuickBooks and kept there: nothing here stands for it
        }
    }
    // A line QuickBooks deleted and the request left out: what the copy knew
    // of it stays, for the change made here that would send it again.
    exchange.m_copy.lines.append(sent.leftOut());
    return exchange;
}

InvoiceExchange InvoiceExchange::afterUnansweredAdd(const QMap<QString, QString> &header,
    const QList<ExportRow> &details, const UnansweredAddMark &mark, const QList<AnsweredLine> &answer)
{
    InvoiceExchange exchange;
    exchange.m_copy.header = header;
    QHash<std::int32_t, int> rows; // InvDetKey -> detail row
    for (int row = 0; row < details.size(); ++row)
        rows.insert(details[row].key("InvDetKey"), row);
    const auto keep = [&](const CopiedLine &held, const UnansweredAddMark::SentRow *sent) {
        CopiedLine line = held;
        line.descriptionHeldHere = sent && sent->described;
        exchange.m_copy.lines.append(line);
        if (sent)
            exchange.giveId(details, rows.value(sent->key, -1), held.id);
    };
    const QList<UnansweredAddMark::SentEntry> &entries = mark.entries();
    for (qsizetype i = 0; i < answer.size(); ++i) {
        // A line beyond what the add sent came to QuickBooks otherwise: it is
        // none of this program's and stays out of the copy, to be kept there.
        if (i >= entries.size())
            break;
        const UnansweredAddMark::SentEntry &entry = entries[i];
        const AnsweredLine &line = answer[i];
        keep(line.line, &entry.row);
        if (entry.closingKey > 0)
            exchange.giveId(details, rows.value(entry.closingKey, -1), line.line.id + QStringLiteral(":F"));
        for (qsizetype c = 0; c < line.components.size(); ++c)
            keep(line.components[c], c < entry.components.size() ? &entry.components[c] : nullptr);
    }
    return exchange;
}

std::optional<QList<AnsweredLine>> InvoiceExchange::answerLines(const QString &response, const QString &requestName)
{
    QDomDocument document;
    if (!document.setContent(response))
        return std::nullopt;
    const QDomNodeList answers = document.elementsByTagName(requestName + QStringLiteral("Rs"));
    const QDomElement invoice = answers.item(0).toElement().firstChildElement(QStringLiteral("InvoiceRet"));
    if (invoice.isNull())
        return std::nullopt;
    QList<AnsweredLine> lines;
    for (QDomElement child = invoice.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (child.tagName() == u"InvoiceLineRet") {
            lines.append({ invoiceexchange_detail::answeredLine(child, {}), {} });
        } else if (child.tagName() == u"InvoiceLineGroupRet") {
            AnsweredLine group { invoiceexchange_detail::answeredLine(child, {}), {} };
            group.line.groupHead = true;
            for (QDomElement component = child.firstChildElement(QStringLiteral("InvoiceLineRet"));
                 !component.isNull(); component = component.nextSiblingElement(QStringLiteral("InvoiceLineRet")))
                group.components.append(invoiceexchange_detail::answeredLine(component, group.line.id));
            lines.append(group);
        }
    }
    return lines;
}

std::optional<InvoiceExchange::Held> InvoiceExchange::answerInvoice(const QString &response, const QString &requestName)
{
    QDomDocument document;
    if (!document.setContent(response))
        return std::nullopt;
    const QDomElement ret = document.elementsByTagName(requestName + QStringLiteral("Rs"))
                                .item(0)
                                .toElement()
                                .firstChildElement(QStringLiteral("InvoiceRet"));
    const std::optional<QList<AnsweredLine>> lines = answerLines(response, requestName);
    if (ret.isNull() || !lines)
        return std::nullopt;
    Held held;
    held.invoice = std::make_shared<cInvoice>();
    (*held.invoice)[cInvoice::TxnID] = invoiceexchange_detail::childText(ret, "TxnID");
    (*held.invoice)[cInvoice::EditSequence] = invoiceexchange_detail::childText(ret, "EditSequence");
    const auto item = [&](const CopiedLine &line, const QString &type) {
        auto record = std::make_shared<InvoiceItem>();
        (*record)[InvoiceItem::TxnLineID] = line.id;
        (*record)[InvoiceItem::InvoiceID] = (*held.invoice)[cInvoice::TxnID];
        (*record)[InvoiceItem::ItemType] = type;
        (*record)[InvoiceItem::ItemID] = line.listId;
        (*record)[InvoiceItem::ItemName] = line.name;
        (*record)[InvoiceItem::Desc] = line.description;
        (*record)[InvoiceItem::Quantity] = LineValues::numberText(line.quantity);
        (*record)[InvoiceItem::Rate] = LineValues::numberText(line.rate);
        held.lines.append(record);
    };
    for (const AnsweredLine &line : *lines) {
        item(line.line, line.line.groupHead ? QStringLiteral("7") : QString());
        for (const CopiedLine &component : line.components)
            item(component, {});
        if (line.line.groupHead) {
            CopiedLine closing;
            closing.id = line.line.id + QStringLiteral(":F");
            item(closing, QStringLiteral("77"));
        }
    }
    return held;
}

void InvoiceExchange::keepBill(const QuickBooksBill &bill)
{
    bill.keepIn(m_copy.header);
}

void InvoiceExchange::store(tiz::db::Connection &connection, std::int32_t invKey, const QString &txnId) const
{
    std::vector<tiz::db::BatchStep> steps;
    if (txnId.isEmpty())
        steps.push_back({ QStringLiteral("UPDATE Invoice SET QbCopy = ? WHERE InvKey = ?"),
            { m_copy.toText(), int(invKey) } });
    else
        steps.push_back({ QStringLiteral("UPDATE Invoice SET QbCopy = ?, TxnID = ? WHERE InvKey = ?"),
            { m_copy.toText(), txnId, int(invKey) } });
    for (const auto &[lineKey, id] : m_newLineIds)
        steps.push_back({ QStringLiteral("UPDATE InvoiceDetail SET TxnLineID = ? WHERE InvDetKey = ?"),
            { id, int(lineKey) } });
    // Inside a caller's transaction (an import's) the writes are its own.
    std::optional<tiz::db::Transaction> transaction;
    if (connection.transactionDepth() == 0)
        transaction.emplace(connection);
    if ((transaction && !transaction->isActive()) || !connection.executeBatch(steps)
        || (transaction && !transaction->commit()))
        throw ExportFailure(QStringLiteral("What QuickBooks holds of the invoice could not be stored: %1")
                                .arg(tiz::errorDescriptions(connection.errors())));
}

} // namespace qb
