#pragma once

#include "platform/db/engine.h"

#include <QList>
#include <QString>

namespace Module1 {

// SQL text cut as an engine reads it: names and keywords, strings, numbers
// and signs; spaces and comments are no tokens. Two statements with the same
// tokens do the same thing, however they were laid out, so a statement from
// outside is compared with the program's own by its tokens.
//
// Where this reading and the engine's could part (a comment form of one
// engine, an escape this reader does not know), the text gets tokens the
// program's statements never have, so it is judged foreign rather than alike.
class SqlTokens
{
public:
    struct Token
    {
        enum class Kind { Word, QuotedWord, String, Number, Sign };
        Kind kind = Kind::Sign;
        // As written, without the quotes of a quoted name.
        QString text;
        // What is compared: a name in lower case where the engine ignores
        // case, everything else as written.
        QString key;

        bool operator==(const Token &other) const { return kind == other.kind && key == other.key; }
        // A bare keyword or name, compared without regard to case.
        bool isWord(const char *word) const;
        bool isSign(const char *sign) const;
    };
    using Statement = QList<Token>;

    static QList<Token> of(const QString &sql, tiz::db::Engine engine);
    // The statements of a script, cut at each ";" that is a token.
    static QList<Statement> statements(const QString &sql, tiz::db::Engine engine);
};

} // namespace Module1
