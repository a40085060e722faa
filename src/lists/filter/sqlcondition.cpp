/*
 * Appends fragments joined by AND, keeping the bound values in placeholder order.
 */
#include "lists/filter/sqlcondition.h"

namespace tiz::lists {

void SqlCondition::add(const QString &fragment, const QList<Value> &fragmentValues)
{
    if (!text.isEmpty())
        text += QStringLiteral(" AND ");
    text += fragment;
    values += fragmentValues;
}

} // namespace tiz::lists
