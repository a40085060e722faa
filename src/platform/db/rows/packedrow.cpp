#include "platform/db/rows/packedrow_p.h"

#include "platform/db/statements/valuebinding_p.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tiz::db {

namespace packedrow_detail {

    // The kind byte of a cell; the content that follows it is given with each.
    enum Tag : unsigned char {
        kEmpty,
        kNull,
        kTextNull,
        kTextLatin1,    // count, one byte per character
        kTextUtf16,     // count, two bytes per character
        kInteger,       // zigzag count
        kDouble,        // eight bytes
        kDoubleWhole,   // a whole double as a zigzag count
        kFalse,
        kTrue,
        kDateTimeInvalid,
        kDateTimeLocal, // the wall-clock day (zigzag count) and milliseconds into it (count)
        kDateTimeUtc,   // milliseconds since the epoch, zigzag count
        kBytesNull,
        kBytes,         // count, the bytes
    };

    // The largest whole double kept as a count: every whole number up to it is exact.
    constexpr double kWholeLimit = 9007199254740992.0;

    std::uint64_t zigzag(std::int64_t number)
    {
        return (static_cast<std::uint64_t>(number) << 1) ^ static_cast<std::uint64_t>(number >> 63);
    }

    std::int64_t unzigzag(std::uint64_t number)
    {
        return static_cast<std::int64_t>(number >> 1) ^ -static_cast<std::int64_t>(number & 1);
    }

    // The bytes of a row being packed.
    class PackWriter
    {
    public:
        std::vector<unsigned char> bytes;

        void tag(Tag value) { bytes.push_back(value); }
        void count(std::uint64_t number)
        {
            while (number >= 0x80) {
                bytes.push_back(static_cast<unsigned char>(number | 0x80));
                number >>= 7;
            }
            bytes.push_back(static_cast<unsigned char>(number));
        }
        void raw(const void *data, std::size_t size)
        {
            const auto *from = static_cast<const unsigned char *>(data);
            bytes.insert(bytes.end(), from, from + size);
        }
    };

    // Reading a packed row from its start.
    class PackReader
    {
    public:
        explicit PackReader(const unsigned char *at) : m_at(at) {}

        Tag tag() { return static_cast<Tag>(*m_at++); }
        std::uint64_t count()
        {
            std::uint64_t number = 0;
            int shift = 0;
            unsigned char byte = 0;
            do {
                byte = *m_at++;
                number |= std::uint64_t(byte & 0x7f) << shift;
                shift += 7;
            } while (byte & 0x80);
            return number;
        }
        const unsigned char *take(std::size_t size)
        {
            const unsigned char *from = m_at;
            m_at += size;
            return from;
        }

        void skipCell()
        {
            switch (tag()) {
            case kTextLatin1:
            case kBytes:
                take(count());
                break;
            case kTextUtf16:
                take(2 * count());
                break;
            case kInteger:
            case kDoubleWhole:
            case kDateTimeUtc:
                count();
                break;
            case kDateTimeLocal:
                count();
                count();
                break;
            case kDouble:
                take(sizeof(double));
                break;
            default:
                break;
            }
        }

        Value cell()
        {
            switch (tag()) {
            case kEmpty:
                return {};
            case kNull:
                return Value::null();
            case kTextNull:
                return Value(QString());
            case kTextLatin1: {
                const qsizetype size = qsizetype(count());
                if (size == 0)
                    return Value(QString::fromLatin1("", 0));
                return Value(QString::fromLatin1(reinterpret_cast<const char *>(take(size)), size));
            }
            case kTextUtf16: {
                const qsizetype size = qsizetype(count());
                QString text(size, Qt::Uninitialized);
                std::memcpy(text.data(), take(2 * std::size_t(size)), 2 * std::size_t(size));
                return Value(text);
            }
            case kInteger:
                return Value(static_cast<long long>(unzigzag(count())));
            case kDouble: {
                double number = 0;
                std::memcpy(&number, take(sizeof number), sizeof number);
                return Value(number);
            }
            case kDoubleWhole:
                return Value(static_cast<double>(unzigzag(count())));
            case kFalse:
                return Value(false);
            case kTrue:
                return Value(true);
            case kDateTimeInvalid:
                return Value(QDateTime());
            case kDateTimeLocal: {
                const QDate day = QDate::fromJulianDay(unzigzag(count()));
                return Value(ValueBinding::localDateTime(day, QTime::fromMSecsSinceStartOfDay(int(count()))));
            }
            case kDateTimeUtc:
                return Value(QDateTime::fromMSecsSinceEpoch(unzigzag(count()), Qt::UTC));
            case kBytesNull:
                return Value(QByteArray());
            case kBytes: {
                const qsizetype size = qsizetype(count());
                if (size == 0)
                    return Value(QByteArray("", 0));
                return Value(QByteArray(reinterpret_cast<const char *>(take(size)), size));
            }
            }
            return {};
        }

        const unsigned char *at() const { return m_at; }

    private:
        const unsigned char *m_at;
    };

    void packText(PackWriter &out, const QString &text)
    {
        if (text.isNull())
            return out.tag(kTextNull);
        const QChar *characters = text.constData();
        const qsizetype size = text.size();
        bool latin1 = true;
        for (qsizetype i = 0; i < size && latin1; ++i)
            latin1 = characters[i].unicode() < 0x100;
        out.tag(latin1 ? kTextLatin1 : kTextUtf16);
        out.count(std::uint64_t(size));
        if (!latin1)
            return out.raw(characters, 2 * std::size_t(size));
        const std::size_t start = out.bytes.size();
        out.bytes.resize(start + std::size_t(size));
        for (qsizetype i = 0; i < size; ++i)
            out.bytes[start + std::size_t(i)] = static_cast<unsigned char>(characters[i].unicode());
    }

    void packDouble(PackWriter &out, double number)
    {
        if (std::isfinite(number) && std::fabs(number) < kWholeLimit && number == std::trunc(number)
            && !(number == 0 && std::signbit(number))) {
            out.tag(kDoubleWhole);
            return out.count(zigzag(static_cast<std::int64_t>(number)));
        }
        out.tag(kDouble);
        out.raw(&number, sizeof number);
    }

    // False when the date cannot be kept exactly (a fixed offset or a time zone).
    // A local time is kept as its wall-clock day and time, the form the
    // drivers make it from (the text they read, through QDateTime(day, time)
    // or the day's start), so it is made again the same way; asking the
    // time-zone rules for its instant cost more than the rest of the row.
    bool packDateTime(PackWriter &out, const QDateTime &when)
    {
        if (!when.isValid()) {
            out.tag(kDateTimeInvalid);
            return true;
        }
        if (when.timeSpec() == Qt::UTC) {
            out.tag(kDateTimeUtc);
            out.count(zigzag(when.toMSecsSinceEpoch()));
            return true;
        }
        if (when.timeSpec() != Qt::LocalTime)
            return false;
        const QDate day = when.date();
        const QTime time = when.time();
        out.tag(kDateTimeLocal);
        out.count(zigzag(day.toJulianDay()));
        out.count(std::uint64_t(time.msecsSinceStartOfDay()));
        return true;
    }

    void packBytes(PackWriter &out, const QByteArray &bytes)
    {
        if (bytes.isNull())
            return out.tag(kBytesNull);
        out.tag(kBytes);
        out.count(std::uint64_t(bytes.size()));
        out.raw(bytes.constData(), std::size_t(bytes.size()));
    }

    bool packCell(PackWriter &out, const Value &value)
    {
        switch (value.kind()) {
        case Value::Kind::Empty:
            out.tag(kEmpty);
            return true;
        case Value::Kind::Null:
            out.tag(kNull);
            return true;
        case Value::Kind::Text:
            packText(out, value.toText());
            return true;
        case Value::Kind::Integer:
            out.tag(kInteger);
            out.count(zigzag(value.toInteger()));
            return true;
        case Value::Kind::Double:
            packDouble(out, value.toDouble());
            return true;
        case Value::Kind::Bool:
            out.tag(value.toBool() ? kTrue : kFalse);
            return true;
        case Value::Kind::DateTime:
            return packDateTime(out, value.toDateTime());
        case Value::Kind::Bytes:
            packBytes(out, value.toBytes());
            return true;
        }
        return false;
    }

} // namespace packedrow_detail

void PackedRow::Free::operator()(unsigned char *bytes) const
{
    std::free(bytes);
}

PackedRow PackedRow::pack(const std::vector<Value> &values)
{
    // One writer per thread: its buffer is reused from row to row.
    thread_local packedrow_detail::PackWriter out;
    out.bytes.clear();
    out.count(values.size());
    for (const Value &value : values)
        if (!packedrow_detail::packCell(out, value))
            return {};
    PackedRow packed;
    packed.m_bytes.reset(static_cast<unsigned char *>(std::malloc(out.bytes.size())));
    if (!packed.m_bytes)
        throw std::bad_alloc();
    std::memcpy(packed.m_bytes.get(), out.bytes.data(), out.bytes.size());
    return packed;
}

std::size_t PackedRow::cellCount() const
{
    return m_bytes ? std::size_t(packedrow_detail::PackReader(m_bytes.get()).count()) : 0;
}

Value PackedRow::cell(std::size_t index) const
{
    if (!m_bytes)
        return {};
    packedrow_detail::PackReader in(m_bytes.get());
    if (index >= in.count())
        return {};
    for (std::size_t i = 0; i < index; ++i)
        in.skipCell();
    return in.cell();
}

std::vector<Value> PackedRow::unpack() const
{
    std::vector<Value> values;
    if (!m_bytes)
        return values;
    packedrow_detail::PackReader in(m_bytes.get());
    values.resize(std::size_t(in.count()));
    for (Value &value : values)
        value = in.cell();
    return values;
}

std::size_t PackedRow::byteSize() const
{
    if (!m_bytes)
        return 0;
    packedrow_detail::PackReader in(m_bytes.get());
    for (std::size_t cells = std::size_t(in.count()); cells > 0; --cells)
        in.skipCell();
    return std::size_t(in.at() - m_bytes.get());
}

}  // namespace tiz::db
