/*
 * Turns one QuickBooks transaction element into a header record and its line records, stored in
 * the collections a Kind names. read walks the children in order: line elements go to readLine,
 * group elements go to readGroup, and anything else is applied to the header through the header
 * RecordMapping. Lines are stored as soon as they are read, so they enter their collection before
 * their header, which is added last under its TxnID. Each line receives the header's TxnID as read
 * so far, so the TxnID element must come before the line elements. A failed store stops reading
 * and leaves the reason in failure.
 */
#pragma once

#include "exchange/records/billitem.h"
#include "exchange/records/cinvoice.h"
#include "exchange/records/invoiceitem.h"
#include "exchange/modquickbooks.h"
#include "exchange/records/qbcollection.h"
#include "exchange/recordmapping.h"
#include "exchange/recordsink.h"

#include <QDomElement>
#include <QStringList>

namespace qb {

// Reads one invoice, bill or purchase order: its header into the header
// collection and its lines, in document order, into the line collection.
// A group stands there as its header line (code "7"), its components and a
// closing line (code "77", id = group id + ":F") that carries the group's
// description and total. Percent lines get code "100".
template<typename Line> class TransactionReader
{
    // The member that names the line's transaction (InvoiceID, BillID).
    static constexpr int kTransactionMember = 1;
    // Both line types keep their transaction id at the same member index, so newLine can set it
    // without knowing which line type it fills.
    static_assert(
        InvoiceItem::InvoiceID == kTransactionMember && BillItem::BillID == kTransactionMember);

public:
    // Describes one document kind: where its records go, and which element names mean lines,
    // groups, components and the rate.
    struct Kind
    {
        const RecordMapping *header = nullptr;
        // These point to the shared collection pointers; the lines pointer may still be empty
        // before the first add, and readGroup then counts 0 lines.
        std::shared_ptr<Collection<cInvoice>> *headers = nullptr;
        const char *headersName = "";
        std::shared_ptr<Collection<Line>> *lines = nullptr;
        const char *linesName = "";
        QStringList lineElements;
        QStringList groupElements;
        QStringList componentElements;
        QString rateElement;
        // References of a line beyond the item, filling <Ref>_ListID and <Ref>_FullName.
        QStringList furtherReferences;
        // Bills: a group's line id is made from its item's ListID and the
        // number of lines read so far.
        bool groupIdFromItem = false;
    };

    // The Kind is copied, but the collections it points to must outlive the reader.
    explicit TransactionReader(const Kind &kind)
        : m_kind(kind)
    {
    }

    bool read(const QDomElement &transaction, QString &failure)
    {
        auto header = std::make_shared<cInvoice>();
        for (QDomElement child = transaction.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            bool ok = true;
            // The TxnID passed here is whatever the header holds at this moment.
            if (m_kind.lineElements.contains(name))
                ok = readLine(child, (*header)[cInvoice::TxnID], failure);
            else if (m_kind.groupElements.contains(name))
                ok = readGroup(child, (*header)[cInvoice::TxnID], failure);
            else
                m_kind.header->apply(*header, child);
            if (!ok)
                return false;
        }
        const QString key = (*header)[cInvoice::TxnID];
        // The header is added only after all its lines are stored.
        return RecordSink::add(*m_kind.headers, m_kind.headersName, key, header, failure);
    }

private:
    std::shared_ptr<Line> newLine(const QString &txnId) const
    {
        auto line = std::make_shared<Line>();
        (*line)[kTransactionMember] = txnId;
        return line;
    }

    bool store(const std::shared_ptr<Line> &line, QString &failure) const
    {
        // Lines are keyed by their TxnLineID.
        const QString key = (*line)[Line::TxnLineID];
        return RecordSink::add(*m_kind.lines, m_kind.linesName, key, line, failure);
    }

    // Copies the ListID and FullName children into the given members and ignores any other child;
    // with leafName, FullName goes through modQuickBooks::LeafName.
    void readReference(Line &line, const QDomElement &reference, int listIdMember,
        int fullNameMember, bool leafName) const
    {
        for (QDomElement part = reference.firstChildElement(); !part.isNull();
             part = part.nextSiblingElement()) {
            if (part.tagName() == u"ListID")
                line[listIdMember] = part.text();
            else if (part.tagName() == u"FullName")
                line[fullNameMember]
                    = leafName ? modQuickBooks::LeafName(part.text()) : part.text();
        }
    }

    bool readFurtherReference(Line &line, const QDomElement &child) const
    {
        const QString name = child.tagName();
        // A child not listed in furtherReferences leaves the line untouched and returns false.
        if (!m_kind.furtherReferences.contains(name))
            return false;
        readReference(line, child, Line::memberIndex(name + QStringLiteral("_ListID")),
            Line::memberIndex(name + QStringLiteral("_FullName")), false);
        return true;
    }

    // One child of an ordinary line or of a group component.
    void readLineChild(Line &line, const QDomElement &child, bool component) const
    {
        // With component set, TotalAmount and ItemGroupRef are not taken as amount or item; they
        // fall through to readFurtherReference.
        const QString name = child.tagName();
        if (name == u"TxnLineID") {
            line[Line::TxnLineID] = child.text();
        } else if (name == u"Desc") {
            line[Line::Desc] = child.text();
        } else if (name == m_kind.rateElement) {
            line[Line::Rate] = child.text();
        } else if (name == u"RatePercent") {
            // RatePercent writes Rate as the rate element does, so when a line has both, the later
            // one wins.
            line[Line::Rate] = child.text();
            line[Line::ItemType] = QStringLiteral("100");
            // QuickBooks gives a percent line no quantity: it counts once.
            if (line[Line::Quantity].isEmpty())
                line[Line::Quantity] = QStringLiteral("1");
        } else if (name == u"Quantity") {
            line[Line::Quantity] = child.text();
        } else if (name == u"Amount" || (!component && name == u"TotalAmount")) {
            // A line with Amount 50 and no Quantity or Rate yet gets Quantity 1 and Rate 50; a
            // Quantity or rate element read later still overwrites these defaults.
            line[Line::Amount] = child.text();
            if (line[Line::Quantity].isEmpty())
                line[Line::Quantity] = QStringLiteral("1");
            if (line[Line::Rate].isEmpty())
                line[Line::Rate] = line[Line::Amount];
        } else if (name == u"ItemRef" || (!component && name == u"ItemGroupRef")) {
            readReference(line, child, Line::ItemID, Line::ItemName, true);
        } else {
            readFurtherReference(line, child);
        }
    }

    bool readLine(const QDomElement &element, const QString &txnId, QString &failure) const
    {
        auto line = newLine(txnId);
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            readLineChild(*line, child, false);
        // Each child is handled as above; unknown children are ignored unless they are further
        // references.
        return store(line, failure);
    }

    // The group header line (code 7) takes the group's own fields, while Desc and TotalAmount are
    // held back for the closing line.
    bool readGroup(const QDomElement &group, const QString &txnId, QString &failure) const
    {
        auto current = newLine(txnId);
        (*current)[Line::ItemType] = QStringLiteral("7");
        QString groupDesc;
        QString groupTotal;
        QString groupLineId;
        for (QDomElement child = group.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            const QString name = child.tagName();
            if (name == u"TxnLineID") {
                (*current)[Line::TxnLineID] = child.text();
                groupLineId = child.text();
            } else if (name == u"Desc") {
                groupDesc = child.text();
            } else if (name == m_kind.rateElement) {
                (*current)[Line::Rate] = child.text();
            } else if (name == u"Quantity") {
                (*current)[Line::Quantity] = child.text();
            } else if (name == u"TotalAmount") {
                groupTotal = child.text();
            } else if (name == u"ItemGroupRef") {
                readReference(*current, child, Line::ItemID, Line::ItemName, true);
                if (m_kind.groupIdFromItem
                    && !child.firstChildElement(QStringLiteral("ListID")).isNull()) {
                    // An item ListID "X" with 12 lines already stored gives "X 12", which replaces
                    // any TxnLineID read before.
                    groupLineId = (*current)[Line::ItemID] + u' '
                        + QString::number(*m_kind.lines ? (*m_kind.lines)->count() : 0);
                    (*current)[Line::TxnLineID] = groupLineId;
                }
            } else if (name == u"IsPrintItemsInGroup") {
                (*current)[Line::IsPrintItemsInGroup] = child.text();
            } else if (m_kind.componentElements.contains(name)) {
                // At the first component the pending group header line is stored, so it comes
                // before its components; a header line with no TxnLineID is not stored.
                if (!(*current)[Line::TxnLineID].isEmpty() && !store(current, failure))
                    return false;
                auto component = newLine(txnId);
                for (QDomElement part = child.firstChildElement(); !part.isNull();
                     part = part.nextSiblingElement())
                    readLineChild(*component, part, true);
                // A component without a TxnLineID is not stored.
                if (!(*component)[Line::TxnLineID].isEmpty() && !store(component, failure))
                    return false;
                // A new record takes any group fields that follow, and is stored at the end only
                // if one of them sets a TxnLineID.
                current = std::make_shared<Line>();
            } else {
                readFurtherReference(*current, child);
            }
        }
        // If the group had no component, its header line is stored here.
        if (!(*current)[Line::TxnLineID].isEmpty() && !store(current, failure))
            return false;
        // The closing line has Quantity 1, and Rate and Amount equal to the group total; a group
        // line id "G1" gives "G1:F", and with no id read it is just ":F".
        auto closing = newLine(txnId);
        (*closing)[Line::ItemType] = QStringLiteral("77");
        (*closing)[Line::Desc] = groupDesc;
        (*closing)[Line::Quantity] = QStringLiteral("1");
        (*closing)[Line::Rate] = groupTotal;
        (*closing)[Line::Amount] = groupTotal;
        (*closing)[Line::TxnLineID] = groupLineId + QStringLiteral(":F");
        return store(closing, failure);
    }

    Kind m_kind;
};

} // namespace qb
