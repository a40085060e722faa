/*
 * Opens a workbook's zip package read-only and reads named parts whole into memory.
 */
#include "exchange/sheetimport/workbookpackage.h"

#include <QFile>
#include <zip.h>

namespace tiz::sheetimport {

WorkbookPackage::WorkbookPackage(const QString &path)
{
    int code = 0;
    // The libzip error code is dropped; a failed open leaves m_archive null, which isOpen reports.
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
}

WorkbookPackage::~WorkbookPackage()
{
    // zip_discard closes the archive without writing anything back.
    if (m_archive)
        zip_discard(m_archive);
}

bool WorkbookPackage::has(const QString &name) const
{
    return zip_name_locate(m_archive, name.toUtf8().constData(), 0) >= 0;
}

bool WorkbookPackage::read(const QString &name, QByteArray *bytes) const
{
    const zip_int64_t index = zip_name_locate(m_archive, name.toUtf8().constData(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A missing part, an unstated size or one over 2 GiB is refused before the buffer is sized.
    if (index < 0 || zip_stat_index(m_archive, zip_uint64_t(index), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE) || stat.size > (zip_uint64_t(1) << 31))
        return false;
    zip_file_t *file = zip_fopen_index(m_archive, zip_uint64_t(index), 0);
    if (!file)
        return false;
    bytes->resize(qsizetype(stat.size));
    const zip_int64_t got = zip_fread(file, bytes->data(), stat.size);
    zip_fclose(file);
    return got == zip_int64_t(stat.size);
}

}  // namespace tiz::sheetimport
