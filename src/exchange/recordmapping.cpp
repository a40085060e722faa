#include "exchange/recordmapping.h"

namespace qb {

RecordMapping::RecordMapping(std::initializer_list<std::pair<const char *, int>> entries)
{
    for (const auto &[path, member] : entries)
        map(QString::fromLatin1(path), member);
}

RecordMapping RecordMapping::byMemberNames(const QStringList &memberNames,
    const QStringList &excluded, const QHash<QString, QString> &renames)
{
    RecordMapping mapping;
    for (int member = 0; member < memberNames.size(); ++member) {
        QString name = memberNames[member];
        if (excluded.contains(name))
            continue;
        if (renames.contains(name)) {
            name = renames.value(name);
        } else {
            const qsizetype underscore = name.indexOf(u'_');
            const QString head = underscore < 0 ? name : name.left(underscore);
            if (renames.contains(head))
                name = renames.value(head) + name.mid(head.size());
        }
        mapping.map(name.replace(u'_', u'/'), member);
    }
    return mapping;
}

void RecordMapping::map(const QString &path, int member)
{
    m_members.insert(path, member);
    for (qsizetype slash = path.indexOf(u'/'); slash >= 0; slash = path.indexOf(u'/', slash + 1))
        m_branches.insert(path.left(slash));
}

} // namespace qb
