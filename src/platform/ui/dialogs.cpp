/*
 * Routes every message box, input box, file or folder choice and modal window through one
 * responder: a function-static WidgetResponder, unless setResponder installed another. These
 * functions share a mutable application title, which fills in any empty message or input title.
 * File and folder requests pass their title through unchanged.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/widgetresponder.h"

namespace tiz::ui {

namespace {

Responder *g_installedResponder = nullptr;

QString &titleStorage()
{
    // Function-static, so a title exists before any caller sets one.
    static QString title = QStringLiteral("Tarvel Rivirized Izeziv");
    return title;
}

QString resolvedTitle(const QString &title)
{
    return title.isEmpty() ? titleStorage() : title;
}

}  // namespace

Responder &responder()
{
    static WidgetResponder widgets;
    return g_installedResponder ? *g_installedResponder : widgets;
}

void setResponder(Responder *installed)
{
    g_installedResponder = installed;
}

QString applicationTitle()
{
    return titleStorage();
}

void setApplicationTitle(const QString &title)
{
    titleStorage() = title;
}

int msgBox(const QString &prompt, int style, const QString &title, int helpContext)
{
    return responder().message({prompt, style, resolvedTitle(title), helpContext});
}

QString inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    // A cancelled box and an empty typed text both come back as the empty text, so callers cannot
    // tell them apart.
    return responder().input({prompt, resolvedTitle(title), defaultText}).value_or(QString());
}

QString openFileName(const QString &title, const QString &filter, const QString &initialPath)
{
    return responder().file({FileRequest::Mode::Open, title, filter, initialPath});
}

QString saveFileName(const QString &title, const QString &filter, const QString &initialPath,
                     const QString &defaultSuffix)
{
    return responder().file({FileRequest::Mode::Save, title, filter, initialPath, defaultSuffix});
}

QString folderName(const QString &title, const QString &initialPath)
{
    return responder().file({FileRequest::Mode::Folder, title, {}, initialPath});
}

int execModal(QDialog &dialog)
{
    return responder().exec(dialog);
}

}  // namespace tiz::ui
