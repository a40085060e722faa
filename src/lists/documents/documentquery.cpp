#include "lists/documents/documentquery.h"

#include "lists/documents/documentmode.h"
#include "platform/db/dialect.h"

#include <QStringList>

namespace tiz::lists {

namespace {

    // "Field" or "Table.Field": sort fields come from the grid's column
    // names, which the database gave; anything else is not ordered by.
    bool isFieldName(const QString &field)
    {
        const QStringList parts = field.split(QLatin1Char('.'));
        if (parts.size() > 2)
            return false;
        for (const QString &part : parts) {
            if (!db::Dialect::isPlainIdentifier(part))
                return false;
        }
        return true;
    }

} // namespace

SqlCondition DocumentQuery::condition(const DocumentMode &mode, const SqlCondition &criteria)
{
    if (!mode.kindCondition)
        return criteria;
    // The criteria stay one term, whatever operators they hold.
    SqlCondition result;
    if (!criteria.isEmpty())
        result.add(QLatin1Char('(') + criteria.text + QLatin1Char(')'), criteria.values);
    result.add(QString::fromLatin1(mode.kindCondition));
    return result;
}

QString DocumentQuery::sql(
    const DocumentMode &mode, const SqlCondition &condition, const QString &orderBy)
{
    QString text = QString::fromLatin1(mode.select);
    if (!condition.isEmpty())
        text += QStringLiteral(" WHERE ") + condition.text;
    QString field = orderBy.trimmed();
    QString direction;
    if (field.endsWith(QLatin1String(" Desc"), Qt::CaseInsensitive)) {
        field.chop(5);
        field = field.trimmed();
        direction = QStringLiteral(" DESC");
    }
    const QString key = QString::fromLatin1(mode.keyColumn);
    if (field.isEmpty() || !isFieldName(field))
        return text + QStringLiteral(" ORDER BY ") + key;
    // The key after the field keeps equal values in one order on both engines.
    return text + QStringLiteral(" ORDER BY ") + field + direction + QStringLiteral(", ") + key;
}

} // namespace tiz::lists
