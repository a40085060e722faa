/*
 * Splits SQL text into tokens, cuts the token list at each ";" symbol, and runs a WriteReader over
 * each statement. The reader looks for UPDATE, INSERT INTO, DELETE FROM and MERGE INTO and fills a
 * StatementWrite for each. It works on token indexes: helpers find where a clause ends at bracket
 * depth 0, split a range at top-level commas, and turn single tokens into Values, taking a mark's
 * value from the caller's list. The tokens' text offsets let it copy stretches of the original SQL
 * back out, marks turned into '?', to build a Picking that selects the same rows again. Whatever
 * the text computes stays nullopt.
 */
#include "support/statementwrites.h"

#include <QSet>

namespace tiz::test {

namespace {

    struct Token
    {
        enum class Kind { Word, Quoted, Text, Number, Mark, Symbol };
        Kind kind;
        QString text; // a word lower case
        // A '?' gets its place among the text's '?' marks; $n gets n - 1.
        int mark = -1; // a mark's value, from 0
        // Offsets into the original SQL, end one past the last character; textOf copies text by
        // them.
        qsizetype begin = 0; // where it stands in the text
        qsizetype end = 0;
    };

    bool isWordStart(QChar c)
    {
        return c.isLetter() || c == QLatin1Char('_');
    }

    // "$" may continue a word but not start one, so "$1" is read as a mark.
    bool isWordPart(QChar c)
    {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    }

    // The text as tokens; a statement's end is the symbol ";".
    std::vector<Token> tokensOf(const QString &sql)
    {
        std::vector<Token> tokens;
        // Only '?' advances this count; it runs across the whole text, so '?' numbering continues
        // from one statement to the next.
        int nextMark = 0;
        qsizetype at = 0;
        const qsizetype size = sql.size();
        while (at < size) {
            const QChar c = sql[at];
            const qsizetype start = at;
            // Whitespace and comments push no token; only a token pushed in this pass gets
            // offsets.
            const size_t before = tokens.size();
            if (c.isSpace()) {
                ++at;
            } else if (sql.mid(at, 2) == QLatin1String("--")) {
                while (at < size && sql[at] != QLatin1Char('\n'))
                    ++at;
            } else if (sql.mid(at, 2) == QLatin1String("/*")) {
                const qsizetype end = sql.indexOf(QLatin1String("*/"), at + 2);
                at = end < 0 ? size : end + 2;
            } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                QString text;
                ++at;
                while (at < size) {
                    // A doubled quote stands for one quote character: 'it''s' gives the text it's.
                    // An unclosed quote takes the rest of the text.
                    if (sql[at] == c && at + 1 < size && sql[at + 1] == c) {
                        text += c;
                        at += 2;
                    } else if (sql[at] == c) {
                        ++at;
                        break;
                    } else {
                        text += sql[at++];
                    }
                }
                // Double quotes give a Quoted name with its case kept; single quotes give Text.
                tokens.push_back({ c == QLatin1Char('"') ? Token::Kind::Quoted : Token::Kind::Text, text });
            } else if (c == QLatin1Char('?')) {
                tokens.push_back({ Token::Kind::Mark, QStringLiteral("?"), nextMark++ });
                ++at;
            } else if (c == QLatin1Char('$') && at + 1 < size && sql[at + 1].isDigit()) {
                qsizetype end = at + 1;
                while (end < size && sql[end].isDigit())
                    ++end;
                // "$12" gives the text "$12" and mark 11; "$0" gives mark -1, which has no value.
                tokens.push_back({ Token::Kind::Mark, sql.mid(at, end - at), sql.mid(at + 1, end - at - 1).toInt() - 1 });
                at = end;
            } else if (c.isDigit() || (c == QLatin1Char('.') && at + 1 < size && sql[at + 1].isDigit())) {
                qsizetype end = at;
                while (end < size && (sql[end].isDigit() || sql[end] == QLatin1Char('.')))
                    ++end;
                tokens.push_back({ Token::Kind::Number, sql.mid(at, end - at) });
                at = end;
            } else if (isWordStart(c)) {
                qsizetype end = at;
                while (end < size && isWordPart(sql[end]))
                    ++end;
                // Words are lower-cased so keywords match in any case; Quoted names are not.
                tokens.push_back({ Token::Kind::Word, sql.mid(at, end - at).toLower() });
                at = end;
            } else {
                // Any other character is a one-character symbol, so "::" is two ":" symbols.
                tokens.push_back({ Token::Kind::Symbol, QString(c) });
                ++at;
            }
            if (tokens.size() > before) {
                tokens.back().begin = start;
                tokens.back().end = at;
            }
        }
        return tokens;
    }

    // Reads one statement's tokens (no ";" among them).
    class WriteReader
    {
    public:
        // Keeps references only, so the SQL, tokens and values must outlive the reader;
        // statementWrites uses each reader at once.
        WriteReader(const QString &sql, const std::vector<Token> &tokens, const QList<Value> &values)
            : m_sql(sql), m_tokens(tokens), m_values(values)
        {
        }

        std::vector<StatementWrite> writes()
        {
            std::vector<StatementWrite> found;
            for (size_t at = 0; at < m_tokens.size(); ++at) {
                // UPDATE after FOR, ON or DO is not a write of its own: a row lock, a trigger
                // clause or an upsert, which readInsert reads. At index 0, at - 1 wraps to a huge
                // size_t and isWord's bound check gives false.
                if (isWord(at, "update") && !isWord(at - 1, "for") && !isWord(at - 1, "on") && !isWord(at - 1, "do"))
                    readUpdate(at + 1, found);
                else if (isWord(at, "insert") && isWord(at + 1, "into"))
                    readInsert(at + 2, found);
                else if (isWord(at, "delete") && isWord(at + 1, "from"))
                    readDelete(at + 2, found);
                else if (isWord(at, "merge") && isWord(at + 1, "into")) {
                    // Its WHEN clauses' writes are of its own table.
                    readMerge(at + 2, found);
                    // Scanning stops here, so the UPDATE, INSERT and DELETE words of the merge's
                    // WHEN clauses are not read as further writes.
                    break;
                }
            }
            return found;
        }

    private:
        bool isWord(size_t at, const char *word) const
        {
            // An index past the end gives false, so callers may look ahead freely.
            return at < m_tokens.size() && m_tokens[at].kind == Token::Kind::Word
                && m_tokens[at].text == QLatin1String(word);
        }
        bool isSymbol(size_t at, const char *symbol) const
        {
            return at < m_tokens.size() && m_tokens[at].kind == Token::Kind::Symbol
                && m_tokens[at].text == QLatin1String(symbol);
        }
        bool isName(size_t at) const
        {
            return at < m_tokens.size()
                && (m_tokens[at].kind == Token::Kind::Word || m_tokens[at].kind == Token::Kind::Quoted);
        }

        // A table or column name, its schema or table before a "." skipped;
        // `at` moves past it.
        QString nameAt(size_t &at) const
        {
            // Only the last dotted part is kept: public."Orders" gives Orders with its case, while
            // a.b.c gives c. The result is empty when no name stands at `at`.
            if (isWord(at, "only"))
                ++at;
            QString name;
            while (isName(at)) {
                name = m_tokens[at].text;
                ++at;
                if (!isSymbol(at, "."))
                    break;
                ++at;
            }
            return name;
        }

        // The token's value: a mark's, a number's or a text's; nullopt for
        // anything computed.
        std::optional<Value> valueOf(size_t at) const
        {
            const Token &token = m_tokens[at];
            switch (token.kind) {
            case Token::Kind::Mark:
                // A mark beyond the given values has no value. A number becomes a double, so 42
                // gives Value(42.0). TRUE and FALSE are words other than null, so they give
                // nullopt.
                if (token.mark >= 0 && token.mark < m_values.size())
                    return m_values.at(token.mark);
                return std::nullopt;
            case Token::Kind::Number:
                return Value(token.text.toDouble());
            case Token::Kind::Text:
                return Value(token.text);
            case Token::Kind::Word:
                if (token.text == QLatin1String("null"))
                    return Value::null();
                return std::nullopt;
            default:
                return std::nullopt;
            }
        }

        // The value of the expression from `from` to `to` when it is one
        // token (a cast after it allowed).
        std::optional<Value> expressionValue(size_t from, size_t to) const
        {
            // The first token is taken when it stands alone or when ":" follows it, so "? :: int"
            // (four tokens) gives the mark's value. "-1" is the symbol "-" and a Number, so it
            // gives nullopt.
            if (to == from + 1 || (to == from + 3 && isSymbol(from + 1, ":") && isSymbol(from + 2, ":"))
                || (to > from + 2 && isSymbol(from + 1, ":")))
                return valueOf(from);
            return std::nullopt;
        }

        // Where the clause that starts at `at` ends: at a ";", a closing
        // bracket of the text around it, or one of `stops` at its own depth.
        size_t clauseEnd(size_t at, const QSet<QString> &stops) const
        {
            // A ")" that takes depth below 0 closes brackets around the clause, as in WITH x AS
            // (UPDATE …). A stop word inside brackets, such as a subquery's WHERE, does not end
            // the clause. With no stop found, the result is the token count.
            int depth = 0;
            for (; at < m_tokens.size(); ++at) {
                const Token &token = m_tokens[at];
                if (isSymbol(at, "("))
                    ++depth;
                else if (isSymbol(at, ")") && --depth < 0)
                    return at;
                else if (depth == 0 && token.kind == Token::Kind::Word && stops.contains(token.text))
                    return at;
            }
            return at;
        }

        // Pieces of [from, to) split at the commas of its own depth.
        std::vector<std::pair<size_t, size_t>> items(size_t from, size_t to) const
        {
            // "(1, f(2, 3)), (4)" gives two pieces. An empty range gives none, and a trailing
            // comma adds no empty last piece.
            std::vector<std::pair<size_t, size_t>> pieces;
            int depth = 0;
            size_t start = from;
            for (size_t at = from; at < to; ++at) {
                if (isSymbol(at, "("))
                    ++depth;
                else if (isSymbol(at, ")"))
                    --depth;
                else if (depth == 0 && isSymbol(at, ",")) {
                    pieces.emplace_back(start, at);
                    start = at + 1;
                }
            }
            if (start < to)
                pieces.emplace_back(start, to);
            return pieces;
        }

        // The first pass gives up on any top-level OR, since the tests are then not all ANDs. The
        // second pass takes "name = value" when the value is one token followed by the end, AND,
        // ")" or ":", at any depth. "id = ? AND x = 'a'" with values [7] gives {id: 7, x: 'a'}.
        // "a.id = 1" picks id, while "n = n + 1" is skipped because "+" follows.
        QHash<QString, Value> picksOf(size_t where, size_t end) const
        {
            QHash<QString, Value> picks;
            int depth = 0;
            for (size_t at = where; at < end; ++at) {
                if (isSymbol(at, "("))
                    ++depth;
                else if (isSymbol(at, ")"))
                    --depth;
                else if (depth == 0 && isWord(at, "or"))
                    return {};
            }
            for (size_t at = where; at + 2 < end; ++at) {
                if (!isName(at) || !isSymbol(at + 1, "="))
                    continue;
                const QString column = m_tokens[at].text;
                const size_t valueAt = at + 2;
                const size_t valueEnd = valueAt + 1;
                if (valueEnd < end && !isWord(valueEnd, "and") && !isSymbol(valueEnd, ")") && !isSymbol(valueEnd, ":"))
                    continue;
                if (const std::optional<Value> value = valueOf(valueAt))
                    picks.insert(column.toLower(), *value);
            }
            return picks;
        }

        void readWhere(size_t at, StatementWrite &write) const
        {
            // Only a top-level WHERE counts, and the condition runs to RETURNING. For an update
            // this starts after SET and passes over the assignment list and FROM.
            const size_t end = clauseEnd(at, { QStringLiteral("where") });
            if (!isWord(end, "where"))
                return;
            write.picks = picksOf(end + 1, clauseEnd(end + 1, { QStringLiteral("returning") }));
        }

        void readAssignments(size_t at, StatementWrite &write) const
        {
            const size_t end
                = clauseEnd(at, { QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("returning") });
            for (const auto &[from, to] : items(at, end)) {
                size_t name = from;
                // "(a, b) = (…)" records both columns but no values.
                if (isSymbol(name, "(")) {
                    for (++name; name < to && !isSymbol(name, ")"); ++name)
                        if (isName(name))
                            write.assigned << m_tokens[name].text.toLower();
                    continue;
                }
                const QString column = nameAt(name);
                if (column.isEmpty())
                    continue;
                write.assigned << column.toLower();
                // "count = count + 1" records count as assigned but with no value.
                if (isSymbol(name, "="))
                    if (const std::optional<Value> value = expressionValue(name + 1, to))
                        write.assignedValues.insert(column.toLower(), *value);
            }
        }

        // The text of tokens [from, to) as the statement spells it, its
        // marks as '?' with their values added to `values`; false when a
        // mark has no value.
        bool textOf(size_t from, size_t to, QString &text, QList<Value> &values) const
        {
            // An empty range gives empty text and true.
            text.clear();
            if (from >= to || to > m_tokens.size())
                return true;
            // Copies from the first token's start to the last token's end, so spacing and comments
            // inside are kept and those around are dropped. "id = $2" with values [a, b] gives "id
            // = ?" and adds b; a mark used twice adds its value twice, in the order of the '?'s. A
            // mark without a value returns false with the text half built.
            qsizetype copied = m_tokens[from].begin;
            for (size_t at = from; at < to; ++at) {
                const Token &token = m_tokens[at];
                if (token.kind != Token::Kind::Mark)
                    continue;
                if (token.mark < 0 || token.mark >= m_values.size())
                    return false;
                text += m_sql.mid(copied, token.begin - copied) + QLatin1Char('?');
                values << m_values.at(token.mark);
                copied = token.end;
            }
            text += m_sql.mid(copied, m_tokens[to - 1].end - copied);
            return true;
        }

        // The table named from `at` and its alias, up to one of `stops`;
        // `at` moves past them.
        StatementWrite::Picking targetAt(size_t &at, const QSet<QString> &stops) const
        {
            StatementWrite::Picking picking;
            if (isWord(at, "only"))
                ++at;
            // The qualifier is the table as written (with its schema) unless an alias follows and
            // replaces it. "public.orders o SET" gives the qualifier "o" and the target
            // "public.orders o".
            const size_t tableFrom = at;
            nameAt(at);
            QList<Value> none;
            textOf(tableFrom, at, picking.qualifier, none);
            // A "*" after the table name is skipped.
            if (isSymbol(at, "*"))
                ++at;
            if (isWord(at, "as"))
                ++at;
            // A word in `stops` is not taken as an alias, so "orders SET" has no alias; a Quoted
            // name always is.
            if (isName(at) && !(m_tokens[at].kind == Token::Kind::Word && stops.contains(m_tokens[at].text))) {
                textOf(at, at + 1, picking.qualifier, none);
                ++at;
            }
            textOf(tableFrom, at, picking.target, none);
            return picking;
        }

        // The further tables from `at` (after FROM or USING) and the WHERE
        // after them, into `write`'s picking.
        void readPicking(size_t at, StatementWrite::Picking picking, StatementWrite &write) const
        {
            // An UPDATE without FROM starts at its WHERE, so others is empty.
            const QSet<QString> ends = { QStringLiteral("where"), QStringLiteral("returning") };
            const size_t othersEnd = clauseEnd(at, ends);
            // A mark without a value leaves write.picking as nullopt. `picking` is a copy, so a
            // half-filled one never reaches `write`.
            if (!textOf(at, othersEnd, picking.others, picking.values))
                return;
            if (isWord(othersEnd, "where")) {
                const size_t conditionEnd = clauseEnd(othersEnd + 1, { QStringLiteral("returning") });
                if (!textOf(othersEnd + 1, conditionEnd, picking.condition, picking.values))
                    return;
            }
            write.picking = picking;
        }

        void readUpdate(size_t at, std::vector<StatementWrite> &found) const
        {
            StatementWrite write;
            write.verb = StatementWrite::Verb::Update;
            // The table is read through a copy of `at`, because targetAt moves `at` past the alias
            // itself.
            size_t named = at;
            write.table = nameAt(named);
            const StatementWrite::Picking picking = targetAt(at, { QStringLiteral("set") });
            // Skips to SET; a ")" first means the words were not an UPDATE statement, and no write
            // is added.
            while (at < m_tokens.size() && !isWord(at, "set") && !isSymbol(at, ")"))
                ++at;
            if (write.table.isEmpty() || !isWord(at, "set"))
                return;
            readAssignments(at + 1, write);
            readWhere(at + 1, write);
            const size_t assignmentsEnd = clauseEnd(
                at + 1, { QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("returning") });
            // The FROM tables become the Picking's others; without FROM the range starts at WHERE,
            // RETURNING or the end, so others is empty.
            readPicking(isWord(assignmentsEnd, "from") ? assignmentsEnd + 1 : assignmentsEnd, picking, write);
            found.push_back(write);
        }

        void readInsert(size_t at, std::vector<StatementWrite> &found) const
        {
            StatementWrite write;
            write.verb = StatementWrite::Verb::Insert;
            write.table = nameAt(at);
            if (write.table.isEmpty())
                return;
            // Skips AS and the alias after it.
            if (isWord(at, "as"))
                at += 2;
            if (isSymbol(at, "(")) {
                for (++at; at < m_tokens.size() && !isSymbol(at, ")"); ++at)
                    if (isName(at))
                        write.columns << m_tokens[at].text.toLower();
                ++at;
            }
            // DEFAULT VALUES: the rows are known, but none is listed.
            if (isWord(at, "default") && isWord(at + 1, "values")) {
                write.rowsKnown = true;
                found.push_back(write);
                return;
            }
            // "VALUES (?, 'a'), (now(), 2)" with values [5] gives rows [[5, 'a'], [nullopt, 2]]. A
            // piece that is not bracketed clears rowsKnown, and the other rows are still kept.
            // INSERT … SELECT leaves rowsKnown false and rows empty.
            if (isWord(at, "values")) {
                write.rowsKnown = true;
                // Stops at ON CONFLICT and RETURNING.
                const size_t end = clauseEnd(at + 1, { QStringLiteral("on"), QStringLiteral("returning") });
                for (const auto &[from, to] : items(at + 1, end)) {
                    if (!isSymbol(from, "(") || !isSymbol(to - 1, ")")) {
                        write.rowsKnown = false;
                        continue;
                    }
                    QList<std::optional<Value>> row;
                    for (const auto &[valueFrom, valueTo] : items(from + 1, to - 1))
                        row << expressionValue(valueFrom, valueTo);
                    write.rows << row;
                }
                at = end;
            }
            found.push_back(write);
            // An upsert's update writes the same table's row.
            for (; at < m_tokens.size(); ++at)
                if (isWord(at, "do") && isWord(at + 1, "update") && isWord(at + 2, "set")) {
                    // The upsert's update keeps the default verb Update, with no picks or picking,
                    // since the conflict chooses its row.
                    StatementWrite update;
                    update.table = write.table;
                    readAssignments(at + 3, update);
                    found.push_back(update);
                    break;
                }
        }

        void readDelete(size_t at, std::vector<StatementWrite> &found) const
        {
            StatementWrite write;
            write.verb = StatementWrite::Verb::Delete;
            // The table is read through a copy; readWhere starts before the alias, since only a
            // top-level WHERE counts.
            size_t named = at;
            write.table = nameAt(named);
            if (write.table.isEmpty())
                return;
            readWhere(at, write);
            const StatementWrite::Picking picking
                = targetAt(at, { QStringLiteral("using"), QStringLiteral("where"), QStringLiteral("returning") });
            // The USING tables become the Picking's others.
            readPicking(isWord(at, "using") ? at + 1 : at, picking, write);
            found.push_back(write);
        }

        void readMerge(size_t at, std::vector<StatementWrite> &found) const
        {
            StatementWrite write;
            write.verb = StatementWrite::Verb::Merge;
            // Only the table is read; a merge with no name adds no write.
            write.table = nameAt(at);
            if (!write.table.isEmpty())
                found.push_back(write);
        }

        const QString &m_sql;
        const std::vector<Token> &m_tokens;
        const QList<Value> &m_values;
    };

}  // namespace

std::optional<Value> StatementWrite::valueIn(int row, const QString &column) const
{
    // `column` must be lower case, as columns stores it. An insert with no column list, a row that
    // is too short, or a computed value all give nullopt.
    const qsizetype index = columns.indexOf(column);
    if (row < 0 || row >= rows.size() || index < 0 || index >= rows[row].size())
        return std::nullopt;
    return rows[row][index];
}

QList<std::vector<StatementWrite>> statementWrites(const QString &sql, const QList<Value> &values)
{
    QList<std::vector<StatementWrite>> statements;
    const std::vector<Token> tokens = tokensOf(sql);
    std::vector<Token> statement;
    // Empty statements, as from ";;", add no entry. A statement that writes nothing, such as a
    // SELECT, adds an empty vector.
    const auto flush = [&] {
        if (!statement.empty())
            statements << WriteReader(sql, statement, values).writes();
        statement.clear();
    };
    // A ";" inside quotes or a comment is not a Symbol token, so it does not split statements.
    for (const Token &token : tokens) {
        if (token.kind == Token::Kind::Symbol && token.text == QLatin1String(";"))
            flush();
        else
            statement.push_back(token);
    }
    // Takes in the last statement when the text does not end with ";".
    flush();
    return statements;
}

}  // namespace tiz::test
