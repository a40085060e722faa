#pragma once

#include <QString>

namespace tiz::db {

// A query whose rows a rowset reads a page at a time is prepared with a mark
// before its text. A driver that would otherwise hold the whole result in
// memory (a server's) fetches its rows `kRows` at a time instead; every
// driver takes the mark off before the text goes to the engine.
struct ChunkedRead
{
    static constexpr int kRows = 10000;
    static QString marked(const QString &sql) { return mark() + sql; }
    // True, with the mark taken off `sql`, when it was there.
    static bool takeMark(QString &sql)
    {
        if (!sql.startsWith(mark()))
            return false;
        sql.remove(0, mark().size());
        return true;
    }

private:
    static QString mark() { return QStringLiteral("\x01" "chunked\x01"); }
};

} // namespace tiz::db
