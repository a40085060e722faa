/*
 * Gives the purchase order its Print, Preview and Page Options commands. The constructor, which
 * makes this object a child of the editor, moves the editor's print and preview buttons and its
 * File menu entries over to these slots. Print and Preview both end in openPreview or
 * openFixedPreview. These put the order's key and number into Module1::gPrintKeys and gPrintNames,
 * open the preview and then restore the detail recordset's current row.
 */
#include "documents/frame/purchase/purchaseoutput.h"

#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "layouts/preview/fixedlayoutpreview.h"
#include "platform/ui/dialogs.h"
#include "preview/options/printoptionsdialog.h"
#include "preview/window/previewopener.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace tiz::documents {

PurchaseOutput::PurchaseOutput(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    // Rewiring happens once, at construction, so the buttons and menu entries must already exist
    // when the editor creates this object.
    rewire();
}

// The frame's buttons and menu entries say "not available yet" until a kind
// has the command: these take them over.
void PurchaseOutput::rewire()
{
    DocumentEditor &e = m_editor;
    const std::pair<QPushButton *, void (PurchaseOutput::*)()> buttons[] = {
        { e.cmdPrint, &PurchaseOutput::cmdPrint_Click },
        { e.cmdPreview, &PurchaseOutput::cmdPreview_Click },
    };
    for (auto [button, command] : buttons) {
        // Only the editor's own connection to clicked is dropped, so other receivers stay; without
        // this a click would run both the editor's handler and this one.
        QObject::disconnect(button, &QPushButton::clicked, &e, nullptr);
        connect(button, &QPushButton::clicked, this, command);
    }
    const std::pair<const char *, void (PurchaseOutput::*)()> entries[] = {
        { "Pre&view", &PurchaseOutput::cmdPreview_Click },
        { "P&rint", &PurchaseOutput::cmdPrint_Click },
        { " &Page Options", &PurchaseOutput::mnuPageOptions_Click },
    };
    // Menu titles and entries are matched by their exact text, including the ampersands and the
    // leading space of " &Page Options"; an entry whose text differs stays on the editor's
    // handler.
    for (QMenuBar *bar : e.findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions())
            if (menu->menu() && menu->text() == QLatin1String("&File"))
                for (QAction *entry : menu->menu()->actions())
                    for (auto [text, command] : entries)
                        if (entry->text() == QLatin1String(text)) {
                            QObject::disconnect(entry, &QAction::triggered, &e, nullptr);
                            connect(entry, &QAction::triggered, this, command);
                        }
}

// The captions and tax values go to the section first, so the options show
// what the order shows; the order takes them back afterwards.
void PurchaseOutput::mnuPageOptions_Click()
{
    DocumentEditor &e = m_editor;
    try {
        // The section must hold the current captions and taxes before the dialog opens, and the
        // grid columns and totals are rebuilt only after the captions and tax defaults have been
        // read back.
        e.SaveCaptionsAndTax();
        preview::openPrintOptions(e.pbRegim, &e);
        e.ReadCaptions();
        e.SetupGridColumns();
        e.ReadTaxDefaults();
        e.RecalcTotals();
    } catch (const std::exception &error) {
        ui::msgBox(QString::fromUtf8(error.what()));
    }
}

bool PurchaseOutput::hasVendor() const
{
    // An empty or null Vendor header counts as 0 through NumOrZero, which means no vendor.
    return Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("Vendor")))) != 0;
}

void PurchaseOutput::openPreview(std::int32_t templateKey)
{
    const std::int32_t key = m_editor.pbInvKey.toInt();
    const QString number = Module1::FieldText(m_editor.header(m_editor.numberColumn())).toText();
    // The detail row in use is kept, or -1 when the recordset is closed or at its end, so the same
    // line is current again after the preview.
    const int remembered = m_editor.rsD.isOpen() && !m_editor.rsD.isEOF() ? m_editor.rsD.currentRow() : -1;
    Module1::gPrintKeys = { key };
    Module1::gPrintNames = { number };
    preview::PrintRequest request;
    request.kind = m_editor.pbRegim;
    request.records << preview::PrintRequest::Record { key, number };
    request.templateKey = templateKey;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, &m_editor);
    // The row is restored only if it still lies inside the recordset; for example, remembered row
    // 5 with 4 rows left is not restored.
    if (remembered >= 0 && remembered < m_editor.rsD.recordCount())
        m_editor.rsD.setCurrentRow(remembered);
}

// "Simple": the document in its fixed layout.
void PurchaseOutput::openFixedPreview()
{
    const std::int32_t key = m_editor.pbInvKey.toInt();
    const int remembered = m_editor.rsD.isOpen() && !m_editor.rsD.isEOF() ? m_editor.rsD.currentRow() : -1;
    Module1::gPrintKeys = { key };
    Module1::gPrintNames = { Module1::FieldText(m_editor.header(m_editor.numberColumn())).toText() };
    layouts::openFixedLayoutPreview(&m_editor, m_editor.pbRegim, { key });
    if (remembered >= 0 && remembered < m_editor.rsD.recordCount())
        m_editor.rsD.setCurrentRow(remembered);
}

void PurchaseOutput::cmdPrint_Click()
{
    // Print checks for a vendor only when the traits demand it, while Preview always checks; both
    // return silently without one.
    if (m_editor.traits().printNeedsParty && !hasVendor())
        return;
    QComboBox *templates = m_editor.cmbTemplate;
    // Entries 0 and 1 are "<Add new>" and the separator: no template.
    const std::int32_t templateKey = templates->currentIndex() < 2 ? 0 : templates->currentData().toInt();
    if (templateKey < 1) {
        ui::msgBox(QStringLiteral("Select Template"), ui::vbOKOnly, QStringLiteral("Print"));
        return;
    }
    openPreview(templateKey);
}

void PurchaseOutput::cmdPreview_Click()
{
    if (!hasVendor())
        return;
    // An unchecked optTemplate means the "Simple" fixed layout.
    if (!m_editor.optTemplate->isChecked()) {
        openFixedPreview();
        return;
    }
    // No template given: the order is rendered with its own.
    openPreview(0);
}

}  // namespace tiz::documents
