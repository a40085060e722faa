#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace tiz {

// The bytes of the file being built. It grows as needed; reserve() only
// saves copies when the size is known in advance.
class JpegOutputBuffer
{
public:
    void reserve(qsizetype bytes)
    {
        if (bytes > bytes_.size())
            resize(bytes);
    }

    // Makes room for `bytes` more, so that many putUnchecked() calls are safe.
    void ensureRoom(qsizetype bytes)
    {
        if (size_ + bytes > bytes_.size())
            resize(std::max(size_ + bytes, bytes_.size() * 2 + 4096));
    }
    void putUnchecked(std::uint8_t byte) { data_[size_++] = byte; }

    void putByte(std::uint8_t byte)
    {
        ensureRoom(1);
        putUnchecked(byte);
    }
    // Two bytes, high byte first.
    void putWord(std::uint16_t word)
    {
        putByte(static_cast<std::uint8_t>(word >> 8));
        putByte(static_cast<std::uint8_t>(word & 0xFF));
    }
    void putBytes(const QByteArray& bytes)
    {
        ensureRoom(bytes.size());
        std::copy(bytes.cbegin(), bytes.cend(), reinterpret_cast<char*>(data_ + size_));
        size_ += bytes.size();
    }

    qsizetype size() const { return size_; }
    // The bytes written; the buffer is empty afterwards.
    QByteArray take()
    {
        bytes_.truncate(size_);
        size_ = 0;
        data_ = nullptr;
        return std::exchange(bytes_, QByteArray());
    }

private:
    void resize(qsizetype bytes)
    {
        bytes_.resize(bytes);
        data_ = reinterpret_cast<std::uint8_t*>(bytes_.data());
    }

    QByteArray bytes_;
    std::uint8_t* data_ = nullptr;
    qsizetype size_ = 0;
};

}  // namespace tiz
