#pragma once

#include <QString>

namespace tiz::lists {

// Which rows of the filter dialog a list shows and how they are captioned.
struct FilterLayout
{
    bool locationRow = false;
    bool dateRow = true; // the date boxes and their buttons
    bool dateCheck = true;
    bool numberRow = true;
    bool nameRow = true;
    bool totalRow = true;
    bool balanceRow = true;
    bool groupRow = true;
    bool statusRow = false;
    bool wideLocation = false; // txtLocation 2700 twips wide
    QString chkLocation = QStringLiteral("Location:");
    QString chkDate = QStringLiteral("Date  from:");
    QString chkNumber = QStringLiteral("Number: from");
    QString chkName = QStringLiteral("Company Name:");
    QString chkTotal = QStringLiteral("Total:");
    QString chkBalance = QStringLiteral("Balance Due");
    QString chkGroup = QStringLiteral("Group:");

    static FilterLayout forList(const QString &listName);
};

} // namespace tiz::lists
