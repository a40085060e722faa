#pragma once

#include "exchange/qbexport/copies/invoicebaseline.h"
#include "exchange/qbexport/copies/invoicecopy.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace qb {

class ExportRow;
class InvoiceTextWriter;

// The names of QuickBooks' sales-tax codes a line goes with when its
// taxability changed here: one QuickBooks holds of each taxability ("" when
// none is known).
struct LineTaxCodes
{
    QString taxable;
    QString nonTaxable;
};

// One entry of the line list a request sent, by the detail rows it stands
// for, so that QuickBooks' answer can be read back onto them.
struct SentLine
{
    int row = -1; // the detail row; -1 for a line QuickBooks holds that was named to keep it
    bool group = false;
    int closingRow = -1; // the group's closing row, when it has one
    // The detail rows of the group's components, in the order QuickBooks
    // answers them; -1 for one QuickBooks holds that no row stands for.
    QList<int> components;
    bool laidOut = false; // a new group: QuickBooks lays out its components from the group item
};

// The lines of an invoice request. An add sends every line once, a group as
// its group item (QuickBooks lays out the components and makes the closing
// line itself), one without a group item as its components. A modification
// names every line QuickBooks is to keep, by its TxnLineID, with the fields
// changed here; a line deleted here is left out (QuickBooks deletes the
// lines a line list leaves out), a line added here goes as a new line ("-1"),
// and a line QuickBooks deleted since the last exchange stays deleted unless
// it changed here since. A percent line goes with its percent (RatePercent).
class InvoiceLineList
{
public:
    // current: QuickBooks' invoice as the run's query read it; baseline:
    // what the modification is measured against (the same for an invoice
    // without a copy).
    InvoiceLineList(const QList<ExportRow> &details, const InvoiceBaseline &baseline, const InvoiceBaseline &current);
    explicit InvoiceLineList(const QList<ExportRow> &details); // an add
    // The codes a line whose taxability changed is sent with.
    void setTaxCodes(const LineTaxCodes &codes) { m_taxCodes = codes; }

    void appendAdd(InvoiceTextWriter &writer);
    // The number of changes the lines carry (a deleted line counts).
    int appendMod(InvoiceTextWriter &writer);

    const QList<SentLine> &sent() const { return m_sent; }
    const QList<LineValues> &values() const { return m_values; }
    // What the baseline held of the lines left out as deleted in QuickBooks.
    const QList<CopiedLine> &leftOut() const { return m_leftOut; }

private:
    // A group or a line of its own, as the detail rows stand.
    struct LocalEntry
    {
        int row = 0;
        bool group = false;
        int closingRow = -1;
        QList<int> components;
    };
    // Which fields of a line go in a modification: those changed here
    // since the baseline (all that it holds, for a new line).
    struct LineChanges
    {
        bool item = false;
        bool description = false;
        bool quantity = false;
        bool rate = false;
        bool taxCode = false;
    };
    void readEntries();
    LineChanges changesOf(int row, const CopiedLine *held) const;
    bool deletedInQuickBooksOnly(int row) const;
    bool leavesOut(int row);
    bool leavesOut(const LocalEntry &entry);
    // The held line the row names, when it is one QuickBooks still holds
    // in the same place (a line of its own, a group, a component of group).
    const CopiedLine *heldLine(int row, bool groupHead, const QString &group) const;
    int appendModLine(InvoiceTextWriter &writer, int row, const CopiedLine *held);
    int appendModGroup(InvoiceTextWriter &writer, const LocalEntry &entry);
    int appendNewGroup(InvoiceTextWriter &writer, const LocalEntry &entry);
    QList<const CopiedLine *> addedComponents(const QString &group) const;
    QList<int> heldOrder(const LocalEntry &entry, const QString &group) const;
    void findKeptLines();
    void appendKeptLines(InvoiceTextWriter &writer, const QString &after);
    QString lineId(int row) const;
    // A line taxed here otherwise than QuickBooks would tax it goes with a
    // code of its taxability.
    void writeTaxCode(InvoiceTextWriter &writer, const LineValues &line) const;

    const QList<ExportRow> &m_details;
    LineTaxCodes m_taxCodes;
    const InvoiceBaseline *m_baseline = nullptr;
    const InvoiceBaseline *m_current = nullptr;
    QList<LineValues> m_values; // by detail row
    QList<LocalEntry> m_entries;
    QSet<QString> m_named; // the held lines the local rows name
    QList<SentLine> m_sent;
    QList<CopiedLine> m_leftOut;
    QMap<QString, QList<const CopiedLine *>> m_keptAfter; // lines added in QuickBooks, by the line they follow
};

} // namespace qb
