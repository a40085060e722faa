#include "platform/db/statements/statementeffect_p.h"

#include <QByteArrayView>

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

    // Calls `visit` with each of the statement's words, outside literals,
    // quoted names and comments, until it answers false. The words are
    // looked at where they stand: a statement is read at every prepare.
    template<typename Visit>
    void eachWord(const QByteArray &sql, Visit visit)
    {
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
                if (!visit(QByteArrayView(sql.constData() + i, j - i)))
                    return;
                i = j;
            } else {
                ++i;
            }
        }
    }

    // The word is `upper` in any case.
    bool is(QByteArrayView word, const char *upper)
    {
        const auto length = qsizetype(qstrlen(upper));
        return word.size() == length && qstrnicmp(word.data(), upper, length) == 0;
    }

    // A word that makes the statement change something wherever it stands
    // in a query; `previous` is the word before it (empty for the first).
    bool writes(QByteArrayView word, QByteArrayView previous)
    {
        for (const char *changing : { "INSERT", "DELETE", "MERGE", "INTO", "TRUNCATE", "NEXTVAL", "SETVAL" })
            if (is(word, changing))
                return true;
        // FOR UPDATE and FOR NO KEY UPDATE lock rows; they change none.
        return is(word, "UPDATE") && !is(previous, "FOR") && !is(previous, "KEY");
    }

    bool startsQuery(QByteArrayView word)
    {
        return is(word, "SELECT") || is(word, "WITH") || is(word, "VALUES") || is(word, "TABLE");
    }

    QByteArrayView firstWord(const QByteArray &sql)
    {
        QByteArrayView first;
        eachWord(sql, [&](QByteArrayView word) {
            first = word;
            return false;
        });
        return first;
    }

}  // namespace

bool StatementEffect::readsOnly(const QByteArray &sql)
{
    const QByteArrayView first = firstWord(sql);
    if (first.isEmpty())
        return false;
    if (is(first, "SHOW"))
        return true;
    if (is(first, "EXPLAIN")) {
        bool runs = false;
        eachWord(sql, [&](QByteArrayView word) {
            runs = is(word, "ANALYZE") || is(word, "ANALYSE");
            return !runs;
        });
        return !runs;
    }
    if (!startsQuery(first))
        return false;
    bool changes = false;
    QByteArrayView previous;
    eachWord(sql, [&](QByteArrayView word) {
        changes = writes(word, previous);
        previous = word;
        return !changes;
    });
    return !changes;
}

bool StatementEffect::isCursorQuery(const QByteArray &sql)
{
    return startsQuery(firstWord(sql)) && readsOnly(sql);
}

}  // namespace tiz::db
