#pragma once

#include "exchange/sheetimport/sources/zippartdevice.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct zip;

namespace tiz::sheetimport {

// A workbook's zip package (.xlsx, .ods): its parts by name, each read up
// to a bound on what it unpacks to.
class WorkbookPackage
{
public:
    // The most one part may unpack to: a spreadsheet's largest part, its
    // cells' XML, stays far below it up to the most cells a sheet may hold.
    static constexpr qint64 kMaxPartBytes = qint64(256) * 1024 * 1024;

    explicit WorkbookPackage(const QString &path);
    ~WorkbookPackage();
    WorkbookPackage(const WorkbookPackage &) = delete;
    WorkbookPackage &operator=(const WorkbookPackage &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    bool has(const QString &name) const;
    // The part's bytes; false when it is missing, unreadable or too large,
    // with the reason in *why when given.
    bool read(const QString &name, QByteArray *bytes, QString *why = nullptr) const;
    // The part to read as it unpacks (its problem() tells why it ended
    // early); nothing, with the reason in *why, when it is missing or
    // declares a size past the bound.
    std::unique_ptr<ZipPartDevice> open(const QString &name, QString *why) const;

private:
    zip *m_archive = nullptr;
};

}  // namespace tiz::sheetimport
