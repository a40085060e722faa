#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace tiz::sheetimport {

// A compound document (the container of an .xls workbook): its allocation
// tables, its directory and the streams of its root storage. Every chain is
// walked at most once over each sector: a chain that comes back to a sector
// it has passed makes the file damaged, never a walk without end or a table
// larger than the file.
class CompoundFile
{
public:
    explicit CompoundFile(const QByteArray &file);

    // Why the file's structure cannot be trusted (a chain of its sectors
    // loops); empty when it can.
    const QString &damage() const { return m_damage; }

    // The named stream of the root storage; empty when there is none, when
    // its chain leaves the file or loops (damage() then says so).
    QByteArray stream(const QString &name) const;

private:
    qsizetype offsetOf(quint32 sector) const { return (qsizetype(sector) + 1) * m_sectorSize; }
    qsizetype sectorCount() const;
    std::vector<quint32> fatSectors();
    // The sectors of a chain joined, cut to size (-1: whole sectors).
    QByteArray chain(const std::vector<quint32> &table, quint32 sector, qint64 size, bool mini) const;

    const QByteArray &m_file;
    qsizetype m_sectorSize = 512;
    qsizetype m_miniSectorSize = 64;
    qint64 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    QByteArray m_directory;
    QByteArray m_miniStream;
    bool m_valid = false;
    mutable QString m_damage;
};

}  // namespace tiz::sheetimport
