#pragma once

#include "preview/labels/labelsheetpagesource.h"
#include "preview/window/previewwindow.h"

class CommonDlg;
class QPrinter;

namespace tiz::preview {

// The fixed-layout preview in label mode: the sheet with 700-twip margins on
// the portrait page of the wizard's printer, printed there as one job per
// copy. There is nothing to export or mail.
class LabelSheetPreview : public PreviewWindow
{
    Q_OBJECT

public:
    LabelSheetPreview(const templates::LabelSheetSpec &sheet, QPrinter &printer, QWidget *parent = nullptr);
    ~LabelSheetPreview() override;

    // Pages `from` to `to`, each copy a job of its own. False when a job
    // failed (the reason was shown).
    bool PrintLabelPages(int from, int to, int copies);
    void cmdPrint_Click();

    const LabelSheetPageSource &labelPages() const { return *m_pages; }
    CommonDlg &commonDialog() { return *m_dialog; }

    // The portrait page of the printer, in twips.
    static QSizeF portraitPage(QPrinter &printer);

protected:
    void printCommand() override { cmdPrint_Click(); }

private:
    QPrinter &m_printer;
    std::unique_ptr<LabelSheetPageSource> m_pages;
    CommonDlg *m_dialog = nullptr;
};

// Makes the label wizard's "Print" show this window.
void installLabelSheetPreview();

}  // namespace tiz::preview
