#pragma once

#include <QObject>
#include <cstdint>

class QAction;

namespace tiz::documents {

class DocumentEditor;

// The receipt's own commands on the frame's window: "E&mail" mails the
// stored receipt to its vendor; "Op&tions" edits the chosen screen template
// (or a new one) and applies it again; the payments entry of
// "&Edit" does nothing (the receipt's applied payments are not opened from
// here); the vendor boxes show the vendor and take no typing.
class ReceivingCommands : public QObject
{
    Q_OBJECT
public:
    explicit ReceivingCommands(DocumentEditor &editor);

    void cmdEmail_Click();
    void cmdOptions_Click();

private:
    // The key of the chosen template entry; 0 for none.
    std::int32_t chosenTemplate() const;
    void takeOver(QAction *entry, void (ReceivingCommands::*command)());

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
