#pragma once

#include "admin/rightcheckboxes.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <QHash>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimer;
class StatusLine;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class FieldBinder;
class GridView;
class RecordsetModel;
} // namespace tiz::grid

// The administrator's login and the user logins with their rights. Only the
// administrator sees the two frames; anyone else can only close the form.
// Changes are kept in the form until "Ok" writes them in one transaction;
// "Cancel" drops them. Passwords are stored as hashes.
class Security : public QDialog
{
    Q_OBJECT

public:
    explicit Security(tiz::db::Connection &connection, QWidget *parent = nullptr);
    ~Security() override;

    // Reads the company row and the users and fills the controls. False
    // when a read failed (shown); the form keeps what was read.
    bool load();

    bool pbNeedSave = false;

    QGroupBox *fraPassword = nullptr;
    QLineEdit *txtAdminName = nullptr;
    QLineEdit *txtOldPassword = nullptr;
    QLineEdit *txtNewPassword = nullptr;
    QPushButton *cmdChange = nullptr;
    QGroupBox *fraRights = nullptr;
    tiz::grid::GridView *grdUsers = nullptr;
    QLineEdit *txtUserPassword = nullptr;
    QPushButton *cmdNew = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
    StatusLine *StatusBar1 = nullptr;
    const QHash<QString, QCheckBox *> &rightBoxes() const { return m_rights.boxes(); }

    tiz::db::Recordset &users() { return m_users; }

    // "C&hange" is enabled while the old password is the administrator's.
    void OldPassword_Change();
    void cmdChange_Click();
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdOk_Click();
    void cmdHelp_Click();
    // "Cancel", Esc and the close box: every pending change is dropped.
    void reject() override;

private:
    void buildControls();
    QGroupBox *buildPasswordFrame();
    QGroupBox *buildRightsFrame();
    void connectControls();
    bool loadCompany();
    bool loadUsers();
    void changed();
    bool oldPasswordMatches() const;
    void showUserPassword();
    void userPasswordEdited(const QString &text);
    bool commitPending();

    tiz::db::Connection &m_connection;
    tiz::db::Recordset m_company;
    tiz::db::Recordset m_users;
    tiz::grid::FieldBinder *m_companyBinder = nullptr;
    tiz::grid::FieldBinder *m_userBinder = nullptr;
    tiz::grid::RecordsetModel *m_userModel = nullptr;
    tiz::admin::RightCheckBoxes m_rights;
    // Typed user passwords by row, hashed into the rows by "Ok".
    QHash<tiz::db::Bookmark, QString> m_typedPasswords;
    QTimer *m_oldPasswordCheck = nullptr;
    bool m_showingPassword = false;
};
