#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace tiz::documents {

class DocumentEditor;

// The output commands of the purchase order: Print (the template preview
// of the chosen template) and Preview (the order's own template, or the
// fixed layout under "Simple"), each of the stored order and only with a
// vendor; E-mail and Save As Html write the order's page by its screen
// template to POrder.htm for the mail window, or to a file the user names.
// Outputs whose windows do not exist yet say so.
class PurchaseOutput : public QObject
{
    Q_OBJECT
public:
    explicit PurchaseOutput(DocumentEditor &editor);

    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdEmail_Click();
    void mnuSaveAsHtml_Click();

private:
    void rewire();
    bool hasVendor() const;
    void openPreview(std::int32_t templateKey);
    // The stored order's page; the empty text when there is none, nullopt
    // (after showing why) when it could not be made.
    std::optional<QString> page() const;
    QString number() const;

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
