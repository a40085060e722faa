#pragma once

#include "exchange/sibling/transfer/mdbtabledata.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace tiz::sibling {

// A read-only Access database file, opened through libmdb. The file is
// never written; a database password does not stop the reading. libmdb
// trusts the file: a damaged one may crash it, so this runs only in the
// reading program, never in the main one.
class MdbFileReader
{
public:
    ~MdbFileReader();
    MdbFileReader(const MdbFileReader &) = delete;
    MdbFileReader &operator=(const MdbFileReader &) = delete;

    // No reader, with the reason in *error, when the file does not open as
    // an Access database.
    static std::unique_ptr<MdbFileReader> open(const QString &path, QString *error);

    // The user tables (no system tables), in catalogue order.
    QStringList tables() const;
    bool hasTable(const QString &name) const;
    // The whole table; false with the reason in *error when it is missing or
    // cannot be read.
    bool read(const QString &table, MdbTableData *data, QString *error);

private:
    struct Handle;
    MdbFileReader(QString path, std::unique_ptr<Handle> handle);

    QString m_path;
    std::unique_ptr<Handle> m_handle;
};

} // namespace tiz::sibling
