#pragma once

#include <QString>

namespace tiz::testsupport {

class Jet4Writer;

// Reads a written Jet file back through the mdbtools programs (mdb-tables,
// mdb-schema and mdb-export) and compares what they show with what the
// writer was given: table names, column names, types and sizes, and every
// value. The empty text when all agree, else the first difference.
QString MdbToolsDifference(const QString &path, const Jet4Writer &writer);

// Writes the file and reads it back as above: the empty text when both
// went well, else what went wrong.
QString WriteAndReadBack(const Jet4Writer &writer, const QString &path);

} // namespace tiz::testsupport
