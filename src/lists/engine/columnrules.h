#pragma once

#include "platform/grid/gridcolumn.h"

#include <QString>

namespace tiz::lists {

// How the master-data list shows a column, from its field name and the
// list's mode: every rule whose test matches is applied in order, so a later
// rule overrides an earlier one. Every column is read-only.
struct ColumnFormats
{
    QString amount; // gAmountFormat
    QString price; // gPriceFormat
};

// One formatting rule on a column's field name. `names` and `modes` hold
// alternatives separated by '|'; a rule applies when the field matches one
// name (Is: exactly; Contains: as a case-sensitive part, except the field
// named `except`) and the mode is one of `modes` (nullptr: every mode).
struct ColumnRule
{
    enum class Test { Contains, Is };
    enum class Format { None, Amount, Price, Quantity };
    enum class Align { Keep, Right };

    Test test;
    const char *names;
    const char *modes;
    int width; // -1 keeps it
    const char *caption; // nullptr keeps it; "%1" is the mode
    bool hide;
    Align align;
    Format format;
    const char *except = nullptr;
};

// One-letter names that keep the rule tables readable as tables.
namespace column_rule_letters {
    constexpr ColumnRule::Align K = ColumnRule::Align::Keep;
    constexpr ColumnRule::Align R = ColumnRule::Align::Right;
    constexpr ColumnRule::Format N = ColumnRule::Format::None;
    constexpr ColumnRule::Format A = ColumnRule::Format::Amount;
    constexpr ColumnRule::Format P = ColumnRule::Format::Price;
    constexpr ColumnRule::Format Q = ColumnRule::Format::Quantity;
    constexpr ColumnRule::Test C = ColumnRule::Test::Contains;
    constexpr ColumnRule::Test I = ColumnRule::Test::Is;
} // namespace column_rule_letters

// Applies every matching rule of `rules` in order, a later one overriding
// what an earlier one set; the column starts read-only.
grid::GridColumn columnByRules(const ColumnRule *rules, int count, const QString &fieldName,
    const QString &regim, const ColumnFormats &formats);

grid::GridColumn masterDataColumn(
    const QString &fieldName, const QString &regim, const ColumnFormats &formats);

} // namespace tiz::lists
