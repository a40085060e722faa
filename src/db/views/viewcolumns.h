#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace tiz::schema {

// One item of a view's select list, as the view's text writes it.
struct ViewColumn
{
    QString label; // the alias, or the column's name; empty for "T.*"
    QString relation; // T of "T.Col", "T.Col AS X" and "T.*"; empty for an expression
    QString column; // Col of those; "*" for every column of T
    bool number = false; // an expression the text gives the number type
};

// Reads the result columns of a view from its "CREATE VIEW <name> AS SELECT
// ... FROM ..." text in the file engine's form. The labels are what the
// engines give the columns; where a column comes from tells the data layer
// its size and kind on the server, which names only the view.
class ViewColumns
{
public:
    static QList<ViewColumn> read(const QString &createView);
    // Every label the text gives a number anywhere, its subqueries included
    // (ViewSql::number's "CAST(... AS REAL) AS <label>").
    static QSet<QString> numberLabels(const QString &createView);
};

} // namespace tiz::schema
