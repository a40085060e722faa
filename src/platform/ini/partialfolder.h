#pragma once

#include <QString>

namespace tiz::ini {

// A folder the program builds a file in beside the file it is to replace,
// for a writer that makes its own temporary files (the zip library): a
// partial folder (PartialFile) held while the object lives and removed,
// with what is left in it, when the object goes.
class PartialFolder
{
public:
    explicit PartialFolder(const QString &target);
    ~PartialFolder();
    PartialFolder(const PartialFolder &) = delete;
    PartialFolder &operator=(const PartialFolder &) = delete;

    // False, with the reason in errorString(), when it cannot be made.
    bool isValid() const { return m_hold >= 0; }
    const QString &errorString() const { return m_error; }
    QString filePath(const QString &name) const;

private:
    QString m_path;
    int m_hold = -1;
    QString m_error;
};

}  // namespace tiz::ini
