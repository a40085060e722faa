/*
 * Recognises a tokenized CREATE INDEX as one the program's builds would have made. The tokens are
 * walked in a fixed order, the table and each column are looked up in the schema singleton, and
 * the index name is compared with the one DdlWriter builds from the table and its columns. Any
 * other shape gives false.
 */
#include "core/database/backupcheck/earlierindex.h"

#include "db/ddlwriter.h"
#include "db/schema.h"

namespace Module1 {

namespace {

    using Token = SqlTokens::Token;


} // namespace

bool EarlierIndex::is(const QList<SqlTokens::Token> &statement)
{
    // CREATE INDEX name ON [public.]table [USING btree] (column, …)
    if (statement.size() < 8 || !statement[0].isWord("create") || !statement[1].isWord("index")
        || statement[2].kind != Token::Kind::Word || !statement[3].isWord("on"))
        return false;
    qsizetype at = 4;
    // The public. prefix is optional, and the bounds check keeps the test for the dot inside the
    // list.
    if (statement[at].isWord("public") && at + 2 < statement.size() && statement[at + 1].isSign("."))
        at += 2;
    if (statement[at].kind != Token::Kind::Word)
        return false;
    const tiz::schema::TableDef *table = tiz::schema::Schema::instance().table(statement[at].key);
    ++at;
    if (!table)
        return false;
    if (at + 1 < statement.size() && statement[at].isWord("using") && statement[at + 1].isWord("btree"))
        at += 2;
    if (at >= statement.size() || !statement[at].isSign("(") || !statement.last().isSign(")"))
        return false;
    QStringList columns;
    // The loop stops before the last token, which was checked above to be the closing parenthesis.
    for (++at; at < statement.size() - 1; ++at) {
        if (!columns.isEmpty()) {
            // After the first column, each column must follow a comma, so a trailing comma fails.
            if (!statement[at].isSign(",") || ++at >= statement.size() - 1)
                return false;
        }
        const tiz::schema::ColumnDef *column
            = statement[at].kind == Token::Kind::Word ? table->column(statement[at].key) : nullptr;
        if (!column)
            return false;
        columns << column->name;
    }
    // The built name is lowered because it is compared with the name token's key.
    return !columns.isEmpty()
        && tiz::schema::DdlWriter::wholeIndexName(table->name(), columns).toLower() == statement[2].key;
}

} // namespace Module1
