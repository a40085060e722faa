#pragma once

#include "exchange/qbexport/copies/invoicecopy.h"

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace tiz::db {
class Connection;
}

namespace qb {

class ExportRow;
class InvoiceItem;
class QuickBooksBill;
class InvoiceLineList;
class UnansweredAddMark;
class cInvoice;

// A line of QuickBooks' answer to an invoice request, in the local form.
struct AnsweredLine
{
    CopiedLine line;
    QList<CopiedLine> components; // a group's, in order
};

// What an exchange of one invoice with QuickBooks leaves here: the invoice's
// new copy and the TxnLineIDs QuickBooks gave its new lines.
class InvoiceExchange
{
public:
    // The invoice as it stands here, after an import wrote it from
    // QuickBooks: its rows carry QuickBooks' line ids.
    static InvoiceExchange asStored(const QMap<QString, QString> &header, const QList<ExportRow> &details);
    // What the copy keeps of a line QuickBooks answered: the line as it was
    // sent (QuickBooks holds what the request carried), or as QuickBooks
    // holds it (the line here may have changed since the request went).
    enum class Kept { AsSent, AsAnswered };
    // After QuickBooks took the request the list was written for: lines and
    // groups take the ids of the answer's lines in the order they were
    // sent; components QuickBooks laid out are kept as it holds them.
    static InvoiceExchange answered(const QMap<QString, QString> &header, const QList<ExportRow> &details,
        const InvoiceLineList &sent, const QList<AnsweredLine> &answer, Kept kept = Kept::AsSent);
    // QuickBooks' invoice found after an add whose answer never came: the
    // copy is every line QuickBooks holds, as it holds them, and the rows
    // the add sent that are still here take the ids of QuickBooks' lines
    // the add made of them; lines whose rows went are the copy's alone, so
    // that the next modification deletes them.
    static InvoiceExchange afterUnansweredAdd(const QMap<QString, QString> &header, const QList<ExportRow> &details,
        const UnansweredAddMark &mark, const QList<AnsweredLine> &answer);

    // The lines of the answer's InvoiceRet (requestName "InvoiceAdd" or
    // "InvoiceMod"); none when the answer holds none to read.
    static std::optional<QList<AnsweredLine>> answerLines(const QString &response, const QString &requestName);

    // QuickBooks' invoice as its answer gives it, in the form the run's
    // query reads it (TxnID, EditSequence, lines with group heads "7" and
    // closing lines "77"); none when the answer holds none to read.
    struct Held
    {
        std::shared_ptr<cInvoice> invoice;
        QList<std::shared_ptr<InvoiceItem>> lines;
    };
    static std::optional<Held> answerInvoice(const QString &response, const QString &requestName);

    const InvoiceCopy &copy() const { return m_copy; }
    // The copy keeps what QuickBooks billed where it taxed otherwise than
    // here, so that later runs name the invoice while it bills so.
    void keepBill(const QuickBooksBill &bill);
    // Whether QuickBooks laid out groups from their group items.
    bool laidOutGroups() const { return m_laidOutGroups; }
    const QList<std::pair<std::int32_t, QString>> &newLineIds() const { return m_newLineIds; }

    // Stores the copy (and the TxnID, when given) with the invoice, and the
    // new line ids with their rows, in one transaction. Throws ExportFailure.
    void store(tiz::db::Connection &connection, std::int32_t invKey, const QString &txnId = {}) const;

private:
    void giveId(const QList<ExportRow> &details, int row, const QString &id);

    InvoiceCopy m_copy;
    QList<std::pair<std::int32_t, QString>> m_newLineIds; // InvDetKey -> TxnLineID
    bool m_laidOutGroups = false;
};

} // namespace qb
