#include "exchange/sheetimport/columnnames.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tiz::sheetimport {

QStringList uniqueColumnNames(const QStringList &firstRow)
{
    QStringList names;
    QSet<QString> taken;
    // Per repeated name the suffix to try next: every lower one is taken
    // for good, so a row of one name repeated stays a single pass.
    QHash<QString, int> nextSuffix;
    for (int i = 0; i < firstRow.size(); ++i) {
        QString name = firstRow.at(i).trimmed();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(i + 1);
        if (taken.contains(name.toLower())) {
            int &suffix = nextSuffix[name.toLower()];
            suffix = std::max(suffix, 1);
            while (taken.contains((name + QString::number(suffix)).toLower()))
                ++suffix;
            name += QString::number(suffix);
        }
        taken.insert(name.toLower());
        names << name;
    }
    return names;
}

}  // namespace tiz::sheetimport
