#pragma once

#include "platform/db/value.h"

#include <QHash>
#include <QString>
#include <utility>

class QDataStream;

namespace tiz::sheetimport {

class SheetFootprint;

// Writes the texts of an answer each once: a text met again goes as the
// number of its first writing, so that a text shared by many cells (the
// shared texts of an .xlsx, a repeated .ods cell) arrives shared and costs
// the reader what the file costs, not its size times the cells.
class SharedTextWriter
{
public:
    explicit SharedTextWriter(QDataStream &out, SheetFootprint &footprint) : m_out(out), m_footprint(footprint) {}

    // False once the texts written pass the footprint's bound.
    bool write(const QString &text);
    // A cell's value: a text as above, the other kinds as they are.
    bool write(const Value &value);

private:
    QDataStream &m_out;
    SheetFootprint &m_footprint;
    QHash<QString, quint32> m_numbers;
    // The texts written, by where their characters are held; each kept, so
    // that its storage is not given to another text while this writes.
    QHash<const QChar *, std::pair<quint32, QString>> m_numbersByStorage;
};

}  // namespace tiz::sheetimport
