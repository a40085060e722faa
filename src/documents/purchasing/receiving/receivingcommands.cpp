#include "documents/purchasing/receiving/receivingcommands.h"

#include "core/printsettings/printkeys.h"
#include "core/values/fieldvalues.h"
#include "documents/frame/documenteditor.h"
#include "mail/maildocument.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace tiz::documents {

ReceivingCommands::ReceivingCommands(DocumentEditor &editor) : QObject(&editor), m_editor(editor)
{
    QObject::disconnect(editor.cmdEmail, &QPushButton::clicked, &editor, nullptr);
    connect(editor.cmdEmail, &QPushButton::clicked, this, &ReceivingCommands::cmdEmail_Click);
    for (QMenuBar *bar : editor.findChildren<QMenuBar *>())
        for (QAction *menu : bar->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *entry : menu->menu()->actions()) {
                if (entry->text() == QLatin1String("E&mail")) {
                    QObject::disconnect(entry, &QAction::triggered, &editor, nullptr);
                    connect(entry, &QAction::triggered, this, &ReceivingCommands::cmdEmail_Click);
                } else if (entry->objectName() == QLatin1String("mnuPayment")) {
                    QObject::disconnect(entry, &QAction::triggered, &editor, nullptr);
                }
            }
        }
    editor.txtCustomNomer->setReadOnly(true);
    editor.txtCustomNomer->setToolTip(QStringLiteral("Vendor ID"));
    editor.cmdCustomer->setToolTip(QStringLiteral("To look the list of the vendors"));
}

void ReceivingCommands::cmdEmail_Click()
{
    const std::int32_t key = m_editor.pbInvKey.toInt();
    Module1::gPrintKeys = { key };
    Module1::MailDocument(m_editor.pbRegim, key, QString(), QString());
}

}  // namespace tiz::documents
