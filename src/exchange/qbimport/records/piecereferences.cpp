#include "exchange/qbimport/records/piecereferences.h"

#include <QSet>

namespace qb {

namespace piecereferences_detail {

    // ListIDs a statement asks for at most: well within every engine's
    // limit of bound values.
    constexpr qsizetype kListIdsPerStatement = 200;

    // Text columns compare without regard to case on both engines.
    QString storedKey(const QString &table, const QString &listId)
    {
        return ImportDatabase::cut(table, QStringLiteral("ListID"), listId).toCaseFolded();
    }

} // namespace piecereferences_detail

PieceReferences::PieceReferences(ImportDatabase &db, const QString &table, const QString &keyColumn,
    const QStringList &columns, const QStringList &listIds)
    : m_table(table)
{
    using namespace piecereferences_detail;
    QStringList asked;
    QSet<QString> seen;
    for (const QString &listId : listIds)
        if (!listId.trimmed().isEmpty() && !seen.contains(storedKey(table, listId))) {
            seen.insert(storedKey(table, listId));
            asked.append(ImportDatabase::cut(table, QStringLiteral("ListID"), listId));
        }
    const QString selected = (QStringList { keyColumn } + columns + QStringList { QStringLiteral("ListID") })
                                 .join(QStringLiteral(", "));
    for (qsizetype from = 0; from < asked.size(); from += kListIdsPerStatement) {
        const QStringList part = asked.mid(from, kListIdsPerStatement);
        QStringList marks;
        Row values;
        for (const QString &listId : part) {
            marks.append(QStringLiteral("?"));
            values.append(listId);
        }
        // Lowest key first: the first row of a ListID is the one a lookup finds.
        const QList<Row> found = db.rows(QStringLiteral("SELECT %1 FROM %2 WHERE ListID IN (%3) ORDER BY %4")
                                             .arg(selected, table, marks.join(QStringLiteral(", ")), keyColumn),
            values);
        for (Row row : found) {
            const QString key = row.takeLast().toText().toCaseFolded();
            if (!m_rows.contains(key))
                m_rows.insert(key, row);
        }
    }
}

const Row *PieceReferences::find(const QString &listId) const
{
    if (listId.trimmed().isEmpty())
        return nullptr;
    const auto found = m_rows.constFind(piecereferences_detail::storedKey(m_table, listId));
    return found == m_rows.cend() ? nullptr : &found.value();
}

} // namespace qb
