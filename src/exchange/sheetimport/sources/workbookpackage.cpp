/*
 * Wraps a libzip archive opened read-only. `has` and `open` find a part by its UTF-8 name. `open`
 * refuses a part whose declared unpacked size passes `kMaxPartBytes`, then hands the unpacked
 * stream to a `ZipPartDevice` capped at the declared size, or at that most when none is declared.
 * `read` drains a part into bytes. A failed `zip_open` leaves `m_archive` null, and every method
 * then treats the package as one with no parts.
 */
#include "exchange/sheetimport/sources/workbookpackage.h"

#include <QFile>
#include <zip.h>

namespace tiz::sheetimport {

WorkbookPackage::WorkbookPackage(const QString &path)
{
    int code = 0;
    // The libzip error code is dropped; an archive that fails to open is reported later as a
    // missing part.
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
}

WorkbookPackage::~WorkbookPackage()
{
    // `zip_discard` closes the archive without writing anything back.
    if (m_archive)
        zip_discard(m_archive);
}

bool WorkbookPackage::has(const QString &name) const
{
    return m_archive && zip_name_locate(m_archive, name.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipPartDevice> WorkbookPackage::open(const QString &name, QString *why) const
{
    // A null archive gives -1, so opening it reports a missing part.
    const zip_int64_t index = m_archive ? zip_name_locate(m_archive, name.toUtf8().constData(), 0) : -1;
    if (index < 0) {
        *why = QStringLiteral("it has no part '%1'.").arg(name);
        return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size counts only when the stat call succeeds and marks its size as valid; otherwise the
    // part is read as undeclared.
    const bool declared = zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
    if (declared && stat.size > zip_uint64_t(kMaxPartBytes)) {
        *why = ZipPartDevice::tooLarge(name, kMaxPartBytes);
        return nullptr;
    }
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file) {
        *why = QStringLiteral("its part '%1' cannot be unpacked: %2.")
                   .arg(name, QString::fromUtf8(zip_strerror(m_archive)));
        return nullptr;
    }
    // A part that unpacks to more than it declares is damaged or made to
    // mislead: it is read no further than it declares.
    return std::make_unique<ZipPartDevice>(file, name, declared ? qint64(stat.size) : kMaxPartBytes, declared);
}

bool WorkbookPackage::read(const QString &name, QByteArray *bytes, QString *why) const
{
    QString problem;
    const std::unique_ptr<ZipPartDevice> part = open(name, &problem);
    if (part) {
        *bytes = part->readAll();
        problem = part->problem();
    }
    // `why` may be null here, unlike in `open`.
    if (why)
        *why = problem;
    // This is false when the part is missing or reading it met a problem; `*bytes` may still hold
    // what was read.
    return part && problem.isEmpty();
}

}  // namespace tiz::sheetimport
