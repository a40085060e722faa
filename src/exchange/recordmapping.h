#pragma once

#include <QDomElement>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <utility>

namespace qb {

// Which qbXML element fills which member of a record: paths such as "Name",
// "BillAddress/City" or "SalesAndPurchase/PrefVendorRef/ListID" below the
// record element. Applying a child element sets the member its path names,
// or walks on into it when deeper paths start there; anything else is skipped.
class RecordMapping
{
public:
    RecordMapping() = default;
    RecordMapping(std::initializer_list<std::pair<const char *, int>> entries);

    // Maps every member by its own name, "_" standing for a level
    // ("BillAddress_City" -> "BillAddress/City"). A rename replaces the whole
    // name or the part before "_" ("CustomerRef" -> "VendorRef"); excluded
    // members are never filled.
    static RecordMapping byMemberNames(const QStringList &memberNames,
        const QStringList &excluded = {}, const QHash<QString, QString> &renames = {});

    void map(const QString &path, int member);

    // Applies one child element of the record element (and, through
    // recursion, its descendants) to the record.
    template<typename Record>
    void apply(Record &record, const QDomElement &child, const QString &parentPath = {}) const
    {
        const QString path
            = parentPath.isEmpty() ? child.tagName() : parentPath + u'/' + child.tagName();
        const auto member = m_members.constFind(path);
        if (member != m_members.cend()) {
            record[*member] = child.text();
            return;
        }
        if (!m_branches.contains(path))
            return;
        for (QDomElement grandChild = child.firstChildElement(); !grandChild.isNull();
             grandChild = grandChild.nextSiblingElement())
            apply(record, grandChild, path);
    }

    // Applies every child element in document order.
    template<typename Record> void fill(Record &record, const QDomElement &recordElement) const
    {
        for (QDomElement child = recordElement.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            apply(record, child);
    }

private:
    QHash<QString, int> m_members;
    QSet<QString> m_branches;
};

} // namespace qb
