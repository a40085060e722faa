#pragma once

#include "lists/engine/columnrules.h"
#include "lists/filter/sqlcondition.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/menuentries.h"
#include "platform/db/recordset.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class CommonDlg;
class Filter;
class frmImport;
class QComboBox;
class QPushButton;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid
namespace tiz::lists {
struct ListMode;
}
namespace tiz::print {
class PageDisplayList;
}

// The master-data list the main window docks: customers, vendors, items,
// locations and the eight lookup lists, one mode each (ListMode). Loading
// builds the buttons, the query (stored criteria and sort) and the columns
// and binds the rows to a read-only grid; the commands work on the current
// row. Loads apart from showing.
class CustomerList1 : public QWidget
{
    Q_OBJECT

public:
    explicit CustomerList1(QWidget *parent = nullptr);
    ~CustomerList1() override;

    QString regim;
    std::int32_t pbCustomer = -1;
    std::int32_t pbInvKey = -1;
    bool pbSelect = false;
    std::int32_t tekzap = -1;
    QString pbInvNomer;
    bool mbNeedSave = false;
    bool mbNewRecord = false;

    // Null: the program's connection. Set before LoadList.
    void setConnection(tiz::db::Connection *connection) { m_frame.setConnection(connection); }
    // The window whose menus the list sets (the main window); none by default.
    void setMenuWindow(QWidget *window) { m_menus.setWindow(window); }
    // The shared filter dialog unless set.
    void setFilter(Filter *filter) { m_frame.setFilter(filter); }

    // State (read by tests and the main window).
    QString mbListName;
    tiz::lists::SqlCondition mbFilterCondition;
    QString mbSortString;
    bool mbLoaded = false;
    tiz::db::Recordset *rsList() const { return m_rows.get(); }
    const tiz::lists::ListMode *mode() const { return m_mode; }
    QString query() const { return m_query; }

    // Loading and the list's own commands.
    bool LoadList();
    void cmdRefresh_Click();
    void DataGrid1_HeadClick(int column);
    void mnuSorting_Click();
    void cmdFilter_Click();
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
    void cmdFind_Click();
    void cmdSelect_Click();
    void cmdCustomerData_Click();
    void cmdStatement_Click();
    void cmdOptions_Click();
    void cmdProduct_Click();
    void cmdHelp_Click();
    void DataGrid1_DblClick();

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
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const;

    QPushButton *button(const QString &name) const { return m_frame.button(name); }
    tiz::grid::GridView *DataGrid1 = nullptr;
    QComboBox *cmbGroup = nullptr;
    CommonDlg *dlgCommonDialog = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void connectButtons();
    void setupButtons();
    void readAheadForLoad(tiz::db::Connection &db);
    void fillGroupCombo();
    bool readCriteria();
    void paintFilterState();
    QString readSort();
    bool openRows();
    bool ensureCompanyLocation();
    void applyColumns();
    void positionAfterLoad();
    bool handleKey(int key);
    bool hasRow() const;
    std::int32_t currentKey() const;
    QString currentName() const;
    bool refreshKeepingRow();
    void openEditor(bool isNew);
    void openCompanyForm();
    bool findForward(const QString &column, const tiz::Value &value);
    void showError(const QString &text) const { tiz::lists::showListError(text); }
    void printPages(const tiz::print::PageDisplayList &pages);
    Filter &filter() const { return m_frame.filter(); }
    tiz::db::Connection *connection() const { return m_frame.connection(); }
    QString layoutName() const { return mbListName + QStringLiteral("List"); }

    tiz::lists::ListFrame m_frame;
    const tiz::lists::ListMode *m_mode = nullptr;
    std::unique_ptr<tiz::db::Recordset> m_rows;
    tiz::lists::MenuEntries m_menus;
    QString m_query;
};
