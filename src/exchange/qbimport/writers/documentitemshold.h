#pragma once

#include "platform/db/batchstep.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace qb {

class ImportDatabase;

// What the documents of one import batch name of the items, held at the
// batch's head in one key-ordered statement, as every writer of an item's
// stock or cost holds them: the items their lines and headers name (by
// ListID or full name, as the matchers find them) and the items of the
// lines stored under each document, which its writes replace. A batch
// writes up to hundreds of documents in one transaction; held one
// document at a time, its items would be taken out of key order across
// documents, and a clerk's save holding two of them in key order could
// deadlock with the import. Nothing is sent on the file, whose write
// transaction holds it all.
class DocumentItemsHold
{
public:
    // The kind's tables and its number column (fixed names, never outside text).
    DocumentItemsHold(const QString &headerTable, const QString &lineTable, const QString &numberColumn);

    // An item a line or the header names.
    void addItem(const QString &listId, const QString &name);
    // A document that may be stored here already: under its TxnID, or
    // under a number.
    void addTxnId(const QString &txnId);
    void addNumber(const QString &number);

    // Sends the hold, after `ahead` in the same round trip; false when it
    // failed (the connection holds why).
    bool hold(ImportDatabase &db, std::vector<tiz::db::BatchStep> ahead = {}) const;

private:
    QString m_headerTable;
    QString m_lineTable;
    QString m_numberColumn;
    QStringList m_listIds;
    QStringList m_names;
    QStringList m_txnIds;
    QStringList m_numbers;
};

} // namespace qb
