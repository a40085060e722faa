#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QAction;

namespace tiz::documents {

class DocumentEditor;
struct OutputDescriptor;

// The output and settings commands of a document editor as its kind's
// OutputDescriptor row has them: Preview, Print, E-mail, Save As Html, the
// print-template designer, the screen options, the page options and the
// payments applied to the document. The buttons and menu entries of the
// commands the row names come here; the commands read the stored document
// by its key, so the menu entries work while there are unsaved changes. The
// document lists call Preview and Print on an editor that is never shown.
class OutputCommands : public QObject
{
    Q_OBJECT
public:
    OutputCommands(DocumentEditor &editor, const OutputDescriptor &row);

    const OutputDescriptor &row() const { return m_row; }

    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdEmail_Click();
    void mnuSaveAsHtml_Click();
    void cmdTemplate_Click();
    void cmdSettingPro_Click();
    void mnuPageOptions_Click();
    void cmdPaid_Click();

    // The key of the template chosen in the combo: nullopt when none is
    // chosen ("<Add new>" or no entry), 0 for the separator.
    std::optional<std::int32_t> chosenTemplate() const;

private:
    void takeOver();
    void takeOverEntry(QAction *entry, void (OutputCommands::*command)());
    bool hasParty() const;
    std::int32_t documentKey() const;
    QString documentNumber() const;
    void openTemplatePreview(std::int32_t templateKey);
    // The document's page from the page renderer; nullopt after a message
    // or when there is nothing to show.
    std::optional<QString> renderedPage();
    void mailByPage();
    void reloadAfterDesigner();
    // Runs a command; its failure is shown, never passed on.
    void guarded(const std::function<void()> &step);

    DocumentEditor &m_editor;
    const OutputDescriptor &m_row;
};

}  // namespace tiz::documents
