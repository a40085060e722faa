#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "About <application title>": title, description, version, notice and the
// maker's web address, with "OK" and "&System Info...".
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    // Starts the desktop's system-information program; when there is none,
    // or it fails to start, says "System Information Is Unavailable At This
    // Time".
    void StartSysInfo();
    // Opens the web address of the link label; a failure is ignored.
    void openMakersAddress();

    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *lblLink = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;

    static const char *const kMakersAddress;
};
