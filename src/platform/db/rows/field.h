#pragma once

#include "platform/db/statements/datatype.h"
#include "platform/db/value.h"

#include <QByteArray>
#include <QString>

namespace tiz::db {

class Recordset;

// One column of a rowset's current row. A handle: it reads and writes
// through the rowset and is valid while the rowset is.
class Field
{
public:
    Field(Recordset *recordset, int index) : m_recordset(recordset), m_index(index) {}

    bool isValid() const;
    int index() const { return m_index; }
    QString name() const;
    DataType type() const;
    int definedSize() const;
    // Characters of text, bytes of binary data; 0 for Null.
    qsizetype actualSize() const;
    Value value() const;
    Value originalValue() const;
    bool setValue(const Value &value);
    Field &operator=(const Value &value)
    {
        setValue(value);
        return *this;
    }
    operator Value() const { return value(); }

    // Binary data in pieces: each getChunk() continues where the last one of
    // this field and row stopped; the first appendChunk() of an edit
    // replaces the value, the next ones add to it.
    QByteArray getChunk(qsizetype size);
    bool appendChunk(const QByteArray &bytes);

private:
    Recordset *m_recordset;
    int m_index;
};

}  // namespace tiz::db
