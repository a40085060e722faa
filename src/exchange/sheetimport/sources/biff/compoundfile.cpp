#include "exchange/sheetimport/sources/biff/compoundfile.h"

#include "exchange/sheetimport/sources/biff/littleendian.h"

#include <algorithm>

namespace tiz::sheetimport {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kFreeSector = 0xFFFFFFFFu;
constexpr int kHeaderFatSectors = 109;

QString loopingChain()
{
    return QStringLiteral("a chain of its sectors runs in a loop");
}

QString tableLongerThanFile()
{
    return QStringLiteral("its table of sectors is longer than the file can hold");
}

qsizetype ceilingOf(qsizetype amount, qsizetype step)
{
    return (amount + step - 1) / step;
}

}  // namespace

CompoundFile::CompoundFile(const QByteArray &file)
    : m_file(file)
{
    static const char signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    if (file.size() < 512 || !file.startsWith(QByteArrayView(signature, 8)))
        return;
    const int shift = LittleEndian::u16(file, 0x1E);
    const int miniShift = LittleEndian::u16(file, 0x20);
    if (shift < 7 || shift > 16 || miniShift < 2 || miniShift >= shift)
        return;
    m_sectorSize = qsizetype(1) << shift;
    m_miniSectorSize = qsizetype(1) << miniShift;
    m_miniCutoff = LittleEndian::u32(file, 0x38);
    const std::vector<quint32> tableSectors = fatSectors();
    if (!m_damage.isEmpty())
        return;
    // Entries past the file's last sector name nothing a chain could read.
    const std::size_t usable = std::size_t(sectorCount());
    for (const quint32 sector : tableSectors) {
        if (sector >= kEndOfChain || offsetOf(sector) + m_sectorSize > file.size())
            continue;
        for (qsizetype i = 0; i < m_sectorSize / 4 && m_fat.size() < usable; ++i)
            m_fat.push_back(LittleEndian::u32(file, offsetOf(sector) + 4 * i));
    }
    const QByteArray miniFat = chain(m_fat, LittleEndian::u32(file, 0x3C), -1, false);
    for (qsizetype i = 0; i + 4 <= miniFat.size(); i += 4)
        m_miniFat.push_back(LittleEndian::u32(miniFat, i));
    m_directory = chain(m_fat, LittleEndian::u32(file, 0x30), -1, false);
    m_valid = m_damage.isEmpty() && !m_fat.empty() && !m_directory.isEmpty();
    if (m_valid) // the root entry's stream holds the small streams
        m_miniStream = chain(m_fat, LittleEndian::u32(m_directory, 0x74),
                             qint64(LittleEndian::u32(m_directory, 0x78)), false);
}

qsizetype CompoundFile::sectorCount() const
{
    return m_file.size() / m_sectorSize - 1;
}

// The sectors of the allocation table: 109 in the header, the rest in the
// chain of DIFAT sectors. The table needs no more sectors than it takes to
// describe every sector of the file: a header or a chain that says more is
// damage, refused before FreeXL walks it (trusting it, a small file costs
// minutes and gigabytes).
std::vector<quint32> CompoundFile::fatSectors()
{
    std::vector<quint32> sectors;
    for (int i = 0; i < kHeaderFatSectors; ++i)
        sectors.push_back(LittleEndian::u32(m_file, 0x4C + 4 * i));
    const qsizetype perSector = m_sectorSize / 4 - 1;
    std::vector<bool> passed(std::size_t(qMax<qsizetype>(sectorCount(), 0)), false);
    const quint32 difatCount = LittleEndian::u32(m_file, 0x48);
    quint32 difat = LittleEndian::u32(m_file, 0x44);
    for (quint32 n = difatCount; n > 0 && difat < kEndOfChain; --n) {
        if (difat >= passed.size())
            break; // past the end of the file: the table ends here
        if (passed[difat]) {
            m_damage = loopingChain();
            return {};
        }
        passed[difat] = true;
        const qsizetype at = offsetOf(difat);
        for (qsizetype i = 0; i < perSector; ++i)
            sectors.push_back(LittleEndian::u32(m_file, at + 4 * i));
        difat = LittleEndian::u32(m_file, at + 4 * perSector);
    }
    const qsizetype fileSectors = ceilingOf(qMax<qsizetype>(m_file.size() - m_sectorSize, 0), m_sectorSize);
    const qsizetype mostFatSectors = ceilingOf(fileSectors, m_sectorSize / 4);
    const qsizetype mostDifatSectors = ceilingOf(qMax<qsizetype>(mostFatSectors - kHeaderFatSectors, 0), perSector);
    const auto listed = std::count_if(sectors.begin(), sectors.end(), [](quint32 s) { return s < kEndOfChain; });
    // A chain that goes on past the sectors its header counts is longer too.
    const bool goesOn = difatCount > 0 && difat < kEndOfChain && difat < passed.size();
    if (difatCount > quint64(mostDifatSectors) || LittleEndian::u32(m_file, 0x2C) > quint64(mostFatSectors)
        || listed > mostFatSectors || goesOn) {
        m_damage = tableLongerThanFile();
        return {};
    }
    return sectors;
}

QByteArray CompoundFile::stream(const QString &name) const
{
    if (!m_valid)
        return {};
    for (qsizetype entry = 0; entry + 128 <= m_directory.size(); entry += 128) {
        const int nameBytes = qBound(0, int(LittleEndian::u16(m_directory, entry + 0x40)) - 2, 62);
        QString entryName;
        for (int i = 0; i < nameBytes / 2; ++i)
            entryName += QChar(LittleEndian::u16(m_directory, entry + 2 * i));
        if (m_directory.at(entry + 0x42) != 2 || entryName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        const quint32 start = LittleEndian::u32(m_directory, entry + 0x74);
        const qint64 size = LittleEndian::u32(m_directory, entry + 0x78);
        return size < m_miniCutoff ? chain(m_miniFat, start, size, true) : chain(m_fat, start, size, false);
    }
    return {};
}

// Empty when the chain leaves the file or the table, and when it loops
// (then damage() says so).
QByteArray CompoundFile::chain(const std::vector<quint32> &table, quint32 sector, qint64 size, bool mini) const
{
    QByteArray bytes;
    const qsizetype unit = mini ? m_miniSectorSize : m_sectorSize;
    const QByteArray &source = mini ? m_miniStream : m_file;
    std::vector<bool> passed(table.size(), false);
    while (sector < kEndOfChain && sector != kFreeSector) {
        const qsizetype at = mini ? qsizetype(sector) * unit : offsetOf(sector);
        if (sector >= table.size() || at + unit > source.size())
            return {};
        if (passed[sector]) {
            m_damage = loopingChain();
            return {};
        }
        passed[sector] = true;
        bytes.append(source.constData() + at, unit);
        sector = table[sector];
    }
    if (size >= 0) {
        if (bytes.size() < size)
            return {};
        bytes.truncate(qsizetype(size));
    }
    return bytes;
}

}  // namespace tiz::sheetimport
