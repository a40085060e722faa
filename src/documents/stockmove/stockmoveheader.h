#pragma once

#include "documents/frame/kindheader.h"
#include "documents/stockmove/assemblycomposition.h"
#include "platform/db/batchstep.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tiz::documents {

class AssemblyEntry;
class DocumentEditor;
struct DocumentKind;

// The header of the documents that move stock (work orders, transfers):
// the destination location, the produced assembly of a work order, the
// salesperson and the inert customer/job combo; what the load reads of the
// rows that arrive, the transfer's layout and what every activation of a
// transfer hides again. A child of its editor, made once per editor.
class StockMoveHeader : public QObject, public KindHeader
{
    Q_OBJECT
public:
    explicit StockMoveHeader(DocumentEditor &editor);
    ~StockMoveHeader() override;

    // The editor's own header when it edits a work order or a transfer;
    // nullptr for other kinds.
    static StockMoveHeader *of(const DocumentEditor &editor);

    // Load steps, called by the frame's load in this order.
    // The section's captions (not bold).
    void beginLoad() override;
    // A stored order is edited as the kind its transaction type names;
    // true when the kind changed.
    bool reconcileKind() override;
    // The location, salesperson and line-location lists, read while the
    // frame records its lists for the next load to read ahead.
    void fillLists() override;
    std::vector<db::BatchStep> listReads() const override;
    // The produced or arriving rows; the print option.
    void afterHeaderCombos() override;
    // The title, before the screen template.
    void beforeTemplate() override;

    // Every activation of a transfer hides the assembly again.
    void activated();
    // The combos the first activation walks through (visible ones only).
    QList<QWidget *> focusWalk() const override;
    // The status combo's colour for a status code (others keep theirs).
    void colourStatus(int code) override;
    // The assembly, its quantity, price, description and serial, the
    // destination and the job customer as typed.
    std::function<void()> keepTyped() override;

    // The destination combo: a choice, and the typed name when it is left.
    void cmbWarehouseD_Click();
    void cmbWarehouseD_LostFocus();

    bool isTransfer() const;
    // What the load of stored order `key` reads of its own beside the
    // frame's reads (the produced row, the first arriving row), sent ahead
    // with them and with the read-back after a save.
    std::vector<db::BatchStep> storedReads(std::int64_t key) const override;
    AssemblyEntry &assembly() const { return *m_assembly; }

    std::int32_t mbDestLocationKey = 0;
    // The composition the save was told to store over the stored one.
    std::optional<std::vector<CompositionRow>> compositionToStore;
    AssemblyComposition::Stored compositionStored;
    // A stored transfer's arriving rows, which the save writes over.
    std::vector<std::int64_t> arrivingRowsStored;
    // What a unit a work order makes costs, as its save's writes take it.
    double producedUnitCost = 0;
    // The assembly the stored order's produced row named when it was read:
    // a save that makes another one costs this one again from its rows left.
    std::int64_t storedAssemblyKey = 0;

    // This editor's own controls (objectName = the control's name).
    QLineEdit *txtProductNomer = nullptr, *txtProductName = nullptr, *txtQuantity = nullptr,
              *txtPrice = nullptr, *txtTotal = nullptr, *txtSerial = nullptr;
    QPushButton *cmdProductM = nullptr;
    QComboBox *cmbWarehouseD = nullptr, *cmbCustomer = nullptr, *cmbSalesPerson = nullptr;
    QLabel *shipToLabel = nullptr;  // lblLabels(26)

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void placeHeader();
    void connectHandlers();
    // The produced row of a work order (by OrdKey) and the first arriving
    // row of a transfer give the destination and the job customer.
    void readProducedRow();
    void readFirstArrival();
    db::BatchStep producedRowRead(std::int64_t key) const;
    db::BatchStep firstArrivalRead(std::int64_t key) const;
    void transferLayout();
    void selectDestination();
    void copyAddress(std::int32_t location);
    void refillDestinations();

    DocumentEditor &m_editor;
    AssemblyEntry *m_assembly = nullptr;
    QGridLayout *m_grid = nullptr;
};

}  // namespace tiz::documents
