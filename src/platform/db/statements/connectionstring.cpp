/*
 * Splits a connection string into lower-cased keys and their values in one left-to-right pass: the
 * constructor finds each key up to '=', readValue reads the value up to ';', and contains() and
 * value() lower-case the key asked for.
 */
#include "platform/db/statements/connectionstring.h"

namespace tiz::db {

namespace {

// Reads one value starting at `pos` (blanks already skipped); leaves `pos` on
// the ';' that ends it or at the end.
QString readValue(const QString &text, qsizetype &pos)
{
    const QChar first = pos < text.size() ? text.at(pos) : QChar();
    if (first == QLatin1Char('\'') || first == QLatin1Char('"')) {
        QString value;
        ++pos;
        while (pos < text.size()) {
            const QChar c = text.at(pos);
            if (c == first) {
                // A doubled enclosing mark is one literal mark, so 'it''s' gives it's.
                if (pos + 1 < text.size() && text.at(pos + 1) == first) {
                    value.append(first);
                    pos += 2;
                    continue;
                }
                ++pos;
                break;
            }
            value.append(c);
            ++pos;
        }
        // Anything between the closing mark and the ';' is dropped.
        while (pos < text.size() && text.at(pos) != QLatin1Char(';'))
            ++pos;
        return value;
    }
    // An unquoted value runs to the next ';' or to the end and is trimmed, so it cannot hold ';'.
    const qsizetype end = text.indexOf(QLatin1Char(';'), pos);
    const qsizetype stop = end < 0 ? text.size() : end;
    QString value = text.mid(pos, stop - pos).trimmed();
    pos = stop;
    return value;
}

}  // namespace

ConnectionString::ConnectionString(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), pos);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), pos);
        // With no '=' left, the rest of the text is ignored.
        if (equals < 0)
            break;
        if (semicolon >= 0 && semicolon < equals) {  // a piece without '='
            pos = semicolon + 1;
            continue;
        }
        // Keys are lowered here and in every lookup, so "Data Source" and "data source" match.
        const QString key = text.mid(pos, equals - pos).trimmed().toLower();
        pos = equals + 1;
        while (pos < text.size() && text.at(pos).isSpace())
            ++pos;
        const QString value = readValue(text, pos);
        // A key given twice keeps its last value; an empty key's value is read past and dropped.
        if (!key.isEmpty())
            m_values.insert(key, value);
        ++pos;  // past ';'
    }
}

bool ConnectionString::contains(const QString &key) const
{
    return m_values.contains(key.toLower());
}

QString ConnectionString::value(const QString &key) const
{
    return m_values.value(key.toLower());
}

}  // namespace tiz::db
