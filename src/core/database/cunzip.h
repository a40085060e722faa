#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

// Lists and extracts the entries of a zip archive.
class cUnzip
{
public:
    const QString &ZipFile() const { return m_zipFile; }
    // A new archive forgets the entries listed before.
    void setZipFile(const QString &path);
    QString UnzipFolder;
    // Recreate the archive's folders below UnzipFolder (false: names alone).
    bool UseFolderNames = false;
    // Replace a file of the entry's name; false keeps the existing file.
    bool OverwriteExisting = false;

    // Reads the entry list. False with the reason in lastError() when the
    // file is missing or no readable zip archive.
    bool Directory();
    int FileCount() const { return int(m_entries.size()); }
    // Per entry, 1-based, in archive order.
    QString FileName(int index) const { return entry(index).name; }
    QString FileDirectory(int index) const { return entry(index).folder; }
    qint64 FileSize(int index) const { return entry(index).size; }
    qint64 FilePackedSize(int index) const { return entry(index).packedSize; }
    int FileCompressionRatio(int index) const;
    QDateTime FileDate(int index) const { return entry(index).date; }
    quint32 FileCRC(int index) const { return entry(index).crc; }
    QString FileCompressionMethod(int index) const { return entry(index).method; }
    bool FileEncrypted(int index) const { return entry(index).encrypted; }
    bool FileSelected(int index) const { return entry(index).selected; }
    void setFileSelected(int index, bool selected);

    // Extracts the selected entries into UnzipFolder. True when every one
    // was written (or kept, as OverwriteExisting says); false with the
    // reason in lastError() otherwise. A damaged entry leaves no file.
    bool Unzip();
    // Told how far the unzip is (`written` of `total` bytes, the sizes the
    // archive states for the selected entries) at each piece written;
    // false stops it there, leaving no file of the entry.
    std::function<bool(qint64 written, qint64 total)> Progress;
    // The most bytes the selected entries may take together unpacked (0:
    // no bound). An entry that reaches past it is stopped before it writes
    // past it, leaving no file, and outputBoundReached() says so.
    qint64 LargestOutput = 0;
    bool outputBoundReached() const { return m_boundReached; }
    bool stopped() const { return m_stopped; }
    const QString &lastError() const { return m_lastError; }

private:
    struct Entry
    {
        QString path;  // as stored, '/' separated
        QString folder;
        QString name;
        qint64 size = 0;
        qint64 packedSize = 0;
        QDateTime date;
        quint32 crc = 0;
        QString method;
        bool encrypted = false;
        bool selected = true;
    };
    const Entry &entry(int index) const;
    bool fail(const QString &message);

    QString m_zipFile;
    QList<Entry> m_entries;
    QString m_lastError;
    bool m_boundReached = false;
    bool m_stopped = false;
};
