#pragma once

#include "platform/db/value.h"

#include <QList>
#include <QString>

namespace tiz::lists {

// A condition for a list's WHERE clause: SQL text with '?' marks and the
// values bound to them, in order. Outside text never becomes SQL text.
struct SqlCondition
{
    QString text; // without the word "Where"; empty: every row
    QList<Value> values;

    bool isEmpty() const { return text.isEmpty(); }
    // Appends a fragment with " AND" when there is already one.
    void add(const QString &fragment, const QList<Value> &fragmentValues = {});
    bool operator==(const SqlCondition &other) const = default;
};

} // namespace tiz::lists
