#pragma once

#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace tiz::ini {

// A folder held open by its handle: what is judged of it (its owner, its
// mode) and what is done in it (files made, read, removed) concern the very
// folder opened, even if its name is given meanwhile to another folder or to
// a link. Opening never follows a link at the folder's own name, and nothing
// is ever removed through a link: a link is removed as a link.
class FolderHandle
{
public:
    FolderHandle() = default;
    FolderHandle(FolderHandle &&other) noexcept;
    FolderHandle &operator=(FolderHandle &&other) noexcept;
    FolderHandle(const FolderHandle &) = delete;
    FolderHandle &operator=(const FolderHandle &) = delete;
    ~FolderHandle();

    // The folder at `path`; not valid when it is missing, a link or no
    // folder.
    static FolderHandle open(const QString &path);
    // The folder open as `descriptor`, held by a handle of its own.
    static FolderHandle ofDescriptor(int descriptor, const QString &openedAs);
    // The folder `name` in this one, judged as above.
    FolderHandle openIn(const QString &name) const;

    bool isValid() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    // The path it was opened by, for messages.
    const QString &openedAs() const { return m_openedAs; }
    // A path that reaches this very folder while it is held
    // (/proc/self/fd/N), for calls that take a path.
    QString path() const;
    QString filePath(const QString &name) const;
    // What the folder is now, read through the handle; false when it cannot
    // be read.
    bool status(struct stat *info) const;
    // Whether it is a folder of this account that no other may enter.
    bool isPrivate() const;
    // The names it holds, links included (as links), "." and ".." left out.
    QStringList names() const;
    // Removes `name` from this folder: a file or a link as itself, a folder
    // with everything it holds, each entry relative to the handle of the
    // folder that holds it. False when something of it stayed.
    bool remove(const QString &name) const;
    // Empties this folder as remove() does; false when something stayed.
    bool removeEverything() const;

private:
    explicit FolderHandle(int descriptor, QString openedAs);

    int m_descriptor = -1;
    QString m_openedAs;
};

} // namespace tiz::ini
