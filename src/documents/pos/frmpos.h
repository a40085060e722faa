#pragma once

#include "core/numbering/numbering.h"
#include "documents/frame/save/pendingsave.h"
#include "documents/pos/positemlist.h"
#include "documents/pos/poslayout.h"
#include "documents/pos/posoptions.h"
#include "documents/pos/receipt/posquickbookssale.h"
#include "documents/pos/receipt/posreceipt.h"
#include "documents/pos/amounts/postotals.h"

#include <QDialog>
#include <cstdint>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

namespace tiz::db {
class Connection;
}

namespace tiz::grid {
class GridView;
class RecordsetModel;
class RestOfRowsReader;
}  // namespace tiz::grid

namespace tiz::documents {

struct PosSavedReceipt;

// The cash-register screen: departments, the item grid and the open
// receipt, whose lines merge per item and whose totals follow the
// point-of-sale options; the receipt is stored as a sales invoice.
class frmPOS : public QDialog
{
    Q_OBJECT

public:
    explicit frmPOS(db::Connection &connection, QWidget *parent = nullptr);
    ~frmPOS() override;

    static inline const QString kWindowKey = QStringLiteral("POS");
    static inline const QString kStatusText = QStringLiteral(
        "Select Department <Enter>; Add Item <Enter> or DblClick; Subtract Item <->;  Print Receipt "
        "<Alt+R>,Enter by bar code <Alt+C>");

    double mQty = 1;
    // Whether a receipt is being built (always, between saves).
    bool pbNew = true;
    // The key and number of the receipt saved last; 0 and "" before.
    std::int64_t pbInvKey = 0;
    QString pbInvNomer;

    // Reads the options, the stored filter, the departments and the items,
    // and opens a receipt. False after a failure that was shown.
    bool Form_Load();

    QString GetItem(const QString &ProdCode, std::int32_t &prodKey, QString &Descr);
    // False when nothing was added: no such item, a line the quantity
    // would take past the limit, or a fixed discount entered at another
    // quantity than 1 (the cashier is told).
    bool AddItem(double quantity, std::int32_t prodKey);
    void TotalSum();
    void cmdReceipt_Click();
    void reject() override;
    // Positions the item list on the selected department.
    void positionOnDepartment();
    // Opens the bar-code window in edit mode for the current line.
    void editLine();

    const PosOptions &options() const { return m_options; }
    const PosTotals &totals() const { return m_totals; }
    PosItemList &items() { return m_items; }
    PosReceipt &receipt() { return m_receipt; }
    PosLayout &layoutTwips() { return m_layout; }
    // Whether the item list's rows after its first screen are still being
    // read (each pass of the event loop reads a share).
    bool readingItems() const;
    // The round trips the last receipt's save held the last number's lock.
    long long lockRoundTrips() const { return m_lockRoundTrips; }

    QListWidget *lstDepartmernt;
    QLabel *lblDepartment;
    grid::GridView *DataGrid1;
    grid::GridView *DataGrid2;
    QWidget *Frame1, *Frame2, *frmNavigator1, *frmNavigator2, *frmNavigator3, *picDivider1, *picDivider2;
    QPushButton *cmdUp1, *cmdDown1, *cmdSelect1, *cmdUp2, *cmdDown2, *cmdSelect2, *cmdMinus, *cmdUp3, *cmdDown3,
        *cmdSelect3, *cmdReceipt;
    QCheckBox *chkEnterForm;
    QLabel *lblTotal, *lblDiscount, *lblTax, *lblDiscountCaption, *lblTaxCaption, *StatusLine1;
    QLabel *lblRounding, *lblRoundingCaption;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void buildFrame1();
    void buildItemArea();
    void buildReceiptArea();
    void connectCommands();
    bool openItems();
    void formatItemGrid();
    void formatReceiptGrid();
    void applyFont();
    void applyNavigation();
    void restorePlacement();
    void storePlacement();
    void arrange();
    void NewReceipt();
    PosTotalsRules totalsRules() const;
    bool readCustomerTax();
    PendingSave::Step settlePendingReceipt(bool rightAfterSave);
    void printReceipt(const PosSavedReceipt &saved, std::int32_t templateKey);
    void openEntryWindow();
    void playAdd();
    // Whether a line of the kind may take the quantity: a fixed discount's
    // 1, or -1 on a sale that gives goods back.
    bool fixedDiscountTaken(int lineKind, double quantity) const;
    // Tells the cashier what quantity a fixed discount's line takes.
    void refuseDiscountQuantity(const QString &item);
    void itemsRead(bool failed);
    void addCurrent(double sign);
    void select1();
    void focusTaken(QWidget *widget);
    bool gridKey(QObject *watched, int key);
    bool dividerEvent(QObject *watched, QEvent *event);
    void moveRow(grid::GridView *grid, int step);

    db::Connection &m_connection;
    PosOptions m_options;
    PosItemList m_items;
    PosReceipt m_receipt;
    PosTotals m_totals;
    // What the sale of the options' customer takes from QuickBooks: his
    // code and tax item as a new invoice of his takes them, and its discount item.
    PosQuickBooksSale m_quickBooks;
    PosLayout m_layout;
    std::unique_ptr<grid::RecordsetModel> m_itemModel;
    std::unique_ptr<grid::RecordsetModel> m_receiptModel;
    QString mFocusName;
    bool mDragging = false;
    int mDragStart = 0;
    bool m_loaded = false;
    bool m_entryOpen = false;
    // A receipt whose commit got no answer, and the template it prints with.
    PendingSave m_pending;
    std::int32_t m_pendingTemplate = 0;
    grid::RestOfRowsReader *m_restOfItems = nullptr;
    long long m_lockRoundTrips = 0;
    // This station's last search for a receipt's number, which the next
    // one follows.
    Module1::ReceiptNumberTrail m_numberTrail;
};

}  // namespace tiz::documents
