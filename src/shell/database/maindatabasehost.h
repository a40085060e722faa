#pragma once

#include "core/database/databasecommandhost.h"

class frmMain;
class QFrame;
class QLabel;

namespace tiz::shell {

// The main window as the database commands see it: its docking, navigation,
// connection settings, status line and the "Create Database" progress
// (lblCreate with the trough Frm2 and the bar Frm1).
class MainDatabaseHost : public Module1::DatabaseCommandHost
{
public:
    explicit MainDatabaseHost(frmMain &window);

    void dockMainForm() override;
    void resetTab() override;
    void redockSelected() override;
    void releaseDockedForm() override;
    void redockReleased() override;
    void selectFirstEntry() override;
    void loadConnectionSettings(const QString &kind) override;
    void setStatusText(const QString &text) override;
    void showProgress(int twips) override;
    void hideProgress() override;
    void setMainPanelVisible(bool visible) override;
    void yield() override;

    QLabel *lblCreate = nullptr;
    QFrame *Frm1 = nullptr;
    QFrame *Frm2 = nullptr;

private:
    frmMain &m_window;
};

} // namespace tiz::shell
