#pragma once

#include "platform/db/batchstep.h"
#include "platform/db/recordset.h"
#include "platform/grid/restofrowsreader.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusLine;

namespace tiz::db {
class Connection;
}

namespace tiz::core {
class RowRecheck;
}

namespace tiz::grid {
class FieldBinder;
class GridView;
class RecordsetModel;
}

namespace tiz::documents {

class AdjustmentSave;
struct AdjustmentItemQuery;

// The inventory adjustment: a stock count of every inventory part, for all
// locations or one location and department. The user types the counted
// quantities; the differences to the stock on hand and their value follow;
// the save stores the adjustment (a Receiver row with TxnType 4) with one
// ReceiverDetail row per difference. A stored adjustment reopens with its
// differences and costs. Loading is apart from showing.
class frmAdjust : public QDialog
{
    Q_OBJECT
public:
    explicit frmAdjust(db::Connection &connection, QWidget *parent = nullptr);
    ~frmAdjust() override;

    // Opener members.
    QString pbRegim = QStringLiteral("Adjustment");
    std::int64_t pbReceiverKey = -1;
    QString pbReceiverNomer;
    bool pbNew = true;
    bool pbNeedSave = false;

    db::Recordset rs;   // the header row
    db::Recordset rsD;  // the item rows of the grid

    // False when the load stopped part-way (the reason was shown).
    bool Form_Load();
    // Reads the item rows of a new adjustment again for the chosen location
    // and department; false (reason shown) keeps the rows shown before.
    bool LoadItemList();
    void RecalcAdjustment();
    void WalkHeaderFocus();

    // Commands.
    bool cmdUpdate_Click();
    void cmdClose_Click();
    void cmdCustomer_Click();
    void Command1_Click();
    void cmbWarehouse_Click();
    void cmbDepartment_Click();
    // The query-unload step; false keeps the window open.
    bool QueryUnload();

    bool isLoaded() const { return mbLoaded; }
    bool loadFailed() const { return m_loadFailed; }
    bool isCounting() const { return m_counting; }
    bool isChanged() const;
    void SetChanged(bool changed);
    db::Connection &connection() { return m_connection; }
    grid::GridView *grid() const { return grdDataGrid; }
    QLabel *label(int index) const { return lblLabels.value(index); }
    // The number the stored rows were read under.
    const QString &loadedNumber() const { return m_loadedNumber; }

    tiz::Value header(const QString &column) const;
    bool setHeader(const QString &column, const tiz::Value &value);
    // Writes what was typed into the header boxes into the row.
    bool commitHeaderBoxes();
    // Reads whatever item rows are still to come; false (reason shown, the
    // adjustment no longer saved) when they could not all be read.
    bool readAllItems();

    // The rows shown when the window opens, the rest read after them.
    static constexpr int kFirstScreenRows = grid::RestOfRowsReader::kFirstScreenRows;

    // Controls (objectName = the control's name).
    QMap<int, QLabel *> lblLabels;
    QMap<int, QLineEdit *> txtFields;
    QComboBox *cmbDepartment = nullptr, *cmbWarehouse = nullptr, *cmbCustomer = nullptr;
    QLineEdit *txtCustomNomer = nullptr;
    QPushButton *cmdCustomer = nullptr, *Command1 = nullptr, *cmdUpdate = nullptr, *cmdClose = nullptr;
    QFrame *Frame1 = nullptr, *Frame4 = nullptr;
    grid::GridView *grdDataGrid = nullptr;
    StatusLine *StatusBar1 = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    friend class AdjustmentSave;
    friend class DeletedAdjustment;
    void buildWindow();
    void buildHeader();
    void buildBottom();
    void connectHandlers();

    // Load steps.
    enum class LoadOutcome { Loaded, Failed, ChangedWhileRead };
    // One read of the adjustment; `readAgainIfChanged` false: one changed
    // while it was read is told, not read again.
    LoadOutcome loadOnce(bool readAgainIfChanged);
    // Thrown when the header read again after the rows is not the one read
    // before them.
    struct ChangedWhileRead
    {
    };
    // The header's read again after a stored adjustment's rows, and its look
    // whether it is the header read before them.
    static core::RowRecheck headerRecheck();
    void recheckHeader();
    std::vector<db::BatchStep> readsAhead();
    void openHeader();
    void proposeNumber();
    void bindHeader();
    void fillCombos();
    void showParty();
    void openItems();
    bool readItems(std::int32_t location, const QString &department);
    bool showItems(const AdjustmentItemQuery &query);
    void itemsRead(bool failed);
    void setGridColumns();
    void fail(const QString &description);

    std::int32_t chosenLocation() const;
    QString chosenDepartment() const;
    void restoreCombo(QComboBox *combo, int index);
    void restorePlacement();
    void storePlacement();

    db::Connection &m_connection;
    std::unique_ptr<grid::FieldBinder> m_binder;
    grid::RecordsetModel *m_rows = nullptr;
    grid::RestOfRowsReader *m_restOfRows = nullptr;
    std::unique_ptr<AdjustmentSave> m_save;
    QString mbPlacementKey;
    QString m_loadedNumber;
    // The number the program proposed for a new adjustment: while the clerk
    // leaves it so, a save that finds it stored draws the next one instead.
    QString m_proposedNumber;
    int m_locationIndex = 0;    // the location entry the rows were read for
    int m_departmentIndex = 0;  // the department entry the rows were read for
    bool mbLoaded = false;
    bool mbFocusWalked = false;
    bool m_counting = true;  // a new adjustment: the rows are a count
    bool m_loadFailed = false;
    bool m_closing = false;
};

}  // namespace tiz::documents
