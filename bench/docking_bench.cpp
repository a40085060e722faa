// Docking the item, customer, invoice, sales-order and item-receipt lists on the generated company (see
// bench/support/companysize.h) at full size and at a tenth, on SQLite and,
// when ./test.sh's server is named (TIZ_PG_HOST), on PostgreSQL.
// - Dock/<company>/<list>: the list loaded and its first screen painted
//   (target: 1 s, within 1.5x of the best hand-written query giving the same
//   first rows); then the rest read while the list waits, against the same
//   query read whole. The list's rows, once all are read, are checked row for
//   row against the hand-written query's.
// - Resort/<company>/<list>: a click on a header, the re-sorted first screen
//   painted (target: within 1.5x of the hand-written ORDER BY's first rows),
//   then the rest, checked row for row.
// - window_by_hand_ms / ratio_window: a second yardstick for the first
//   screen, the hand-written first rows shown in a plain table view of the
//   same size, built and drawn once: what any window showing those rows
//   costs on top of its query.
// Each side is run once untimed before the timed runs.

#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/frame/listframe.h"
#include "lists/masterdata/customerlist1.h"
#include "core/settings/modini.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/gridview.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/listreading.h"
#include "support/queryresult.h"
#include "support/scaleyardsticks.h"

#include <QApplication>
#include <QAbstractTableModel>
#include <QTableView>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;
using Company = bench::GeneratedCompany;

// One docked list: its window's kind, the settings section it keeps its sort
// in, the hand-written query giving its rows (without ORDER BY) and the
// column a re-sort clicks with the hand-written order for it.
struct ListCase
{
    const char *name;
    const char *regim;
    bool documents;
    const char *listName;
    QString handWritten;
    const char *keyOrder;
    const char *sortColumn;
    const char *sortOrder;
    // The best hand-written query for the first rows alone in a given order,
    // where it is not the list's query with a LIMIT; null: that query.
    QString (*firstRowsByHand)(const QString &order, int rows) = nullptr;
};

const char *const kInvoicesByHand
    = "SELECT i.InvKey, i.InvNomer, i.Date, i.DateRequired, i.Customer, c.FullName, i.Total, i.KeyCode, "
      "s.StatusName FROM Invoice i LEFT JOIN Customer c ON c.CustomerKey = i.Customer "
      "LEFT JOIN Status s ON s.StatusCode = i.Status WHERE i.TxnType = 0";

// The sales-order list (OrderSale0): each order with its invoices of status 0
// and its counted payments, each summed once over its own table.
const char *const kOrdersByHand
    = "SELECT o.InvKey, o.InvNomer, o.Date, c.FullName, o.Total, COALESCE(sh.Shipped, 0), p.Paid, "
      "CAST(ROUND(CAST(COALESCE(o.Total, 0) - COALESCE(p.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), "
      "o.KeyCode, st.StatusName FROM SOrder o "
      "LEFT JOIN (SELECT InvKey, SUM(PaidAmount) AS Paid FROM PaymentDetail WHERE Payment = 'Order' "
      "AND (Status < 2 OR Status IS NULL) GROUP BY InvKey) p ON p.InvKey = o.InvKey "
      "LEFT JOIN Customer c ON o.Customer = c.CustomerKey "
      "LEFT JOIN (SELECT OrdKey, SUM(CASE WHEN Status = 0 THEN Total ELSE 0 END) AS Shipped FROM Invoice "
      "GROUP BY OrdKey) sh ON sh.OrdKey = o.InvKey LEFT JOIN Status st ON o.Status = st.StatusCode";

// The first orders alone: chosen first, each one's sums looked up by its key
// (the generated orders' keys are all above 0, so no order of key 0 or below
// is looked for; with planner statistics saying every invoice has order key
// 0, "OrdKey > 0" is what makes a server look the key up in its index).
QString ordersFirstRowsByHand(const QString &order, int rows)
{
    return QStringLiteral(
        "SELECT x.InvKey, x.InvNomer, x.Date, c.FullName, x.Total, COALESCE(x.Shipped, 0), x.Paid, "
        "CAST(ROUND(CAST(COALESCE(x.Total, 0) - COALESCE(x.Paid, 0) AS NUMERIC), 4) AS DOUBLE PRECISION), "
        "x.KeyCode, st.StatusName FROM (SELECT o.*, "
        "(SELECT SUM(CASE WHEN i.Status = 0 THEN i.Total ELSE 0 END) FROM Invoice i WHERE i.OrdKey = o.InvKey "
        "AND i.OrdKey > 0) "
        "AS Shipped, (SELECT SUM(d.PaidAmount) FROM PaymentDetail d WHERE d.Payment = 'Order' "
        "AND (d.Status < 2 OR d.Status IS NULL) AND d.InvKey = o.InvKey) AS Paid "
        "FROM (SELECT * FROM SOrder o ORDER BY %1 LIMIT %2) o) x LEFT JOIN Customer c ON x.Customer = c.CustomerKey "
        "LEFT JOIN Status st ON x.Status = st.StatusCode ORDER BY %3")
        .arg(order)
        .arg(rows)
        .arg(QString(order).replace(QStringLiteral("o."), QStringLiteral("x.")));
}

// The item-receipt list (ReceivPay1 without adjustments).
const char *const kReceiptsByHand
    = "SELECT r.ReceiverKey, r.ReceiverNomer, r.Date, v.FullName, r.Total, r.Vendor, r.KeyCode, st.StatusName, "
      "r.DateReceived, r.TxnType, r.Status FROM Receiver r LEFT JOIN Vendor v ON r.Vendor = v.VendorKey "
      "LEFT JOIN Status st ON r.Status = st.StatusCode WHERE r.TxnType <> 4";

QString viewByHand(const char *view)
{
    for (const bench::ViewYardstick &yardstick : bench::viewYardsticks())
        if (qstrcmp(yardstick.name, view) == 0)
            return QString::fromLatin1(yardstick.handWritten);
    return {};
}

std::vector<ListCase> listCases()
{
    return {
        { "Items", "Product", false, "ProductList", viewByHand("Stock"), "p.ProductKey", "FullName", "p.FullName",
            &bench::handWrittenStockFirstRows },
        { "Customers", "Customer", false, "CustomerList", viewByHand("CustomerBalance2"), "c.CustomerKey",
            "FullName", "c.FullName" },
        { "Invoices", "Invoice", true, "InvoiceList", QString::fromLatin1(kInvoicesByHand), "i.InvKey", "Total",
            "i.Total, i.InvKey" },
        { "Orders", "Order", true, "OrderList", QString::fromLatin1(kOrdersByHand), "o.InvKey", "Total",
            "o.Total, o.InvKey", &ordersFirstRowsByHand },
        { "Receipts", "Receiver", true, "ReceiverList", QString::fromLatin1(kReceiptsByHand), "r.ReceiverKey", "Total",
            "r.Total, r.ReceiverKey" },
    };
}

// Shows a window and draws it once, as a user first sees it (see
// DockedList::showFirstScreen).
void showAndPaintOnce(QWidget &widget)
{
    constexpr int kExposePasses = 1000;
    widget.show();
    QApplication::sendPostedEvents();
    const QWindow *window = widget.windowHandle();
    for (int pass = 0; pass < kExposePasses && window && !window->isExposed(); ++pass)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    QApplication::sendPostedEvents();
}

// A docked list window of either family.
class DockedList
{
public:
    DockedList(const ListCase &list, db::Connection &connection, Filter &filter)
    {
        if (list.documents) {
            auto *window = new InvoiceList1;
            window->regim = QString::fromLatin1(list.regim);
            window->setConnection(&connection);
            window->setFilter(&filter);
            m_documents.reset(window);
            m_widget = window;
        } else {
            auto *window = new CustomerList1;
            window->regim = QString::fromLatin1(list.regim);
            window->setConnection(&connection);
            window->setFilter(&filter);
            m_parties.reset(window);
            m_widget = window;
        }
        m_widget->resize(1600, 1000);
    }
    bool load() { return m_documents ? m_documents->LoadList() : m_parties->LoadList(); }
    void headClick(int column)
    {
        if (m_documents)
            m_documents->DataGrid1_HeadClick(column);
        else
            m_parties->DataGrid1_HeadClick(column);
    }
    db::Recordset *rows() const { return m_documents ? m_documents->rsList() : m_parties->rsList(); }
    QWidget *widget() const { return m_widget; }

    // Shown and painted once: what the user sees first. A window is drawn
    // once the window system has exposed it, and its expose event comes
    // through the event loop: a repaint() before it drew nothing, and one
    // after the posted updates drew the screen a second time. So the
    // events are handled until the window is exposed (which draws it), with
    // no timer run meanwhile (the list reads none of its rest there), and
    // the updates posted since are drawn.
    void showFirstScreen() { showAndPaintOnce(*m_widget); }
    // The rest of the rows, read as the list reads them while it waits.
    void readTheRest()
    {
        while (rows() && rows()->hasUnreadRows())
            QApplication::processEvents();
    }

private:
    std::unique_ptr<InvoiceList1> m_documents;
    std::unique_ptr<CustomerList1> m_parties;
    QWidget *m_widget = nullptr;
};

void forgetSort(const ListCase &list)
{
    const QString path = modINI::MainSettingsPath();
    const QString section = QString::fromLatin1(list.listName);
    modINI::PutProfileValue(path, section, QStringLiteral("SortKey"), QStringLiteral("-1"));
    modINI::PutProfileValue(path, section, QStringLiteral("SortString"), QString());
    modINI::PutProfileValue(path, section, QStringLiteral("SortOrder"), QStringLiteral("Asc"));
}

struct Figures
{
    double first = 0, rest = 0, handFirst = 0, handWhole = 0, handWindow = 0;
    std::size_t rows = 0;
    int firstRows = 0;

    void report(benchmark::State &state) const
    {
        const double runs = double(state.iterations());
        state.counters["first_screen_ms"] = first * 1000 / runs;
        state.counters["yardstick_first_ms"] = handFirst * 1000 / runs;
        state.counters["ratio_first"] = handFirst > 0 ? first / handFirst : 0;
        state.counters["window_by_hand_ms"] = handWindow * 1000 / runs;
        state.counters["ratio_window"] = handWindow > 0 ? first / handWindow : 0;
        state.counters["all_rows_ms"] = (first + rest) * 1000 / runs;
        state.counters["yardstick_all_ms"] = handWhole * 1000 / runs;
        state.counters["ratio_all"] = handWhole > 0 ? (first + rest) / handWhole : 0;
        state.counters["rows"] = double(rows);
        state.counters["first_rows"] = firstRows;
    }
};

// The time to the first screen's rows by the best hand-written query for
// them, whose rows are checked against the list's first rows (empty problem
// when they agree).
QString firstRowsSql(const ListCase &list, const QString &order)
{
    const int count = lists::ListFrame::kFirstScreenRows;
    if (!list.firstRowsByHand)
        return list.handWritten + QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT %1").arg(count);
    return list.firstRowsByHand(order, count);
}

double firstRowsByHand(const ListCase &list, db::Connection &connection, const QString &order,
    db::Recordset &listRows, QString *problem)
{
    const int count = lists::ListFrame::kFirstScreenRows;
    if (!list.firstRowsByHand)
        return bench::readFirstRows(connection, firstRowsSql(list, order), count);
    const QString sql = firstRowsSql(list, order);
    const double seconds = bench::readFirstRows(connection, sql, count);
    bench::QueryResult ours = bench::rowsOf(listRows);
    ours.rows.resize(std::min(ours.rows.size(), std::size_t(count)));
    *problem = bench::differenceBetween(ours, bench::QueryResult::read(connection, sql));
    return seconds;
}

// The rows of a query as a table model giving each value's text: the least
// a view needs to show them.
class RowsByHand : public QAbstractTableModel
{
public:
    explicit RowsByHand(bench::QueryResult result)
        : m_rows(std::move(result.rows))
    {
    }
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() || m_rows.empty() ? 0 : int(m_rows.front().size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return m_rows[size_t(index.row())][size_t(index.column())].toText();
    }

private:
    std::vector<std::vector<Value>> m_rows;
};

// The same first screen by hand, as a second yardstick for what a window
// adds to its query: the hand-written first rows as texts in a plain table
// view of the list window's size, built, shown and drawn once (no bar,
// filter, formats or column template: the least a window showing those
// rows does).
double windowByHand(const ListCase &list, db::Connection &connection, const QString &order)
{
    const auto start = Clock::now();
    RowsByHand model(bench::QueryResult::read(connection, firstRowsSql(list, order)));
    QTableView view;
    view.setModel(&model);
    view.resize(1600, 1000);
    showAndPaintOnce(view);
    return secondsSince(start);
}

// The hand-written query's rows against the list's; empty when they agree.
QString check(db::Recordset &listRows, db::Connection &connection, const QString &handSql, double *seconds)
{
    auto start = Clock::now();
    bench::QueryResult theirs = bench::QueryResult::read(connection, handSql);
    *seconds += secondsSince(start);
    if (!theirs.problem.isEmpty())
        return theirs.problem;
    return bench::differenceBetween(bench::rowsOf(listRows), theirs);
}

// One untimed pass of each side before the timed ones: whichever side ran
// first would otherwise pay the database's cold cache and first statements
// alone (the list always ran first and looked several times slower).
bool warmUp(const ListCase &list, db::Connection &connection, Filter &filter, const QString &order)
{
    forgetSort(list);
    DockedList docked(list, connection, filter);
    if (!docked.load())
        return false;
    docked.showFirstScreen();
    docked.readTheRest();
    QString difference;
    firstRowsByHand(list, connection, order, *docked.rows(), &difference);
    windowByHand(list, connection, order);
    bench::QueryResult::read(connection, list.handWritten + QStringLiteral(" ORDER BY ") + order);
    return true;
}

void Dock(benchmark::State &state, Company company, ListCase list)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString handSql = list.handWritten + QStringLiteral(" ORDER BY ") + QLatin1String(list.keyOrder);
    Filter filter;
    Figures figures;
    if (!warmUp(list, *connection, filter, QLatin1String(list.keyOrder)))
        return state.SkipWithError("The list did not load.");
    for (auto _ : state) {
        forgetSort(list);
        auto start = Clock::now();
        DockedList docked(list, *connection, filter);
        if (!docked.load())
            return state.SkipWithError("The list did not load.");
        docked.showFirstScreen();
        figures.first += secondsSince(start);
        figures.firstRows = docked.rows()->rowsRead();
        start = Clock::now();
        docked.readTheRest();
        figures.rest += secondsSince(start);
        QString difference;
        figures.handFirst
            += firstRowsByHand(list, *connection, QLatin1String(list.keyOrder), *docked.rows(), &difference);
        figures.handWindow += windowByHand(list, *connection, QLatin1String(list.keyOrder));
        if (difference.isEmpty())
            difference = check(*docked.rows(), *connection, handSql, &figures.handWhole);
        if (!difference.isEmpty())
            return state.SkipWithError((QLatin1String(list.name) + QStringLiteral(": ") + difference).toStdString().c_str());
        figures.rows = std::size_t(docked.rows()->recordCount());
    }
    figures.report(state);
}

void Resort(benchmark::State &state, Company company, ListCase list)
{
    QString problem;
    db::Connection *connection = bench::openGeneratedCompany(company, &problem);
    if (!connection)
        return state.SkipWithError(problem.toStdString().c_str());
    const QString handSql = list.handWritten + QStringLiteral(" ORDER BY ") + QLatin1String(list.sortOrder);
    Filter filter;
    Figures figures;
    if (!warmUp(list, *connection, filter, QLatin1String(list.sortOrder)))
        return state.SkipWithError("The list did not load.");
    for (auto _ : state) {
        forgetSort(list);
        DockedList docked(list, *connection, filter);
        if (!docked.load())
            return state.SkipWithError("The list did not load.");
        docked.showFirstScreen();
        docked.readTheRest();
        const int column = docked.rows()->fieldIndex(QString::fromLatin1(list.sortColumn));
        auto start = Clock::now();
        docked.headClick(column);
        docked.showFirstScreen();
        figures.first += secondsSince(start);
        figures.firstRows = docked.rows()->rowsRead();
        start = Clock::now();
        docked.readTheRest();
        figures.rest += secondsSince(start);
        QString difference;
        figures.handFirst
            += firstRowsByHand(list, *connection, QLatin1String(list.sortOrder), *docked.rows(), &difference);
        figures.handWindow += windowByHand(list, *connection, QLatin1String(list.sortOrder));
        if (difference.isEmpty())
            difference = check(*docked.rows(), *connection, handSql, &figures.handWhole);
        if (!difference.isEmpty())
            return state.SkipWithError((QLatin1String(list.name) + QStringLiteral(": ") + difference).toStdString().c_str());
        figures.rows = std::size_t(docked.rows()->recordCount());
    }
    forgetSort(list);
    figures.report(state);
}

int registerAll()
{
    benchmark::AddCustomContext("company full", CompanySize::full().figures().toStdString());
    benchmark::AddCustomContext("company tenth", CompanySize::tenth().figures().toStdString());
    for (const db::Engine engine : bench::benchEngines()) {
        for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() }) {
            const Company company { engine, size };
            const std::string label = company.label().toStdString();
            for (const ListCase &list : listCases()) {
                benchmark::RegisterBenchmark(("Dock/" + label + "/" + list.name).c_str(), Dock, company, list)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2);
                benchmark::RegisterBenchmark(("Resort/" + label + "/" + list.name).c_str(), Resort, company, list)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2);
            }
        }
    }
    return 0;
}

const int registered = registerAll();

} // namespace
