/*
 * Cuts SQL text into tokens the way either the server engine (Postgres) or the file engine
 * (Sqlite) reads it. Reader walks the text once with a single cursor. Before each token it skips
 * spaces and comments, then picks the token's kind from its first character: a string, a quoted
 * name, a dollar-quoted body, a word, a number, a run of operator characters or a single sign.
 * Each token's key is what equality compares. Words are lower-cased, and quoted names are
 * lower-cased only for the file engine. statements then cuts the token list at ";" signs.
 */
#include "core/database/backupcheck/sqltokens.h"

namespace Module1 {

namespace {

    using Token = SqlTokens::Token;

    bool isWordStart(QChar c)
    {
        // Any non-ASCII character counts as part of a name, so names in other scripts are read
        // whole.
        return c.isLetter() || c == QLatin1Char('_') || c.unicode() > 127;
    }

    bool isWordPart(QChar c, tiz::db::Engine engine)
    {
        // On the server "$" may continue a name, so "a$b" is one word, but it never starts one;
        // there it may open a dollar-quoted text instead.
        return isWordStart(c) || c.isDigit() || (engine == tiz::db::Engine::Postgres && c == QLatin1Char('$'));
    }

    // The characters of which the server builds its operators; a run of them
    // is one token, as "<>" is one operator and "< >" two.
    bool isOperatorChar(QChar c)
    {
        // The backtick reaches this set only on the server: for a database file, next() takes it
        // as a name's quote first.
        return QStringLiteral("+-*/<>=~!@#%^&|`?").contains(c);
    }

    // Holds only a reference to the text, so the text must outlive the Reader; of() builds and
    // uses it within one expression.
    class Reader
    {
    public:
        Reader(const QString &sql, tiz::db::Engine engine)
            : m_sql(sql)
            , m_engine(engine)
        {
        }

        QList<Token> all()
        {
            QList<Token> tokens;
            // Each round reads exactly one token, and next() always moves the cursor forward by at
            // least one character, so the loop ends.
            while (skipSpaceAndComments())
                tokens << next();
            return tokens;
        }

    private:
        // Past the end this gives a null character, so one-character lookahead needs no bounds
        // check.
        QChar at(qsizetype i) const { return i < m_sql.size() ? m_sql.at(i) : QChar(); }

        // False at the end of the text.
        bool skipSpaceAndComments()
        {
            while (m_at < m_sql.size()) {
                const QChar c = m_sql.at(m_at);
                // A "--" comment stops at the newline, and the next round skips that newline as
                // space.
                if (c.isSpace())
                    ++m_at;
                else if (c == QLatin1Char('-') && at(m_at + 1) == QLatin1Char('-'))
                    skipLine();
                else if (c == QLatin1Char('/') && at(m_at + 1) == QLatin1Char('*'))
                    skipBlockComment();
                else
                    return true;
            }
            return false;
        }

        void skipLine()
        {
            while (m_at < m_sql.size() && m_sql.at(m_at) != QLatin1Char('\n'))
                ++m_at;
        }

        // The server nests block comments, a database file does not: each is
        // read as its engine reads it.
        void skipBlockComment()
        {
            int depth = 0;
            while (m_at < m_sql.size()) {
                if (m_sql.at(m_at) == QLatin1Char('/') && at(m_at + 1) == QLatin1Char('*')) {
                    ++depth;
                    m_at += 2;
                } else if (m_sql.at(m_at) == QLatin1Char('*') && at(m_at + 1) == QLatin1Char('/')) {
                    m_at += 2;
                    if (--depth == 0 || m_engine == tiz::db::Engine::Sqlite)
                        return;
                } else {
                    ++m_at;
                }
            }
        }

        Token make(Token::Kind kind, const QString &text, const QString &key) const
        {
            Token token;
            token.kind = kind;
            token.text = text;
            token.key = key;
            return token;
        }

        // A text between `close` marks, the mark doubled inside standing for itself.
        QString quoted(QChar close)
        {
            QString text;
            // Steps over the opening mark. A doubled mark stands for itself, so 'it''s' reads as
            // it's. For "]" doubling is no escape, and the first "]" closes.
            ++m_at;
            while (m_at < m_sql.size()) {
                const QChar c = m_sql.at(m_at++);
                if (c != close) {
                    text += c;
                } else if (at(m_at) == close && close != QLatin1Char(']')) {
                    text += c;
                    ++m_at;
                } else {
                    return text;
                }
            }
            // Unclosed: a mark no statement of the program ends on.
            return text + QChar(0xFFFF);
        }

        Token next()
        {
            const qsizetype start = m_at;
            const QChar c = m_sql.at(m_at);
            const bool server = m_engine == tiz::db::Engine::Postgres;
            if (c == QLatin1Char('\'')) {
                const QString text = quoted(c);
                // The key is the text with a leading quote, so 'it''s' gives the key 'it's.
                return make(Token::Kind::String, text, QLatin1Char('\'') + text);
            }
            // On the server only double quotes mark a name. For a database file, backticks and
            // brackets do too, and "[" closes on "]".
            if (c == QLatin1Char('"') || (!server && (c == QLatin1Char('`') || c == QLatin1Char('[')))) {
                const QString text = quoted(c == QLatin1Char('[') ? QChar(QLatin1Char(']')) : c);
                // The server tells a quoted name's case; a database file never does.
                return make(Token::Kind::QuotedWord, text, server ? text : text.toLower());
            }
            // Both text and key keep the whole span, tags included. A "$" that opens no such text
            // falls through to a one-character sign, as "$" is no word start or operator
            // character.
            if (server && c == QLatin1Char('$') && dollarQuote())
                return make(Token::Kind::String, m_sql.mid(start, m_at - start), m_sql.mid(start, m_at - start));
            if (isWordStart(c)) {
                while (m_at < m_sql.size() && isWordPart(m_sql.at(m_at), m_engine))
                    ++m_at;
                const QString text = m_sql.mid(start, m_at - start);
                return make(Token::Kind::Word, text, text.toLower());
            }
            // Letters and dots continue a number, so "1E5", "0x1F" and "1.2.3" are each one token,
            // and the lower-cased key makes "1E5" equal "1e5". "1e-5" is cut at the "-".
            if (c.isDigit() || (c == QLatin1Char('.') && at(m_at + 1).isDigit())) {
                while (m_at < m_sql.size() && (m_sql.at(m_at).isLetterOrNumber() || m_sql.at(m_at) == QLatin1Char('.')))
                    ++m_at;
                const QString text = m_sql.mid(start, m_at - start);
                return make(Token::Kind::Number, text, text.toLower());
            }
            if (isOperatorChar(c)) {
                while (m_at < m_sql.size() && isOperatorChar(m_sql.at(m_at))
                       && !(m_sql.at(m_at) == QLatin1Char('-') && at(m_at + 1) == QLatin1Char('-'))
                       && !(m_sql.at(m_at) == QLatin1Char('/') && at(m_at + 1) == QLatin1Char('*')))
                    ++m_at;
                // Makes sure the sign holds at least one character, so the cursor always advances.
                if (m_at == start)
                    ++m_at;
            } else {
                // Any other character, such as a bracket, comma, ";", "." or ":", is a
                // one-character sign.
                ++m_at;
            }
            const QString text = m_sql.mid(start, m_at - start);
            return make(Token::Kind::Sign, text, text);
        }

        // $tag$ … $tag$ from the current "$"; false (nothing read) when it
        // opens no such text.
        bool dollarQuote()
        {
            // The tag may hold letters, digits and "_". A tag starting with a digit is refused, so
            // "$1" is no quote. "$fn$ x $fn$" is read whole, "$$" is an empty tag, and an unclosed
            // one runs to the end of the text.
            qsizetype end = m_at + 1;
            while (end < m_sql.size() && (m_sql.at(end).isLetterOrNumber() || m_sql.at(end) == QLatin1Char('_')))
                ++end;
            if (end >= m_sql.size() || m_sql.at(end) != QLatin1Char('$') || at(m_at + 1).isDigit())
                return false;
            const QString tag = m_sql.mid(m_at, end - m_at + 1);
            const qsizetype close = m_sql.indexOf(tag, end + 1);
            m_at = close < 0 ? m_sql.size() : close + tag.size();
            return true;
        }

        const QString &m_sql;
        tiz::db::Engine m_engine;
        qsizetype m_at = 0;
    };

} // namespace

bool SqlTokens::Token::isWord(const char *word) const
{
    // Compares against the key, so the word must be given in lower case to match bare words of any
    // case. isSign compares the sign exactly.
    return kind == Kind::Word && key == QLatin1String(word);
}

bool SqlTokens::Token::isSign(const char *sign) const
{
    return kind == Kind::Sign && key == QLatin1String(sign);
}

QList<SqlTokens::Token> SqlTokens::of(const QString &sql, tiz::db::Engine engine)
{
    return Reader(sql, engine).all();
}

QList<SqlTokens::Statement> SqlTokens::statements(const QString &sql, tiz::db::Engine engine)
{
    // A ";" inside a string, quoted name or comment is no sign token and cuts nothing. ";;" adds
    // no empty statement, and text after the last ";" becomes the final statement.
    QList<Statement> statements;
    Statement current;
    for (const Token &token : of(sql, engine)) {
        if (token.kind == Token::Kind::Sign && token.key == QLatin1String(";")) {
            if (!current.isEmpty())
                statements << current;
            current.clear();
        } else {
            current << token;
        }
    }
    if (!current.isEmpty())
        statements << current;
    return statements;
}

} // namespace Module1
