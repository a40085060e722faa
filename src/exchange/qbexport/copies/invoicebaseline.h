#pragma once

#include "exchange/qbexport/copies/invoicecopy.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>

namespace qb {

class InvoiceItem;

// What a modification of an invoice is measured against. An invoice that
// keeps its copy (InvoiceCopy) is measured against it exactly. One read from
// QuickBooks before copies were kept is measured against QuickBooks' own
// invoice as the run's query read it, leniently: a field or line value the
// local columns cut, and a header field left empty here, are no change.
class InvoiceBaseline
{
public:
    static InvoiceBaseline ofCopy(InvoiceCopy copy);
    // QuickBooks' invoice: its header fields by their keys in a copy, its
    // lines in document order (group heads "7", components, closing lines "77").
    static InvoiceBaseline ofHeld(const QMap<QString, QString> &header, const QList<std::shared_ptr<InvoiceItem>> &lines);

    bool isCopy() const { return m_isCopy; }
    // The header field's value ("BillAddress/Addr1"); "" when none is held.
    QString header(const QString &key) const { return m_copy.header.value(key); }
    bool holdsHeader(const QString &key) const { return m_copy.header.contains(key); }
    const QList<CopiedLine> &lines() const { return m_copy.lines; }
    const CopiedLine *line(const QString &id) const { return m_copy.line(id); }

    bool itemDiffers(const LineValues &local, const CopiedLine &held) const;
    bool descriptionDiffers(const LineValues &local, const CopiedLine &held) const;

private:
    InvoiceCopy m_copy;
    bool m_isCopy = false;
};

} // namespace qb
