/*
 * Parses a tokenized CREATE TABLE into its name, its top-level parts and the trailer after the
 * closing bracket. Bracket depth is tracked, so the comma in numeric(10,2) or inside a CHECK does
 * not cut a part. column finds a non-constraint part by the key of its first token, and
 * isConstraint decides by that first token alone.
 */
#include "core/database/backupcheck/tabletext.h"

namespace Module1 {

namespace {

    using Token = SqlTokens::Token;


    bool isName(const Token &token)
    {
        return token.kind == Token::Kind::Word || token.kind == Token::Kind::QuotedWord;
    }

} // namespace

std::optional<TableText> TableText::of(const Tokens &statement)
{
    qsizetype at = 2;
    if (statement.size() < 5 || !statement[0].isWord("create") || !statement[1].isWord("table"))
        return std::nullopt;
    // A schema prefix such as public.t is passed over, and t becomes the name.
    if (statement.size() > at + 2 && isName(statement[at]) && statement[at + 1].isSign("."))
        at += 2;
    if (!isName(statement[at]) || !statement[at + 1].isSign("("))
        return std::nullopt;
    TableText table;
    table.name = statement[at].key;
    at += 2;
    // "(" is counted before the depth-0 test and ")" after it. In "a numeric(10,2), b int)" the
    // inner comma and ")" stay in part a, and the last ")" ends the list.
    int depth = 0;
    Tokens part;
    for (; at < statement.size(); ++at) {
        const Token &token = statement[at];
        if (token.isSign("("))
            ++depth;
        if (depth == 0 && (token.isSign(",") || token.isSign(")"))) {
            // An empty part, as in "()" or "(a int,,b int)", rejects the statement.
            if (part.isEmpty())
                return std::nullopt;
            table.parts << part;
            part.clear();
            if (token.isSign(")"))
                break;
            continue;
        }
        if (token.isSign(")"))
            --depth;
        part << token;
    }
    // Reaching the end with no closing bracket at depth 0 rejects the statement.
    if (at >= statement.size())
        return std::nullopt;
    table.trailer = statement.mid(at + 1);
    return table;
}

const TableText::Tokens *TableText::column(const QString &name) const
{
    // first() never meets an empty part, because of() stores none. The name must match the key,
    // which is lower case for bare names.
    for (const Tokens &part : parts)
        if (!isConstraint(part) && part.first().key == name)
            return &part;
    return nullptr;
}

bool TableText::isConstraint(const Tokens &part)
{
    const Token &first = part.first();
    // A part that starts with no name, such as one starting with a sign, also counts as a
    // constraint.
    return !isName(first) || first.isWord("constraint") || first.isWord("primary") || first.isWord("unique")
        || first.isWord("check") || first.isWord("foreign") || first.isWord("exclude") || first.isWord("like");
}

} // namespace Module1
