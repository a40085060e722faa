#pragma once

#include <QObject>

namespace tiz::documents {

class DocumentEditor;

// The output commands of the purchase order: Print (the template preview
// of the chosen template) and Preview (the order's own template, or the
// fixed layout under "Simple"), each of the stored order and only with a
// vendor; and its page options.
class PurchaseOutput : public QObject
{
    Q_OBJECT
public:
    explicit PurchaseOutput(DocumentEditor &editor);

    void cmdPrint_Click();
    void cmdPreview_Click();
    void mnuPageOptions_Click();

private:
    void rewire();
    bool hasVendor() const;
    void openPreview(std::int32_t templateKey);
    void openFixedPreview();

    DocumentEditor &m_editor;
};

}  // namespace tiz::documents
