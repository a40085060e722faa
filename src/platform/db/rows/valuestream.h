#pragma once

#include "platform/db/value.h"

class QDataStream;

namespace tiz {

// A value written to a data stream and read back with its kind (Empty, Null,
// text, whole number, double, date, flag, bytes), as a reading program
// hands values to the program that started it.
class ValueStream
{
public:
    static void write(QDataStream &out, const Value &value);
    // False when the stream holds no whole value there.
    static bool read(QDataStream &in, Value *value);
};

}  // namespace tiz
