#include "exchange/sibling/reader/mdbfilereader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <optional>
#include <cmath>
#include <cstring>

extern "C" {
#include <mdbtools.h>
}

namespace tiz::sibling {

namespace mdbfilereader_detail {

// libmdb converts every text into a buffer of its bind size and cuts it
// there. A memo a file holds is at most 16 MB of UTF-16 (its length has 24
// bits), 25 MB as UTF-8: the bind size takes that whole, and stays below the
// size the C library stops keeping on its heap (32 MB), so that the buffer
// libmdb takes for each text is not a fresh mapping each time. A memo still
// longer (one of compressed text) is refused, never cut. A text column's
// text is bounded by its row, which a page holds: 64 kB take it whole.
constexpr size_t kBindSize = 32 * 1024 * 1024 - 64 * 1024;
constexpr size_t kTextBufferSize = 65536;

SourceColumnType columnType(int jetType)
{
    switch (jetType) {
    case MDB_BOOL:
        return SourceColumnType::Boolean;
    case MDB_BYTE:
        return SourceColumnType::Byte;
    case MDB_INT:
        return SourceColumnType::Integer;
    case MDB_LONGINT:
        return SourceColumnType::Long;
    case MDB_MONEY:
        return SourceColumnType::Currency;
    case MDB_FLOAT:
        return SourceColumnType::Single;
    case MDB_DOUBLE:
        return SourceColumnType::Double;
    case MDB_DATETIME:
        return SourceColumnType::DateTime;
    case MDB_TEXT:
        return SourceColumnType::Text;
    case MDB_MEMO:
        return SourceColumnType::Memo;
    default:
        return SourceColumnType::Other;
    }
}

template <typename T> T littleEndian(const unsigned char *bytes)
{
    std::make_unsigned_t<T> raw = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        raw |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i));
    return static_cast<T>(raw);
}

double doubleAt(const unsigned char *bytes)
{
    const auto raw = littleEndian<std::uint64_t>(bytes);
    double value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

// Days since 30 December 1899, the fraction the time of day (for days
// before that date the fraction still counts forward).
Value dateValue(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3000000.0)
        return Value::null();
    const double whole = std::trunc(days);
    const long long msecs = std::llround(std::fabs(days - whole) * 86400000.0);
    QDateTime when(QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)), QTime(0, 0));
    return Value(when.addMSecs(msecs));
}

Value fixedValue(const ::MdbColumn &column, const unsigned char *bytes, int size)
{
    switch (column.col_type) {
    case MDB_BYTE:
        return size >= 1 ? Value(static_cast<long long>(bytes[0])) : Value::null();
    case MDB_INT:
        return size >= 2 ? Value(static_cast<long long>(littleEndian<std::int16_t>(bytes))) : Value::null();
    case MDB_LONGINT:
        return size >= 4 ? Value(static_cast<long long>(littleEndian<std::int32_t>(bytes))) : Value::null();
    case MDB_MONEY:
        return size >= 8 ? Value(static_cast<double>(littleEndian<std::int64_t>(bytes)) / 10000.0)
                         : Value::null();
    case MDB_FLOAT: {
        if (size < 4)
            return Value::null();
        const auto raw = littleEndian<std::uint32_t>(bytes);
        float value = 0;
        std::memcpy(&value, &raw, sizeof value);
        return Value(static_cast<double>(value));
    }
    case MDB_DOUBLE:
        return size >= 8 ? Value(doubleAt(bytes)) : Value::null();
    case MDB_DATETIME:
        return size >= 8 ? dateValue(doubleAt(bytes)) : Value::null();
    default:
        return Value::null();
    }
}

// A memo kept outside its row points at a row of a long-value page: on a
// sound file that page is a data page marked "LVAL" holding that row. A
// memo of more than one such row chains them: each row begins with the
// pointer to the next, the last with 0. A damaged file points anywhere, and
// the library would hand back whatever bytes stand there as the text, or
// follow a chain past its end or round a loop; so every row of a memo is
// judged here before the library reads it.
class LongValuePages
{
public:
    LongValuePages(const QString &path, qint64 pageSize) : m_file(path), m_pageSize(pageSize)
    {
        m_open = m_pageSize > 0 && m_file.open(QIODevice::ReadOnly);
    }

    // Whether the memo whose field starts with `length` (flags in its top
    // bits) and `pointer` is whole: its rows are rows of long-value pages,
    // none taken twice, holding exactly the text's length.
    bool holdsMemo(quint32 length, quint32 pointer)
    {
        constexpr quint32 kOneRow = 0x40000000u;
        constexpr quint32 kFlags = 0xff000000u;
        const quint32 bytes = length & ~kFlags;
        if (length & kOneRow) {
            const std::optional<QByteArray> row = rowAt(pointer);
            return row && quint32(row->size()) >= bytes;
        }
        if (length & kFlags)
            return false;
        QSet<quint32> taken;
        quint64 read = 0;
        while (pointer != 0) {
            if (taken.contains(pointer))
                return false;
            taken.insert(pointer);
            const std::optional<QByteArray> row = rowAt(pointer);
            if (!row || row->size() < 4)
                return false;
            read += quint64(row->size() - 4);
            if (read > bytes)
                return false;
            pointer = littleEndian<std::uint32_t>(reinterpret_cast<const unsigned char *>(row->constData()));
        }
        return read == bytes;
    }

private:
    // The bytes of row `pointer` (page << 8 | row) of a long-value page;
    // nothing where the pointer names no such row.
    std::optional<QByteArray> rowAt(quint32 pointer)
    {
        constexpr int kRowCountAt = 12;
        constexpr int kFirstRowOffsetAt = 14;
        constexpr quint32 kOffsetMask = 0x1fff;
        constexpr quint32 kDeleted = 0x8000;
        const quint32 page = pointer >> 8;
        const int row = int(pointer & 0xff);
        if (!m_open || page == 0 || !readPage(page))
            return std::nullopt;
        const auto *bytes = reinterpret_cast<const unsigned char *>(m_page.constData());
        if (bytes[0] != 0x01 || m_page.mid(4, 4) != QByteArrayLiteral("LVAL"))
            return std::nullopt;
        const int rows = littleEndian<std::uint16_t>(bytes + kRowCountAt);
        const qint64 firstRow = kFirstRowOffsetAt + 2 * qint64(rows);
        if (row >= rows || firstRow > m_pageSize)
            return std::nullopt;
        const quint32 entry = littleEndian<std::uint16_t>(bytes + kFirstRowOffsetAt + 2 * row);
        const qint64 start = entry & kOffsetMask;
        const qint64 end = row == 0
            ? m_pageSize
            : qint64(littleEndian<std::uint16_t>(bytes + kFirstRowOffsetAt + 2 * (row - 1)) & kOffsetMask);
        if ((entry & kDeleted) || start < firstRow || start > end || end > m_pageSize)
            return std::nullopt;
        return m_page.mid(start, end - start);
    }

    bool readPage(quint32 page)
    {
        if (page == m_pageNumber)
            return true;
        m_pageNumber = 0;
        if (!m_file.seek(qint64(page) * m_pageSize))
            return false;
        m_page = m_file.read(m_pageSize);
        if (m_page.size() != m_pageSize)
            return false;
        m_pageNumber = page;
        return true;
    }

    QFile m_file;
    qint64 m_pageSize;
    bool m_open = false;
    quint32 m_pageNumber = 0; // the page m_page holds, 0 none
    QByteArray m_page;
};

// Whether a memo's field, as the row holds it, is whole: kept in the row,
// or in rows of long-value pages that hold all of it.
bool memoIsWhole(const MdbField &field, LongValuePages &pages)
{
    constexpr int kMemoHeader = 12;
    if (field.siz < kMemoHeader)
        return false;
    const auto *bytes = static_cast<const unsigned char *>(field.value);
    const auto length = littleEndian<std::uint32_t>(bytes);
    if (length & 0x80000000u)
        return quint32(field.siz - kMemoHeader) >= (length & 0x3fffffffu);
    return pages.holdsMemo(length, littleEndian<std::uint32_t>(bytes + 4));
}

// The text of a memo judged whole, converted by the library from the row
// on the current page; none when it fills the bind size (it would be cut).
std::optional<QString> memoText(MdbHandle *mdb, const MdbField &field)
{
    char *text = mdb_col_to_string(mdb, mdb->pg_buf, field.start, MDB_MEMO, field.siz);
    if (!text)
        return QString();
    const size_t length = strnlen(text, kBindSize);
    std::optional<QString> converted;
    if (length + 1 < kBindSize)
        converted = QString::fromUtf8(text, qsizetype(length));
    g_free(text);
    return converted;
}

QString described(const ::MdbColumn *column)
{
    return QString::fromUtf8(column->name);
}

struct TableDefinition
{
    explicit TableDefinition(MdbTableDef *definition) : table(definition) {}
    ~TableDefinition()
    {
        if (table)
            mdb_free_tabledef(table);
    }
    TableDefinition(const TableDefinition &) = delete;
    TableDefinition &operator=(const TableDefinition &) = delete;
    MdbTableDef *table;
};

} // namespace mdbfilereader_detail

struct MdbFileReader::Handle
{
    MdbHandle *mdb = nullptr;
    QStringList tables;
    ~Handle()
    {
        if (mdb)
            mdb_close(mdb);
    }
};

MdbFileReader::MdbFileReader(QString path, std::unique_ptr<Handle> handle)
    : m_path(std::move(path)), m_handle(std::move(handle))
{
}

MdbFileReader::~MdbFileReader() = default;

std::unique_ptr<MdbFileReader> MdbFileReader::open(const QString &path, QString *error)
{
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file %1 does not exist.").arg(path);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!handle->mdb || !mdb_read_catalog(handle->mdb, MDB_TABLE)) {
        *error = QStringLiteral("The file %1 is not an Access database that can be read.").arg(path);
        return nullptr;
    }
    mdb_set_bind_size(handle->mdb, mdbfilereader_detail::kTextBufferSize);
    for (unsigned int i = 0; i < handle->mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(handle->mdb->catalog, i));
        if (mdb_is_user_table(entry))
            handle->tables << QString::fromUtf8(entry->object_name);
    }
    return std::unique_ptr<MdbFileReader>(new MdbFileReader(path, std::move(handle)));
}

QStringList MdbFileReader::tables() const
{
    return m_handle->tables;
}

bool MdbFileReader::hasTable(const QString &name) const
{
    return m_handle->tables.contains(name, Qt::CaseInsensitive);
}

bool MdbFileReader::read(const QString &table, MdbTableData *data, QString *error)
{
    using namespace mdbfilereader_detail;
    *data = {};
    if (!hasTable(table)) {
        *error = QStringLiteral("The table %1 is missing from %2.").arg(table, m_path);
        return false;
    }
    MdbHandle *mdb = m_handle->mdb;
    QByteArray name = table.toUtf8();
    // The catalogue and the definition are read with texts of their own
    // size: libmdb takes a buffer of the bind size for each it converts.
    mdb_set_bind_size(mdb, kTextBufferSize);
    TableDefinition definition(mdb_read_table_by_name(mdb, name.data(), MDB_TABLE));
    if (!definition.table || !mdb_read_columns(definition.table)) {
        *error = QStringLiteral("The table %1 of %2 cannot be read.").arg(table, m_path);
        return false;
    }
    MdbTableDef *def = definition.table;
    const unsigned int count = def->num_cols;
    std::vector<QByteArray> texts(count);
    std::vector<int> lengths(count, 0);
    for (unsigned int i = 0; i < count; ++i) {
        auto *column = static_cast<::MdbColumn *>(g_ptr_array_index(def->columns, i));
        SourceColumn described;
        described.name = QString::fromUtf8(column->name);
        described.type = columnType(column->col_type);
        described.size = column->col_type == MDB_TEXT ? column->col_size / 2 : column->col_size;
        data->columns.push_back(described);
        // A memo is left unbound: the library would follow its rows as it
        // fetches the row, before the memo is judged (a chain of rows that
        // add no text, round a loop, keeps it there for good). It is
        // converted once judged whole.
        if (column->col_type == MDB_TEXT) {
            texts[i] = QByteArray(qsizetype(kTextBufferSize), '\0');
            mdb_bind_column(def, static_cast<int>(i + 1), texts[i].data(), &lengths[i]);
        }
    }
    mdb_set_bind_size(mdb, kBindSize);
    std::vector<MdbField> fields(std::max(count, 256u));
    LongValuePages longValues(m_path, qint64(mdb->fmt->pg_size));
    mdb_rewind_table(def);
    while (mdb_fetch_row(def)) {
        // The row just read is still on the current page: its null mask
        // tells a Null from an empty text, and its bytes give the numbers
        // exactly.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(mdb, static_cast<int>(def->cur_row) - 1, &start, &size) != 0
            || mdb_crack_row(def, start & 0x1fff, size, fields.data()) < 0) {
            *error = QStringLiteral("A row of table %1 of %2 cannot be read.").arg(table, m_path);
            return false;
        }
        std::vector<Value> row;
        row.reserve(count);
        for (unsigned int i = 0; i < count; ++i) {
            auto *column = static_cast<::MdbColumn *>(g_ptr_array_index(def->columns, i));
            const MdbField &field = fields[i];
            if (column->col_type == MDB_BOOL) {
                row.emplace_back(!field.is_null);
            } else if (field.is_null) {
                row.push_back(Value::null());
            } else if (column->col_type == MDB_MEMO && !memoIsWhole(field, longValues)) {
                *error = QStringLiteral("The table %1 of %2 cannot be read: the memo %3 of its row %4 points at no "
                                        "text the file holds. The file may be damaged.")
                             .arg(table, m_path, described(column))
                             .arg(data->rows.size() + 1);
                return false;
            } else if (column->col_type == MDB_MEMO) {
                std::optional<QString> text = memoText(mdb, field);
                if (!text) {
                    *error = QStringLiteral("The table %1 of %2 cannot be read: the memo %3 of its row %4 holds "
                                            "more than the %5 MB of text the import reads of one memo.")
                                 .arg(table, m_path, described(column))
                                 .arg(data->rows.size() + 1)
                                 .arg(kBindSize / (1024 * 1024));
                    return false;
                }
                row.emplace_back(std::move(*text));
            } else if (column->col_type == MDB_TEXT) {
                row.emplace_back(QString::fromUtf8(texts[i].constData(), lengths[i]));
            } else {
                row.push_back(fixedValue(*column, static_cast<const unsigned char *>(field.value), field.siz));
            }
        }
        data->rows.push_back(std::move(row));
    }
    // A file cut short or with damaged pages ends the rows early: what was
    // read is not the table the file declares.
    if (data->rows.size() != size_t(def->num_rows)) {
        *error = QStringLiteral("The table %1 of %2 cannot be read whole: the file declares %3 rows of it, %4 "
                                "could be read. The file may be damaged.")
                     .arg(table, m_path)
                     .arg(def->num_rows)
                     .arg(data->rows.size());
        data->rows.clear();
        return false;
    }
    return true;
}

} // namespace tiz::sibling
