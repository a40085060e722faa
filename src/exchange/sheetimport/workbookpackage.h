#pragma once

#include <QByteArray>
#include <QString>

struct zip;

namespace tiz::sheetimport {

// A workbook's zip package (.xlsx, .ods): its parts by name.
class WorkbookPackage
{
public:
    explicit WorkbookPackage(const QString &path);
    ~WorkbookPackage();
    WorkbookPackage(const WorkbookPackage &) = delete;
    WorkbookPackage &operator=(const WorkbookPackage &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    bool has(const QString &name) const;
    // The part's bytes; false when it is missing or unreadable.
    bool read(const QString &name, QByteArray *bytes) const;

private:
    zip *m_archive = nullptr;
};

}  // namespace tiz::sheetimport
