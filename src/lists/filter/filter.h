#pragma once

#include "lists/filter/filtervalues.h"
#include "lists/filter/sqlcondition.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tiz::db {
class Connection;
}

// "Filter": turns a list's criteria into the condition of its query and
// keeps them in the list's section of Pradmoor.ini. Lists run Form_Load and
// cmdOK_Click without showing it to apply their stored criteria; the list
// name "Statement" asks for a date range only.
class Filter : public QDialog
{
    Q_OBJECT

public:
    explicit Filter(QWidget *parent = nullptr);
    // The one instance the lists share.
    static Filter &instance();

    QString pbCurrent_Form;
    // The condition of the last OK, as text with '?' marks and its values.
    tiz::lists::SqlCondition pbCondition;
    QString pbFilter_String; // pbCondition's text
    QString pbDateFrom; // "Statement": mm/dd/yy
    QString pbDateTo;
    QDate pbDateFromDay; // the same days as dates
    QDate pbDateToDay;
    bool pbFilterIni = false;

    // Null: the program's connection (for the status names and the engine).
    void setConnection(tiz::db::Connection *connection) { m_connection = connection; }
    // Empty: Pradmoor.ini in the application folder.
    void setSettingsPath(const QString &path) { m_settingsPath = path; }

    // Prepares the controls for pbCurrent_Form. False after a failure that
    // was shown.
    bool Form_Load();
    // Stores the controls and builds the condition; closes the dialog.
    bool cmdOK_Click();
    void cmdCancel_Click();
    // Form_Load, then the dialog modally through the dialog seam; true after OK.
    bool showModal();

    // The criteria the controls hold, dates in their stored form.
    tiz::lists::FilterValues values() const;

    QCheckBox *chkLocation, *chkDate, *chkNumber, *chkName, *chkTotal, *chkBalance, *chkGroup,
        *chkStatus;
    QComboBox *cmbLocation, *cmbName, *cmbTotal, *cmbBalance, *cmbGroup, *cmbStatus;
    QLineEdit *txtLocation, *txtDateFrom, *txtDateTo, *txtNumberFrom, *txtNumber, *txtName,
        *txtTotal, *txtBalance, *txtGroup;
    QPushButton *cmdCalendarFrom, *cmdCalendarTo, *cmdOK, *cmdCancel;
    QLabel *lblTo, *Label1, *Label2;

private:
    void build();
    void buildLayout();
    void connectControls();
    void applyLayout();
    void setValues(const tiz::lists::FilterValues &values);
    void followChecks();
    void pickDate(QLineEdit *box);
    void clearIfNotNumeric(QLineEdit *box);
    void placeLabel1(int row, int column, const QString &caption);
    void nameValueBoxes();
    bool loadStatement();
    void okStatement();
    QString settingsPath() const;
    tiz::db::Connection *connection() const;

    tiz::db::Connection *m_connection = nullptr;
    QString m_settingsPath;
    QGridLayout *m_grid = nullptr;
    int m_dateRow = 0;
    int m_numberRow = 0;
};
