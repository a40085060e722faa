/*
 * Reads the select list of a view's CREATE VIEW text into ViewColumn entries. A plain "T.Col" or
 * "T.*" reference fills relation and column; any other expression is only marked as a number when
 * it is wholly one "CAST(... AS REAL)". numberLabels works apart from the select list, scanning
 * the whole text, subqueries included, for aliases that follow such a cast.
 */
#include "db/views/viewcolumns.h"

#include "platform/db/statements/selectlist.h"

#include <QRegularExpression>

namespace tiz::schema {

namespace {

    const QLatin1String kNumberCast(" AS REAL)");

    // "CAST(<expression> AS REAL)" as a whole.
    bool isNumberCast(const QString &expression)
    {
        if (!expression.startsWith(QLatin1String("CAST("), Qt::CaseInsensitive)
            || !expression.endsWith(kNumberCast, Qt::CaseInsensitive))
            return false;
        int depth = 0;
        // Index 4 is the parenthesis of "CAST(". The parenthesis that brings depth back to 0 must
        // be the last character, so "CAST(a AS REAL) + CAST(b AS REAL)" is rejected: its first
        // cast closes early.
        for (qsizetype i = 4; i < expression.size(); ++i) {
            if (expression[i] == QLatin1Char('('))
                ++depth;
            else if (expression[i] == QLatin1Char(')') && --depth == 0)
                return i == expression.size() - 1;
        }
        return false;
    }

} // namespace

QList<ViewColumn> ViewColumns::read(const QString &createView)
{
    static const QRegularExpression reference(
        QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\.([A-Za-z_][A-Za-z0-9_]*|\\*)$"));
    QList<ViewColumn> columns;
    const tiz::db::SelectList select(createView);
    for (const tiz::db::SelectList::Item &item : select.items()) {
        ViewColumn column;
        column.label = item.alias;
        const QRegularExpressionMatch match = reference.match(item.expression);
        if (match.hasMatch()) {
            column.relation = match.captured(1);
            column.column = match.captured(2);
            // "T.*" keeps an empty label.
            if (column.label.isEmpty() && column.column != QLatin1String("*"))
                column.label = column.column;
        } else {
            column.number = isNumberCast(item.expression);
            // An unaliased expression is labelled with its own text.
            if (column.label.isEmpty())
                column.label = item.expression;
        }
        columns << column;
    }
    return columns;
}

QSet<QString> ViewColumns::numberLabels(const QString &createView)
{
    static const QRegularExpression numberAlias(
        QStringLiteral("\\bAS REAL\\)\\s+AS\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> labels;
    for (const QRegularExpressionMatch &match : numberAlias.globalMatch(createView))
        labels.insert(match.captured(1));
    return labels;
}

} // namespace tiz::schema
