#include "platform/db/statementeffect_p.h"

#include <QList>

namespace tiz::db {

namespace {

    bool isWordCharacter(char c)
    {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$'
            || static_cast<unsigned char>(c) >= 0x80;
    }

    // Skips a quoted text or name starting at `i` (a doubled mark stays
    // inside); the index after it.
    qsizetype skipQuoted(const QByteArray &sql, qsizetype i)
    {
        const char mark = sql.at(i);
        for (qsizetype j = i + 1; j < sql.size(); ++j) {
            if (sql.at(j) != mark)
                continue;
            if (j + 1 < sql.size() && sql.at(j + 1) == mark) {
                ++j;
                continue;
            }
            return j + 1;
        }
        return sql.size();
    }

    // A dollar-quoted text ($$ ... $$ or $tag$ ... $tag$) starting at `i`;
    // -1 when `i` starts none.
    qsizetype skipDollarQuoted(const QByteArray &sql, qsizetype i)
    {
        qsizetype j = i + 1;
        while (j < sql.size() && sql.at(j) != '$' && isWordCharacter(sql.at(j)))
            ++j;
        if (j >= sql.size() || sql.at(j) != '$')
            return -1;
        const QByteArray tag = sql.mid(i, j - i + 1);
        const qsizetype end = sql.indexOf(tag, j + 1);
        return end < 0 ? sql.size() : end + tag.size();
    }

    // The statement's words in upper case, outside literals, quoted names
    // and comments.
    QList<QByteArray> wordsOf(const QByteArray &sql)
    {
        QList<QByteArray> words;
        const qsizetype size = sql.size();
        qsizetype i = 0;
        while (i < size) {
            const char c = sql.at(i);
            if (c == '\'' || c == '"') {
                i = skipQuoted(sql, i);
            } else if (c == '-' && i + 1 < size && sql.at(i + 1) == '-') {
                const qsizetype end = sql.indexOf('\n', i);
                i = end < 0 ? size : end + 1;
            } else if (c == '/' && i + 1 < size && sql.at(i + 1) == '*') {
                const qsizetype end = sql.indexOf("*/", i + 2);
                i = end < 0 ? size : end + 2;
            } else if (c == '$' && (i == 0 || !isWordCharacter(sql.at(i - 1)))) {
                const qsizetype end = skipDollarQuoted(sql, i);
                i = end < 0 ? i + 1 : end;
            } else if (isWordCharacter(c)) {
                qsizetype j = i;
                while (j < size && isWordCharacter(sql.at(j)))
                    ++j;
                words.append(sql.mid(i, j - i).toUpper());
                i = j;
            } else {
                ++i;
            }
        }
        return words;
    }

    // A word that makes the statement change something wherever it stands
    // in a query.
    bool writes(const QList<QByteArray> &words, qsizetype at)
    {
        const QByteArray &word = words.at(at);
        if (word == "INSERT" || word == "DELETE" || word == "MERGE" || word == "INTO" || word == "TRUNCATE"
            || word == "NEXTVAL" || word == "SETVAL")
            return true;
        // FOR UPDATE and FOR NO KEY UPDATE lock rows; they change none.
        if (word == "UPDATE")
            return at == 0 || (words.at(at - 1) != "FOR" && words.at(at - 1) != "KEY");
        return false;
    }

    bool startsQuery(const QByteArray &word)
    {
        return word == "SELECT" || word == "WITH" || word == "VALUES" || word == "TABLE";
    }

}  // namespace

bool StatementEffect::readsOnly(const QByteArray &sql)
{
    const QList<QByteArray> words = wordsOf(sql);
    if (words.isEmpty())
        return false;
    const QByteArray &first = words.first();
    if (first == "SHOW")
        return true;
    if (first == "EXPLAIN")
        return !words.contains("ANALYZE") && !words.contains("ANALYSE");
    if (!startsQuery(first))
        return false;
    for (qsizetype i = 0; i < words.size(); ++i)
        if (writes(words, i))
            return false;
    return true;
}

bool StatementEffect::isCursorQuery(const QByteArray &sql)
{
    const QList<QByteArray> words = wordsOf(sql);
    return !words.isEmpty() && startsQuery(words.first()) && readsOnly(sql);
}

}  // namespace tiz::db
