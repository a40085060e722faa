#pragma once

#include <QList>
#include <QString>

namespace tiz::db {

// The result columns a SELECT text writes, read from its first select list
// (between SELECT and the FROM outside every parenthesis, quote and literal):
// each item's expression and its alias as written ("... AS Source"; empty
// when there is none). The server folds unquoted labels to lower case; this
// is what they were.
class SelectList
{
public:
    struct Item
    {
        QString expression;
        QString alias;
        // "*" or "T.*": stands for as many columns as the table has.
        bool isStar() const { return expression == QLatin1String("*") || expression.endsWith(QLatin1String(".*")); }
    };

    explicit SelectList(const QString &sql);

    const QList<Item> &items() const { return m_items; }
    // True when each item gives one column (no "*"), so item i is column i.
    bool isPositional() const { return m_positional; }
    // The alias as written whose folded form is `label`; empty when none.
    QString aliasFor(const QString &label) const;

private:
    QList<Item> m_items;
    bool m_positional = true;
};

}  // namespace tiz::db
