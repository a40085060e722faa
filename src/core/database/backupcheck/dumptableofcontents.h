#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace Module1 {

// One entry of a dump's table of contents as pg_restore reads it, with the
// texts it would run: its definition, and for the rows of a table the COPY
// statement before them (without one, pg_restore runs the rows themselves
// as statements).
struct DumpEntry
{
    int id = 0;
    bool hasData = false;
    QString kind;
    QString name;
    QString definition;
    QString copyStatement;
};

// The table of contents of a dump in the server's archive form (pg_dump
// --format=custom), read from the file itself: pg_restore's own listing
// does not show the COPY statements it would run before each table's rows.
class DumpTableOfContents
{
public:
    // No value when the file is no such archive, or one of a form this
    // reader does not know (*error says which).
    static std::optional<QList<DumpEntry>> read(const QString &file, QString *error);
};

} // namespace Module1
