/*
 * Reads a SELECT's result columns. walkTopLevel steps over quoted texts and parenthesised parts so
 * that only the outer level is seen. The constructor finds the first outer SELECT, passes a
 * DISTINCT or ALL, and cuts the list at outer commas until the outer FROM. readItem then splits
 * each piece at its last outer AS into an expression and an alias.
 */
#include "platform/db/statements/selectlist.h"

namespace tiz::db {

namespace {

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isWordAt(const QString &text, qsizetype at, QLatin1String word)
{
    // Matches case-insensitively, and only a whole word: in "ASSET" the AS is not taken, because a
    // name character follows it. A word running past the end of the text gives a shorter piece,
    // which does not match.
    if (text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype end = at + word.size();
    return (at == 0 || !isNamePart(text[at - 1])) && (end >= text.size() || !isNamePart(text[end]));
}

// Past the quoted text that starts at `at` (a doubled quote stays inside).
qsizetype skipQuoted(const QString &sql, qsizetype at)
{
    const QChar quote = sql[at];
    for (qsizetype i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        if (i + 1 < sql.size() && sql[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    // An unclosed quote runs to the end of the text.
    return sql.size();
}

// Calls `visit(i)` for each position outside quotes, literals and parentheses
// from `from` on; stops when it returns false. Gives the end reached.
template<typename Visit>
qsizetype walkTopLevel(const QString &sql, qsizetype from, Visit visit)
{
    int depth = 0;
    qsizetype i = from;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i);
            continue;
        }
        // The parentheses themselves are never passed to `visit`.
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && !visit(i))
            return i;
        ++i;
    }
    return i;
}

SelectList::Item readItem(const QString &text)
{
    SelectList::Item item;
    qsizetype aliasAt = -1;
    // Each outer AS replaces the one before it, so the last one wins. An AS inside parentheses is
    // never seen: "CAST(x AS int) AS n" gives the expression "CAST(x AS int)" and the alias "n".
    walkTopLevel(text, 0, [&](qsizetype i) {
        if (isWordAt(text, i, QLatin1String("AS")))
            aliasAt = i;
        return true;
    });
    if (aliasAt < 0) {
        item.expression = text.trimmed();
        return item;
    }
    item.expression = text.left(aliasAt).trimmed();
    item.alias = text.mid(aliasAt + 2).trimmed();
    // A quoted alias loses its quotes, and doubled quotes inside become single. The size check
    // keeps a lone '"' from being cut.
    if (item.alias.startsWith(QLatin1Char('"')) && item.alias.endsWith(QLatin1Char('"')) && item.alias.size() > 1)
        item.alias = item.alias.mid(1, item.alias.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    return item;
}

}  // namespace

SelectList::SelectList(const QString &sql)
{
    qsizetype start = -1;
    walkTopLevel(sql, 0, [&](qsizetype i) {
        if (!isWordAt(sql, i, QLatin1String("SELECT")))
            return true;
        // Six is the length of "SELECT", so `start` points just past the word.
        start = i + 6;
        return false;
    });
    // A text with no outer SELECT has no items and no positional columns.
    if (start < 0) {
        m_positional = false;
        return;
    }
    // DISTINCT is tried first, then ALL. Each try first skips the spaces after the current start.
    for (const QLatin1String modifier : {QLatin1String("DISTINCT"), QLatin1String("ALL")}) {
        qsizetype word = start;
        while (word < sql.size() && sql[word].isSpace())
            ++word;
        if (word < sql.size() && isWordAt(sql, word, modifier))
            start = word + modifier.size();
    }
    qsizetype itemStart = start;
    // Each outer comma closes an item. An outer FROM stops the walk, and `end` is its position;
    // with no FROM, `end` is the text's size.
    const qsizetype end = walkTopLevel(sql, start, [&](qsizetype i) {
        if (sql[i] == QLatin1Char(',')) {
            m_items << readItem(sql.mid(itemStart, i - itemStart));
            itemStart = i + 1;
            return true;
        }
        return !isWordAt(sql, i, QLatin1String("FROM"));
    });
    // The last item runs from the last comma to `end`. Example: "SELECT a, b AS B FROM t" gives
    // "a" with no alias, then "b" with the alias "B".
    m_items << readItem(sql.mid(itemStart, end - itemStart));
    for (const Item &item : m_items)
        if (item.isStar())
            m_positional = false;
}

QString SelectList::aliasFor(const QString &label) const
{
    // The first item whose alias matches in any case is returned. Example: the label "source"
    // finds "Source".
    for (const Item &item : m_items)
        if (item.alias.compare(label, Qt::CaseInsensitive) == 0)
            return item.alias;
    return {};
}

}  // namespace tiz::db
