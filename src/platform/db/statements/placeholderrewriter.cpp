/*
 * Rewrites a statement's '?' marks into the server's numbered marks in one pass, counting from $1.
 * Quoted texts, quoted names and both kinds of comment are copied unchanged, so a '?' inside them
 * is neither rewritten nor counted. The number of marks rewritten is given back through `count`
 * when it is not null.
 */
#include "platform/db/statements/placeholderrewriter_p.h"

namespace tiz::db {

QString PlaceholderRewriter::toNumbered(const QString &sql, int *count)
{
    QString out;
    // Each '?' grows to at least two characters, so a little room is kept beyond the input's size.
    out.reserve(sql.size() + 16);
    int number = 0;
    const qsizetype size = sql.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Copy up to the closing mark; a doubled mark stays inside.
            out.append(c);
            qsizetype j = i + 1;
            // A doubled mark such as 'it''s' is copied whole and the scan goes on inside the text.
            // An unclosed mark copies everything to the end; `j` then equals `size` and the outer
            // loop stops.
            while (j < size) {
                out.append(sql.at(j));
                if (sql.at(j) == c) {
                    if (j + 1 < size && sql.at(j + 1) == c) {
                        out.append(c);
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j;
        } else if (c == QLatin1Char('-') && i + 1 < size && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment is copied up to its newline but not the newline itself. Setting `i`
            // to `stop - 1` lets the loop's `++i` land on the newline, which is then copied as
            // plain text.
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? size : end;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
        } else if (c == QLatin1Char('/') && i + 1 < size && sql.at(i + 1) == QLatin1Char('*')) {
            // An unclosed block comment runs to the end of the text.
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? size : end + 2;
            out.append(QStringView(sql).mid(i, stop - i));
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            // Example: "a = ? AND b = ?" becomes "a = $1 AND b = $2", with a count of 2.
            out.append(QLatin1Char('$'));
            out.append(QString::number(++number));
        } else {
            out.append(c);
        }
    }
    if (count)
        *count = number;
    return out;
}

}  // namespace tiz::db
