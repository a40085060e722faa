/*
 * Builds a Jet 4 database file in memory as a list of 4096-byte pages, then saves it.
 * Jet4Writer::bytes adds the header page, a blank page 1 kept for usage maps, the catalogue's
 * definition page 2 and one blank definition page per table. It then packs each table's rows with
 * RowPacker into data pages filled by RowPages, sending long memo text to long-value pages that
 * all tables share. Usage maps and definition pages are written last, because each definition page
 * records the address of its table's map row. write turns a thrown std::runtime_error into a false
 * return with its message.
 */
#include "jet4writer.h"

#include <QDate>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace tiz::testsupport {

namespace jet4writer_detail {

// Each page, the header included, is this size, so joined() puts page n at byte n * 4096.
constexpr int kPageSize = 4096;
constexpr int kRowCountAt = 12;          // data pages: number of rows
constexpr int kFirstRowOffsetAt = 14;    // data pages: the rows' offsets
// 4096 - 14 - 2 = 4080: the largest row that fits alone on a fresh page, leaving room for the page
// header and one 2-byte offset entry.
constexpr int kLargestRow = kPageSize - kFirstRowOffsetAt - 2;
// Counted in UTF-16 bytes, so up to 512 code units of memo text can stay inline.
constexpr int kLargestInlineMemo = 1024; // bytes of text kept in the row
// The third page added in bytes(), which asserts this number.
constexpr quint32 kCatalogPage = 2;
constexpr unsigned char kOleType = 0x0b;

// Little-endian store that overwrites existing bytes; bits above 16 are dropped. For example, 1252
// becomes 0xE4, 0x04.
void put16(QByteArray &bytes, int at, quint32 value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char((value >> 8) & 0xff);
}

void put32(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

void append16(QByteArray &bytes, quint32 value)
{
    bytes.append(char(value & 0xff));
    bytes.append(char((value >> 8) & 0xff));
}

void append32(QByteArray &bytes, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

void append64(QByteArray &bytes, quint64 value)
{
    for (int i = 0; i < 8; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// Copies the IEEE bits into an integer and appends them through shifts, so the byte order is
// little-endian on any host.
void appendDouble(QByteArray &bytes, double value)
{
    quint64 raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    append64(bytes, raw);
}

// One code unit per QChar, so a surrogate pair takes two units and the byte count is always twice
// QString::size(); the text-length checks rely on this.
QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (QChar unit : text)
        append16(bytes, unit.unicode());
    return bytes;
}

// The stream cipher that scrambles part of the header page.
void rc4(const unsigned char *key, int keyLength, unsigned char *data, int length)
{
    unsigned char state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = static_cast<unsigned char>(i);
    unsigned char j = 0;
    // Key schedule: permutes the state once, cycling through the key bytes.
    for (int i = 0; i < 256; ++i) {
        j = static_cast<unsigned char>(j + state[i] + key[i % keyLength]);
        std::swap(state[i], state[j]);
    }
    unsigned char x = 0;
    unsigned char y = 0;
    // Each data byte is XORed with the next keystream byte, so running the same key over the bytes
    // again restores them.
    for (int n = 0; n < length; ++n) {
        x = static_cast<unsigned char>(x + 1);
        y = static_cast<unsigned char>(y + state[x]);
        std::swap(state[x], state[y]);
        data[n] ^= state[static_cast<unsigned char>(state[x] + state[y])];
    }
}

QByteArray headerPage()
{
    QByteArray page(kPageSize, '\0');
    page[1] = 0x01;
    const char signature[] = "Standard Jet DB";
    std::memcpy(page.data() + 4, signature, sizeof signature);
    page[0x14] = 0x01; // Jet 4
    put16(page, 0x3c, 1252); // code page
    put32(page, 0x3e, 0);    // no page encryption
    put16(page, 0x6e, 0x0409); // sort order: General
    const unsigned char key[4] = { 0xc7, 0xda, 0x39, 0x6b };
    // The 128 scrambled bytes start at 0x18 and include the code page at 0x3c and the sort order
    // at 0x6e, so those fields must be written before this call.
    rc4(key, 4, reinterpret_cast<unsigned char *>(page.data()) + 0x18, 128);
    return page;
}

// Any type other than text, memo or OLE counts as fixed, unknown ones included; fixedSize gives
// those 0 bytes.
bool isFixed(unsigned char type)
{
    return type != static_cast<unsigned char>(JetType::Text)
        && type != static_cast<unsigned char>(JetType::Memo) && type != kOleType;
}

// Bytes a value takes in the fixed part of a row; it must match what fixedBytes appends.
int fixedSize(unsigned char type)
{
    switch (static_cast<JetType>(type)) {
    case JetType::Boolean:
        return 0; // the value lives in the null mask
    case JetType::Integer:
        return 2;
    case JetType::Long:
        return 4;
    case JetType::Currency:
    case JetType::Double:
    case JetType::DateTime:
        return 8;
    default:
        return 0;
    }
}

// Where one column sits in a packed row: fixedOffset applies only to fixed columns and varIndex
// only to variable ones.
struct ColumnLayout
{
    QString name;
    unsigned char type = 0;
    int length = 0;      // defined length in bytes
    int fixedOffset = 0; // in the fixed part of a row
    int varIndex = 0;    // among the variable columns
};

// rows points at a JetTable's rows or at the local catalogue rows and is not owned; dataPages is
// filled in only after the rows are packed.
struct TableLayout
{
    QString name;
    bool system = false;
    std::vector<ColumnLayout> columns;
    const std::vector<std::vector<Value>> *rows = nullptr;
    int varCount = 0;
    quint32 definitionPage = 0;
    std::vector<quint32> dataPages;
};

// Gives offsets in column order. For example, Long, Text(128), Integer gives the Long offset 0 and
// length 4, the Text varIndex 0 and length 256, and the Integer offset 4 and length 2. A Boolean
// gets length 1 but moves no offset; memo and OLE get length 0.
TableLayout layoutOf(const QString &name, const std::vector<std::pair<QString, std::pair<unsigned char, int>>> &columns)
{
    TableLayout layout;
    layout.name = name;
    int fixedOffset = 0;
    for (const auto &[columnName, typeAndSize] : columns) {
        ColumnLayout column;
        column.name = columnName;
        column.type = typeAndSize.first;
        if (isFixed(column.type)) {
            column.length = column.type == static_cast<unsigned char>(JetType::Boolean)
                ? 1
                : fixedSize(column.type);
            column.fixedOffset = fixedOffset;
            fixedOffset += fixedSize(column.type);
        } else {
            column.length = column.type == static_cast<unsigned char>(JetType::Text)
                ? typeAndSize.second * 2
                : 0;
            column.varIndex = layout.varCount++;
        }
        layout.columns.push_back(column);
    }
    return layout;
}

// The pages of the file, in order.
class PageFile
{
public:
    // Page numbers are positions in the order pages were added.
    quint32 add(QByteArray page)
    {
        m_pages.push_back(std::move(page));
        return static_cast<quint32>(m_pages.size() - 1);
    }
    // The reference is invalidated by a later add, so callers take it only after any add they
    // make.
    QByteArray &operator[](quint32 number) { return m_pages[number]; }
    QByteArray joined() const
    {
        QByteArray all;
        all.reserve(static_cast<qsizetype>(m_pages.size()) * kPageSize);
        for (const QByteArray &page : m_pages)
            all.append(page);
        return all;
    }

private:
    std::vector<QByteArray> m_pages;
};

// Fills data pages of one owner (a table's definition page, or the long
// values) with rows, from the end of each page down.
class RowPages
{
public:
    // Each new page gets owner at offset 4, or the "LVAL" marker instead when longValues is set.
    RowPages(PageFile &file, quint32 owner, bool longValues)
        : m_file(file), m_owner(owner), m_longValues(longValues)
    {
    }

    // The row's address: page number shifted by 8, or'ed with its index.
    quint32 add(const QByteArray &row)
    {
        if (row.size() > kLargestRow)
            throw std::runtime_error("a row is wider than a page");
        // A new page is started when none is open, when the page already holds 255 rows (the row
        // index must fit the address's low byte), or when one more offset entry would run into the
        // lowest row. For example, with 3 rows and the free end at 3000, the next row may be up to
        // 3000 - 22 = 2978 bytes. Earlier pages are never returned to.
        if (!m_open || m_rows == 255
            || kFirstRowOffsetAt + 2 * (m_rows + 1) > m_freeEnd - row.size())
            startPage();
        QByteArray &page = m_file[m_page];
        m_freeEnd -= static_cast<int>(row.size());
        std::memcpy(page.data() + m_freeEnd, row.constData(), static_cast<size_t>(row.size()));
        put16(page, kFirstRowOffsetAt + 2 * m_rows, static_cast<quint32>(m_freeEnd));
        ++m_rows;
        put16(page, kRowCountAt, static_cast<quint32>(m_rows));
        // Free space kept at offset 2: the gap between the end of the offset table and the lowest
        // row.
        put16(page, 2, static_cast<quint32>(m_freeEnd - (kFirstRowOffsetAt + 2 * m_rows)));
        // For example, page 5, third row gives 0x502.
        return (m_page << 8) | static_cast<quint32>(m_rows - 1);
    }
    const std::vector<quint32> &pages() const { return m_pages; }

private:
    void startPage()
    {
        QByteArray page(kPageSize, '\0');
        // Byte 0 here is 0x01, against 0x02 on definition pages.
        page[0] = 0x01;
        page[1] = 0x01;
        if (m_longValues)
            std::memcpy(page.data() + 4, "LVAL", 4);
        else
            put32(page, 4, m_owner);
        m_page = m_file.add(page);
        m_pages.push_back(m_page);
        m_rows = 0;
        m_freeEnd = kPageSize;
        m_open = true;
    }

    PageFile &m_file;
    quint32 m_owner;
    bool m_longValues;
    bool m_open = false;
    quint32 m_page = 0;
    int m_rows = 0;
    int m_freeEnd = kPageSize;
    std::vector<quint32> m_pages;
};

// Returns empty for Boolean and unknown types. An Integer keeps only 16 bits (70000 becomes 4464),
// and currency is scaled by 10000 and rounded (1.23456 becomes 12346).
QByteArray fixedBytes(const ColumnLayout &column, const Value &value)
{
    QByteArray bytes;
    switch (static_cast<JetType>(column.type)) {
    case JetType::Integer:
        append16(bytes, static_cast<quint32>(static_cast<qint16>(value.toInteger())));
        break;
    case JetType::Long:
        append32(bytes, static_cast<quint32>(static_cast<qint32>(value.toInteger())));
        break;
    case JetType::Currency:
        append64(bytes, static_cast<quint64>(std::llround(value.toDouble() * 10000.0)));
        break;
    case JetType::Double:
        appendDouble(bytes, value.toDouble());
        break;
    case JetType::DateTime: {
        const QDateTime when = value.toDateTime();
        // Days since 1899-12-30 plus the fraction of the day, from the stored date and time
        // without zone conversion. For example, 1900-01-01 12:00 gives 2 + 0.5 = 2.5.
        const double days = static_cast<double>(QDate(1899, 12, 30).daysTo(when.date()))
            + when.time().msecsSinceStartOfDay() / 86400000.0;
        appendDouble(bytes, days);
        break;
    }
    default:
        break;
    }
    return bytes;
}

// One row in the layout the data pages keep: the column count, the fixed
// columns, the variable columns, the end of the data, the variable
// columns' offsets (last first), their count and the null mask.
class RowPacker
{
public:
    RowPacker(const TableLayout &table, RowPages &longValues)
        : m_table(table), m_longValues(longValues)
    {
    }

    // Though const, packing adds to the long-value pages through the referenced RowPages. Each
    // pass of the loop marks one more memo out of row, so it stops after at most as many passes as
    // there are memo columns.
    QByteArray pack(const std::vector<Value> &values) const
    {
        if (values.size() != m_table.columns.size())
            throw std::runtime_error("a row has the wrong number of values");
        std::vector<bool> outOfRow(values.size(), false);
        QByteArray row = packWith(values, outOfRow);
        while (row.size() > kLargestRow) {
            // Move the longest memo still in the row to a page of its own.
            int longest = -1;
            qsizetype longestSize = 0;
            for (size_t i = 0; i < values.size(); ++i) {
                // Compares lengths in UTF-16 units; on a tie the earlier column wins, since the
                // test is strict.
                if (m_table.columns[i].type == static_cast<unsigned char>(JetType::Memo)
                    && !outOfRow[i] && !values[i].isEmptyOrNull()
                    && values[i].toText().size() > longestSize) {
                    longest = static_cast<int>(i);
                    longestSize = values[i].toText().size();
                }
            }
            if (longest < 0)
                throw std::runtime_error("a row is wider than a page");
            outOfRow[static_cast<size_t>(longest)] = true;
            row = packWith(values, outOfRow);
        }
        return row;
    }

private:
    // The top bits of the 4-byte length choose the form: 0x80000000 for text inline after 8 zero
    // bytes, 0x40000000 for a single long-value row whose address follows, and no flag for a
    // chain. For example, 600 characters (1200 bytes) exceed 1024 and go to one long-value row
    // even when outOfRow is false.
    QByteArray memoBytes(const Value &value, bool outOfRow) const
    {
        const QByteArray text = utf16le(value.toText());
        QByteArray bytes;
        const auto length = static_cast<quint32>(text.size());
        if (!outOfRow && text.size() <= kLargestInlineMemo) {
            append32(bytes, length | 0x80000000u);
            append32(bytes, 0);
            append32(bytes, 0);
            bytes.append(text);
        } else if (text.size() <= kLargestRow) {
            append32(bytes, length | 0x40000000u);
            append32(bytes, m_longValues.add(text));
            append32(bytes, 0);
        } else {
            // Longer than a page holds: a chain of rows, each beginning with
            // the pointer to the next (0 after the last), written last first.
            constexpr qsizetype kPiece = kLargestRow - 4;
            quint32 next = 0;
            // With kPiece 4076 and 10000 bytes, pieces start at 8152 (1848 bytes), 4076 and 0.
            // Writing the last piece first means each row already knows its successor's address,
            // and next ends as the first piece's address.
            for (qsizetype at = (text.size() - 1) / kPiece * kPiece; at >= 0; at -= kPiece) {
                QByteArray row;
                append32(row, next);
                row.append(text.mid(at, kPiece));
                next = m_longValues.add(row);
            }
            append32(bytes, length);
            append32(bytes, next);
            append32(bytes, 0);
        }
        return bytes;
    }

    // The null-mask bit is set for a present value, and for a boolean it holds the value itself.
    // Fixed values are appended in column order with the same sizes layoutOf used, so they land at
    // each column's fixedOffset; a null fixed value becomes zeros.
    QByteArray packWith(const std::vector<Value> &values, const std::vector<bool> &outOfRow) const
    {
        const auto columnCount = static_cast<quint32>(m_table.columns.size());
        QByteArray row;
        append16(row, columnCount);
        QByteArray nullMask((columnCount + 7) / 8, '\0');
        for (size_t i = 0; i < values.size(); ++i) {
            const ColumnLayout &column = m_table.columns[i];
            const Value &value = values[i];
            const bool present = column.type == static_cast<unsigned char>(JetType::Boolean)
                ? !value.isEmptyOrNull() && value.toBool()
                : !value.isEmptyOrNull();
            if (present)
                nullMask[static_cast<qsizetype>(i / 8)] = char(nullMask[static_cast<qsizetype>(i / 8)] | (1 << (i % 8)));
            if (!isFixed(column.type) || column.type == static_cast<unsigned char>(JetType::Boolean))
                continue;
            if (value.isEmptyOrNull())
                row.append(QByteArray(fixedSize(column.type), '\0'));
            else
                row.append(fixedBytes(column, value));
        }
        if (m_table.varCount > 0) {
            std::vector<quint32> offsets;
            for (size_t i = 0; i < values.size(); ++i) {
                const ColumnLayout &column = m_table.columns[i];
                if (isFixed(column.type))
                    continue;
                // An offset is recorded even for a null or OLE value; since nothing is appended,
                // it reads as zero length. OLE content is never written.
                offsets.push_back(static_cast<quint32>(row.size()));
                const Value &value = values[i];
                if (value.isEmptyOrNull() || column.type == kOleType)
                    continue;
                if (column.type == static_cast<unsigned char>(JetType::Memo)) {
                    row.append(memoBytes(value, outOfRow[i]));
                } else {
                    const QString text = value.toText();
                    // The size is in code units against a byte length. For example, a column of
                    // size 50 takes up to 50 units.
                    if (text.size() * 2 > column.length)
                        throw std::runtime_error("a text is longer than its column");
                    row.append(utf16le(text));
                }
            }
            // Example: Long 7 and Text "ab" give 2 count, 4 long, 4 text bytes at offset 6, end
            // 10, offset 6, count 1 and one mask byte: 17 bytes.
            append16(row, static_cast<quint32>(row.size())); // end of the data
            for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
                append16(row, *offset);
            append16(row, static_cast<quint32>(offsets.size()));
        }
        row.append(nullMask);
        return row;
    }

    const TableLayout &m_table;
    RowPages &m_longValues;
};

// Writes one 25-byte descriptor per column from offset 63, then the names as length-prefixed
// UTF-16. It throws once either part would pass the page end.
QByteArray definitionPage(const TableLayout &table, quint32 usageMap, quint32 freeMap)
{
    QByteArray page(kPageSize, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    put32(page, 16, static_cast<quint32>(table.rows->size()));
    page[40] = table.system ? 0x53 : 0x4e;
    const auto columnCount = static_cast<quint32>(table.columns.size());
    put16(page, 41, columnCount);
    put16(page, 43, static_cast<quint32>(table.varCount));
    put16(page, 45, columnCount);
    put32(page, 47, 0); // logical indexes
    put32(page, 51, 0); // index entries
    put32(page, 55, usageMap);
    put32(page, 59, freeMap);
    int at = 63;
    for (quint32 number = 0; number < columnCount; ++number) {
        const ColumnLayout &column = table.columns[number];
        if (at + 25 > kPageSize)
            throw std::runtime_error("a table definition is larger than a page");
        page[at] = char(column.type);
        put16(page, at + 5, number);
        put16(page, at + 7, isFixed(column.type) ? 0 : static_cast<quint32>(column.varIndex));
        put16(page, at + 9, number);
        if (column.type == static_cast<unsigned char>(JetType::Text)
            || column.type == static_cast<unsigned char>(JetType::Memo))
            put16(page, at + 11, 0x0409);
        // Bit 0x01 marks a fixed column; 0x02 is set for every column.
        page[at + 15] = char((isFixed(column.type) ? 0x01 : 0x00) | 0x02);
        put16(page, at + 21, isFixed(column.type) ? static_cast<quint32>(column.fixedOffset) : 0);
        put16(page, at + 23, static_cast<quint32>(column.length));
        at += 25;
    }
    for (const ColumnLayout &column : table.columns) {
        const QByteArray name = utf16le(column.name);
        if (at + 2 + name.size() > kPageSize)
            throw std::runtime_error("a table definition is larger than a page");
        put16(page, at, static_cast<quint32>(name.size()));
        std::memcpy(page.data() + at + 2, name.constData(), static_cast<size_t>(name.size()));
        at += 2 + static_cast<int>(name.size());
    }
    // Length of the definition after offset 8, and at offset 2 the bytes left free on the page.
    put32(page, 8, static_cast<quint32>(at - 8));
    put16(page, 2, static_cast<quint32>(kPageSize - at));
    return page;
}

// A page-usage map of the kind that keeps its bits in the row itself.
QByteArray usageMap(const std::vector<quint32> &pages)
{
    QByteArray map;
    map.append('\0');
    const quint32 first = pages.empty() ? 0 : pages.front();
    append32(map, first);
    const quint32 span = pages.empty() ? 1 : pages.back() - first + 1;
    QByteArray bits((span + 7) / 8, '\0');
    for (quint32 page : pages)
        bits[(page - first) / 8] = char(bits[(page - first) / 8] | (1 << ((page - first) % 8)));
    map.append(bits);
    return map;
}

} // namespace jet4writer_detail

QByteArray Jet4Writer::bytes() const
{
    using namespace jet4writer_detail;
    PageFile file;
    file.add(headerPage());
    // Page 1 is reserved now so that the usage maps start on it.
    const quint32 mapPage = file.add(QByteArray(kPageSize, '\0')); // filled last
    Q_ASSERT(mapPage == 1);

    std::vector<TableLayout> layouts;
    const std::vector<std::pair<QString, std::pair<unsigned char, int>>> catalogColumns = {
        { QStringLiteral("Id"), { static_cast<unsigned char>(JetType::Long), 0 } },
        { QStringLiteral("ParentId"), { static_cast<unsigned char>(JetType::Long), 0 } },
        { QStringLiteral("Name"), { static_cast<unsigned char>(JetType::Text), 128 } },
        { QStringLiteral("Type"), { static_cast<unsigned char>(JetType::Integer), 0 } },
        { QStringLiteral("Flags"), { static_cast<unsigned char>(JetType::Long), 0 } },
        { QStringLiteral("LvProp"), { kOleType, 0 } },
    };
    // Filled only after the definition pages are numbered, since its rows hold those page numbers;
    // the layout keeps a pointer to the vector, which stays valid as rows are added.
    std::vector<std::vector<Value>> catalogRows;
    layouts.push_back(layoutOf(QStringLiteral("MSysObjects"), catalogColumns));
    layouts.back().system = true;
    layouts.back().rows = &catalogRows;
    // Definition pages are added one after another, so the user tables get pages 3, 4 and so on.
    layouts.back().definitionPage = file.add(QByteArray(kPageSize, '\0'));
    Q_ASSERT(layouts.back().definitionPage == kCatalogPage);
    for (const JetTable &table : m_tables) {
        std::vector<std::pair<QString, std::pair<unsigned char, int>>> columns;
        for (const JetColumn &column : table.columns)
            columns.push_back({ column.name, { static_cast<unsigned char>(column.type), column.size } });
        layouts.push_back(layoutOf(table.name, columns));
        layouts.back().rows = &table.rows;
        layouts.back().definitionPage = file.add(QByteArray(kPageSize, '\0'));
    }

    // The catalogue: the catalogue itself (a system table) and every table.
    const Value noProperties = Value::null();
    catalogRows.push_back({ Value(static_cast<long long>(kCatalogPage)), Value(0x0F000001LL),
        Value(QStringLiteral("MSysObjects")), Value(1), Value(static_cast<long long>(qint32(0x80000002u))),
        noProperties });
    // One row per user table; its first value is the table's definition page number.
    for (size_t i = 1; i < layouts.size(); ++i)
        catalogRows.push_back({ Value(static_cast<long long>(layouts[i].definitionPage)),
            Value(0x0F000001LL), Value(layouts[i].name), Value(1), Value(0), noProperties });

    // Opened on the first out-of-row memo, so long-value pages fall between data pages, and a
    // table's data pages need not be contiguous.
    RowPages longValues(file, 0, true);
    for (TableLayout &layout : layouts) {
        RowPages pages(file, layout.definitionPage, false);
        const RowPacker packer(layout, longValues);
        for (const std::vector<Value> &row : *layout.rows)
            pages.add(packer.pack(row));
        // Copied before pages goes out of scope; usageMap needs them ascending, as they are added.
        layout.dataPages = pages.pages();
    }

    // The usage maps, on page 1 and on further pages when it fills.
    RowPages maps(file, 0, false);
    // The first map row goes to page 1: build it by hand so that the map
    // pages start there.
    std::vector<std::pair<quint32, quint32>> mapRows; // usage, free
    // Page 1 was added blank, so its page-type bytes are set here.
    file[mapPage][0] = 0x01;
    file[mapPage][1] = 0x01;
    int firstRows = 0;
    int firstFreeEnd = kPageSize;
    // Uses the same fit rule as RowPages::add, but without the free-space field. A map that does
    // not fit goes to the maps pages at the end of the file, and later, smaller maps may still
    // land on page 1.
    const auto placeMap = [&](const QByteArray &map) -> quint32 {
        if (firstRows < 255 && kFirstRowOffsetAt + 2 * (firstRows + 1) <= firstFreeEnd - map.size()) {
            QByteArray &first = file[mapPage];
            firstFreeEnd -= static_cast<int>(map.size());
            std::memcpy(first.data() + firstFreeEnd, map.constData(), static_cast<size_t>(map.size()));
            put16(first, kFirstRowOffsetAt + 2 * firstRows, static_cast<quint32>(firstFreeEnd));
            ++firstRows;
            put16(first, kRowCountAt, static_cast<quint32>(firstRows));
            return (mapPage << 8) | static_cast<quint32>(firstRows - 1);
        }
        return maps.add(map);
    };
    // Placed first, as row 0 of page 1 (address 0x100), and given to each table as its free-space
    // map.
    const quint32 emptyMap = placeMap(usageMap({}));
    for (TableLayout &layout : layouts) {
        const quint32 used = placeMap(usageMap(layout.dataPages));
        // Replaces the blank definition page now that the map row's address is known.
        file[layout.definitionPage] = definitionPage(layout, used, emptyMap);
    }
    return file.joined();
}

bool Jet4Writer::write(const QString &path, QString *error) const
{
    QByteArray all;
    try {
        // Any layout failure aborts before a file is touched.
        all = bytes();
    } catch (const std::exception &failure) {
        *error = QString::fromUtf8(failure.what());
        return false;
    }
    QSaveFile out(path);
    // A short write counts as failure. Without a successful commit, QSaveFile leaves any existing
    // file at path unchanged.
    if (!out.open(QIODevice::WriteOnly) || out.write(all) != all.size() || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace tiz::testsupport
