#pragma once

#include "lists/filter/sqlcondition.h"
#include "lists/frame/listframe.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class CommonDlg;
class Filter;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid
namespace tiz::lists {
struct PickerMode;
}
namespace tiz::print {
class PageDisplayList;
}

// The pop-up list from which another window picks a customer, a vendor or
// an item (or views the items on one location). The opener sets the
// members, loads it, shows it modally and reads pbInvKey: 1 or more is the
// chosen key, -1 nothing chosen. Select hides the window (it may be shown
// again); Close, Esc and the frame unload it. Loads apart from showing.
class CustomerListN : public QDialog
{
    Q_OBJECT

public:
    explicit CustomerListN(QWidget *parent = nullptr);
    ~CustomerListN() override;

    QString regim; // "Customer", "Vendor", "Product", "ProductW"
    bool pbSelect = false;
    std::int32_t pbInvKey = -1; // in: the row to position on; out: the chosen key
    std::int32_t pbLocation = 0;
    QString pbParent; // "Invoice", "POrder", "Receiver" or empty
    std::int32_t pbType = 0;
    std::int32_t pbCustomer = -1;
    QString pbInvNomer;
    std::int32_t tekzap = -1;
    bool mbNeedSave = false;

    // Null: the program's connection. Set before Form_Load.
    void setConnection(tiz::db::Connection *connection) { m_frame.setConnection(connection); }
    // The shared filter dialog unless set.
    void setFilter(Filter *filter) { m_frame.setFilter(filter); }

    // State (read by tests).
    QString mbListName;
    tiz::lists::SqlCondition mbFilterCondition;
    QString mbSortString;
    bool mbLoaded = false;
    tiz::db::Recordset *rsList() const { return m_rows.get(); }
    QString query() const { return m_query; }
    const tiz::lists::PickerMode *mode() const { return m_mode; }

    // The load: mode, filter, sort, query, columns. False (shown) on failure.
    bool Form_Load();
    // Activation: positions on pbInvKey.
    void Form_Activate();
    // True when the window was closed by Select (the modal show's result).
    bool wasChosen() const { return result() == QDialog::Accepted; }

    void cmdSelect_Click();
    void cmdClose_Click();
    void DataGrid1_DblClick();
    void DataGrid1_HeadClick(int column);
    void mnuSort_Click(int number);
    void mnuSorting_Click();
    void cmbGroup_Click();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void cmdFilter_Click();
    void cmdHelp_Click();
    void cmdRefresh_Click();
    void mnuPrintList_Click();
    // The printed list of the rows as they stand; false without rows.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const;

    QPushButton *button(const QString &name) const { return m_frame.button(name); }
    QAction *popupEntry(const QString &name) const;
    tiz::grid::GridView *DataGrid1 = nullptr;
    QComboBox *cmbGroup = nullptr;
    QLabel *lblLocation = nullptr;
    QMenu *mnuView = nullptr;
    CommonDlg *dlgCommonDialog = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void buildPopup();
    void setupMode();
    void readPlacement();
    void writePlacement();
    bool readCriteria();
    void paintFilterState();
    void readSort();
    bool openRows();
    void applyColumns();
    void unload();
    bool hasRow() const;
    std::int32_t currentKey() const;
    QString currentText(const char *field) const;
    void openEditor(bool isNew);
    bool storeSort(int number, const QString &field);
    Filter &filter() const { return m_frame.filter(); }
    tiz::db::Connection *connection() const { return m_frame.connection(); }
    QString gridName() const { return mbListName + QLatin1Char('N'); }
    void showError(const QString &text) const { tiz::lists::showListError(text); }

    tiz::lists::ListFrame m_frame;
    const tiz::lists::PickerMode *m_mode = nullptr;
    std::unique_ptr<tiz::db::Recordset> m_rows;
    QString m_query;
    bool m_unloaded = false;
};
