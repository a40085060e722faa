#pragma once

#include "core/editors/recordpickers.h"
#include "lists/documents/documentmode.h"
#include "lists/frame/pickerlistwindow.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <cstdint>

namespace tiz::lists {
struct DocumentPickerMode;
enum class ColumnSet;
} // namespace tiz::lists

// The pop-up list from which a document editor picks a source document of
// one kind, optionally only the open documents of one party. The opener
// sets the members, loads it, shows it modally and reads pbInvKey: 1 or
// more is the chosen key, -1 nothing chosen (Close, Esc and the frame
// alike). The picker shares sort and filter with the docked list of its
// kind. Loads apart from showing.
class InvoiceList : public QDialog, public tiz::lists::PickerListWindow
{
    Q_OBJECT

public:
    explicit InvoiceList(QWidget *parent = nullptr);
    ~InvoiceList() override;

    QString tekzap;

    // Opens a picker for the request modally; the chosen key or nothing.
    static tiz::core::PickerResult pick(const tiz::core::PickerRequest &request,
        tiz::db::Connection *connection = nullptr, Filter *filter = nullptr);

    bool wasChosen() const { return result() == QDialog::Accepted && pbInvKey >= 1; }

    // The load: mode, filter, sort, query, columns. False (shown) on failure.
    bool Form_Load();

    void cmdSelect_Click();
    void cmdClose_Click();
    void DataGrid1_DblClick() override;
    void mnuSort_Click(int entry) override; // 1 = mnuByNumber ... 10 = mnuBySumbuying

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void cmdPrint_Click();
    // The printed list (RptInvoice) of the rows as they stand; false without rows.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const override;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The list frame's steps.
    bool reload() override { return Form_Load(); }
    QString criteriaSection() const override { return m_picker ? mbListName : QString(); }
    void readSort() override;
    bool openRows() override;

    void build();
    void buildPopup();
    void setupMode();
    void applyColumns(tiz::lists::ColumnSet set);
    bool storeSort(int column);
    bool runEditor(bool isNew);
    void unload();
    QString currentNumber() const;

    const tiz::lists::DocumentPickerMode *m_picker = nullptr;
    tiz::lists::DocumentMode m_mode {};
    bool m_unloaded = false;
};
