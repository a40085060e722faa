#pragma once

#include <QByteArray>

namespace tiz::sheetimport {

// Little-endian numbers read from bytes of a file: 0 for bytes past the end,
// so that a record cut short never reads beyond its buffer.
class LittleEndian
{
public:
    static quint64 number(const QByteArray &bytes, qsizetype at, int count)
    {
        if (at < 0 || count < 0 || at > bytes.size() - count)
            return 0;
        quint64 value = 0;
        for (int i = count - 1; i >= 0; --i)
            value = (value << 8) | quint8(bytes.at(at + i));
        return value;
    }
    static quint16 u16(const QByteArray &bytes, qsizetype at) { return quint16(number(bytes, at, 2)); }
    static quint32 u32(const QByteArray &bytes, qsizetype at) { return quint32(number(bytes, at, 4)); }
};

}  // namespace tiz::sheetimport
