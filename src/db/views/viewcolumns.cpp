#include "db/views/viewcolumns.h"

#include <QRegularExpression>

namespace tiz::schema {

namespace {

    const QLatin1String kNumberCast(" AS REAL)");

    bool isWordAt(const QString &text, qsizetype at, QLatin1String word)
    {
        const auto namePart = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
        if (text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype end = at + word.size();
        return (at == 0 || !namePart(text[at - 1])) && (end >= text.size() || !namePart(text[end]));
    }

    // The top-level pieces of the select list: between SELECT and the FROM
    // outside every parenthesis and literal, split at the top-level commas.
    QStringList selectItems(const QString &createView)
    {
        const QLatin1String select("SELECT ");
        const qsizetype start = createView.indexOf(select, 0, Qt::CaseInsensitive);
        if (start < 0)
            return {};
        QStringList items;
        int depth = 0;
        bool inLiteral = false;
        qsizetype itemStart = start + select.size();
        for (qsizetype i = itemStart; i < createView.size(); ++i) {
            const QChar c = createView[i];
            if (c == QLatin1Char('\''))
                inLiteral = !inLiteral;
            if (inLiteral)
                continue;
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (depth == 0 && c == QLatin1Char(',')) {
                items << createView.mid(itemStart, i - itemStart).trimmed();
                itemStart = i + 1;
            } else if (depth == 0 && isWordAt(createView, i, QLatin1String("FROM"))) {
                items << createView.mid(itemStart, i - itemStart).trimmed();
                return items;
            }
        }
        items << createView.mid(itemStart).trimmed();
        return items;
    }

    // Where the item's alias starts: after its last top-level AS; -1 when none.
    qsizetype aliasStart(const QString &item)
    {
        int depth = 0;
        bool inLiteral = false;
        qsizetype found = -1;
        for (qsizetype i = 0; i < item.size(); ++i) {
            const QChar c = item[i];
            if (c == QLatin1Char('\''))
                inLiteral = !inLiteral;
            else if (!inLiteral && c == QLatin1Char('('))
                ++depth;
            else if (!inLiteral && c == QLatin1Char(')'))
                --depth;
            else if (!inLiteral && depth == 0 && isWordAt(item, i, QLatin1String("AS")))
                found = i + 2;
        }
        return found;
    }

    // "CAST(<expression> AS REAL)" as a whole.
    bool isNumberCast(const QString &expression)
    {
        if (!expression.startsWith(QLatin1String("CAST("), Qt::CaseInsensitive)
            || !expression.endsWith(kNumberCast, Qt::CaseInsensitive))
            return false;
        int depth = 0;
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
    for (const QString &item : selectItems(createView)) {
        ViewColumn column;
        QString expression = item;
        const qsizetype alias = aliasStart(item);
        if (alias >= 0) {
            column.label = item.mid(alias).trimmed();
            expression = item.left(alias - 2).trimmed();
        }
        const QRegularExpressionMatch match = reference.match(expression);
        if (match.hasMatch()) {
            column.relation = match.captured(1);
            column.column = match.captured(2);
            if (column.label.isEmpty() && column.column != QLatin1String("*"))
                column.label = column.column;
        } else {
            column.number = isNumberCast(expression);
            if (column.label.isEmpty())
                column.label = expression;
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
