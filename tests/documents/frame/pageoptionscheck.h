#pragma once

#include "core/settings/modini.h"
#include "preview/options/printoptionsdialog.h"
#include "support/scriptedresponder.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace tiz::test {

// An editor's page options entry, whichever its access key; nullptr when
// its menus have none.
inline QAction *pageOptionsEntry(QWidget &editor)
{
    QAction *options = nullptr;
    for (QAction *menu : editor.findChildren<QMenuBar *>().value(0)->actions())
        if (menu->menu())
            for (QAction *entry : menu->menu()->actions())
                if (QString(entry->text()).remove(QLatin1Char('&')).trimmed() == QLatin1String("Page Options"))
                    options = entry;
    return options;
}

// An editor's page options entry opens the print options of its kind (titled
// `title`): a first tax rate typed there and confirmed is stored in the
// kind's settings section.
inline void expectPageOptionsStoreTaxRate(
    QWidget &editor, ScriptedResponder &responder, const QString &title, const QString &section)
{
    QAction *options = pageOptionsEntry(editor);
    ASSERT_NE(options, nullptr);
    const int before = responder.modalCount();
    responder.answerModal([title](QDialog &shown) {
        auto &dialog = dynamic_cast<tiz::preview::PrintOptionsDialog &>(shown);
        EXPECT_EQ(dialog.windowTitle(), title);
        auto *rate = dialog.findChild<QLineEdit *>(QStringLiteral("TaxRate(1)"));
        EXPECT_NE(rate, nullptr);
        if (rate)
            rate->setText(QStringLiteral("8.5"));
        dialog.cmdOk_Click();
        return int(QDialog::Accepted);
    });
    options->trigger();
    EXPECT_EQ(responder.modalCount(), before + 1);
    EXPECT_EQ(modINI::GetProfileValue(modINI::MainSettingsPath(), section, QStringLiteral("TaxRate"), QString()),
        QStringLiteral("8.5"));
}

} // namespace tiz::test
