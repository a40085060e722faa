#pragma once

#include "core/editors/recordpickers.h"
#include "lists/documents/documentmode.h"
#include "lists/filter/sqlcondition.h"
#include "lists/frame/listframe.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class Filter;
class QAction;
class QMenu;
class QPushButton;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid
namespace tiz::lists {
struct DocumentPickerMode;
enum class ColumnSet;
} // namespace tiz::lists
namespace tiz::print {
class PageDisplayList;
}

// The pop-up list from which a document editor picks a source document of
// one kind, optionally only the open documents of one party. The opener
// sets the members, loads it, shows it modally and reads pbInvKey: 1 or
// more is the chosen key, -1 nothing chosen (Close, Esc and the frame
// alike). The picker shares sort and filter with the docked list of its
// kind. Loads apart from showing.
class InvoiceList : public QDialog
{
    Q_OBJECT

public:
    explicit InvoiceList(QWidget *parent = nullptr);
    ~InvoiceList() override;

    QString regim; // "Invoice", "Order", "Estimate", "Transfer", "POrder", ...
    std::int32_t pbCustomer = -1; // the party whose open documents are listed; -1 all
    bool pbSelect = false;
    std::int32_t pbInvKey = -1; // out: the chosen key, -1 none
    QString pbInvNomer;
    QString tekzap;
    bool mbNeedSave = false;

    // Null: the program's connection / the shared filter dialog.
    void setConnection(tiz::db::Connection *connection) { m_frame.setConnection(connection); }
    void setFilter(Filter *filter) { m_frame.setFilter(filter); }

    // Opens a picker for the request modally; the chosen key or nothing.
    static tiz::core::PickerResult pick(const tiz::core::PickerRequest &request,
        tiz::db::Connection *connection = nullptr, Filter *filter = nullptr);

    // State (read by tests).
    QString mbListName;
    tiz::lists::SqlCondition mbCriteria;
    QString mbSortString;
    tiz::db::Recordset *rsList() const { return m_rows.get(); }
    QString query() const { return m_query; }
    bool wasChosen() const { return result() == QDialog::Accepted && pbInvKey >= 1; }

    // The load: mode, filter, sort, query, columns. False (shown) on failure.
    bool Form_Load();

    void cmdSelect_Click();
    void cmdClose_Click();
    void DataGrid1_DblClick();
    void DataGrid1_HeadClick(int column);
    void mnuSort_Click(int entry); // 1 = mnuByNumber ... 10 = mnuBySumbuying
    void mnuSorting_Click();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdFind_Click();
    void cmdFilter_Click();
    void cmdHelp_Click();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    // The printed list (RptInvoice) of the rows as they stand; false without rows.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const;

    QPushButton *button(const QString &name) const { return m_frame.button(name); }
    QAction *popupEntry(const QString &name) const;
    tiz::grid::GridView *DataGrid1 = nullptr;
    QMenu *mnuView = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build();
    void buildPopup();
    void setupMode();
    bool readCriteria();
    void paintFilterState();
    void readSort();
    bool openRows();
    void applyColumns(tiz::lists::ColumnSet set);
    bool reread(tiz::lists::ColumnSet set);
    bool storeSort(int column);
    bool runEditor(bool isNew);
    void unload();
    bool hasRow() const;
    std::int32_t currentKey() const;
    QString currentNumber() const;
    Filter &filter() const { return m_frame.filter(); }
    tiz::db::Connection *connection() const { return m_frame.connection(); }
    void showError(const QString &text) const { tiz::lists::showListError(text); }

    tiz::lists::ListFrame m_frame;
    const tiz::lists::DocumentPickerMode *m_picker = nullptr;
    tiz::lists::DocumentMode m_mode {};
    std::unique_ptr<tiz::db::Recordset> m_rows;
    QString m_query;
    bool m_unloaded = false;
};
