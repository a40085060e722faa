#pragma once

#include <QObject>

namespace tiz::documents {

class DocumentEditor;

// The receipt's own commands on the frame's window: "E&mail" mails the
// stored receipt to its vendor; the payments entry of "&Edit" does
// nothing (the receipt's applied payments are not opened from here); the
// vendor boxes show the vendor and take no typing.
class ReceivingCommands : public QObject
{
    Q_OBJECT
public:
    explicit ReceivingCommands(DocumentEditor &editor);

    void cmdEmail_Click();

private:
    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
