#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tiz::db {
class Connection;
}

namespace tiz::documents {

// The point-of-sale options (section "POS" of the main settings file).
// They take effect when the point of sale next opens.
class frmPOSOption : public QDialog
{
    Q_OBJECT

public:
    explicit frmPOSOption(db::Connection &connection, QWidget *parent = nullptr);

    QComboBox *cmbTemplate, *cmbCustomer, *cmbWarehouse, *cmbGroup;
    QCheckBox *chkPreview, *chkDiscount, *chkTax, *chkInclTax, *chkNavigation, *chkShowBarCode, *chkShowDepartment,
        *chkShowDescription;
    QLineEdit *txtDiscount, *txtAmount, *txtTax;
    QPushButton *cmdFilter, *cmdFont, *cmdEditTemplate, *cmdOK, *cmdCancel;

    bool Form_Load();
    // Writes the options and closes; refuses a percent or threshold that
    // is no number (message, focus, nothing written).
    bool cmdOK_Click();
    void cmdFilter_Click();
    void cmdFont_Click();
    void cmdEditTemplate_Click();
    // The "<Add new>" entry of the template box.
    void addTemplate();

private:
    void build();
    QString settingsPath() const;
    void markFilter(bool set);

    db::Connection &m_connection;
    QString mSection = QStringLiteral("POS");
    bool mLoaded = false;
};

}  // namespace tiz::documents
