#pragma once

#include <QList>
#include <QString>

namespace tiz {

// Turns a text into the symbol values of Code 128, start value first.
// A text that begins with one of the start characters 203 (set A), 204 (set B)
// or 205 (set C) picks its code sets itself, with the control characters
// 198 (shift), 199 (to set C), 200 (to set B) and 201 (to set A); any other
// text gets the shortest usual choice of sets, set C for runs of digits.
class Code128Planner
{
public:
    struct Plan
    {
        QList<int> values;
        QString data;  // the characters encoded, without start and control characters
        QString refusal;
    };

    static Plan plan(const QString &text);
};

}  // namespace tiz
