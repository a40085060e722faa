#pragma once

// Excel 97-2003 workbooks written by the tests from their own BIFF8 records,
// in a compound file of 512-byte sectors: one sheet "Items", a cell format
// per number format the test names, and whatever cell records it adds.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <vector>

namespace tiz::test {

class BiffWorkbook
{
public:
    // Cell formats 0-14 are the style formats every workbook starts with,
    // 15 the general cell format; the cell formats added here follow.
    int addCellFormat(quint16 numberFormat)
    {
        m_cellFormats.push_back(numberFormat);
        return 15 + int(m_cellFormats.size()) - 1;
    }
    // A number format of the file's own (numbers from 164 on).
    void addNumberFormat(quint16 number, const QByteArray &code)
    {
        m_globals += record(0x041E, le16(number) + le16(quint16(code.size())) + QByteArray(1, '\0') + code);
    }
    void setDatesFrom1904() { m_globals += record(0x0022, le16(1)); }
    // The one sheet listed that many times over, each listing pointing at it.
    void listSheetTimes(int times) { m_listings = times; }

    void text(int row, int column, const QByteArray &latin1)
    {
        cell(row, column, record(0x0204, place(row, column, 15) + le16(quint16(latin1.size())) + QByteArray(1, '\0') + latin1));
    }
    void number(int row, int column, double value, int cellFormat = 15)
    {
        cell(row, column, record(0x0203, place(row, column, cellFormat) + le64(value)));
    }
    // A formula whose stored result is a number.
    void numberFormula(int row, int column, double result, int cellFormat = 15)
    {
        cell(row, column, formula(row, column, cellFormat, le64(result)));
    }
    // A formula whose text result follows in the records given (a STRING
    // record, perhaps continued).
    void textFormula(int row, int column, const QByteArray &resultRecords)
    {
        cell(row, column, formula(row, column, 15, QByteArray::fromHex("000000000000ffff")) + resultRecords);
    }

    // A formula whose stored result is the error of that code (0x07 #DIV/0!).
    void errorFormula(int row, int column, quint8 code)
    {
        cell(row, column, formula(row, column, 15, QByteArray::fromHex("0200") + QByteArray(1, char(code)) + QByteArray::fromHex("000000ffff")));
    }
    // An error typed as a cell's value (a BOOLERR record).
    void errorValue(int row, int column, quint8 code)
    {
        cell(row, column, record(0x0205, place(row, column, 15) + QByteArray(1, char(code)) + QByteArray(1, '\1')));
    }

    static QByteArray record(quint16 type, const QByteArray &data)
    {
        return le16(type) + le16(quint16(data.size())) + data;
    }
    // A STRING record of 8-bit characters as Excel writes it.
    static QByteArray stringRecord(const QByteArray &latin1)
    {
        return record(0x0207, le16(quint16(latin1.size())) + QByteArray(1, '\0') + latin1);
    }

    // The workbook stream: the globals, then the sheet.
    QByteArray stream() const
    {
        QByteArray globals = bof(0x0005) + record(0x0042, le16(1252)) + m_globals;
        for (int i = 0; i < 15; ++i)
            globals += xf(0, true);
        for (const quint16 format : m_cellFormats)
            globals += xf(format, false);
        const QByteArray name("Items");
        const QByteArray sst = record(0x00FC, le32(1) + le32(1) + le16(1) + QByteArray(1, '\0') + "x");
        const QByteArray eof = record(0x000A, {});
        const qsizetype boundSheetSize = 4 + 8 + name.size();
        const quint32 sheetStart = quint32(globals.size() + m_listings * boundSheetSize + sst.size() + eof.size());
        for (int i = 0; i < m_listings; ++i)
            globals += record(0x0085, le32(sheetStart) + QByteArray(2, '\0') + QByteArray(1, char(name.size()))
                                          + QByteArray(1, '\0') + name);
        globals += sst + eof;
        const QByteArray dimensions = record(0x0200, le32(0) + le32(quint32(m_rows)) + le16(0) + le16(quint16(m_columns)) + le16(0));
        return globals + bof(0x0010) + dimensions + m_cells + eof;
    }

    // The compound file holding the stream as "Workbook" (padded to the
    // size from which a stream no longer lives in the small-stream area).
    static QByteArray compoundFile(QByteArray stream)
    {
        if (stream.size() < 4096)
            stream.append(QByteArray(4096 - stream.size(), '\0'));
        const quint32 sectors = quint32((stream.size() + 511) / 512);
        stream.append(QByteArray(qsizetype(sectors) * 512 - stream.size(), '\0'));
        const quint32 directorySector = sectors;
        const quint32 fatSector = sectors + 1;
        QByteArray header = QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(16, '\0') + le16(0x3E) + le16(3)
                            + le16(0xFFFE) + le16(9) + le16(6) + QByteArray(6, '\0') + le32(0) + le32(1)
                            + le32(directorySector) + le32(0) + le32(4096) + le32(kEndOfChain) + le32(0)
                            + le32(kEndOfChain) + le32(0) + le32(fatSector);
        for (int i = 1; i < 109; ++i)
            header += le32(kFree);
        QByteArray fat;
        for (quint32 s = 1; s < sectors; ++s)
            fat += le32(s);
        fat += le32(kEndOfChain) + le32(kEndOfChain) + le32(0xFFFFFFFDu);
        while (fat.size() < 512)
            fat += le32(kFree);
        const QByteArray directory = entry(u"Root Entry", 5, kEndOfChain, 0, 1)
                                     + entry(u"Workbook", 2, 0, quint32(stream.size()), kFree)
                                     + QByteArray(256, '\0');
        return header + stream + directory + fat;
    }

    QByteArray file() const { return compoundFile(stream()); }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile out(path);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }

    static constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
    static constexpr quint32 kFree = 0xFFFFFFFFu;

    static QByteArray le16(quint16 value)
    {
        const quint16 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 2);
    }
    static QByteArray le32(quint32 value)
    {
        const quint32 little = qToLittleEndian(value);
        return QByteArray(reinterpret_cast<const char *>(&little), 4);
    }
    static QByteArray le64(double value)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &value, 8);
        const quint64 little = qToLittleEndian(bits);
        return QByteArray(reinterpret_cast<const char *>(&little), 8);
    }

private:
    static QByteArray bof(quint16 kind)
    {
        return record(0x0809, le16(0x0600) + le16(kind) + le16(0x0DBB) + le16(0x07CC) + le32(0) + le32(6));
    }
    static QByteArray xf(quint16 numberFormat, bool style)
    {
        return record(0x00E0, le16(0) + le16(numberFormat) + le16(style ? 0xFFF5 : 0x0001) + QByteArray(14, '\0'));
    }
    static QByteArray place(int row, int column, int cellFormat)
    {
        return le16(quint16(row)) + le16(quint16(column)) + le16(quint16(cellFormat));
    }
    static QByteArray formula(int row, int column, int cellFormat, const QByteArray &result)
    {
        // options, a reserved word and an empty expression
        return record(0x0006, place(row, column, cellFormat) + result + le16(0) + le32(0) + le16(0));
    }
    static QByteArray entry(const char16_t *name, char type, quint32 start, quint32 size, quint32 child)
    {
        const QString text = QString::fromUtf16(name);
        QByteArray bytes;
        for (const QChar c : text)
            bytes += le16(c.unicode());
        bytes += le16(0);
        const quint16 nameSize = quint16(bytes.size());
        bytes.append(QByteArray(64 - bytes.size(), '\0'));
        bytes += le16(nameSize) + QByteArray(1, type) + QByteArray(1, '\1') + le32(kFree) + le32(kFree) + le32(child)
                 + QByteArray(16 + 4 + 16, '\0') + le32(start) + le32(size) + le32(0);
        return bytes;
    }
    void cell(int row, int column, const QByteArray &records)
    {
        m_cells += records;
        m_rows = qMax(m_rows, row + 1);
        m_columns = qMax(m_columns, column + 1);
    }

    QByteArray m_globals;
    std::vector<quint16> m_cellFormats { 0 };
    QByteArray m_cells;
    int m_rows = 0;
    int m_columns = 0;
    int m_listings = 1;
};

}  // namespace tiz::test
