#pragma once

#include "lists/filter/filtervalues.h"
#include "lists/filter/sqlcondition.h"

#include <QDate>
#include <optional>

namespace tiz::db {
class Dialect;
}

namespace tiz::lists {

// Turns a list's stored criteria into the condition of its query. Each
// criterion applies to the columns of the list it names; values are bound:
// texts as texts, amounts as numbers (a decimal comma is read as well),
// dates as dates. A criterion whose value cannot be read adds nothing.
class FilterCriteria
{
public:
    // The list names that take a date criterion (the document lists).
    static bool hasDateCriterion(const QString &listName);
    // Builds the condition. A number range without an upper bound takes
    // every number or name from its lower bound on.
    static SqlCondition build(
        const QString &listName, const FilterValues &values, const db::Dialect &dialect);
    // The date-range condition of the statements (" Date" from and to).
    static SqlCondition dateRange(const QDate &from, const QDate &to);

    // A typed amount: "12.5", "12,5", "1,234.50", "1.234,50", blanks around.
    static std::optional<double> readAmount(const QString &text);
    // A stored date: month/day/year with any separator, two- or four-digit
    // year (two digits are read through the century window).
    static QDate readStoredDate(const QString &text);
};

} // namespace tiz::lists
