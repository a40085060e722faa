/*
 * Keeps a small company as Ret elements under one Company root in a private QDomDocument and
 * answers qbXML query, add and mod elements from it. Queries filter the stored records and can
 * page them through iterators kept between requests. Adds build a new Ret with generated ids,
 * times and edit sequence. Mods edit a clone of the held record and swap it in only after every
 * check passes. refusal() runs before any store change. Name and ListID lookups are cached per
 * name family and rebuilt after m_namesStale is set.
 */
#include "qbpeercompany.h"

#include "platform/ui/clock.h"
#include "qbpeerinvoicetotals.h"
#include "qbpeerlimits.h"
#include "qbpeerprices.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace tiz::test {

namespace {

    // The item kinds. They are shared by Item queries, name uniqueness, item references and the
    // lookups in itemOf.
    const QStringList kItemRets {
        "ItemServiceRet",
        "ItemNonInventoryRet",
        "ItemOtherChargeRet",
        "ItemInventoryRet",
        "ItemInventoryAssemblyRet",
        "ItemSubtotalRet",
        "ItemDiscountRet",
        "ItemPaymentRet",
        "ItemSalesTaxRet",
        "ItemSalesTaxGroupRet",
        "ItemGroupRet",
    };

    // The subjects handled as transactions: they have TxnID ids, lines, ModifiedDateRangeFilter
    // and no name uniqueness. Every other subject is handled as a list.
    const QSet<QString> kTransactions { "Invoice", "Bill", "PurchaseOrder", "SalesReceipt",
        "SalesOrder", "Estimate", "CreditMemo", "ItemReceipt", "ReceivePayment", "Check" };

    // The Ret elements a query subject answers with ("Item" answers all item kinds).
    QStringList retElementsOf(const QString &subject)
    {
        if (subject == u"Item")
            return kItemRets;
        if (subject == u"Terms")
            return { "StandardTermsRet", "DateDrivenTermsRet" };
        return { subject + QStringLiteral("Ret") };
    }

    // The Ret elements whose names must stay unique together with this one.
    QStringList nameFamilyOf(const QString &retElement)
    {
        if (kItemRets.contains(retElement))
            return kItemRets;
        if (retElement.endsWith(QStringLiteral("TermsRet")))
            return retElementsOf(QStringLiteral("Terms"));
        return { retElement };
    }

    QString childText(const QDomElement &element, const QString &name)
    {
        // A missing child gives an empty text, because a null element has no text.
        return element.firstChildElement(name).text();
    }

    // A FromModifiedDate or ToModifiedDate: a date and time, or a date alone,
    // which reaches to the end of that day when it ends a range.
    QDateTime modifiedBound(const QString &text, bool end)
    {
        if (text.isEmpty())
            return {};
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid())
            return end ? QDateTime(day, QTime(23, 59, 59)) : QDateTime(day, QTime(0, 0));
        return QDateTime::fromString(text, Qt::ISODate);
    }

    void appendText(
        QDomDocument &document, QDomElement &parent, const QString &name, const QString &text)
    {
        QDomElement element = document.createElement(name);
        element.appendChild(document.createTextNode(text));
        parent.appendChild(element);
    }

    // The clock's time as QuickBooks writes it, made again only when it moves.
    QString now()
    {
        // Kept per thread; the same text is returned while the clock shows the same time.
        thread_local QDateTime shown;
        thread_local QString text;
        const QDateTime time = ui::clock().now();
        if (text.isEmpty() || time != shown) {
            shown = time;
            text = time.toString(Qt::ISODate);
        }
        return text;
    }

    // The full name an add or a changed entry gives: its parent's and its own.
    QString fullNameOf(const QDomElement &entry)
    {
        const QString name = childText(entry, QStringLiteral("Name"));
        const QString parent = entry.firstChildElement(QStringLiteral("ParentRef"))
                                   .firstChildElement(QStringLiteral("FullName"))
                                   .text();
        return parent.isEmpty() ? name : parent + u':' + name;
    }

    QDomElement nameInUse(QDomDocument &response, const QString &rsName, const QString &name)
    {
        // Status 3100 Error, used by adds and by list modifications.
        return qbStatusElement(response, rsName, 3100, QStringLiteral("Error"),
            QStringLiteral("The name \"%1\" of the list element is already in use.").arg(name));
    }

    // QuickBooks answers a boolean it was sent as 1 or 0 in words.
    QDomElement inWords(QDomElement element)
    {
        if (element.tagName().startsWith(QStringLiteral("Is")) && element.childNodes().size() == 1
            && (element.text() == u"1" || element.text() == u"0")) {
            const QString word = element.text() == u"1" ? QStringLiteral("true") : QStringLiteral("false");
            element.replaceChild(element.ownerDocument().createTextNode(word), element.firstChild());
        }
        return element;
    }

    // An element with neither text nor children: in a modification it clears its field.
    bool isEmptyField(const QDomElement &element)
    {
        // An element holding only whitespace has text, so it is not empty.
        return element.firstChildElement().isNull() && element.text().isEmpty();
    }

    // A field of a modification as QuickBooks takes it: present replaces
    // the field, empty clears it.
    void setOrClear(QDomElement parent, const QDomElement &element)
    {
        if (!isEmptyField(element)) {
            const QDomElement existing = parent.firstChildElement(element.tagName());
            if (existing.isNull())
                parent.appendChild(element);
            else
                parent.replaceChild(element, existing);
            return;
        }
        for (QDomElement existing = parent.firstChildElement(element.tagName()); !existing.isNull();
             existing = parent.firstChildElement(element.tagName()))
            parent.removeChild(existing);
    }

    // A number as QuickBooks writes an amount.
    QString amountText(double value)
    {
        // Two decimals; 12.5 gives "12.50".
        return QString::number(value, 'f', 2);
    }

    // Unlike setOrClear, an empty element replaces the field rather than clearing it.
    void replaceOrAppend(QDomElement parent, const QDomElement &element)
    {
        const QDomElement existing = parent.firstChildElement(element.tagName());
        if (existing.isNull())
            parent.appendChild(element);
        else
            parent.replaceChild(element, existing);
    }

} // namespace

QDomElement qbStatusElement(QDomDocument &document, const QString &name, int code,
    const QString &severity, const QString &message)
{
    // Every answer element starts here; callers add attributes and children.
    QDomElement element = document.createElement(name);
    element.setAttribute(QStringLiteral("statusCode"), QString::number(code));
    element.setAttribute(QStringLiteral("statusSeverity"), severity);
    element.setAttribute(QStringLiteral("statusMessage"), message);
    return element;
}

QbPeerCompany::QbPeerCompany()
{
    m_root = m_store.createElement(QStringLiteral("Company"));
    m_store.appendChild(m_root);
    QDomDocument starter;
    // The starter text is wrapped in one Records root so its many top-level elements parse as one
    // document. If it does not parse, the document element is null and no records are added.
    starter.setContent(
        QStringLiteral("<Records>") + starterRecords() + QStringLiteral("</Records>"));
    for (QDomElement record = starter.documentElement().firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        m_root.appendChild(m_store.importNode(record, true));
    // Set so the name caches are built at the first lookup.
    m_namesStale = true;
}

QList<QDomElement> QbPeerCompany::records(const QString &retElement) const
{
    return recordsOf({ retElement });
}

QList<QDomElement> QbPeerCompany::allRecords() const
{
    QList<QDomElement> found;
    for (QDomElement record = m_root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        found.append(record);
    return found;
}

// Only direct children of the root count, in document order, so lines inside records are never
// returned.
QList<QDomElement> QbPeerCompany::recordsOf(const QStringList &retElements) const
{
    QList<QDomElement> found;
    for (QDomElement record = m_root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        if (retElements.contains(record.tagName()))
            found.append(record);
    return found;
}

// Returns the first record of that kind whose ListID, TxnID, FullName or Name equals the key
// exactly, with the fields tried in that order for each record.
QDomElement QbPeerCompany::find(const QString &retElement, const QString &key) const
{
    for (const QDomElement &record : records(retElement))
        for (const char *name : { "ListID", "TxnID", "FullName", "Name" })
            if (childText(record, QLatin1String(name)) == key)
                return record;
    return {};
}

bool QbPeerCompany::addRecord(const QString &retXml)
{
    QDomDocument document;
    // Text that does not parse adds nothing and returns false.
    if (!document.setContent(retXml))
        return false;
    m_root.appendChild(m_store.importNode(document.documentElement(), true));
    m_namesStale = true;
    return true;
}

bool QbPeerCompany::addRecords(const QString &retElementsXml)
{
    QDomDocument document;
    // Wrapped in one root, so either every record is added or, on a parse failure, none is.
    if (!document.setContent(QStringLiteral("<Records>") + retElementsXml + QStringLiteral("</Records>")))
        return false;
    const QDomElement root = document.documentElement();
    for (QDomElement record = root.firstChildElement(); !record.isNull();
         record = record.nextSiblingElement())
        m_root.appendChild(m_store.importNode(record, true));
    m_namesStale = true;
    return true;
}

void QbPeerCompany::clear()
{
    while (!m_root.firstChild().isNull())
        m_root.removeChild(m_root.firstChild());
    m_namesStale = true;
    // Iterators are dropped too, so an iterator id from before the clear then gets status 3391.
    m_iterators.clear();
}

// Dispatches by suffix: CustomerQueryRq becomes base CustomerQuery and subject Customer. A name
// without a known suffix gets status -1 Error.
QDomElement QbPeerCompany::answer(const QDomElement &request, QDomDocument &response)
{
    const QString name = request.tagName();
    const QString base = name.endsWith(QStringLiteral("Rq")) ? name.chopped(2) : name;
    if (base.endsWith(QStringLiteral("Query")))
        return answerQuery(request, base.chopped(5), response);
    if (base.endsWith(QStringLiteral("Add")))
        return answerAdd(request, base.chopped(3), response);
    if (base.endsWith(QStringLiteral("Mod")))
        return answerMod(request, base.chopped(3), response);
    return qbStatusElement(response, base + QStringLiteral("Rs"), -1, QStringLiteral("Error"),
        QStringLiteral("The test peer does not answer %1.").arg(name));
}

QDomElement QbPeerCompany::answerQuery(
    const QDomElement &request, const QString &subject, QDomDocument &response)
{
    // Filters: any of the given ids or names, a date range, lines on request.
    QHash<QString, QStringList> wanted;
    // Each filter may repeat; a record must match one of the values of every filter given. For
    // example, two FullName elements accept either name.
    for (const char *filter : { "ListID", "TxnID", "FullName", "RefNumber" })
        for (QDomElement value = request.firstChildElement(QLatin1String(filter)); !value.isNull();
             value = value.nextSiblingElement(QLatin1String(filter)))
            wanted[QLatin1String(filter)].append(value.text());
    const QDomElement range = request.firstChildElement(QStringLiteral("TxnDateRangeFilter"));
    const QString from = childText(range, QStringLiteral("FromTxnDate"));
    const QString to = childText(range, QStringLiteral("ToTxnDate"));
    const QString lines = childText(request, QStringLiteral("IncludeLineItems"));
    const bool includeLines = lines == u"true" || lines == u"1";
    // A list query names its entries or filters them by ActiveStatus, whose
    // default is the active ones.
    const bool byActiveStatus = !kTransactions.contains(subject) && !wanted.contains("ListID")
        && !wanted.contains("FullName");
    const QString activeStatus = request.firstChildElement(QStringLiteral("ActiveStatus")).isNull()
        ? QStringLiteral("ActiveOnly")
        : childText(request, QStringLiteral("ActiveStatus"));

    // The time of the last change: a list query's own elements, a transaction
    // query's ModifiedDateRangeFilter.
    const QDomElement modifiedRange = kTransactions.contains(subject)
        ? request.firstChildElement(QStringLiteral("ModifiedDateRangeFilter"))
        : request;
    const QDateTime modifiedFrom = modifiedBound(childText(modifiedRange, QStringLiteral("FromModifiedDate")), false);
    const QDateTime modifiedTo = modifiedBound(childText(modifiedRange, QStringLiteral("ToModifiedDate")), true);

    QList<QDomElement> matches;
    for (const QDomElement &record : recordsOf(retElementsOf(subject))) {
        bool match = true;
        for (auto filter = wanted.cbegin(); filter != wanted.cend(); ++filter)
            match = match && filter.value().contains(childText(record, filter.key()));
        const QString date = childText(record, QStringLiteral("TxnDate"));
        // Dates are compared as text, which orders ISO yyyy-MM-dd days correctly.
        if (!from.isEmpty() && date < from)
            match = false;
        if (!to.isEmpty() && date > to)
            match = false;
        const QDateTime modified = QDateTime::fromString(childText(record, QStringLiteral("TimeModified")), Qt::ISODate);
        if ((modifiedFrom.isValid() && !(modified >= modifiedFrom)) || (modifiedTo.isValid() && !(modified <= modifiedTo)))
            match = false;
        if (byActiveStatus && activeStatus != u"All") {
            // An entry counts as active unless IsActive is exactly "false", so an entry without
            // IsActive is active.
            const bool active = childText(record, QStringLiteral("IsActive")) != u"false";
            // Any value other than All and ActiveOnly keeps only the inactive entries.
            match = match && active == (activeStatus == u"ActiveOnly");
        }
        if (match)
            matches.append(record);
    }

    const QString rsName = subject + QStringLiteral("QueryRs");
    // At most MaxReturned records; with an iterator that many a piece, the
    // rest kept under its id for the requests that continue it.
    const int maxReturned = childText(request, QStringLiteral("MaxReturned")).toInt();
    const QString iterator = request.attribute(QStringLiteral("iterator"));
    QString iteratorId = request.attribute(QStringLiteral("iteratorID"));
    // Continue replaces the matches with the rest kept under the id, and Stop returns nothing.
    // With m_iteratorsStalled, a Continue leaves the entry in place and does not store it again,
    // so every Continue sees the same rest. An unknown id gets status 3391.
    if (iterator == u"Continue" || iterator == u"Stop") {
        const auto found = m_iterators.find(iteratorId);
        if (found == m_iterators.end())
            return qbStatusElement(response, rsName, 3391, QStringLiteral("Error"),
                QStringLiteral("The iteratorID \"%1\" is not valid.").arg(iteratorId));
        matches = iterator == u"Stop" ? QList<QDomElement>() : *found;
        if (!m_iteratorsStalled || iterator == u"Stop")
            m_iterators.erase(found);
    } else if (iterator == u"Start") {
        // Each Start takes a new id from the counter, zero-padded to 12 digits, so the third one
        // ends in 000000000003.
        iteratorId = QStringLiteral("{1d0b7a2e-0000-4000-8000-%1}").arg(++m_iteratorCounter, 12, 10, QLatin1Char('0'));
    }
    qsizetype remaining = 0;
    // Example: 25 matches with MaxReturned 10 on Start return 10, report remaining 15 and keep 15.
    // The next Continue returns 10, reports 5 and keeps 5. The last Continue returns 5 and reports
    // 0, with nothing kept. Without an iterator, the extra matches are simply cut.
    if (maxReturned > 0 && matches.size() > maxReturned) {
        if (!iterator.isEmpty()) {
            remaining = matches.size() - maxReturned;
            if (!m_iteratorsStalled || iterator != u"Continue")
                m_iterators.insert(iteratorId, matches.mid(maxReturned));
        }
        matches = matches.first(maxReturned);
    }
    if (!iterator.isEmpty()) {
        // With frozen counts, a Continue reports the count told last time for that id instead of
        // the new one. Every told count is recorded here.
        if (m_iteratorCountsFrozen && iterator == u"Continue" && m_toldCounts.contains(iteratorId))
            remaining = m_toldCounts.value(iteratorId);
        m_toldCounts.insert(iteratorId, remaining);
    }
    const auto withIterator = [&](QDomElement rs) {
        if (!iterator.isEmpty()) {
            rs.setAttribute(QStringLiteral("iteratorRemainingCount"), QString::number(remaining));
            rs.setAttribute(QStringLiteral("iteratorID"), iteratorId);
        }
        return rs;
    };
    // No match still gets the iterator attributes, with status 1 Info.
    if (matches.isEmpty())
        return withIterator(qbStatusElement(response, rsName, 1, QStringLiteral("Info"),
            QStringLiteral("A query request did not find a matching object in QuickBooks")));
    QDomElement rs = withIterator(
        qbStatusElement(response, rsName, 0, QStringLiteral("Info"), QStringLiteral("Status OK")));
    for (const QDomElement &record : matches) {
        QDomElement copy = response.importNode(record, true).toElement();
        // Lines and groups are stripped from the answer copy only, never from the store. They are
        // collected first because removing children while walking them would break the walk.
        if (kTransactions.contains(subject) && !includeLines) {
            QList<QDomElement> lineElements;
            for (QDomElement child = copy.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement())
                if (child.tagName().endsWith(QStringLiteral("LineRet"))
                    || child.tagName().endsWith(QStringLiteral("LineGroupRet")))
                    lineElements.append(child);
            for (QDomElement &line : lineElements)
                copy.removeChild(line);
        }
        rs.appendChild(copy);
    }
    return rs;
}

QDomElement QbPeerCompany::answerAdd(
    const QDomElement &request, const QString &subject, QDomDocument &response)
{
    const QString rsName = subject + QStringLiteral("AddRs");
    // The payload is the child named after the subject, for example CustomerAdd inside
    // CustomerAddRq.
    const QDomElement add = request.firstChildElement(subject + QStringLiteral("Add"));
    if (add.isNull())
        return qbStatusElement(response, rsName, -1, QStringLiteral("Error"),
            QStringLiteral("%1Add is missing.").arg(subject));
    // Every refusal check runs before anything is stored.
    const QDomElement refused = refusal(add, subject + QStringLiteral("Ret"), subject, rsName, response);
    if (!refused.isNull())
        return refused;
    // A list name must be unique across its family, compared case-insensitively by full name
    // including the parent.
    if (!kTransactions.contains(subject)) {
        const QString name = childText(add, QStringLiteral("Name"));
        if (!findByFullName(subject + QStringLiteral("Ret"), fullNameOf(add)).isNull())
            return nameInUse(response, rsName, name);
    }
    const QDomElement record = newRecordFromAdd(add, subject);
    m_root.appendChild(record);
    // Only list entries hold names, so only they make the name caches stale.
    if (!kTransactions.contains(subject))
        m_namesStale = true;
    QDomElement rs
        = qbStatusElement(response, rsName, 0, QStringLiteral("Info"), QStringLiteral("Status OK"));
    // The answer carries a copy imported into the response; the stored record stays in m_store.
    rs.appendChild(response.importNode(record, true));
    return rs;
}

QDomElement QbPeerCompany::findByFullName(const QString &retElement, const QString &fullName) const
{
    for (const QDomElement &record : recordsOf(nameFamilyOf(retElement))) {
        // The stored FullName is used, or Name when there is none. The comparison ignores case, so
        // "hammer" finds "Hammer".
        const QString stored = childText(record, QStringLiteral("FullName")).isEmpty()
            ? childText(record, QStringLiteral("Name"))
            : childText(record, QStringLiteral("FullName"));
        if (stored.compare(fullName, Qt::CaseInsensitive) == 0)
            return record;
    }
    return {};
}

QDomElement QbPeerCompany::answerMod(
    const QDomElement &request, const QString &subject, QDomDocument &response)
{
    if (kTransactions.contains(subject))
        return answerTransactionMod(request, subject, response);
    const QString rsName = subject + QStringLiteral("ModRs");
    const QDomElement mod = request.firstChildElement(subject + QStringLiteral("Mod"));
    const QString listId = childText(mod, QStringLiteral("ListID"));
    QDomElement record;
    // If several records share the ListID, the last one in store order is taken.
    for (const QDomElement &candidate : recordsOf({ subject + QStringLiteral("Ret") }))
        if (childText(candidate, QStringLiteral("ListID")) == listId)
            record = candidate;
    if (record.isNull())
        return qbStatusElement(response, rsName, 500, QStringLiteral("Error"),
            QStringLiteral("The query request has not been fully completed. There was a required "
                           "element (\"%1\") that could not be found in QuickBooks.")
                .arg(listId));
    const QString sequence = childText(mod, QStringLiteral("EditSequence"));
    // The edit sequence must equal the stored one exactly. Each modification issues a new one, so
    // a client must send the sequence from its latest read.
    if (sequence != childText(record, QStringLiteral("EditSequence")))
        return qbStatusElement(response, rsName, 3200, QStringLiteral("Error"),
            QStringLiteral("The provided edit sequence \"%1\" is out-of-date.").arg(sequence));
    if (const QDomElement refused = refusal(mod, record.tagName(), subject, rsName, response); !refused.isNull())
        return refused;

    // The entry as it will be: only what the modification carries changes.
    QDomElement changed = record.cloneNode(true).toElement();
    for (QDomElement child = mod.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == u"ListID" || tag == u"EditSequence")
            continue;
        // The fields of a block are merged one by one into the held block of the same name, which
        // is created if missing; the other fields stay. For example, SalesOrPurchaseMod merges
        // into SalesOrPurchase.
        if (tag.endsWith(QStringLiteral("Mod"))) { // SalesOrPurchaseMod and the like
            QDomElement block = changed.firstChildElement(tag.chopped(3));
            if (block.isNull())
                block = changed.appendChild(m_store.createElement(tag.chopped(3))).toElement();
            for (QDomElement field = child.firstChildElement(); !field.isNull();
                 field = field.nextSiblingElement())
                replaceOrAppend(block, inWords(m_store.importNode(field, true).toElement()));
        } else {
            // An empty element here replaces the field rather than clearing it, unlike in
            // transaction modifications.
            replaceOrAppend(changed, inWords(m_store.importNode(child, true).toElement()));
        }
    }
    const QString fullName = fullNameOf(changed);
    const QDomElement holder = findByFullName(record.tagName(), fullName);
    // A rename onto a name another entry of the family holds is refused; keeping the entry's own
    // name is allowed.
    if (!holder.isNull() && holder != record)
        return nameInUse(response, rsName, childText(changed, QStringLiteral("Name")));
    // The full name is rebuilt from the new parent and name, but only for entries that already
    // carry one.
    if (!changed.firstChildElement(QStringLiteral("FullName")).isNull())
        replaceOrAppend(changed, textElement(QStringLiteral("FullName"), fullName));
    replaceOrAppend(changed, textElement(QStringLiteral("TimeModified"), now()));
    // The new edit sequence makes the one the client sent out of date.
    replaceOrAppend(changed, textElement(QStringLiteral("EditSequence"), nextEditSequence()));
    fillReferenceIds(changed, changed.tagName());
    // Replaced in place, so the entry keeps its position in the store.
    m_root.replaceChild(changed, record);
    m_namesStale = true;
    QDomElement rs
        = qbStatusElement(response, rsName, 0, QStringLiteral("Info"), QStringLiteral("Status OK"));
    rs.appendChild(response.importNode(changed, true));
    return rs;
}

QDomElement QbPeerCompany::answerTransactionMod(
    const QDomElement &request, const QString &subject, QDomDocument &response)
{
    const QString rsName = subject + QStringLiteral("ModRs");
    const QString lineRet = subject + QStringLiteral("LineRet");
    const QDomElement mod = request.firstChildElement(subject + QStringLiteral("Mod"));
    const QString txnId = childText(mod, QStringLiteral("TxnID"));
    QDomElement record;
    for (const QDomElement &candidate : recordsOf({ subject + QStringLiteral("Ret") }))
        if (childText(candidate, QStringLiteral("TxnID")) == txnId)
            record = candidate;
    // Status 3120 when no record of this kind has the TxnID.
    if (record.isNull())
        return qbStatusElement(response, rsName, 3120, QStringLiteral("Error"),
            QStringLiteral("Object \"%1\" specified in the request cannot be found.").arg(txnId));
    const QString sequence = childText(mod, QStringLiteral("EditSequence"));
    if (sequence != childText(record, QStringLiteral("EditSequence")))
        return qbStatusElement(response, rsName, 3200, QStringLiteral("Error"),
            QStringLiteral("The provided edit sequence \"%1\" is out-of-date.").arg(sequence));
    if (const QDomElement refused = refusal(mod, record.tagName(), subject, rsName, response); !refused.isNull())
        return refused;

    QDomElement changed = record.cloneNode(true).toElement();
    // When the modification carries any line or group, the result holds exactly the ones it lists,
    // in its order. Held lines and groups it leaves out are deleted below.
    QList<QDomElement> lines; // the lines and groups as they will be, when the modification carries any
    bool carriesLines = false;
    QString unknownLine;
    for (QDomElement child = mod.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == u"TxnID" || tag == u"EditSequence")
            continue;
        QDomElement copy = inWords(m_store.importNode(child, true).toElement());
        if (tag.endsWith(QStringLiteral("LineGroupMod"))) {
            carriesLines = true;
            const QDomElement group = modifiedGroup(record, copy, subject, &unknownLine);
            // On an unknown line id the walk stops, and unknownLine turns the answer into status
            // 3140 below.
            if (group.isNull())
                break;
            lines.append(group);
        } else if (tag.endsWith(QStringLiteral("LineMod"))) {
            carriesLines = true;
            const QDomElement line = modifiedLine(record, copy, lineRet, &unknownLine);
            if (line.isNull())
                break;
            lines.append(line);
        } else if (!tag.endsWith(QStringLiteral("Ref")) && !copy.firstChildElement().isNull()) {
            // An address: the lines it carries change, the others stay.
            QDomElement block = changed.firstChildElement(tag);
            if (block.isNull())
                block = changed.appendChild(m_store.createElement(tag)).toElement();
            for (QDomElement field = copy.firstChildElement(); !field.isNull();) {
                // The next sibling is taken first, because setOrClear moves the field out of the
                // copy into the block.
                QDomElement next = field.nextSiblingElement();
                setOrClear(block, field);
                field = next;
            }
            if (block.firstChildElement().isNull())
                changed.removeChild(block);
        } else {
            // References and plain fields are replaced, and an empty element clears the field.
            setOrClear(changed, copy);
        }
    }
    if (!unknownLine.isEmpty())
        return qbStatusElement(response, rsName, 3140, QStringLiteral("Error"),
            QStringLiteral("There is an invalid reference to QuickBooks TxnLineID \"%1\" in the %2 line.")
                .arg(unknownLine, subject));
    if (carriesLines) { // the lines and groups a modification leaves out are deleted
        const QString groupRet = subject + QStringLiteral("LineGroupRet");
        // Old lines and groups of both kinds are removed and the new ones appended, so lines
        // always follow the header fields.
        for (const QString &kind : { lineRet, groupRet })
            while (!changed.firstChildElement(kind).isNull())
                changed.removeChild(changed.firstChildElement(kind));
        for (const QDomElement &line : lines)
            changed.appendChild(line);
    }
    replaceOrAppend(changed, textElement(QStringLiteral("TimeModified"), now()));
    replaceOrAppend(changed, textElement(QStringLiteral("EditSequence"), nextEditSequence()));
    fillReferenceIds(changed, changed.tagName());
    // Invoice totals are recomputed only after the lines and references are settled.
    if (subject == u"Invoice")
        recomputeInvoice(changed);
    m_root.replaceChild(changed, record);
    QDomElement rs
        = qbStatusElement(response, rsName, 0, QStringLiteral("Info"), QStringLiteral("Status OK"));
    rs.appendChild(response.importNode(changed, true));
    return rs;
}

namespace {

    // The references the peer checks, by the Ret elements of the list they name.
    const QHash<QString, QStringList> &checkedReferences()
    {
        // Built once. Each space-separated tag maps to the Ret kinds the reference must name; for
        // example, PrefVendorRef must name a VendorRet. A tag missing here, other than ParentRef,
        // is not checked.
        static const QHash<QString, QStringList> table = [] {
            const QList<std::pair<const char *, QStringList>> rows {
                { "CustomerRef", { "CustomerRet" } },
                { "VendorRef PrefVendorRef", { "VendorRet" } },
                { "ItemRef ItemGroupRef ItemInventoryRef ItemSalesTaxRef", kItemRets },
                { "TermsRef", { "StandardTermsRet", "DateDrivenTermsRet" } },
                { "ShipMethodRef", { "ShipMethodRet" } },
                { "CustomerMsgRef", { "CustomerMsgRet" } },
                { "SalesTaxCodeRef CustomerSalesTaxCodeRef PurchaseTaxCodeRef", { "SalesTaxCodeRet" } },
                { "CustomerTypeRef", { "CustomerTypeRet" } },
                { "VendorTypeRef", { "VendorTypeRet" } },
                { "JobTypeRef", { "JobTypeRet" } },
                { "PaymentMethodRef PreferredPaymentMethodRef", { "PaymentMethodRet" } },
            };
            QHash<QString, QStringList> built;
            for (const auto &[tags, family] : rows)
                for (const QString &tag : QString::fromLatin1(tags).split(u' '))
                    built.insert(tag, family);
            return built;
        }();
        return table;
    }

} // namespace

QDomElement QbPeerCompany::unknownReference(const QDomElement &entity, const QString &recordRet)
{
    // Walks non-reference children depth first, such as lines and addresses, and returns the first
    // reference that names no held record. The children of a reference are never walked.
    for (QDomElement child = entity.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (!tag.endsWith(u"Ref")) {
            const QDomElement inner = unknownReference(child, recordRet);
            if (!inner.isNull())
                return inner;
            continue;
        }
        // ParentRef must name an entry of the record's own name family.
        const QStringList family
            = tag == u"ParentRef" ? nameFamilyOf(recordRet) : checkedReferences().value(tag);
        if (family.isEmpty())
            continue;
        const QString listId = childText(child, QStringLiteral("ListID"));
        const QString fullName = childText(child, QStringLiteral("FullName"));
        bool held = false;
        // With a ListID present, only the ListID is checked. Otherwise the FullName is looked up
        // case-insensitively.
        if (!listId.isEmpty()) {
            for (const QDomElement &record : recordsOf(family))
                held = held || childText(record, QStringLiteral("ListID")) == listId;
        } else {
            // The family key is built the same way referenceFamily builds it, so both share the
            // same cached index.
            held = !listIdByName({ family, family.join(u',') }, fullName).isEmpty();
        }
        if (!held)
            return child;
    }
    return {};
}

// Runs the checks in a fixed order and returns the first failing answer, or a null element when
// everything passes. The order is: blank name, new group without a group item, quantity on a
// discount item, string length, unknown reference, inactive line item.
QDomElement QbPeerCompany::refusal(const QDomElement &entity, const QString &recordRet, const QString &subject,
    const QString &rsName, QDomDocument &response)
{
    // A list entry cannot be stored without a name.
    const QDomElement entryName = entity.firstChildElement(QStringLiteral("Name"));
    // A name of only whitespace also counts as blank (status 3180).
    if (!entryName.isNull() && entryName.text().trimmed().isEmpty())
        return qbStatusElement(response, rsName, 3180, QStringLiteral("Error"),
            QStringLiteral("There was an error when saving a %1 list, element \"\". QuickBooks error message: "
                           "The name cannot be blank.")
                .arg(subject));
    // A new group is laid out from its group item: one without it cannot be.
    for (QDomElement group = entity.firstChildElement(); !group.isNull(); group = group.nextSiblingElement()) {
        // A new group is a LineGroupAdd, or a LineGroupMod with TxnLineID -1. It needs
        // ItemGroupRef because laidOutGroup builds the group from that item.
        const bool newGroup = group.tagName().endsWith(QStringLiteral("LineGroupAdd"))
            || (group.tagName().endsWith(QStringLiteral("LineGroupMod"))
                && childText(group, QStringLiteral("TxnLineID")) == u"-1");
        if (newGroup && group.firstChildElement(QStringLiteral("ItemGroupRef")).isNull())
            return qbStatusElement(response, rsName, 3180, QStringLiteral("Error"),
                QStringLiteral("There was an error when saving a %1.  QuickBooks error message: "
                               "A new line group (%2) needs its group item.")
                    .arg(subject, group.tagName()));
    }
    for (const char *kind : { "LineAdd", "LineMod" }) {
        // elementsByTagName searches all descendants, so lines inside groups are checked too.
        const QDomNodeList lines = entity.elementsByTagName(subject + QLatin1String(kind));
        for (int i = 0; i < lines.size(); ++i) {
            const QDomElement line = lines.item(i).toElement();
            if (!line.firstChildElement(QStringLiteral("Quantity")).isNull()
                && QbPeerPrices::isDiscountItem(lineItem(entity, recordRet, line)))
                return qbStatusElement(response, rsName, 3180, QStringLiteral("Error"),
                    QStringLiteral("There was an error when saving a %1.  QuickBooks error message: "
                                   "A quantity cannot be entered for a discount item.")
                        .arg(subject));
        }
    }
    QString text;
    // tooLong returns the element that is too long, empty when there is none, and puts its text in
    // text.
    const QString longElement = QbPeerLimits::tooLong(entity, &text);
    if (!longElement.isEmpty())
        return qbStatusElement(response, rsName, 3070, QStringLiteral("Error"),
            QStringLiteral("The string \"%1\" in the field \"%2\" is too long.").arg(text, longElement));
    const QDomElement reference = unknownReference(entity, recordRet);
    if (reference.isNull())
        return inactiveLineItem(entity, subject, rsName, response);
    // The message names the ListID if one was sent, else the FullName.
    const QString name = childText(reference, QStringLiteral("ListID")).isEmpty()
        ? childText(reference, QStringLiteral("FullName"))
        : childText(reference, QStringLiteral("ListID"));
    // The kind comes from the tag: CustomerRef gives Customer, and any Item reference gives Item.
    // " line" is added when the reference's parent element has Line in its tag.
    QString kind = reference.tagName().chopped(3);
    if (kind.startsWith(QStringLiteral("Item")))
        kind = QStringLiteral("Item");
    const bool inLine = reference.parentNode().toElement().tagName().contains(QStringLiteral("Line"));
    return qbStatusElement(response, rsName, 3140, QStringLiteral("Error"),
        QStringLiteral("There is an invalid reference to QuickBooks %1 \"%2\" in the %3%4. QuickBooks error "
                       "message: Invalid argument.  The specified record does not exist in the list.")
            .arg(kind, name, subject, inLine ? QStringLiteral(" line") : QString()));
}

// QuickBooks puts no item marked inactive on a line it is sent; the lines
// it holds keep theirs.
QDomElement QbPeerCompany::inactiveLineItem(
    const QDomElement &entity, const QString &subject, const QString &rsName, QDomDocument &response)
{
    for (const char *kind : { "LineAdd", "LineMod" }) {
        // Lines in groups are found too. A line is refused only when its item's IsActive is
        // exactly "false". Lines without an ItemRef, or whose item is not found, are skipped.
        const QDomNodeList lines = entity.elementsByTagName(subject + QLatin1String(kind));
        for (int i = 0; i < lines.size(); ++i) {
            const QDomElement line = lines.item(i).toElement();
            const QDomElement item = itemOf(line);
            if (item.isNull() || childText(item, QStringLiteral("IsActive")) != u"false")
                continue;
            return qbStatusElement(response, rsName, 3140, QStringLiteral("Error"),
                QStringLiteral("There is an invalid reference to QuickBooks Item \"%1\" in the %2 line. QuickBooks "
                               "error message: The item is inactive.")
                    .arg(childText(item, QStringLiteral("FullName")), subject));
        }
    }
    return {};
}

QString QbPeerCompany::newLineId()
{
    // The counter is incremented first, so ids run 1-1700000000, 2-1700000000, and so on.
    // newRecordFromAdd uses the same counter and format.
    return QStringLiteral("%1-1700000000").arg(++m_lineCounter);
}

QDomElement QbPeerCompany::itemOf(const QDomElement &line)
{
    const QDomElement itemRef = line.firstChildElement(QStringLiteral("ItemRef"));
    if (itemRef.isNull())
        return {};
    // Without a ListID, the FullName is resolved to one across every item kind. The kinds are then
    // searched in kItemRets order, and a null element means no such item.
    QString listId = childText(itemRef, QStringLiteral("ListID"));
    if (listId.isEmpty())
        listId = listIdByName(referenceFamily(QStringLiteral("ItemRef"), QString()),
            childText(itemRef, QStringLiteral("FullName")));
    for (const QString &ret : kItemRets)
        if (const QDomElement item = find(ret, listId); !item.isNull())
            return item;
    return {};
}

// The item of a line sent: its own ItemRef, else (a change of a line held)
// the item of the line QuickBooks holds under its TxnLineID.
QDomElement QbPeerCompany::lineItem(const QDomElement &entity, const QString &recordRet, const QDomElement &line)
{
    if (!line.firstChildElement(QStringLiteral("ItemRef")).isNull())
        return itemOf(line);
    const QString lineId = childText(line, QStringLiteral("TxnLineID"));
    const QString txnId = childText(entity, QStringLiteral("TxnID"));
    // A new line (-1), a line without an id, or an entity without a TxnID has no held line to take
    // an item from.
    if (lineId.isEmpty() || lineId == u"-1" || txnId.isEmpty())
        return {};
    const QDomElement record = find(recordRet, txnId);
    if (record.isNull())
        return {};
    const QString lineRet = line.tagName().chopped(3) + QStringLiteral("Ret"); // InvoiceLineMod -> InvoiceLineRet
    const QDomNodeList held = record.elementsByTagName(lineRet);
    for (int i = 0; i < held.size(); ++i) {
        const QDomElement heldLine = held.item(i).toElement();
        if (childText(heldLine, QStringLiteral("TxnLineID")) == lineId)
            return itemOf(heldLine);
    }
    return {};
}

QDomElement QbPeerCompany::modifiedLine(
    const QDomElement &heldParent, const QDomElement &mod, const QString &lineRet, QString *unknownLine)
{
    // TxnLineID -1 starts a fresh line with a new id. Any other id clones the held line under
    // heldParent, which is the group when the line sits in one. An id not found there is passed
    // back through unknownLine with a null result.
    const QString lineId = childText(mod, QStringLiteral("TxnLineID"));
    QDomElement line;
    if (lineId == u"-1") {
        line = m_store.createElement(lineRet);
        appendText(m_store, line, QStringLiteral("TxnLineID"), newLineId());
    } else {
        for (QDomElement held = heldParent.firstChildElement(lineRet); !held.isNull();
             held = held.nextSiblingElement(lineRet))
            if (childText(held, QStringLiteral("TxnLineID")) == lineId)
                line = held.cloneNode(true).toElement();
        if (line.isNull()) {
            *unknownLine = lineId;
            return {};
        }
    }
    for (QDomElement field = mod.firstChildElement(); !field.isNull();) {
        // The next sibling is taken first, so the walk survives changes made to the line.
        QDomElement next = field.nextSiblingElement();
        // A line has one price: a fixed rate or a percent.
        if (field.tagName() == u"Rate" || field.tagName() == u"RatePercent")
            for (const char *price : { "Rate", "RatePercent" })
                if (field.tagName() != QLatin1String(price))
                    line.removeChild(line.firstChildElement(QLatin1String(price)));
        if (field.tagName() != u"TxnLineID")
            setOrClear(line, field.cloneNode(true).toElement());
        field = next;
    }
    // New lines get their rate and tax code filled from the item, as lines of an add do.
    if (lineId == u"-1") {
        QbPeerPrices::fillOmittedRate(line, itemOf(line));
        QbPeerInvoiceTotals::fillTaxCode(line, itemOf(line));
    }
    return line;
}

QDomElement QbPeerCompany::modifiedGroup(
    const QDomElement &record, const QDomElement &mod, const QString &subject, QString *unknownLine)
{
    const QString groupRet = subject + QStringLiteral("LineGroupRet");
    const QString lineRet = subject + QStringLiteral("LineRet");
    const QString lineId = childText(mod, QStringLiteral("TxnLineID"));
    QDomElement group;
    // TxnLineID -1 lays the group out from its group item. Any other id clones the held group, and
    // an id not found is passed back through unknownLine.
    if (lineId == u"-1") {
        group = laidOutGroup(mod, subject);
    } else {
        for (QDomElement held = record.firstChildElement(groupRet); !held.isNull();
             held = held.nextSiblingElement(groupRet))
            if (childText(held, QStringLiteral("TxnLineID")) == lineId)
                group = held.cloneNode(true).toElement();
        if (group.isNull()) {
            *unknownLine = lineId;
            return {};
        }
    }
    QList<QDomElement> components;
    bool carriesComponents = false;
    for (QDomElement field = mod.firstChildElement(); !field.isNull(); field = field.nextSiblingElement()) {
        const QString tag = field.tagName();
        if (tag == u"TxnLineID")
            continue;
        // Component lines are modified within the group, so their ids are looked up among the
        // group's own lines.
        if (tag.endsWith(QStringLiteral("LineMod"))) {
            carriesComponents = true;
            const QDomElement line = modifiedLine(group, field, lineRet, unknownLine);
            if (line.isNull())
                return {};
            components.append(line);
        } else if (lineId != u"-1") {
            replaceOrAppend(group, field.cloneNode(true).toElement());
        }
    }
    // As with transaction lines, a group modification that carries components keeps exactly the
    // ones it lists.
    if (carriesComponents) { // the components a group modification leaves out are deleted
        while (!group.firstChildElement(lineRet).isNull())
            group.removeChild(group.firstChildElement(lineRet));
        for (const QDomElement &line : components)
            group.appendChild(line);
    }
    return group;
}

// Example: group quantity 2 and a component with quantity 3 priced "10.00" give a line with
// quantity 6, Rate 10.00 and Amount "60.00", adding 60 to TotalAmount. A component with no price
// gets no Rate or Amount and adds nothing. A missing Quantity counts as 1.
QDomElement QbPeerCompany::laidOutGroup(const QDomElement &groupRequest, const QString &subject)
{
    const QString lineRet = subject + QStringLiteral("LineRet");
    QDomElement group = m_store.createElement(subject + QStringLiteral("LineGroupRet"));
    appendText(m_store, group, QStringLiteral("TxnLineID"), newLineId());
    const QDomElement itemRef = groupRequest.firstChildElement(QStringLiteral("ItemGroupRef"));
    group.appendChild(m_store.importNode(itemRef, true));
    const QString key = childText(itemRef, QStringLiteral("ListID")).isEmpty()
        ? childText(itemRef, QStringLiteral("FullName"))
        : childText(itemRef, QStringLiteral("ListID"));
    const QDomElement item = find(QStringLiteral("ItemGroupRet"), key);
    const QString quantityText = childText(groupRequest, QStringLiteral("Quantity"));
    const double groupQuantity = quantityText.isEmpty() ? 1.0 : quantityText.toDouble();
    if (!childText(item, QStringLiteral("ItemDesc")).isEmpty())
        appendText(m_store, group, QStringLiteral("Desc"), childText(item, QStringLiteral("ItemDesc")));
    appendText(m_store, group, QStringLiteral("Quantity"), QString::number(groupQuantity));
    double total = 0;
    for (QDomElement part = item.firstChildElement(QStringLiteral("ItemGroupLine")); !part.isNull();
         part = part.nextSiblingElement(QStringLiteral("ItemGroupLine"))) {
        // Each component as its item sells it, times the group's quantity.
        const QDomElement partRef = part.firstChildElement(QStringLiteral("ItemRef"));
        QDomElement partItem;
        // A component is found by ListID only; the first item kind that holds it wins.
        for (const QString &ret : kItemRets)
            if (partItem.isNull())
                partItem = find(ret, childText(partRef, QStringLiteral("ListID")));
        // Sales texts sit in SalesOrPurchase, SalesAndPurchase or (inventory) the item itself.
        const QDomElement sales = partItem.firstChildElement(QStringLiteral("SalesOrPurchase"));
        QDomElement salesAndPurchase = partItem.firstChildElement(QStringLiteral("SalesAndPurchase"));
        if (salesAndPurchase.isNull())
            salesAndPurchase = partItem;
        // The description comes from SalesOrPurchase Desc, else from SalesAndPurchase SalesDesc,
        // else from the item's own SalesDesc.
        const QString desc = sales.isNull() ? childText(salesAndPurchase, QStringLiteral("SalesDesc"))
                                            : childText(sales, QStringLiteral("Desc"));
        const QString price = QbPeerPrices::priceOf(partItem).value;
        const double quantity = childText(part, QStringLiteral("Quantity")).toDouble() * groupQuantity;
        QDomElement line = m_store.createElement(lineRet);
        appendText(m_store, line, QStringLiteral("TxnLineID"), newLineId());
        line.appendChild(m_store.importNode(partRef, true));
        if (!desc.isEmpty())
            appendText(m_store, line, QStringLiteral("Desc"), desc);
        appendText(m_store, line, QStringLiteral("Quantity"), QString::number(quantity));
        if (!price.isEmpty()) {
            appendText(m_store, line, QStringLiteral("Rate"), price);
            appendText(m_store, line, QStringLiteral("Amount"), amountText(quantity * price.toDouble()));
            total += quantity * price.toDouble();
        }
        group.appendChild(line);
    }
    appendText(m_store, group, QStringLiteral("TotalAmount"), amountText(total));
    return group;
}

QDomElement QbPeerCompany::textElement(const QString &name, const QString &text)
{
    QDomElement element = m_store.createElement(name);
    element.appendChild(m_store.createTextNode(text));
    return element;
}

QDomElement QbPeerCompany::newRecordFromAdd(const QDomElement &add, const QString &subject)
{
    QDomElement record = m_store.createElement(subject + QStringLiteral("Ret"));
    const bool transaction = kTransactions.contains(subject);
    const QString time = now();
    // nextTxnId() increments m_txnCounter before TxnNumber reads it, so TxnNumber equals the
    // counter inside the new TxnID.
    if (transaction) {
        appendText(m_store, record, QStringLiteral("TxnID"), nextTxnId());
        appendText(m_store, record, QStringLiteral("TimeCreated"), time);
        appendText(m_store, record, QStringLiteral("TimeModified"), time);
        appendText(m_store, record, QStringLiteral("EditSequence"), nextEditSequence());
        appendText(m_store, record, QStringLiteral("TxnNumber"), QString::number(m_txnCounter));
    } else {
        const QString name = childText(add, QStringLiteral("Name"));
        const QString parent = add.firstChildElement(QStringLiteral("ParentRef"))
                                   .firstChildElement(QStringLiteral("FullName"))
                                   .text();
        appendText(m_store, record, QStringLiteral("ListID"), nextListId());
        appendText(m_store, record, QStringLiteral("TimeCreated"), time);
        appendText(m_store, record, QStringLiteral("TimeModified"), time);
        appendText(m_store, record, QStringLiteral("EditSequence"), nextEditSequence());
        appendText(m_store, record, QStringLiteral("Name"), name);
        appendText(m_store, record, QStringLiteral("FullName"),
            parent.isEmpty() ? name : parent + u':' + name);
        // A list entry added without IsActive is stored as active.
        if (add.firstChildElement(QStringLiteral("IsActive")).isNull())
            appendText(m_store, record, QStringLiteral("IsActive"), QStringLiteral("true"));
    }
    for (QDomElement child = add.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        // A list entry's Name was already written above, so it is skipped here.
        if (!transaction && child.tagName() == u"Name")
            continue;
        // Groups are laid out from their group item, not copied.
        if (transaction && child.tagName().endsWith(QStringLiteral("LineGroupAdd"))) {
            // QuickBooks lays out a group from its group item.
            record.appendChild(laidOutGroup(child, subject));
            continue;
        }
        QDomElement copy = inWords(m_store.importNode(child, true).toElement());
        const QString tag = copy.tagName();
        // A line is renamed to a Ret, for example InvoiceLineAdd to InvoiceLineRet, and given a
        // new TxnLineID as its first child. Its rate and tax code are then filled from its item.
        if (transaction
            && (tag.endsWith(QStringLiteral("LineAdd"))
                || tag.endsWith(QStringLiteral("LineGroupAdd")))) {
            copy.setTagName(tag.chopped(3) + QStringLiteral("Ret"));
            QDomElement lineId = m_store.createElement(QStringLiteral("TxnLineID"));
            lineId.appendChild(
                m_store.createTextNode(QStringLiteral("%1-1700000000").arg(++m_lineCounter)));
            copy.insertBefore(lineId, copy.firstChild());
            QbPeerPrices::fillOmittedRate(copy, itemOf(copy));
            QbPeerInvoiceTotals::fillTaxCode(copy, itemOf(copy));
        }
        record.appendChild(copy);
    }
    // QuickBooks fills the print flag of an invoice it was not given.
    if (subject == u"Invoice" && record.firstChildElement(QStringLiteral("IsToBePrinted")).isNull()) {
        QDomElement flag = textElement(QStringLiteral("IsToBePrinted"), QStringLiteral("false"));
        const QDomElement firstLine = record.firstChildElement(QStringLiteral("InvoiceLineRet"));
        if (firstLine.isNull())
            record.appendChild(flag);
        else
            record.insertBefore(flag, firstLine);
    }
    // Invoices get the customer's tax, and list entries get a default tax code. Other transactions
    // get neither.
    if (subject == u"Invoice")
        QbPeerInvoiceTotals::fillCustomerTax(record, *this);
    else if (!transaction)
        fillDefaultTaxCode(record);
    // Reference ids are filled before the invoice is recomputed, so the totals see complete
    // references.
    fillReferenceIds(record, record.tagName());
    if (subject == u"Invoice")
        recomputeInvoice(record);
    return record;
}

void QbPeerCompany::fillDefaultTaxCode(QDomElement item)
{
    // A customer too: QuickBooks holds a new one by its default taxable code.
    static const QStringList sold { "ItemServiceRet", "ItemNonInventoryRet", "ItemOtherChargeRet",
        "ItemInventoryRet", "ItemInventoryAssemblyRet", "CustomerRet" };
    // Only sold item kinds and customers without a SalesTaxCodeRef get one. It is the first
    // taxable code in store order; with none, nothing is added.
    if (!sold.contains(item.tagName()) || !item.firstChildElement(QStringLiteral("SalesTaxCodeRef")).isNull())
        return;
    for (const QDomElement &code : records(QStringLiteral("SalesTaxCodeRet"))) {
        if (childText(code, QStringLiteral("IsTaxable")) != u"true")
            continue;
        QDomElement reference = m_store.createElement(QStringLiteral("SalesTaxCodeRef"));
        reference.appendChild(textElement(QStringLiteral("ListID"), childText(code, QStringLiteral("ListID"))));
        reference.appendChild(textElement(QStringLiteral("FullName"), childText(code, QStringLiteral("Name"))));
        item.appendChild(reference);
        return;
    }
}

void QbPeerCompany::recomputeInvoice(QDomElement invoice)
{
    // Passes itemOf so the totals resolve items the same way the rest of the company does.
    QbPeerInvoiceTotals::recompute(invoice, *this, [this](const QDomElement &line) { return itemOf(line); });
}

void QbPeerCompany::fillReferenceIds(QDomElement element, const QString &recordRet)
{
    // Recurses into non-reference children. A reference holding only a ListID gains a FullName
    // after it, and one holding only a FullName gains a ListID before it. A reference with both or
    // neither, or whose target is unknown, is left as it is.
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (!tag.endsWith(u"Ref")) {
            fillReferenceIds(child, recordRet);
            continue;
        }
        const QDomElement fullName = child.firstChildElement(QStringLiteral("FullName"));
        const QDomElement listIdElement = child.firstChildElement(QStringLiteral("ListID"));
        if (fullName.isNull() && !listIdElement.isNull()) {
            const QString name = fullNameById(referenceFamily(tag, recordRet), listIdElement.text());
            if (!name.isEmpty())
                child.insertAfter(textElement(QStringLiteral("FullName"), name), listIdElement);
            continue;
        }
        if (fullName.isNull() || !listIdElement.isNull())
            continue;
        const QString listId = listIdByName(referenceFamily(tag, recordRet), fullName.text());
        if (!listId.isEmpty())
            child.insertBefore(textElement(QStringLiteral("ListID"), listId), fullName);
    }
}

const QbPeerCompany::NameFamily &QbPeerCompany::referenceFamily(const QString &tag, const QString &recordRet)
{
    // Cached per record kind as well as tag, because ParentRef depends on the record's own family.
    QHash<QString, NameFamily> &ofRecord = m_referenceFamilies[recordRet];
    const auto known = ofRecord.constFind(tag);
    if (known != ofRecord.cend())
        return known.value();
    // Parent gives the record's family, any Item kind gives every item kind, and PrefVendor gives
    // vendors. A kind ending in SalesTaxCode gives the sales tax codes. Anything else gives the
    // family of its Ret, so TermsRef covers both terms kinds.
    const QString kind = tag.chopped(3);
    QStringList family;
    if (kind == u"Parent")
        family = nameFamilyOf(recordRet);
    else if (kind.startsWith(QStringLiteral("Item")))
        family = kItemRets; // ItemRef, ItemGroupRef, ItemInventoryRef, ItemSalesTaxRef
    else if (kind == u"PrefVendor")
        family = { QStringLiteral("VendorRet") };
    else if (kind.endsWith(QStringLiteral("SalesTaxCode")))
        family = { QStringLiteral("SalesTaxCodeRet") };
    else
        family = nameFamilyOf(kind + QStringLiteral("Ret"));
    return ofRecord.insert(tag, { family, family.join(u',') }).value();
}

QString QbPeerCompany::listIdByName(const NameFamily &family, const QString &fullName) const
{
    // A stale flag drops both indexes; each family's index is then rebuilt at its first lookup.
    if (m_namesStale) {
        m_listIdsByName.clear();
        m_namesById.clear();
        m_namesStale = false;
    }
    auto index = m_listIdsByName.find(family.key);
    if (index == m_listIdsByName.end()) {
        QHash<QString, QString> byName;
        for (const QDomElement &record : recordsOf(family.retElements)) {
            const QString stored = childText(record, QStringLiteral("FullName")).isEmpty()
                ? childText(record, QStringLiteral("Name"))
                : childText(record, QStringLiteral("FullName"));
            // Keys are case-folded, and with duplicate names the first record in store order holds
            // the name.
            if (!byName.contains(stored.toCaseFolded())) // the first one holds the name
                byName.insert(stored.toCaseFolded(), childText(record, QStringLiteral("ListID")));
        }
        index = m_listIdsByName.insert(family.key, byName);
    }
    return index->value(fullName.toCaseFolded());
}

QString QbPeerCompany::fullNameById(const NameFamily &family, const QString &listId) const
{
    if (m_namesStale) {
        m_listIdsByName.clear();
        m_namesById.clear();
        m_namesStale = false;
    }
    // Built like the name index. With duplicate ListIDs, the later record overwrites the earlier
    // one.
    auto index = m_namesById.find(family.key);
    if (index == m_namesById.end()) {
        QHash<QString, QString> byId;
        for (const QDomElement &record : recordsOf(family.retElements))
            byId.insert(childText(record, QStringLiteral("ListID")),
                childText(record, QStringLiteral("FullName")).isEmpty() ? childText(record, QStringLiteral("Name"))
                                                                        : childText(record, QStringLiteral("FullName")));
        index = m_namesById.insert(family.key, byId);
    }
    return index->value(listId);
}

QString QbPeerCompany::nextListId()
{
    // The counter is written in hexadecimal, padded to four digits and upper-cased, so the 26th id
    // is 8000001A-1700000000.
    return QStringLiteral("8000%1-1700000000")
        .arg(++m_listCounter, 4, 16, QLatin1Char('0'))
        .toUpper();
}

QString QbPeerCompany::nextTxnId()
{
    // The counter is padded to three digits, so the 7th id is 9007-1700000000.
    return QStringLiteral("9%1-1700000000").arg(++m_txnCounter, 3, 10, QLatin1Char('0'));
}

void QbPeerCompany::setField(QDomElement record, const QString &name, const QString &text)
{
    // Builds the field in the record's own document. It replaces an existing field of that name,
    // or else is placed before the first InvoiceLine child so header fields stay ahead of the
    // lines.
    QDomDocument document = record.ownerDocument();
    QDomElement field = document.createElement(name);
    field.appendChild(document.createTextNode(text));
    const QDomElement existing = record.firstChildElement(name);
    if (!existing.isNull()) {
        record.replaceChild(field, existing);
        return;
    }
    QDomElement firstLine;
    for (QDomElement child = record.firstChildElement(); !child.isNull() && firstLine.isNull();
         child = child.nextSiblingElement())
        if (child.tagName().startsWith(QStringLiteral("InvoiceLine")))
            firstLine = child;
    if (firstLine.isNull())
        record.appendChild(field);
    else
        record.insertBefore(field, firstLine);
}

QString QbPeerCompany::nextEditSequence()
{
    // The first sequence is 1700000101, and each call adds one.
    return QString::number(1700000100 + ++m_editCounter);
}

} // namespace tiz::test
