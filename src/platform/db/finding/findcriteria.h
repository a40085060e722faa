#pragma once

#include "platform/db/value.h"

#include <QRegularExpression>
#include <QString>
#include <optional>

namespace tiz::db {

// One search condition as Find takes it: a column name, an operator
// (=, <>, <, >, <=, >=, LIKE) and a value: 'text' (an apostrophe doubled
// inside), #date#, a number or Null. LIKE takes * or % as wildcards. Text
// compares without regard to case.
class FindCriteria
{
public:
    static std::optional<FindCriteria> parse(const QString &text, QString *problem = nullptr);

    const QString &column() const { return m_column; }
    bool matches(const Value &value) const;

private:
    enum class Operator { Equal, NotEqual, Less, Greater, LessOrEqual, GreaterOrEqual, Like };
    int compare(const Value &value, bool *comparable) const;

    QString m_column;
    Operator m_operator = Operator::Equal;
    Value m_value;
    QRegularExpression m_like;
};

}  // namespace tiz::db
