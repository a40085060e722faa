#pragma once

#include "platform/db/recordset.h"

#include <QFrame>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace tiz::db {
class Connection;
}
namespace tiz::grid {
class GridView;
class RecordsetModel;
} // namespace tiz::grid

// The dashboard (Picture4): items to reorder, bills to pay, unclosed sales
// orders and unpaid invoices side by side, read-only. A double-click opens
// the row's editor; "Create PO" starts a purchase order for the items to
// reorder.
class DashboardPanel : public QFrame
{
    Q_OBJECT

public:
    explicit DashboardPanel(QWidget *parent = nullptr);
    ~DashboardPanel() override;

    // FillDashboard: runs the four queries on the connection, which must
    // outlive the panel's rows. A failed query shows the connection's errors
    // and gives False; the grids then show what was read before it.
    bool FillDashboard(tiz::db::Connection &connection);

    // The double-click on a grid (0 to 3): opens the editor of the current
    // row, when it names a record; afterwards, when the record was saved,
    // the grid's rows are read again on the same position.
    void openCurrentRow(int grid);
    // "Create PO". `mayCreate` is asked first (connection and the hidden
    // "&Purchase Order" button); False ends the command.
    void cmdCreatePO_Click();
    void setPurchaseOrderCheck(std::function<bool()> mayCreate);

    // rs1 to rs4 of the main window.
    tiz::db::Recordset &resultSet(int grid) { return m_rows[std::size_t(grid)]; }

    std::array<QLabel *, 4> labels {};
    std::array<tiz::grid::GridView *, 4> grids {};
    QPushButton *cmdCreatePO = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool requery(int grid, bool keepPosition);
    void applyColumns(int grid);
    void layOut();
    int twips(int pixels) const;
    int pixels(int twips) const;

    std::array<tiz::db::Recordset, 4> m_rows;
    std::array<tiz::grid::RecordsetModel *, 4> m_models {};
    tiz::db::Connection *m_connection = nullptr;
    std::function<bool()> m_mayCreatePurchaseOrder;
};
