/*
 * Pulls the Workbook (or Book) stream out of a compound file and scans its BIFF records for
 * formula results and boolean cells. CompoundFile builds the allocation table from the header's
 * 109 slots and its chained extension sectors, then loads the mini table, the directory and the
 * mini stream. stream() then follows a big or mini chain chosen by the entry's size. readSheets
 * gathers each sheet's start offset from the globals, then scans each sheet to its end record.
 */
#include "exchange/sheetimport/xlsformulacells.h"

#include <QFile>
#include <bit>

namespace tiz::sheetimport {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFreeSector = 0xFFFFFFFFu;
// 1 GiB caps both the file that read() accepts and what one chain may gather.
constexpr qsizetype kMaxFile = qsizetype(1) << 30;

// Little-endian numbers of count bytes at a position; 0 past the end.
quint64 little(const QByteArray &bytes, qsizetype at, int count)
{
    // Any range not wholly inside the array gives 0; bytes are taken last to first, so 34 12 gives
    // 0x1234.
    if (at < 0 || at + count > bytes.size())
        return 0;
    quint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

quint16 u16(const QByteArray &bytes, qsizetype at)
{
    return quint16(little(bytes, at, 2));
}

quint32 u32(const QByteArray &bytes, qsizetype at)
{
    return quint32(little(bytes, at, 4));
}

// The compound file's allocation tables and its sector reading.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &file)
        : m_file(file)
    {
        static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || !file.startsWith(QByteArrayView(signature, 8)))
            return;
        // Sizes are stored as powers of two: shift 9 gives 512-byte sectors and miniShift 6 gives
        // 64-byte mini sectors.
        const int shift = u16(file, 0x1E);
        const int miniShift = u16(file, 0x20);
        // Shifts outside 7..16, or mini sectors not smaller than sectors, leave the file invalid.
        if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift)
            return;
        m_sectorSize = qsizetype(1) << shift;
        m_miniSectorSize = qsizetype(1) << miniShift;
        m_miniCutoff = u32(file, 0x38);
        // The sectors of the allocation table: 109 in the header, the rest in a chain.
        std::vector<quint32> fatSectors;
        for (int i = 0; i < 109; ++i)
            fatSectors.push_back(u32(file, 0x4C + 4 * i));
        quint32 difat = u32(file, 0x44);
        // Each extension sector holds sectorSize/4 - 1 sector numbers and, in its last slot, the
        // next extension sector; with 512-byte sectors that is 127 numbers plus the link. The
        // header's count, an end mark or a million entries each stop the walk.
        for (quint32 n = u32(file, 0x48); n > 0 && difat < kEndOfChain && fatSectors.size() < 1000000; --n) {
            const qsizetype at = offsetOf(difat);
            const qsizetype perSector = m_sectorSize / 4 - 1;
            for (qsizetype i = 0; i < perSector; ++i)
                fatSectors.push_back(u32(file, at + 4 * i));
            difat = u32(file, at + 4 * perSector);
        }
        for (const quint32 sector : fatSectors) {
            if (sector >= kEndOfChain || offsetOf(sector) + m_sectorSize > file.size())
                continue;
            for (qsizetype i = 0; i < m_sectorSize / 4; ++i)
                m_fat.push_back(u32(file, offsetOf(sector) + 4 * i));
        }
        const QByteArray miniFat = chain(m_fat, u32(file, 0x3C), -1, false);
        for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
            m_miniFat.push_back(u32(miniFat, i));
        m_directory = chain(m_fat, u32(file, 0x30), -1, false);
        m_valid = !m_fat.empty() && !m_directory.isEmpty();
        // The mini stream is loaded here, before stream() can follow a mini chain; its start and
        // size come from the directory's first entry.
        if (m_valid) // the root entry's stream holds the small streams
            m_miniStream = chain(m_fat, u32(m_directory, 0x74), qint64(u32(m_directory, 0x78)), false);
    }

    // The named stream of the root storage; empty when there is none.
    QByteArray stream(const QString &name) const
    {
        if (!m_valid)
            return {};
        for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
            // The stored length counts bytes including a two-byte terminator; clamped to 0..62, at
            // most 31 UTF-16 characters are compared, without regard to case.
            const int nameBytes = qBound(0, int(u16(m_directory, entry + 0x40)) - 2, 62);
            QString entryName;
            for (int i = 0; i < nameBytes / 2; ++i)
                entryName += QChar(u16(m_directory, entry + 2 * i));
            if (m_directory.at(entry + 0x42) != 2 || entryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(m_directory, entry + 0x74);
            const qint64 size = u32(m_directory, entry + 0x78);
            // Sizes below the cutoff are chained through the mini table, in mini sectors counted
            // from the mini stream's start.
            return size < m_miniCutoff ? chain(m_miniFat, start, size, true) : chain(m_fat, start, size, false);
        }
        return {};
    }

private:
    // The header fills the first sector-sized block: with 512-byte sectors, sector 0 starts at 512
    // and sector 3 at 2048.
    qsizetype offsetOf(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }

    // The sectors of a chain joined, cut to size (-1: whole sectors); empty
    // when the chain leaves the file or loops.
    QByteArray chain(const std::vector<quint32> &table, quint32 sector, qint64 size, bool mini) const
    {
        QByteArray bytes;
        const qsizetype unit = mini ? m_miniSectorSize : m_sectorSize;
        const QByteArray &source = mini ? m_miniStream : m_file;
        std::size_t steps = 0;
        while (sector < kEndOfChain && sector != kFreeSector) {
            const qsizetype at = mini ? qsizetype(sector) * unit : offsetOf(sector);
            // A sector past the source or the table, more steps than the table has entries (a
            // loop), or more than kMaxFile gathered gives an empty result.
            if (at + unit > source.size() || sector >= table.size() || ++steps > table.size()
                || bytes.size() > kMaxFile)
                return {};
            bytes.append(source.constData() + at, unit);
            sector = table[sector];
        }
        // Size 700 over 512-byte units: two sectors give 1024 bytes, cut to 700; too few bytes
        // gives empty.
        if (size >= 0) {
            if (bytes.size() < size)
                return {};
            bytes.truncate(qsizetype(size));
        }
        return bytes;
    }

    // Held by reference, so the bytes must outlive the CompoundFile.
    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_miniSectorSize = 64;
    qint64 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
    bool m_valid = false;
};

// A STRING record's text (BIFF8: length, flags, then 8- or 16-bit
// characters; BIFF5: length and 8-bit characters).
QString stringRecord(const QByteArray &data, bool biff8)
{
    const int length = u16(data, 0);
    if (!biff8)
        return QString::fromLatin1(data.constData() + 2, qMin<qsizetype>(length, data.size() - 2));
    // In BIFF8, bit 0 of the byte after the length marks 16-bit characters, which start at offset
    // 3; counts are clipped to the bytes present.
    const bool wide = data.size() > 2 && (data.at(2) & 0x01);
    const qsizetype at = 3;
    if (wide) {
        const qsizetype count = qMin<qsizetype>(length, (data.size() - at) / 2);
        QString text(count, Qt::Uninitialized);
        for (qsizetype i = 0; i < count; ++i)
            text[i] = QChar(u16(data, at + 2 * i));
        return text;
    }
    return QString::fromLatin1(data.constData() + at, qMin<qsizetype>(length, data.size() - at));
}

}  // namespace

QByteArray XlsFormulaCells::workbookStream(const QByteArray &file)
{
    const CompoundFile compound(file);
    QByteArray stream = compound.stream(QStringLiteral("Workbook"));
    return stream.isEmpty() ? compound.stream(QStringLiteral("Book")) : stream;
}

bool XlsFormulaCells::read(const QString &path)
{
    // Cleared first, so a failed read leaves no sheets from an earlier one.
    m_sheets.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFile)
        return false;
    const QByteArray stream = workbookStream(file.readAll());
    if (stream.isEmpty())
        return false;
    readSheets(stream);
    return true;
}

const XlsFormulaCells::Sheet &XlsFormulaCells::sheet(int index) const
{
    static const Sheet none;
    return index >= 0 && std::size_t(index) < m_sheets.size() ? m_sheets[std::size_t(index)] : none;
}

void XlsFormulaCells::readSheets(const QByteArray &stream)
{
    // The first record's data starts at byte 4; only version 0x0600 selects BIFF8 string decoding.
    const bool biff8 = u16(stream, 4) == 0x0600; // the first BOF's version
    // The sheets' BOF positions, from the workbook globals' BOUNDSHEET records.
    std::vector<quint32> starts;
    // Each record is a 2-byte type, a 2-byte length, then that many data bytes.
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const quint16 type = u16(stream, at);
        const quint16 length = u16(stream, at + 2);
        // The BOUNDSHEET data opens with the absolute stream offset of that sheet's BOF.
        if (type == 0x0085)
            starts.push_back(u32(stream, at + 4));
        if (type == 0x000A) // the globals end
            break;
        at += 4 + length;
    }
    for (const quint32 start : starts) {
        Sheet cells;
        std::pair<int, int> pendingString { -1, -1 }; // a formula whose text result follows
        for (qsizetype at = start; at + 4 <= stream.size();) {
            const quint16 type = u16(stream, at);
            const quint16 length = u16(stream, at + 2);
            const QByteArray data = stream.mid(at + 4, length);
            at += 4 + length;
            if (type == 0x000A) // the sheet ends
                break;
            const std::pair<int, int> place { u16(data, 0), u16(data, 2) };
            if (type == 0x0006 && data.size() >= 14) { // FORMULA
                Cell cell;
                // With bytes 12-13 at 0xFFFF the result is no number: byte 6 gives its kind (0
                // text, 1 boolean with its value in byte 8, 3 empty text).
                const bool special = u16(data, 12) == 0xFFFF;
                const int kind = quint8(data.at(6));
                if (!special) {
                    cell.value = Value(std::bit_cast<double>(little(data, 6, 8)));
                    cell.hasValue = true;
                } else if (kind == 0) { // text, in the STRING record that follows
                    // The cell is stored without a value; the next STRING record fills it, and
                    // without one it stays so, with no note.
                    pendingString = place;
                } else if (kind == 1) {
                    cell.value = Value(data.at(8) != 0);
                    cell.hasValue = true;
                } else if (kind == 3) {
                    cell.value = Value(QString());
                    cell.hasValue = true;
                } else {
                    cell.formulaNote = QStringLiteral("a formula whose result is an error");
                }
                cells[place] = cell;
            } else if (type == 0x0207 && pendingString.first >= 0) { // STRING
                // Only a STRING after a text-result formula counts; pendingString is reset so a
                // second one is ignored.
                Cell &cell = cells[pendingString];
                cell.value = Value(stringRecord(data, biff8));
                cell.hasValue = true;
                pendingString = { -1, -1 };
            } else if (type == 0x0205 && data.size() >= 8) { // BOOLERR
                Cell cell;
                // Byte 7 zero means byte 6 is the boolean; otherwise it is an error code.
                if (data.at(7) == 0) {
                    cell.value = Value(data.at(6) != 0);
                    cell.hasValue = true;
                } else {
                    cell.formulaNote = QStringLiteral("an error value");
                }
                cells[place] = cell;
            }
        }
        m_sheets.push_back(std::move(cells));
    }
}

}  // namespace tiz::sheetimport
