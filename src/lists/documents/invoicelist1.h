#pragma once

#include "lists/filter/sqlcondition.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/menuentries.h"
#include "platform/db/recordset.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class Filter;
class QPushButton;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid
namespace tiz::lists {
struct DocumentMode;
enum class ColumnSet;
} // namespace tiz::lists
namespace tiz::print {
class PageDisplayList;
}

// The document list the main window docks: invoices, sales receipts, work
// orders, transfers, sales orders, estimates, purchase orders, item
// receipts, adjustments and the payments of both sides, one mode each
// (DocumentMode). Loading builds the buttons, the query (stored criteria,
// the kind, the stored sort) and the columns; the commands work on the
// current row or the marked rows. Loads apart from showing.
class InvoiceList1 : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceList1(QWidget *parent = nullptr);
    ~InvoiceList1() override;

    QString regim;
    std::int32_t pbCustomer = -1;
    std::int32_t pbInvKey = -1;
    QString pbInvNomer;
    QString tekzap;
    bool mbNeedSave = false;
    bool mbNewRecord = false;

    void setConnection(tiz::db::Connection *connection) { m_frame.setConnection(connection); }
    void setMenuWindow(QWidget *window) { m_menus.setWindow(window); }
    void setFilter(Filter *filter) { m_frame.setFilter(filter); }

    // State (read by tests and the main window).
    QString mbListName;
    tiz::lists::SqlCondition mbCriteria;
    QString mbSortString;
    bool mbLoaded = false;
    tiz::db::Recordset *rsList() const { return m_rows.get(); }
    const tiz::lists::DocumentMode *mode() const { return m_mode; }
    QString query() const { return m_query; }
    // The criteria followed by the kind condition.
    tiz::lists::SqlCondition listCondition() const;

    // Loading, sort, filter, navigation.
    bool LoadList();
    void DataGrid1_HeadClick(int column);
    void mnuSorting_Click();
    void cmdFilter_Click();
    void cmdRefresh_Click();
    void saveState();

    // Editing commands.
    void cmdNew_Click();
    void cmdNewManufacture_Click();
    void cmdEdit_Click();
    void DataGrid1_DblClick();
    void cmdDelete_Click();
    void cmdFind_Click();

    // Printing, balance and exchange.
    void cmdSelect_Click();
    void cmdBatchPrint_Click();
    void cmdViewInv_Click();
    void cmdPrint_Click();
    void cmdCustomerData_Click();
    void cmdPOS_Click();
    void cmdOptions_Click();
    void ExportQB();
    void mnuImportQB_Click();
    void cmdHelp_Click();

    // The printed list (RptInvoice) of the rows as they stand.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const;
    // The party whose balance the Balance command shows; -1 for none.
    std::int32_t balanceParty() const;

    QPushButton *button(const QString &name) const { return m_frame.button(name); }
    tiz::grid::GridView *DataGrid1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void connectButtons();
    void setupButtons();
    bool readCriteria();
    void paintFilterState();
    QString readSort();
    bool openRows();
    void applyColumns(tiz::lists::ColumnSet set);
    bool handleKey(int key);
    bool hasRow() const;
    std::int32_t currentKey() const;
    QString currentNumber() const;
    bool reread(tiz::lists::ColumnSet set);
    bool runEditor(const QString &editor, bool isNew, bool manufacture);
    void afterNew();
    bool findKey(std::int32_t key);
    bool findNumber(const QString &number);
    void showError(const QString &text) const { tiz::lists::showListError(text); }
    Filter &filter() const { return m_frame.filter(); }
    tiz::db::Connection *connection() const { return m_frame.connection(); }

    tiz::lists::ListFrame m_frame;
    const tiz::lists::DocumentMode *m_mode = nullptr;
    std::unique_ptr<tiz::db::Recordset> m_rows;
    tiz::lists::MenuEntries m_menus;
    QString m_query;
};
