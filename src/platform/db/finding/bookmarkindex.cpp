#include "platform/db/finding/bookmarkindex_p.h"

namespace tiz::db {

int BookmarkIndex::find(const std::vector<RecordsetRow> &rows, Bookmark bookmark, Bookmark next) const
{
    if (bookmark == 0 || bookmark >= next)
        return -1;
    // Rows as read carry their place as bookmark until rows move.
    if (bookmark <= rows.size() && rows[bookmark - 1].bookmark == bookmark)
        return static_cast<int>(bookmark - 1);
    // An entry that still names the row is right even from an older index;
    // "none" is believed only from an index of the rows as they are.
    if (bookmark < m_rowOf.size()) {
        const int at = m_rowOf[bookmark];
        if (at >= 0 && static_cast<std::size_t>(at) < rows.size() && rows[at].bookmark == bookmark)
            return at;
    }
    if (m_indexedVersion == m_rowsVersion && bookmark < m_rowOf.size())
        return -1;
    rebuild(rows, next);
    return bookmark < m_rowOf.size() ? m_rowOf[bookmark] : -1;
}

void BookmarkIndex::rebuild(const std::vector<RecordsetRow> &rows, Bookmark next) const
{
    m_rowOf.assign(next, -1);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].bookmark < next)
            m_rowOf[rows[i].bookmark] = static_cast<int>(i);
    m_indexedVersion = m_rowsVersion;
}

}  // namespace tiz::db
