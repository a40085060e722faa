#pragma once

#include "lists/frame/dockedlistwindow.h"
#include "platform/db/recordset.h"

#include <QWidget>
#include <cstdint>

namespace tiz::lists {
struct DocumentMode;
enum class ColumnSet;
} // namespace tiz::lists

// The document list the main window docks: invoices, sales receipts, work
// orders, transfers, sales orders, estimates, purchase orders, item
// receipts, adjustments and the payments of both sides, one mode each
// (DocumentMode). Loading builds the buttons, the query (stored criteria,
// the kind, the stored sort) and the columns; the commands work on the
// current row or the marked rows. Loads apart from showing.
class InvoiceList1 : public QWidget, public tiz::lists::DockedListWindow
{
    Q_OBJECT

public:
    explicit InvoiceList1(QWidget *parent = nullptr);
    ~InvoiceList1() override;

    QString tekzap;
    bool mbNewRecord = false;

    const tiz::lists::DocumentMode *mode() const { return m_mode; }
    // The criteria followed by the kind condition.
    tiz::lists::SqlCondition listCondition() const;

    // Loading, sort, filter, navigation.
    bool LoadList();
    void cmdRefresh_Click();
    void saveState();

    // Editing commands.
    void cmdNew_Click();
    void cmdNewManufacture_Click();
    void cmdEdit_Click();
    void DataGrid1_DblClick() override;
    void cmdDelete_Click();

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

    // The printed list (RptInvoice) of the rows as they stand.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const override;
    // The party whose balance the Balance command shows; -1 for none.
    std::int32_t balanceParty() const;

protected:

private:
    // The list frame's steps.
    bool reload() override { return LoadList(); }
    bool openRows() override;
    bool handleKey(int key) override;

    void build();
    void connectButtons();
    void setupButtons();
    QString readSort();
    void applyColumns(tiz::lists::ColumnSet set);
    QString currentNumber() const;
    bool reread(tiz::lists::ColumnSet set);
    bool runEditor(const QString &editor, bool isNew, bool manufacture);
    void afterNew();
    bool findKey(std::int32_t key);
    bool findNumber(const QString &number);

    const tiz::lists::DocumentMode *m_mode = nullptr;
};
