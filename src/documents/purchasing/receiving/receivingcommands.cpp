/*
 * Replaces some of the editor frame's commands with the receipt's own. The constructor unhooks the
 * frame's handlers from the E-mail and options buttons and from the menu's E-mail and payment
 * entries, then hooks E-mail and options to this object. It also makes the vendor box read-only.
 * cmdOptions_Click edits a screen template, reloads the template list and applies the template.
 * cmdEmail_Click mails the stored receipt by its key.
 */
#include "documents/purchasing/receiving/receivingcommands.h"

#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "core/fillers/comboselection.h"
#include "core/fillers/templatecombo.h"
#include "reports/maildocument.h"
#include "platform/db/connection.h"
#include "platform/ui/dialogs.h"
#include "templates/options/frmscreenoptions.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <stdexcept>

namespace tiz::documents {

// The editor is the QObject parent, so this object is deleted with the editor.
ReceivingCommands::ReceivingCommands(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    const std::pair<QPushButton *, void (ReceivingCommands::*)()> buttons[] = {
        { editor.cmdEmail, &ReceivingCommands::cmdEmail_Click },
        { editor.cmdSettingPro, &ReceivingCommands::cmdOptions_Click },
    };
    for (auto [button, command] : buttons) {
        // All of the button's connections to the editor are dropped first, so that a click runs
        // only the receipt's command.
        QObject::disconnect(button, &QPushButton::clicked, &editor, nullptr);
        connect(button, &QPushButton::clicked, this, command);
    }
    for (QMenuBar *bar : editor.findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions()) {
            // Only top-level actions that open a menu are searched.
            if (!menu->menu())
                continue;
            for (QAction *entry : menu->menu()->actions()) {
                // The E-mail entry is found by its text, the payment entry by its object name. The
                // payment entry is only disconnected and never reconnected, so it runs nothing.
                if (entry->text() == QLatin1String("E&mail"))
                    takeOver(entry, &ReceivingCommands::cmdEmail_Click);
                else if (entry->objectName() == QLatin1String("mnuPayment"))
                    QObject::disconnect(entry, &QAction::triggered, &editor, nullptr);
            }
        }
    editor.txtCustomNomer->setReadOnly(true);
    editor.txtCustomNomer->setToolTip(QStringLiteral("Vendor ID"));
    editor.cmdCustomer->setToolTip(QStringLiteral("To look the list of the vendors"));
}

void ReceivingCommands::takeOver(QAction *entry, void (ReceivingCommands::*command)())
{
    QObject::disconnect(entry, &QAction::triggered, &m_editor, nullptr);
    connect(entry, &QAction::triggered, this, command);
}

// For example, index 4 with item data 12 gives 12; index 0 or 1 gives 0.
std::int32_t ReceivingCommands::chosenTemplate() const
{
    // Entries 0 and 1 are "<Add new>" and the separator: no template.
    const QComboBox *templates = m_editor.cmbTemplate;
    return templates->currentIndex() < 2 ? 0 : templates->currentData().toInt();
}

// A new screen template when none is chosen; afterwards the list of
// templates is read again and the receipt's template applied.
void ReceivingCommands::cmdOptions_Click()
{
    DocumentEditor &e = m_editor;
    try {
        templates::frmScreenOptions options(e.connection(), &e);
        options.pbRegim = e.pbRegim;
        const std::int32_t chosen = chosenTemplate();
        // Without a chosen template the options dialog gets key -1 and starts a new template.
        options.pbKey = chosen > 0 ? chosen : -1;
        options.pbNew = chosen < 1;
        // If loading fails, nothing on the receipt has changed yet.
        if (!options.load())
            return;
        const bool stored = options.showModal();
        // mbLoaded is false while the list is refilled and reselected, and every exit path sets it
        // back, the error path included.
        e.mbLoaded = false;
        if (!Module1::FillTemplateCombo(e.connection(), e.cmbTemplate, e.pbRegim))
            throw std::runtime_error(e.connection().errors().value(0).description.toStdString());
        // The receipt's stored TemplateKey is selected again in the rebuilt list.
        tiz::Value templateKey = Module1::FieldNum(e.header(QStringLiteral("TemplateKey")));
        Module1::SelectComboItem(e.cmbTemplate, templateKey);
        // Cancelled, the options stored nothing: the receipt is as it was.
        if (!stored) {
            e.mbLoaded = true;
            return;
        }
        // The template is applied before totals are recalculated, and the receipt is then marked
        // changed.
        e.ApplyScreenTemplate();
        e.RecalcTotals();
        e.mbLoaded = true;
        e.SetChanged(true);
    } catch (const std::exception &error) {
        e.mbLoaded = true;
        ui::msgBox(QString::fromUtf8(error.what()));
    }
}

void ReceivingCommands::cmdEmail_Click()
{
    // The stored key goes both into the global print-key list and to MailDocument.
    const std::int32_t key = m_editor.pbInvKey.toInt();
    Module1::gPrintKeys = { key };
    Module1::MailDocument(m_editor.pbRegim, key, QString(), QString());
}

}  // namespace tiz::documents
