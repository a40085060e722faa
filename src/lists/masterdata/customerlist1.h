#pragma once

#include "lists/engine/columnrules.h"
#include "lists/frame/dockedlistwindow.h"
#include "platform/db/recordset.h"

#include <QWidget>
#include <cstdint>

class CommonDlg;
class frmImport;
class QComboBox;

namespace tiz::lists {
struct ListMode;
}

// The master-data list the main window docks: customers, vendors, items,
// locations and the eight lookup lists, one mode each (ListMode). Loading
// builds the buttons, the query (stored criteria and sort) and the columns
// and binds the rows to a read-only grid; the commands work on the current
// row. Loads apart from showing.
class CustomerList1 : public QWidget, public tiz::lists::DockedListWindow
{
    Q_OBJECT

public:
    explicit CustomerList1(QWidget *parent = nullptr);
    ~CustomerList1() override;

    std::int32_t tekzap = -1;
    bool mbNewRecord = false;

    const tiz::lists::ListMode *mode() const { return m_mode; }

    // Loading and the list's own commands.
    bool LoadList();
    void cmdRefresh_Click();
    void cmbGroup_Click();
    // Keeps the grid layout (before the window goes).
    void saveState();
    // Activation: the statement captions of the mode's print section are
    // written when the section has none yet.
    void Form_Activate();

    // Record commands.
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdSelect_Click();
    void cmdCustomerData_Click();
    void cmdStatement_Click();
    void cmdOptions_Click();
    void cmdProduct_Click();
    void DataGrid1_DblClick() override;

    // Printing and exchange.
    void cmdPrint_Click();
    void cmdPrint2_Click();
    void cmdPrintLabel_Click();
    void cmdViewInv_Click();
    void cmdTemplate_Click();
    void mnuExport_Click();
    void mnuImport_Click();
    void mnuUpdateXls();
    void openImportWindow(frmImport &import);
    void mnuExportQB_Click();
    void mnuImportQB_Click();

    // The printed list of the rows as they stand (filter, sort), laid out
    // on `pages`; false (and why, shown) when the mode prints no list.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const override;

    QComboBox *cmbGroup = nullptr;
    CommonDlg *dlgCommonDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The list frame's steps.
    bool reload() override { return LoadList(); }
    bool openRows() override;
    bool handleKey(int key) override;
    bool keysRunOn(const QObject *watched) const override;

    void build();
    void connectButtons();
    void setupButtons();
    void readAheadForLoad(tiz::db::Connection &db);
    void fillGroupCombo();
    bool readCriteria();
    QString readSort();
    bool ensureCompanyLocation();
    void applyColumns();
    void positionAfterLoad();
    QString currentName() const;
    bool refreshKeepingRow();
    void openEditor(bool isNew);
    void openCompanyForm();
    bool findForward(const QString &column, const tiz::Value &value);
    void printPages(const tiz::print::PageDisplayList &pages);
    QString layoutName() const { return mbListName + QStringLiteral("List"); }

    const tiz::lists::ListMode *m_mode = nullptr;
};
