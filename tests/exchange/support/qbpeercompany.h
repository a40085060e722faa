#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QList>
#include <QString>

namespace tiz::test {

// The company file behind the qbXML test peer: list entries and transactions
// stored as the Ret elements QuickBooks answers with. A modification changes
// what it carries as QuickBooks does: an element present replaces its field,
// an empty one clears it, and a line list replaces the lines. It answers query and
// add and modification requests; adds get a new ListID or TxnID (lines a
// TxnLineID), times and an EditSequence, and booleans sent as 1 or 0 come
// back as true or false. A query gives at most MaxReturned records; with an
// iterator ("Start", then "Continue" with its iteratorID) that many a piece,
// telling how many are left (iteratorRemainingCount); an unknown iteratorID
// is refused (3391). Date filters: TxnDateRangeFilter, and the time of the
// last change (a list query's FromModifiedDate and ToModifiedDate, a
// transaction query's ModifiedDateRangeFilter).
class QbPeerCompany
{
public:
    // Starts with the small company of qbpeerstarter.cpp.
    QbPeerCompany();

    // The stored Ret elements of one name ("CustomerRet"), in order.
    QList<QDomElement> records(const QString &retElement) const;
    // Every stored Ret element, in order.
    QList<QDomElement> allRecords() const;
    // The stored Ret element whose ListID, TxnID, FullName or Name is key; null when none.
    QDomElement find(const QString &retElement, const QString &key) const;
    // Stores a Ret element given as XML text; false when it is not XML.
    bool addRecord(const QString &retXml);
    // Stores every Ret element of a text of several (no root needed); false
    // when it is not XML.
    bool addRecords(const QString &retElementsXml);
    // Drops every stored record (a company with nothing in it).
    void clear();
    // From now on an iterator's "Continue" gives the same piece again and the
    // iterator does not advance, as a faulty QuickBooks might.
    void stallIterators(bool stalled) { m_iteratorsStalled = stalled; }
    // From now on an iterator's "Continue" gives its next records but tells
    // the count of records still to come that the piece before told, as a
    // faulty QuickBooks might.
    void freezeIteratorCounts(bool frozen) { m_iteratorCountsFrozen = frozen; }
    // Forgets every iterator, as QuickBooks does when it drops one: the next
    // "Continue" is refused (3391).
    void forgetIterators() { m_iterators.clear(); }

    // The response element (XxxRs) to one request element (XxxRq), built in
    // the response document.
    QDomElement answer(const QDomElement &request, QDomDocument &response);

    // An invoice's amounts and totals as QuickBooks computes them after an
    // add or modification (QbPeerInvoiceTotals).
    void recomputeInvoice(QDomElement invoice);

    // The starter records as XML text.
    static QString starterRecords();
    // Sets a field of a stored record, as QuickBooks' own windows change
    // one: its text replaced, or the field added before the first line.
    static void setField(QDomElement record, const QString &name, const QString &text);

private:
    QDomElement answerQuery(
        const QDomElement &request, const QString &subject, QDomDocument &response);
    QDomElement answerAdd(
        const QDomElement &request, const QString &subject, QDomDocument &response);
    // A list entry's modification: only what it carries changes; a stale
    // EditSequence is refused (3200), as is a name in use (3100).
    QDomElement answerMod(
        const QDomElement &request, const QString &subject, QDomDocument &response);
    // A transaction's modification: EditSequence checked, lines by TxnLineID
    // ("-1" adds one; when lines are carried, those left out are deleted; an
    // unknown line id is refused), address lines merged.
    QDomElement answerTransactionMod(
        const QDomElement &request, const QString &subject, QDomDocument &response);
    // A line of a transaction modification as it will be: the held line of
    // heldParent it names by TxnLineID with the fields it carries, or a new
    // one ("-1"); null, with the id in unknownLine, when heldParent has no such line.
    QDomElement modifiedLine(
        const QDomElement &heldParent, const QDomElement &mod, const QString &lineRet, QString *unknownLine);
    // A group of a transaction modification as it will be (LineGroupMod):
    // held by its TxnLineID, or new ("-1", laid out from its group item).
    QDomElement modifiedGroup(
        const QDomElement &record, const QDomElement &mod, const QString &subject, QString *unknownLine);
    QString newLineId();
    // The item record a line's ItemRef names (by ListID, else FullName); null when none.
    QDomElement itemOf(const QDomElement &line);
    QDomElement lineItem(const QDomElement &entity, const QString &recordRet, const QDomElement &line);
    // A group QuickBooks lays out from its group item (a new group of an
    // add or a modification): each component as its item sells it, times
    // the group's quantity.
    QDomElement laidOutGroup(const QDomElement &groupRequest, const QString &subject);
    // The first reference below entity that names an entry the company does
    // not hold (null when all are there): the reference kinds of the lists
    // the peer keeps; accounts, classes and the like it does not keep.
    QDomElement unknownReference(const QDomElement &entity, const QString &recordRet);
    // The refusal of a line sent with an item marked inactive; null: none.
    QDomElement inactiveLineItem(
        const QDomElement &entity, const QString &subject, const QString &rsName, QDomDocument &response);
    // QuickBooks' refusal of an add or modification whose name is blank or
    // that adds a line group without its group item (3180), whose texts are too long (3070) or whose references name
    // nothing (3140), a job's parent included; null when it passes.
    QDomElement refusal(const QDomElement &entity, const QString &recordRet, const QString &subject,
        const QString &rsName, QDomDocument &response);
    // The stored record of that family whose full name (or name) is this one,
    // ignoring case; null when none.
    QDomElement findByFullName(const QString &retElement, const QString &fullName) const;
    QList<QDomElement> recordsOf(const QStringList &retElements) const;
    QDomElement textElement(const QString &name, const QString &text);
    // QuickBooks answers a reference given by its FullName with the ListID
    // of the entry it names as well; every such reference in the record
    // (lines included) gets it when the entry is there.
    void fillReferenceIds(QDomElement element, const QString &recordRet);
    // The Ret elements whose entries a reference names (by its tag, in a
    // record of recordRet), with the family's key, made once.
    struct NameFamily
    {
        QStringList retElements;
        QString key;
    };
    const NameFamily &referenceFamily(const QString &tag, const QString &recordRet);
    QString listIdByName(const NameFamily &family, const QString &fullName) const;
    // The full name (or name) of the entry with that ListID; "" when none.
    QString fullNameById(const NameFamily &family, const QString &listId) const;
    QDomElement newRecordFromAdd(const QDomElement &add, const QString &subject);
    // An item or a customer added without a sales-tax code takes the
    // company's default one, its first taxable code, as QuickBooks gives it.
    void fillDefaultTaxCode(QDomElement item);
    QString nextListId();
    QString nextTxnId();
    QString nextEditSequence();

    QDomDocument m_store;
    QDomElement m_root;
    int m_listCounter = 0;
    int m_txnCounter = 0;
    int m_lineCounter = 0;
    int m_editCounter = 0;
    // ListIDs by family and folded full name, rebuilt after list entries change.
    mutable QHash<QString, QHash<QString, QString>> m_listIdsByName;
    mutable QHash<QString, QHash<QString, QString>> m_namesById; // full names by family and ListID
    mutable bool m_namesStale = true;
    QHash<QString, QHash<QString, NameFamily>> m_referenceFamilies; // by record Ret, then tag
    // The records an iterator has still to give, by its id.
    QHash<QString, QList<QDomElement>> m_iterators;
    int m_iteratorCounter = 0;
    bool m_iteratorsStalled = false;
    bool m_iteratorCountsFrozen = false;
    QHash<QString, qsizetype> m_toldCounts; // the count each iterator told last
};

// A response element with its status attributes.
QDomElement qbStatusElement(QDomDocument &document, const QString &name, int code,
    const QString &severity, const QString &message);

} // namespace tiz::test
