#pragma once

#include "lists/frame/pickerlistwindow.h"
#include "platform/db/recordset.h"

#include <QDialog>
#include <cstdint>

class CommonDlg;
class QComboBox;
class QLabel;

namespace tiz::lists {
struct PickerMode;
}

// The pop-up list from which another window picks a customer, a vendor or
// an item (or views the items on one location). The opener sets the
// members, loads it, shows it modally and reads pbInvKey: 1 or more is the
// chosen key, -1 nothing chosen. Select hides the window (it may be shown
// again); Close, Esc and the frame unload it. Loads apart from showing.
class CustomerListN : public QDialog, public tiz::lists::PickerListWindow
{
    Q_OBJECT

public:
    explicit CustomerListN(QWidget *parent = nullptr);
    ~CustomerListN() override;

    std::int32_t pbLocation = 0;
    QString pbParent; // "Invoice", "POrder", "Receiver" or empty
    std::int32_t pbType = 0;
    std::int32_t tekzap = -1;

    const tiz::lists::PickerMode *mode() const { return m_mode; }

    // The load: mode, filter, sort, query, columns. False (shown) on failure.
    bool Form_Load();
    // Activation: positions on pbInvKey.
    void Form_Activate();
    // True when the window was closed by Select (the modal show's result).
    bool wasChosen() const { return result() == QDialog::Accepted; }

    void cmdSelect_Click();
    void cmdClose_Click();
    void DataGrid1_DblClick() override;
    void mnuSort_Click(int number) override;
    void cmbGroup_Click();

    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdRefresh_Click();
    void mnuPrintList_Click();
    // The printed list of the rows as they stand; false without rows.
    bool buildPrintedList(tiz::print::PageDisplayList &pages) const override;

    QComboBox *cmbGroup = nullptr;
    QLabel *lblLocation = nullptr;
    CommonDlg *dlgCommonDialog = nullptr;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The list frame's steps.
    bool reload() override { return Form_Load(); }
    QString criteriaSection() const override;
    void readSort() override;
    bool openRows() override;

    void build();
    void buildPopup();
    void setupMode();
    void readPlacement();
    void writePlacement();
    void applyColumns();
    void unload();
    QString currentText(const char *field) const;
    void openEditor(bool isNew);
    QString gridName() const { return mbListName + QLatin1Char('N'); }

    const tiz::lists::PickerMode *m_mode = nullptr;
    bool m_unloaded = false;
};
