/*
 * Builds the About dialog in code. It shows a style icon, the application title in a larger bold
 * font, a description, the version, a disclaimer and a clickable address, with OK and System Info
 * buttons. Both the link and System Info hand their work to outside programs. The link opens
 * through UrlOpener. System Info starts the first system-information program found on the search
 * path and shows a message when none of them starts.
 */
#include "core/windows/dialogs/frmabout.h"

#include "core/files/urlopener.h"
#include "core/settings/globals.h"
#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#ifndef TIZ_VERSION_TEXT
// Used when the build defines no version text, so the version label always has text.
#define TIZ_VERSION_TEXT "0.0.0"
#endif

const char *const frmAbout::kMakersAddress = "https://izeziv.example/";

namespace {

// System-information programs of the common desktops, in order of preference.
const char *const kSysInfoPrograms[] = {"hardinfo2", "hardinfo", "kinfocenter", "gnome-system-monitor"};

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

}  // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + Module1::gAppTitle);
    picIcon = label(this, "picIcon", {});
    // The icon is the current style's information icon at 32 by 32 pixels, so it follows the
    // platform theme.
    picIcon->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblTitle = label(this, "lblTitle", Module1::gAppTitle);
    QFont titleFont = lblTitle->font();
    titleFont.setBold(true);
    // The title is four points larger than the label's own font.
    titleFont.setPointSize(titleFont.pointSize() + 4);
    lblTitle->setFont(titleFont);
    lblDescription = label(this, "lblDescription",
                           QStringLiteral("Inventory, sales and purchasing for small businesses."));
    lblVersion = label(this, "lblVersion", QStringLiteral("Version ") + QStringLiteral(TIZ_VERSION_TEXT));
    lblDisclaimer = label(this, "lblDisclaimer",
                          QStringLiteral("This program is provided as it is, without warranty of any kind."));
    // The label is made with the plain address and then given an anchor to the same address. The
    // interaction flags let both mouse and keyboard activate the anchor.
    lblLink = label(this, "lblLink", QString::fromLatin1(kMakersAddress));
    lblLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    lblLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kMakersAddress)));
    // QLabel does not open links itself unless openExternalLinks is set, so linkActivated reaches
    // the dialog, which opens the address.
    connect(lblLink, &QLabel::linkActivated, this, [this] { openMakersAddress(); });
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    auto *texts = new QVBoxLayout;
    for (QLabel *l : {lblTitle, lblDescription, lblVersion, lblDisclaimer, lblLink})
        texts->addWidget(l);
    auto *top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(texts, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
}

void frmAbout::StartSysInfo()
{
    // Tried in the listed order: a program that is not found, or that fails to start, leads to the
    // next one.
    for (const char *program : kSysInfoPrograms) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program));
        if (!path.isEmpty() && QProcess::startDetached(path, {}))
            return;
    }
    // Reached only when no program could be started.
    tiz::ui::msgBox(QStringLiteral("System Information Is Unavailable At This Time"), tiz::ui::vbOKOnly);
}

void frmAbout::openMakersAddress()
{
    tiz::core::UrlOpener::open(QUrl(QString::fromLatin1(kMakersAddress)));
}
