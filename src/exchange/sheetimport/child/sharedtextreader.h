#pragma once

#include "platform/db/value.h"

#include <QString>
#include <deque>

class QDataStream;

namespace tiz::sheetimport {

class SheetFootprint;

// Reads the texts SharedTextWriter wrote: a text met again is the same text
// as its first reading, held once.
class SharedTextReader
{
public:
    explicit SharedTextReader(QDataStream &in, SheetFootprint &footprint) : m_in(in), m_footprint(footprint) {}

    enum class Result { Read, Damaged, PastBound };
    Result read(QString *text);
    Result read(Value *value);

private:
    QDataStream &m_in;
    SheetFootprint &m_footprint;
    // A deque: the list grows without being copied whole, so that it
    // costs what SheetFootprint counts for it.
    std::deque<QString> m_texts;
};

}  // namespace tiz::sheetimport
