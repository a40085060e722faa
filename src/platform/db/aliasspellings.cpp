/*
 * Scans the statement once from left to right, skipping quoted text and "--" comments, and records
 * the first word after each AS, keyed by its lower-case form.
 */
#include "platform/db/aliasspellings_p.h"

namespace tiz::db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Past the quoted text that starts at `at` (a doubled quote stays inside).
qsizetype skipQuoted(const QString &sql, qsizetype at)
{
    const QChar quote = sql[at];
    for (qsizetype i = at + 1; i < sql.size(); ++i) {
        if (sql[i] != quote)
            continue;
        // A doubled quote is an escaped quote: both characters are skipped and the scan stays
        // inside the quoted text.
        if (i + 1 < sql.size() && sql[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return sql.size();
}

}  // namespace

AliasSpellings::AliasSpellings(const QString &sql)
{
    bool afterAs = false;  // the previous word was AS
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            i = skipQuoted(sql, i);
            afterAs = false;
        } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            // The newline is left for the next pass; a comment with no newline ends the scan.
            i = end < 0 ? sql.size() : end;
        } else if (isNameStart(c)) {
            const qsizetype start = i;
            while (i < sql.size() && isNamePart(sql[i]))
                ++i;
            const QString word = sql.mid(start, i - start);
            if (afterAs && !m_byFolded.contains(word.toLower()))
                m_byFolded.insert(word.toLower(), word);
            // Every word resets the flag, so only the word right after AS is recorded.
            afterAs = word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0;
        } else {
            // Whitespace between AS and the alias keeps the flag set; any other character, such as
            // a comma or a bracket, clears it.
            if (!c.isSpace())
                afterAs = false;
            ++i;
        }
    }
}

}  // namespace tiz::db
