#include "documents/frame/purchase/purchaseoutput.h"

#include "core/connection/companysettings.h"
#include "core/connection/database.h"
#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/documenttraits.h"
#include "mail/showmailform.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/providererror.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "preview/window/previewopener.h"
#include "reports/htmlfilesaver.h"
#include "reports/module1pages.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>

namespace tiz::documents {

PurchaseOutput::PurchaseOutput(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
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
        { e.cmdEmail, &PurchaseOutput::cmdEmail_Click },
    };
    for (auto [button, command] : buttons) {
        QObject::disconnect(button, &QPushButton::clicked, &e, nullptr);
        connect(button, &QPushButton::clicked, this, command);
    }
    const std::pair<const char *, void (PurchaseOutput::*)()> entries[] = {
        { "Pre&view", &PurchaseOutput::cmdPreview_Click },
        { "P&rint", &PurchaseOutput::cmdPrint_Click },
        { "E&mail", &PurchaseOutput::cmdEmail_Click },
        { "Save As Html", &PurchaseOutput::mnuSaveAsHtml_Click },
    };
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

bool PurchaseOutput::hasVendor() const
{
    return Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("Vendor")))) != 0;
}

void PurchaseOutput::openPreview(std::int32_t templateKey)
{
    const std::int32_t key = m_editor.pbInvKey.toInt();
    const QString number = Module1::FieldText(m_editor.header(m_editor.numberColumn())).toText();
    const int remembered = m_editor.rsD.isOpen() && !m_editor.rsD.isEOF() ? m_editor.rsD.currentRow() : -1;
    Module1::gPrintKeys = { key };
    Module1::gPrintNames = { number };
    preview::PrintRequest request;
    request.kind = m_editor.pbRegim;
    request.records << preview::PrintRequest::Record { key, number };
    request.templateKey = templateKey;
    preview::openTemplatePreview(request, preview::PreviewShow::Modal, &m_editor);
    if (remembered >= 0 && remembered < m_editor.rsD.recordCount())
        m_editor.rsD.setCurrentRow(remembered);
}

void PurchaseOutput::cmdPrint_Click()
{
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
    if (!m_editor.optTemplate->isChecked()) {
        ui::msgBox(QStringLiteral("The fixed %1 layout is not available yet.")
                       .arg(QLatin1String(m_editor.traits().fixedLayoutNoun)));
        return;
    }
    // No template given: the order is rendered with its own.
    openPreview(0);
}

QString PurchaseOutput::number() const
{
    return Module1::FieldText(m_editor.header(QStringLiteral("POrdNomer"))).toText();
}

std::optional<QString> PurchaseOutput::page() const
{
    const int templateKey = int(Module1::NumOrZero(Module1::FieldNum(m_editor.header(QStringLiteral("TemplateKey")))));
    QString error;
    std::optional<QString> page = Module1::POrderToHtml(templateKey, m_editor.pbInvKey.toInt(), &error);
    if (!page)
        ui::msgBox(error);
    return page;
}

void PurchaseOutput::cmdEmail_Click()
{
    const std::optional<QString> html = page();
    if (!html || !reports::HtmlFileSaver::isPage(*html))
        return;
    const QString path = reports::HtmlFileSaver::mailFilePath(m_editor.pbRegim);
    QString error;
    if (!reports::HtmlFileSaver::write(path, *html, &error)) {
        ui::msgBox(error);
        return;
    }
    // The vendor's address; without a vendor row the window opens without one.
    QString recipient;
    db::Statement vendor = m_editor.connection().prepare(QStringLiteral("SELECT Email FROM Vendor WHERE VendorKey = ?"),
                                                         db::Connection::StatementUse::Once);
    if (!vendor.isValid() || !vendor.exec({ m_editor.header(QStringLiteral("Vendor")) })) {
        ui::msgBox(errorDescriptions(m_editor.connection().errors()));
        return;
    }
    if (vendor.next())
        recipient = Module1::FieldText(vendor.value(QStringLiteral("Email"))).toText();
    else if (vendor.failed()) {
        ui::msgBox(errorDescriptions(m_editor.connection().errors()));
        return;
    }
    const QString subject = QStringLiteral("POrder # ") + number();
    Module1::ShowMailForm(recipient, subject + QStringLiteral(" from ") + Module1::gCompanyName, subject, path);
}

void PurchaseOutput::mnuSaveAsHtml_Click()
{
    const std::optional<QString> html = page();
    if (!html || !reports::HtmlFileSaver::isPage(*html))
        return;
    const QString path = reports::HtmlFileSaver::askSavePath(
        ApplicationFolder::filePath(QStringLiteral("POrder") + number()));
    if (path.isEmpty())
        return;
    QString error;
    if (!reports::HtmlFileSaver::write(path, *html, &error))
        ui::msgBox(error);
}

}  // namespace tiz::documents
