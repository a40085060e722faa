#pragma once

#include "masterdata/party/partyrecord.h"

#include <QDialog>
#include <QHash>
#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class StatusLine;

namespace tiz::db {
class Connection;
}
namespace tiz::masterdata {
struct CustDetBox;
}
namespace tiz::grid {
class FieldBinder;
}

namespace tiz::masterdata {

// The customer and vendor editor: one row of Customer or Vendor, a job of
// another row when "Job" is ticked. The caller sets the members, calls load(),
// runs the window with showModal() and reads pbNeedSave, pbInvKey and
// pbInvNomer.
class CustDet : public QDialog
{
    Q_OBJECT

public:
    explicit CustDet(db::Connection &connection, QWidget *parent = nullptr);
    ~CustDet() override;

    QString pbRegim = QStringLiteral("Customer");
    std::int32_t pbInvKey = -1;
    bool pbNew = true;
    bool pbNeedSave = false;
    std::int32_t pbCustomer = -1;  // callers pass it; not read
    QString pbInvNomer;

    // Reads the row (or starts a new one) and fills every box. False when
    // the mode is unknown or the row could not be read (the reason shown).
    bool load();
    bool showModal();

    // The box of a column's control by objectName ("txtName", "txtWeb" ...).
    QLineEdit *box(const QString &objectName) const;
    QLineEdit *nameBox() const { return box(QStringLiteral("txtName")); }

    QLabel *lblName = nullptr;
    QLabel *lblParent = nullptr;
    QComboBox *cboType = nullptr;
    QPushButton *cmdEditType = nullptr;
    QCheckBox *chkInactive = nullptr;
    QCheckBox *chkJob = nullptr;
    QLineEdit *txtParent = nullptr;
    QPushButton *cmdParent = nullptr;
    QFrame *frmJob = nullptr;
    QComboBox *cboJobStatus = nullptr;
    QComboBox *cboTemplate = nullptr;
    QPlainTextEdit *txtComments = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdCopyAddress = nullptr;
    QPushButton *cmdLabelTemplate = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdHelp = nullptr;
    StatusLine *StatusLine1 = nullptr;
    QPushButton *calendarButton(const QString &dateBox) const { return m_calendarButtons.value(dateBox); }

    // The commands, as the buttons and boxes call them.
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdCopyAddress_Click();
    void cmdEditType_Click();
    void cmdParent_Click();
    void cmdCalendar_Click(const QString &dateBox);
    void cmdLabelTemplate_Click();
    void cmdPrint_Click();
    void cboType_Click();
    void cboJobStatus_Click();
    void cboTemplate_Click();
    void chkJob_Click();
    // A double-click on a box: its text opens as a web or mail link.
    void openLink(const QString &text);

    // Esc and the window's close button: asks first when changes are unsaved.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    QWidget *buildMain();
    QWidget *buildAddresses();
    QWidget *buildJob();
    QLineEdit *addBox(const CustDetBox &spec, QGridLayout *grid, int row, int column);
    void bindBoxes();
    void fillTypes();
    void fillTemplates();
    void applyJobRule();
    void markChanged();
    bool checkTypedValues();
    bool writeRow();
    void setField(const QString &field, const Value &value);
    std::int32_t fieldKey(const QString &field) const;
    void close(bool saved);

    db::Connection &m_connection;
    const PartyMode *m_mode = nullptr;
    std::unique_ptr<PartyRecord> m_record;
    grid::FieldBinder *m_binder = nullptr;
    QHash<QString, QLineEdit *> m_boxes;
    QHash<QString, QPushButton *> m_calendarButtons;
    std::int32_t m_parentKey = 0;
    bool m_loaded = false;  // the combo handlers act only once loading is done
    bool m_closing = false;
};

}  // namespace tiz::masterdata
