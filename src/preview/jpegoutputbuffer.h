#pragma once

#include <QByteArray>

#include <cstdint>

namespace tiz {

// The bytes of the file being built. It grows as needed; reserve() only
// avoids copies when the size is known in advance.
class JpegOutputBuffer
{
public:
    void reserve(qsizetype bytes) { bytes_.reserve(bytes); }

    void putByte(std::uint8_t byte) { bytes_.append(static_cast<char>(byte)); }
    // Two bytes, high byte first.
    void putWord(std::uint16_t word)
    {
        putByte(static_cast<std::uint8_t>(word >> 8));
        putByte(static_cast<std::uint8_t>(word & 0xFF));
    }
    void putBytes(const QByteArray& bytes) { bytes_.append(bytes); }

    qsizetype size() const { return bytes_.size(); }
    const QByteArray& bytes() const { return bytes_; }
    QByteArray take() { return std::move(bytes_); }

private:
    QByteArray bytes_;
};

}  // namespace tiz
