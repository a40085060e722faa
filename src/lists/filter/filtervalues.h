#pragma once

#include <QString>

namespace tiz::lists {

// The criteria of one list as the filter dialog keeps them in the list's
// section of Pradmoor.ini (the key names are the controls' names).
struct FilterValues
{
    int chkLocation = 0, chkDate = 0, chkNumber = 0, chkName = 0, chkTotal = 0, chkBalance = 0,
        chkGroup = 0, chkStatus = 0;
    QString txtDateFrom, txtDateTo, txtNumberFrom, txtNumber, txtName, txtLocation, txtTotal,
        txtBalance, txtGroup;
    QString cmbName, cmbLocation, cmbTotal, cmbBalance, cmbGroup;
    int cmbStatus = -1; // the status combo's index; -1 for none chosen
    QString statusName; // the name of the chosen status (not stored)

    // Reads every key of the section; a missing key gives its default.
    static FilterValues read(const QString &settingsPath, const QString &section);
    // Writes every key; false and *error when the file cannot be written.
    bool write(const QString &settingsPath, const QString &section, QString *error = nullptr) const;
};

} // namespace tiz::lists
