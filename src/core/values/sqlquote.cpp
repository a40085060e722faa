/*
 * Escapes a value's text by doubling one quote mark. Both public functions share doubled().
 */
#include "core/values/sqlquote.h"

namespace Module1 {

namespace {

QString doubled(const tiz::Value &value, QChar mark)
{
    // Empty and Null both yield the empty text.
    if (value.isEmptyOrNull())
        return {};
    QString text = value.toText();
    text.replace(mark, QString(2, mark));
    return text;
}

}  // namespace

QString SqlQuote(const tiz::Value &value)
{
    return doubled(value, QLatin1Char('\''));
}

QString DoubleQuoteMarks(const tiz::Value &value)
{
    return doubled(value, QLatin1Char('"'));
}

}  // namespace Module1
