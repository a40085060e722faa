#pragma once

#include "documents/frame/save/linesasread.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tiz::documents {

class DocumentEditor;

// A save refused because another clerk saved the document after this
// window read it. The clerk is told, in the program's words, what that
// clerk changed (the header's boxes and the lines, each figure at its own
// places); the window keeps everything that was typed and takes the
// document as it is stored now as the one it read, so that the next Save
// stores what the window shows over those changes, and any later change by
// a third clerk is refused again.
class OtherClerksChange
{
public:
    explicit OtherClerksChange(DocumentEditor &editor);

    // Reads the stored document and takes it as read (the header row and,
    // through `linesAsRead`, the lines). False when the read failed (the
    // connection's errors tell why) or the document is no longer stored.
    bool takeOver(LinesAsRead &linesAsRead);
    // What the clerk is told after takeOver().
    QString message() const;
    // What the clerk is told when the stored document could not be read.
    static QString unreadMessage(const QString &noun);

private:
    void compareHeader(const std::vector<std::pair<QString, tiz::Value>> &stored);
    void compareLines(const LinesAsRead &read, const std::vector<LinesAsRead::Row> &stored);
    QString headerCaption(const QString &column) const;

    DocumentEditor &m_editor;
    QStringList m_changes;
};

}  // namespace tiz::documents
