#include "exchange/sheetimport/sources/zippartdevice.h"

#include <algorithm>
#include <zip.h>

namespace tiz::sheetimport {

ZipPartDevice::ZipPartDevice(zip_file_t *file, const QString &name, qint64 bound, bool declared)
    : m_file(file), m_name(name), m_bound(bound), m_declared(declared)
{
    open(QIODevice::ReadOnly);
}

ZipPartDevice::~ZipPartDevice()
{
    if (m_file)
        zip_fclose(m_file);
}

QString ZipPartDevice::tooLarge(const QString &name, qint64 bound)
{
    return QStringLiteral("its part '%1' unpacks to more than %2 MiB, the most the import reads of one part.")
        .arg(name)
        .arg(bound / (1024 * 1024));
}

// The end of the part, its bound and a damaged stream all read as the end:
// the reader of the text then stops, and the caller asks problem() why.
qint64 ZipPartDevice::readData(char *data, qint64 maxSize)
{
    if (!m_problem.isEmpty() || maxSize <= 0)
        return 0;
    // One byte past the bound tells a part that ends there from a longer one.
    const qint64 wanted = std::min(maxSize, m_bound - m_unpacked + 1);
    const zip_int64_t got = zip_fread(m_file, data, zip_uint64_t(wanted));
    if (got < 0) {
        m_problem = QStringLiteral("its part '%1' is damaged: %2").arg(m_name, QString::fromUtf8(zip_file_strerror(m_file))) + QLatin1Char('.');
        return 0;
    }
    m_unpacked += got;
    if (m_unpacked > m_bound) {
        m_problem = m_declared ? QStringLiteral("its part '%1' unpacks to more than the %2 bytes it declares.")
                                     .arg(m_name)
                                     .arg(m_bound)
                               : tooLarge(m_name, m_bound);
        return 0;
    }
    return got;
}

qint64 ZipPartDevice::writeData(const char *, qint64)
{
    return -1;
}

}  // namespace tiz::sheetimport
