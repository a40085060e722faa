// A clerk's steps on the generated company (bench/support/companysize.h:
// full size, or a hundredth with TIZ_DISTANCE_SIZES=small) on a PostgreSQL
// server across the network. The run writes to a copy of the kept company
// made from it as a template, and its steps use the company's own items,
// customer, vendor, locations, assembly and open invoices, adding in the
// copy only what the company lacks (stock for the lines, locations to move
// stock to, an assembly, invoices to pay), with keys the database gives.
//
// The program connects through a latency proxy of the benchmark's own
// (each chunk held back half the delay in each direction) at 0, 1 and
// 10 ms. For each step: round trips (client turns the proxy saw), time, the
// floor (the step's time at 0 ms + its round trips × the delay) and the
// ratio to it; for saves also the round trips the LastNum lock was held. The steps whose
// round trips must not grow with the document run at two sizes: opening a
// stored invoice (10 to 5,000 lines), a quantity typed on a stored invoice's
// line (500 and 5,000), a customer payment's save (10 and 200
// applications); the item editor's on-hand figure and its stock per
// location run once.
//
// Every editor kind (sales, purchase order, receipt, work order, transfer,
// adjustment, and the payment at 10 and 200 applications) reports the
// round trips of its open, its new document, a line entered (after 10 and
// after 1,000 lines), and its save new and re-save at 10 and 1,000 lines;
// each document editor kind also the session's first new document and
// first stored one (FirstNew, FirstOpen: a session of its own, started as
// the program starts one, nothing learnt), with the targets checked:
// target_trips (at most 4 to open, 2 to enter a line, 6 to save, the
// LastNum lock held for at most 2 trips) and
// meets_target (1 or 0); at 10 ms also within_time (an open in 80 ms, a
// save of 10 lines in 120 ms). TIZ_PROXY_LOG names a file that logs every
// statement sent, turn by turn.
//
// The point of sale (PointOfSale…, at 0, 1, 10 and 20 ms; 0 and 10 with
// TIZ_DISTANCE_SIZES=small): the screen's open on the company's whole item
// list, its first scan (a code the first screen does not hold), and the
// save of the 1st, the 200th and the 1,000th receipt since the last invoice (the
// receipts before it stored directly), with the round trips the LastNum
// lock was held; the save comes once the rest of the list is read, as it
// is while the cashier works. PointOfSaleSaveFirstReceiptRightAfterOpen: the
// first receipt saved right after the open and a scan, the list still
// coming; PointOfSaleDepartmentFirst: the department listed last (its items
// far past the first screen) picked first (target 1 round trip). SaveWithListsLoading (0,
// 1, 10 and 20 ms): a new invoice of 10 lines saved while the invoice and
// item lists are docked and still being read (target 6 round trips, the
// lock 2); the second argument 1: the item list sorted by stock on hand,
// whose first screen comes from the list's own query. PointOfSaleFirstOpen: the screen opened first
// in a session of its own, as FirstNew. AdjustmentFirstNew: the session's
// first new inventory count, likewise.
//
// Needs TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER and TIZ_PG_PASSWORD.

#include "core/connection/database.h"
#include "core/connection/rememberedreads.h"
#include "core/settings/globals.h"
#include "core/settings/modini.h"
#include "db/databasebuilder.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/save/salessave.h"
#include "documents/frame/party/partyheader.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/payments/payment.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "documents/pos/frmpos.h"
#include "documents/pos/frmtotalpos.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "lists/documents/invoicelist1.h"
#include "lists/engine/liststate.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "masterdata/item/itemstock.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"
#include "preview/window/previewopener.h"
#include "support/benchtiming.h"
#include "support/editorclerk.h"
#include "support/generatedcompany.h"
#include "support/latencyproxy.h"
#include "templates/builtins/builtintemplates.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMap>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;

// Answers every question at once, as the clerk who clicks OK: no step of
// the benchmark waits for a window.
class QuietResponder : public ui::Responder
{
public:
    int message(const ui::MessageRequest &request) override
    {
        // An order's payments move to the invoice made from it.
        return request.prompt.contains(QLatin1String("Want to transfer it")) ? ui::vbYes : ui::vbOK;
    }
    std::optional<QString> input(const ui::InputRequest &) override { return std::nullopt; }
    QString file(const ui::FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
    int exec(QDialog &dialog) override
    {
        // The point of sale's payment window: paid, saved.
        if (auto *payment = dynamic_cast<documents::frmTotalPOS *>(&dialog)) {
            payment->txtPayment->setText(QStringLiteral("1000000"));
            payment->cmdSave->click();
            return payment->result();
        }
        return 0;
    }
};

// The company's own rows the steps use, looked up in the benchmark's copy
// (or added there where the company lacks them).
struct InvoiceToPay
{
    std::int64_t key = 0;
    QString number;
    Value date;
    double balance = 0;
};

struct CompanyPicks
{
    // The stock items the lines sell, by key and code.
    QList<std::int64_t> itemKeys;
    QStringList itemCodes;
    // The customer (who also pays), the vendor, the assembly and the
    // destination of a stock move.
    bench::ClerkHeaderChoices header;
    // The payer's open invoices, oldest first.
    QList<InvoiceToPay> toPay;
};

// The items a document's lines cycle through, and the invoices a payment
// applies to at most.
constexpr int kLineItems = 50;
constexpr int kInvoicesToPay = 200;
// The item (1-based, of the line items) a clerk enters on a line.
constexpr int kEnteredItem = 7;

// The generated company's copy on the server, its picks, and the proxy in
// front of it.
struct Site
{
    QTemporaryDir folder;
    bench::CompanySize size;
    db::ConnectionParameters direct;
    db::ConnectionParameters proxied;
    std::unique_ptr<bench::LatencyProxy> proxy;
    CompanyPicks picks;
    QString problem;
    bool ready = false;
};

bool smallRun()
{
    return qgetenv("TIZ_DISTANCE_SIZES") == "small";
}

// The company of a quick run is a hundredth of the full one.
bench::CompanySize companySize()
{
    return smallRun() ? bench::CompanySize::divided(100) : bench::CompanySize::full();
}

const QString kCopyName = QStringLiteral("tiz_bench_distance");

QString firstError(const db::Connection &connection)
{
    return connection.errors().value(0).description;
}

// A fresh copy of the kept company for the benchmark's writes: the server
// copies the template's files, which it does only while no session is
// connected to the template.
bool copyCompany(const db::ConnectionParameters &company, QString *problem)
{
    db::ConnectionParameters maintenanceParameters = company;
    maintenanceParameters.database = QStringLiteral("postgres");
    db::Connection maintenance;
    if (!maintenance.open(maintenanceParameters)) {
        *problem = firstError(maintenance);
        return false;
    }
    if (!maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(kCopyName))) {
        *problem = firstError(maintenance);
        return false;
    }
    for (int attempt = 0;; ++attempt) {
        maintenance.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                           " WHERE datname = ? AND pid <> pg_backend_pid()"),
                            { Value(company.database) });
        if (maintenance.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(kCopyName, company.database)))
            return true;
        if (attempt == 4) {
            *problem = firstError(maintenance);
            return false;
        }
        QThread::msleep(200);
    }
}

// Reads every row of `sql`; false (with the reason) when it fails.
bool readRows(db::Connection &connection, db::Recordset &rows, const QString &sql, const QList<Value> &values,
              QString *problem)
{
    if (rows.open(connection, sql, values))
        return true;
    *problem = firstError(connection);
    return false;
}

bool run(db::Connection &connection, const QString &sql, const QList<Value> &values, QString *problem)
{
    if (connection.execute(sql, values))
        return true;
    *problem = firstError(connection);
    return false;
}

// The first stocked items that are used up when sold.
bool pickItems(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    db::Recordset rows;
    if (!readRows(connection, rows,
                  QStringLiteral("SELECT ProductKey, ProductCode FROM Product WHERE ProdType = 2"
                                 " AND COALESCE(NonStock, 0) = 0 AND COALESCE(NonDepleting, 0) = 0"
                                 " AND ProductCode IS NOT NULL ORDER BY ProductKey LIMIT %1")
                      .arg(kLineItems),
                  {}, problem))
        return false;
    for (int row = 0; row < rows.recordCount(); ++row) {
        picks.itemKeys << rows.valueAt(row, 0).toInteger();
        picks.itemCodes << rows.valueAt(row, 1).toText();
    }
    if (picks.itemKeys.size() == kLineItems)
        return true;
    *problem = QStringLiteral("the company has fewer than %1 stock items").arg(kLineItems);
    return false;
}

// Two active locations besides the company's own (1), added when missing;
// a stock move goes to the last of them.
bool pickLocations(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    const QString others = QStringLiteral("SELECT FullName FROM Warehouse WHERE PKey <> 1"
                                          " AND COALESCE(InActive, 0) = 0 AND FullName IS NOT NULL ORDER BY PKey");
    db::Recordset rows;
    if (!readRows(connection, rows, others, {}, problem))
        return false;
    const QStringList added = { QStringLiteral("Distance shop"), QStringLiteral("Distance yard") };
    for (int missing = 2 - rows.recordCount(), next = 0; missing > 0; --missing, ++next)
        if (!run(connection, QStringLiteral("INSERT INTO Warehouse (FullName, InActive) VALUES (?, 0)"),
                 { Value(added.at(next)) }, problem))
            return false;
    if (!readRows(connection, rows, others, {}, problem))
        return false;
    picks.header.destination = rows.valueAt(rows.recordCount() - 1, 0).toText();
    return true;
}

// An assembly with components (one of three line items added when the
// company has none), named by its code.
bool pickAssembly(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    const QString find = QStringLiteral("SELECT ProductCode FROM Product p WHERE ProdType = 12"
                                        " AND ProductCode IS NOT NULL AND EXISTS (SELECT 1 FROM ProductSet s"
                                        " WHERE s.ProductGroup = p.ProductKey) ORDER BY ProductKey LIMIT 1");
    db::Recordset rows;
    if (!readRows(connection, rows, find, {}, problem))
        return false;
    if (rows.recordCount() == 0) {
        if (!run(connection,
                 QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, ProdType,"
                                " YourCost) VALUES ('DISTANCE-T1', 'Distance table', 'Distance table',"
                                " 'A table', 12, 40)"),
                 {}, problem)
            || !run(connection,
                    QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) SELECT"
                                   " (SELECT ProductKey FROM Product WHERE ProductCode = 'DISTANCE-T1'),"
                                   " ProductKey, 1 FROM Product WHERE ProductKey IN (?, ?, ?)"),
                    { Value(picks.itemKeys.at(0)), Value(picks.itemKeys.at(1)), Value(picks.itemKeys.at(2)) },
                    problem)
            || !readRows(connection, rows, find, {}, problem))
            return false;
    }
    picks.header.assembly = rows.valueAt(0, 0).toText();
    return true;
}

// Stock of the line items and the assembly's components on every active
// location, more than all the benchmark's documents use: no warning stops a
// step.
bool addStock(db::Connection &connection, const CompanyPicks &picks, QString *problem)
{
    QStringList keys;
    for (const std::int64_t key : picks.itemKeys)
        keys << QString::number(key);
    return run(connection,
               QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ProductCode, ToDayReceiv, Quantity, Costs,"
                              " Status, Transfer, Warehouse) SELECT p.ProductKey, p.ProductCode, 1000000, 1000000,"
                              " 0, 0, 0, w.PKey FROM Product p, Warehouse w WHERE COALESCE(w.InActive, 0) = 0"
                              " AND (p.ProductKey IN (%1) OR p.ProductKey IN (SELECT s.Component FROM ProductSet s"
                              " JOIN Product a ON a.ProductKey = s.ProductGroup WHERE a.ProductCode = ?))")
                   .arg(keys.join(QLatin1Char(','))),
               { Value(picks.header.assembly) }, problem);
}

bool pickVendor(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    const QString first = QStringLiteral("SELECT MIN(VendorKey) FROM Vendor");
    Value vendor = connection.scalar(first);
    if (vendor.isNull()) {
        if (!run(connection, QStringLiteral("INSERT INTO Vendor (VendorNomer, FullName) VALUES ('DISTANCE-V1',"
                                            " 'Distance vendor')"),
                 {}, problem))
            return false;
        vendor = connection.scalar(first);
    }
    if (vendor.isNull()) {
        *problem = QStringLiteral("no vendor: %1").arg(firstError(connection));
        return false;
    }
    picks.header.vendor = vendor.toInteger();
    return true;
}

// The customer with the most open invoices buys and pays; invoices of 100
// are added until they owe on as many as a payment applies to.
bool pickPayer(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    const QString open = QStringLiteral("TxnType = 0 AND Status = 0 AND BalanceDue > 0");
    db::Recordset rows;
    if (!readRows(connection, rows,
                  QStringLiteral("SELECT Customer, COUNT(*) AS Owing FROM Invoice WHERE Customer IS NOT NULL AND %1"
                                 " GROUP BY Customer ORDER BY Owing DESC, Customer LIMIT 1")
                      .arg(open),
                  {}, problem))
        return false;
    // A company where nobody owes: its first customer.
    if (rows.recordCount() == 0
        && !readRows(connection, rows,
                     QStringLiteral("SELECT CustomerKey, 0 FROM Customer ORDER BY CustomerKey LIMIT 1"), {},
                     problem))
        return false;
    if (rows.recordCount() == 0) {
        *problem = QStringLiteral("the company has no customer");
        return false;
    }
    picks.header.customer = rows.valueAt(0, 0).toInteger();
    const std::int64_t missing = kInvoicesToPay - rows.valueAt(0, 1).toInteger();
    if (missing > 0
        && !run(connection,
                QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, BalanceDue, Status,"
                               " Warehouse) SELECT 'DISTANCE-PAY' || s.i, 0, ?, DATE '2025-12-01', 100, 100, 0, 1"
                               " FROM generate_series(1, CAST(? AS integer)) AS s(i)"),
                { Value(picks.header.customer), Value(missing) }, problem))
        return false;
    if (!readRows(connection, rows,
                  QStringLiteral("SELECT InvKey, InvNomer, Date, BalanceDue FROM Invoice WHERE Customer = ? AND %1"
                                 " ORDER BY InvKey LIMIT %2")
                      .arg(open)
                      .arg(kInvoicesToPay),
                  { Value(picks.header.customer) }, problem))
        return false;
    for (int row = 0; row < rows.recordCount(); ++row)
        picks.toPay << InvoiceToPay { rows.valueAt(row, 0).toInteger(), rows.valueAt(row, 1).toText(),
                                     rows.valueAt(row, 2), rows.valueAt(row, 3).toDouble() };
    if (picks.toPay.size() == kInvoicesToPay)
        return true;
    *problem = QStringLiteral("the customer owes on %1 invoices, not %2").arg(picks.toPay.size()).arg(kInvoicesToPay);
    return false;
}

// Everything the steps use, looked up or added in one transaction.
bool pickFromCompany(db::Connection &connection, CompanyPicks &picks, QString *problem)
{
    db::Transaction transaction(connection);
    if (!pickItems(connection, picks, problem) || !pickLocations(connection, picks, problem)
        || !pickAssembly(connection, picks, problem) || !addStock(connection, picks, problem)
        || !pickVendor(connection, picks, problem) || !pickPayer(connection, picks, problem))
        return false;
    if (transaction.commit())
        return true;
    *problem = firstError(connection);
    return false;
}

void installEditors()
{
    templates::BuiltInTemplates::install();
    documents::installReceivingEditor({});
    documents::registerPurchaseOrderKind();
    documents::registerStockMoveKinds();
    ui::setApplicationTitle(QStringLiteral("bench"));
    static QuietResponder quiet;
    ui::setResponder(&quiet);
}

Site &site()
{
    static Site s;
    static bool tried = false;
    if (tried)
        return s;
    tried = true;
    s.size = companySize();
    const std::optional<db::ConnectionParameters> company = bench::generatedCompanyOnServer(s.size, &s.problem);
    if (!company || !copyCompany(*company, &s.problem))
        return s;
    ApplicationFolder::setPath(s.folder.path());
    s.direct = *company;
    s.direct.database = kCopyName;
    {
        db::Connection connection;
        if (!connection.open(s.direct)) {
            s.problem = firstError(connection);
            return s;
        }
        if (!pickFromCompany(connection, s.picks, &s.problem))
            return s;
    }
    s.proxy = std::make_unique<bench::LatencyProxy>(s.direct.host, s.direct.port);
    if (!s.proxy->isListening()) {
        s.problem = QStringLiteral("the latency proxy could not listen");
        return s;
    }
    s.proxied = s.direct;
    s.proxied.host = QStringLiteral("127.0.0.1");
    s.proxied.port = s.proxy->port();
    installEditors();
    s.ready = true;
    return s;
}

// The item a clerk enters on a line, by code and key.
QString enteredItemCode()
{
    return site().picks.itemCodes.at(kEnteredItem - 1);
}

std::int64_t enteredItemKey()
{
    return site().picks.itemKeys.at(kEnteredItem - 1);
}

// One measured step: its time and the client turns the proxy saw.
struct Measure
{
    double seconds = 0;
    long long trips = 0;
};

Measure measure(const std::function<void()> &step)
{
    const long long before = site().proxy->turns();
    const auto start = Clock::now();
    step();
    return { secondsSince(start), site().proxy->turns() - before };
}

// What a step's window sent before it began (a list's query sent without
// waiting for its answer) is counted before it begins: the proxy's threads
// may see it a moment later.
void letTheProxyCatchUp()
{
    long long seen = 0;
    do {
        seen = site().proxy->turns();
        QThread::msleep(20);
    } while (site().proxy->turns() != seen);
}

// The time at 0 ms of each step, for the floor.
QMap<QString, double> &timesAtZero()
{
    static QMap<QString, double> times;
    return times;
}

void report(benchmark::State &state, const QString &step, int delayMs, double seconds, double trips,
            double lockTrips = -1)
{
    const double ms = seconds * 1000;
    if (delayMs == 0)
        timesAtZero()[step] = ms;
    const double floor = timesAtZero().value(step, ms) + trips * delayMs;
    state.counters["round_trips"] = trips;
    state.counters["ms"] = ms;
    state.counters["floor_ms"] = floor;
    state.counters["ratio"] = floor > 0 ? ms / floor : 1;
    if (lockTrips >= 0)
        state.counters["lock_trips"] = lockTrips;
    state.SetIterationTime(seconds);
}

// The targets of every editor on a server across the network.
constexpr long long kMostOpenTrips = 4;
constexpr long long kMostSaveTrips = 6;
constexpr long long kMostLockTrips = 2;
constexpr double kMostOpenMsAt10 = 80;
constexpr double kMostSaveMsAt10 = 120;

// The round-trip target (and at 10 ms the time) of a step, in the report.
void reportTarget(benchmark::State &state, int delayMs, const Measure &m, long long mostTrips, double mostMsAt10,
                  long long lockTrips = -1)
{
    state.counters["target_trips"] = double(mostTrips);
    bool meets = m.trips <= mostTrips && (lockTrips < 0 || lockTrips <= kMostLockTrips);
    if (delayMs == 10 && mostMsAt10 > 0) {
        const bool inTime = m.seconds * 1000 <= mostMsAt10;
        state.counters["within_time"] = inTime ? 1 : 0;
    }
    state.counters["meets_target"] = meets ? 1 : 0;
}

std::unique_ptr<documents::DocumentEditor> openDocument(db::Connection &connection, std::int64_t key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QString::number(key);
    editor->pbNew = key < 0;
    editor->Form_Load();
    return editor;
}

void fillLines(documents::DocumentEditor &editor, int count)
{
    db::Recordset &rows = editor.rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              quantity = rows.fieldIndex("Quantity"), price = rows.fieldIndex("UnitPrice"),
              amount = rows.fieldIndex("Extention"), key = rows.fieldIndex("ProductKey"),
              type = rows.fieldIndex("ItemType");
    for (int row = 0; row < count; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        const int item = row % kLineItems;
        rows.setValueAt(row, code, site().picks.itemCodes.at(item));
        rows.setValueAt(row, description, QStringLiteral("Line %1").arg(row));
        rows.setValueAt(row, quantity, row % 7 + 1);
        rows.setValueAt(row, price, 2.5);
        rows.setValueAt(row, amount, (row % 7 + 1) * 2.5);
        rows.setValueAt(row, key, Value(site().picks.itemKeys.at(item)));
        rows.setValueAt(row, type, 2);
    }
    editor.SetChanged(true);
}

// The program's own connection through the proxy, opened once per delay.
db::Connection &proxiedConnection(int delayMs)
{
    static std::unique_ptr<db::Connection> connection;
    static int openedAt = -1;
    site().proxy->setDelay(std::chrono::milliseconds(delayMs));
    if (!connection || openedAt != delayMs) {
        connection = std::make_unique<db::Connection>();
        connection->open(site().proxied);
        openedAt = delayMs;
        // A first load and save of the session learn the tables and lists.
        auto warm = openDocument(*connection, -1);
        fillLines(*warm, 2);
        warm->cmdUpdate_Click();
        openDocument(*connection, -1);
    }
    return *connection;
}

bool siteReady(benchmark::State &state)
{
    if (site().ready)
        return true;
    const QString problem = site().problem.isEmpty()
        ? QStringLiteral("no PostgreSQL server (TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER, TIZ_PG_PASSWORD)")
        : site().problem;
    state.SkipWithError(problem.toStdString().c_str());
    return false;
}

void ProgramStart(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    site().proxy->setDelay(std::chrono::milliseconds(delay));
    Module1::gConnectionString = site().proxied.toConnectionString();
    for (auto _ : state) {
        Module1::CloseConnection();
        const Measure m = measure([] { Module1::OpenConnection(); });
        if (!Module1::gConnection)
            state.SkipWithError("the program did not open the database");
        report(state, QStringLiteral("start"), delay, m.seconds, double(m.trips));
    }
    Module1::CloseConnection();
}

void NewInvoice(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        const Measure m = measure([&connection] { openDocument(connection, -1); });
        report(state, QStringLiteral("new"), delay, m.seconds, double(m.trips));
    }
}

void EnterLine(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        auto editor = openDocument(connection, -1);
        grid::RecordsetModel &model = *editor->grdDataGrid->recordsetModel();
        const int code = editor->rsD.fieldIndex("ProductCode"), quantity = editor->rsD.fieldIndex("Quantity");
        const Measure m = measure([&] {
            editor->lines()->editStarted(0, code);
            model.setData(model.index(0, code), enteredItemCode());
            editor->lines()->editStarted(0, quantity);
            model.setData(model.index(0, quantity), QStringLiteral("3"));
        });
        if (editor->rsD.valueAt(0, editor->rsD.fieldIndex("ProductKey")).toInteger() != enteredItemKey())
            state.SkipWithError("the line did not take the item");
        report(state, QStringLiteral("line"), delay, m.seconds, double(m.trips));
    }
}

void SaveNew(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        auto editor = openDocument(connection, -1);
        fillLines(*editor, lines);
        const Measure m = measure([&editor] { editor->cmdUpdate_Click(); });
        if (editor->pbNew || editor->rsD.recordCount() != lines)
            state.SkipWithError("the invoice was not stored");
        report(state, QStringLiteral("save%1").arg(lines), delay, m.seconds, double(m.trips),
               double(editor->salesSave().lockRoundTrips()));
    }
}

// A new invoice of 10 lines saved with the invoice and item lists docked
// on the same connection and still being read (each list's reader has
// asked for the rows after its first screen).
void SaveWithListsLoading(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const bool byFigure = state.range(1) == 1;
    db::Connection &connection = proxiedConnection(delay);
    Filter filter;
    filter.pbFilterIni = false;
    for (auto _ : state) {
        // Each run opens the item list in its own order: a clicked sort is
        // kept with the list.
        if (!lists::ListState(modINI::MainSettingsPath(), QStringLiteral("CustomerList")).headClick(0, QString()))
            return state.SkipWithError("the item list's order could not be reset");
        InvoiceList1 invoices;
        invoices.regim = QStringLiteral("Invoice");
        invoices.setConnection(&connection);
        invoices.setFilter(&filter);
        CustomerList1 items;
        items.regim = QStringLiteral("Product");
        items.setConnection(&connection);
        items.setFilter(&filter);
        // The item list first: sorted by a figure, it takes seconds to
        // compute, and a list opened before it may be read whole meanwhile.
        if (!items.LoadList())
            return state.SkipWithError("the item list did not load");
        if (byFigure) {
            items.DataGrid1_HeadClick(items.rsList()->fieldIndex(QStringLiteral("On_Hand")));
            if (items.rsList()->readFailed() || items.rsList()->rowsRead() == 0)
                return state.SkipWithError("the item list did not load sorted by stock on hand");
        }
        if (!invoices.LoadList())
            return state.SkipWithError("the invoice list did not load");
        QCoreApplication::processEvents();
        if (!invoices.rsList()->hasUnreadRows())
            return state.SkipWithError("the invoice list was read before the save");
        if (!items.rsList()->hasUnreadRows())
            return state.SkipWithError("the item list was read before the save");
        auto editor = openDocument(connection, -1);
        fillLines(*editor, 10);
        letTheProxyCatchUp();
        const Measure m = measure([&editor] { editor->cmdUpdate_Click(); });
        if (editor->pbNew || editor->rsD.recordCount() != 10)
            return state.SkipWithError("the invoice was not stored");
        const long long lock = editor->salesSave().lockRoundTrips();
        report(state, byFigure ? QStringLiteral("savelistsloadingbyfigure") : QStringLiteral("savelistsloading"), delay, m.seconds, double(m.trips), double(lock));
        reportTarget(state, delay, m, kMostSaveTrips, kMostSaveMsAt10, lock);
    }
}

void ResaveOneQuantity(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        auto editor = openDocument(connection, -1);
        fillLines(*editor, lines);
        editor->cmdUpdate_Click();
        editor->rsD.setValueAt(lines / 2, editor->rsD.fieldIndex("Quantity"), 9);
        editor->SetChanged(true);
        const Measure m = measure([&editor] { editor->cmdUpdate_Click(); });
        if (editor->salesSave().linesWritten() != 1)
            state.SkipWithError("the re-save did not write the one changed line");
        report(state, QStringLiteral("resave%1").arg(lines), delay, m.seconds, double(m.trips),
               double(editor->salesSave().lockRoundTrips()));
    }
}

void OpenInvoice(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    auto stored = openDocument(connection, -1);
    fillLines(*stored, lines);
    stored->cmdUpdate_Click();
    const std::int64_t key = stored->pbInvKey.toLongLong();
    for (auto _ : state) {
        std::unique_ptr<documents::DocumentEditor> editor;
        const Measure m = measure([&] { editor = openDocument(connection, key); });
        if (editor->rsD.recordCount() != lines)
            state.SkipWithError("the invoice did not load whole");
        report(state, QStringLiteral("open%1").arg(lines), delay, m.seconds, double(m.trips));
    }
}

// A stored invoice of `lines` lines per connection, saved once.
std::int64_t storedInvoice(db::Connection &connection, int lines)
{
    static QMap<QPair<const db::Connection *, int>, std::int64_t> stored;
    const auto key = qMakePair(&connection, lines);
    if (!stored.contains(key)) {
        auto editor = openDocument(connection, -1);
        fillLines(*editor, lines);
        editor->cmdUpdate_Click();
        stored.insert(key, editor->pbNew ? 0 : editor->pbInvKey.toLongLong());
    }
    return stored.value(key);
}

// A quantity typed on the middle line of an opened stored invoice: the
// line's stock check and totals, whatever the invoice's length.
void QuantityChange(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    const std::int64_t key = storedInvoice(connection, lines);
    for (auto _ : state) {
        auto editor = openDocument(connection, key);
        if (editor->rsD.recordCount() != lines)
            return state.SkipWithError("the invoice did not load whole");
        grid::RecordsetModel &model = *editor->grdDataGrid->recordsetModel();
        const int quantity = editor->rsD.fieldIndex("Quantity");
        const int row = lines / 2;
        const Measure m = measure([&] {
            editor->lines()->editStarted(row, quantity);
            model.setData(model.index(row, quantity), QStringLiteral("4"));
        });
        if (editor->rsD.valueAt(row, quantity).toDouble() != 4)
            state.SkipWithError("the line did not take the quantity");
        report(state, QStringLiteral("quantity%1").arg(lines), delay, m.seconds, double(m.trips));
    }
}

// The item editor's on-hand figure and its stock per location, for an item
// that the stored invoices sell.
void ItemOnHandFigure(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    storedInvoice(connection, 500);
    for (auto _ : state) {
        db::Recordset locations;
        bool read = false;
        const Measure m = measure([&] {
            read = masterdata::ItemOnHand(connection, enteredItemKey(), false, false).has_value()
                && masterdata::OpenLocationStock(connection, locations, enteredItemKey());
        });
        if (!read)
            state.SkipWithError("the item's figures were not read");
        report(state, QStringLiteral("onhand"), delay, m.seconds, double(m.trips));
    }
}

// A new payment of the chosen payer applied to its first `count` open
// invoices, as a clerk fills it before "&Save".
void prepareNewPayment(documents::Payment &editor, int count)
{
    editor.pbRegim = QStringLiteral("Payment");
    editor.pbPaymentKey = QStringLiteral("-1");
    editor.pbNew = true;
    editor.pbCustomer = site().picks.header.customer;
    editor.Form_Load();
    db::Recordset &rows = editor.rsD;
    const int word = rows.fieldIndex("Payment"), key = rows.fieldIndex("InvKey"),
              number = rows.fieldIndex("InvNomer"), date = rows.fieldIndex("Date"),
              balance = rows.fieldIndex("BalanceDue"), amount = rows.fieldIndex("PaidAmount");
    for (int row = 0; row < count; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, word, QStringLiteral("Invoice"));
        const InvoiceToPay &invoice = site().picks.toPay.at(row);
        rows.setValueAt(row, key, Value(invoice.key));
        rows.setValueAt(row, number, invoice.number);
        rows.setValueAt(row, date, invoice.date);
        rows.setValueAt(row, balance, invoice.balance);
        rows.setValueAt(row, amount, 5.0);
    }
}

// Each iteration stores a new payment of state.range(1) applications
// through the proxy at state.range(0) ms, then runs `step` on it (false:
// the step skipped the run with its reason).
void onStoredPayments(benchmark::State &state,
                      const std::function<bool(documents::Payment &stored, db::Connection &connection, int delay,
                                               int count)> &step)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int count = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        documents::Payment editor(connection);
        prepareNewPayment(editor, count);
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        if (editor.pbNew)
            return state.SkipWithError("the payment was not stored");
        if (!step(editor, connection, delay, count))
            return;
    }
}

// A new customer payment applied to `count` invoices, saved with "&Save":
// the application rows go in one batch.
void PaymentSave(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int count = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        documents::Payment editor(connection);
        prepareNewPayment(editor, count);
        editor.SetChanged(true);
        const Measure m = measure([&editor] { editor.cmdUpdate_Click(); });
        if (editor.pbNew
            || connection
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE PaymentNomer = "
                                              "(SELECT PaymentNomer FROM Payment WHERE PaymentKey = ?)"),
                               { Value(editor.pbPaymentKey.toLongLong()) })
                       .toInteger()
                   != count)
            state.SkipWithError("the payment was not stored with its applications");
        report(state, QStringLiteral("payment%1").arg(count), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostSaveTrips, count <= 10 ? kMostSaveMsAt10 : 0);
    }
}

// A sales order of the payer, for 100, numbered BENCH-SO: its key.
Value addPayersOrder(db::Connection &connection)
{
    return connection.scalar(QStringLiteral("INSERT INTO SOrder (InvNomer, Customer, Date, Total, Status) VALUES"
                                            " ('BENCH-SO', ?, CURRENT_DATE, 100, 0) RETURNING InvKey"),
                             { Value(static_cast<long long>(site().picks.header.customer)) });
}

// A new invoice of 10 lines made from a sales order of the payer that holds
// two payments, saved with "&Save" and the payments moved: the order's row,
// the customer's and the moves go with the save's last batch.
void PrepaidInvoiceSave(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        const Value order = addPayersOrder(connection);
        for (const double paid : { 20.0, 30.0 })
            connection.execute(QStringLiteral("INSERT INTO PaymentDetail (PaymentNomer, Payment, InvKey, InvNomer,"
                                              " PaidAmount, Status) VALUES ('BENCH-P', 'Order', ?, 'BENCH-SO', ?, 0)"),
                               { order, paid });
        auto editor = openDocument(connection, -1);
        fillLines(*editor, 10);
        editor->setHeader(QStringLiteral("OrdKey"), order);
        editor->setHeader(QStringLiteral("OrdNomer"), QStringLiteral("BENCH-SO"));
        const Measure m = measure([&editor] { editor->cmdUpdate_Click(); });
        if (editor->pbNew
            || connection
                       .scalar(QStringLiteral("SELECT COUNT(*) FROM PaymentDetail WHERE Payment = 'Invoice' AND InvKey = ?"),
                               { Value(editor->pbInvKey.toLongLong()) })
                       .toInteger()
                   != 2)
            state.SkipWithError("the invoice was not stored with the order's payments");
        report(state, QStringLiteral("prepaidinvoice"), delay, m.seconds, double(m.trips),
               double(editor->salesSave().lockRoundTrips()));
        reportTarget(state, delay, m, kMostSaveTrips, kMostSaveMsAt10, editor->salesSave().lockRoundTrips());
    }
}

// A new customer payment applied to 10 invoices and a sales order of the
// payer at once: both kinds and the customer are locked by one statement.
void MixedPaymentSave(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        const Value order = addPayersOrder(connection);
        documents::Payment editor(connection);
        prepareNewPayment(editor, 10);
        db::Recordset &rows = editor.rsD;
        const int row = rows.recordCount();
        rows.insertNew(row);
        rows.setValueAt(row, rows.fieldIndex("Payment"), QStringLiteral("Order"));
        rows.setValueAt(row, rows.fieldIndex("InvKey"), order);
        rows.setValueAt(row, rows.fieldIndex("InvNomer"), QStringLiteral("BENCH-SO"));
        rows.setValueAt(row, rows.fieldIndex("BalanceDue"), 100.0);
        rows.setValueAt(row, rows.fieldIndex("PaidAmount"), 5.0);
        editor.SetChanged(true);
        const Measure m = measure([&editor] { editor.cmdUpdate_Click(); });
        if (editor.pbNew
            || connection.scalar(QStringLiteral("SELECT BalanceDue FROM SOrder WHERE InvKey = ?"), { order }).toDouble()
                   != 95.0)
            state.SkipWithError("the payment was not stored with the order's application");
        report(state, QStringLiteral("mixedpayment"), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostSaveTrips, kMostSaveMsAt10);
    }
}

// A new customer payment opened for the chosen payer.
void PaymentNew(benchmark::State &state)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    for (auto _ : state) {
        documents::Payment editor(connection);
        editor.pbRegim = QStringLiteral("Payment");
        editor.pbPaymentKey = QStringLiteral("-1");
        editor.pbNew = true;
        editor.pbCustomer = site().picks.header.customer;
        const Measure m = measure([&] { editor.Form_Load(); });
        report(state, QStringLiteral("paymentnew"), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostOpenTrips, kMostOpenMsAt10);
    }
}

// A stored customer payment of `count` applications saved again with one
// amount changed.
void PaymentResave(benchmark::State &state)
{
    onStoredPayments(state, [&state](documents::Payment &editor, db::Connection &, int delay, int count) {
        editor.rsD.setValueAt(count / 2, editor.rsD.fieldIndex("PaidAmount"), 7.0);
        editor.SetChanged(true);
        const Measure m = measure([&editor] { editor.cmdUpdate_Click(); });
        report(state, QStringLiteral("paymentresave%1").arg(count), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostSaveTrips, count <= 10 ? kMostSaveMsAt10 : 0);
        return true;
    });
}

// An editor of the sales frame's kinds (all but the payment and the
// adjustment), prepared as a clerk would before a save.
std::unique_ptr<documents::DocumentEditor> openKind(db::Connection &connection, const QString &kind,
                                                    std::int64_t key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = kind;
    editor->pbInvKey = QString::number(key);
    editor->pbNew = key < 0;
    editor->pbManufacture = kind == QLatin1String("WorkOrder");
    editor->Form_Load();
    return editor;
}

void prepareKind(documents::DocumentEditor &editor, const QString &kind, int lines)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&editor, &activation);
    const CompanyPicks &picks = site().picks;
    bench::prepareEditorHeader(editor, kind, picks.header);
    bench::fillEditorLines(
        editor, kind, lines, kLineItems, [&picks](int item) { return picks.itemCodes.at(item - 1); },
        [&picks](int item) { return picks.itemKeys.at(item - 1); });
    editor.SetChanged(true);
}

// The kinds of the sales frame, by the step measured.
// FirstNew and FirstOpen: the session's first editor of the kind, in a
// session of its own started as the program starts one, nothing learnt
// (the kind's built-in template made already: that happens once per
// company).
enum class KindStep { Open, New, SaveNew, Resave, Line, FirstNew, FirstOpen };

// The most round trips of entering a line (its item's code and quantity).
constexpr long long kMostLineTrips = 2;

// A line entered after `lines` lines of a new document of the kind: item 7
// by its code, then a quantity of 3.
Measure enterLine(documents::DocumentEditor &editor, const QString &kind)
{
    db::Recordset &rows = editor.rsD;
    const int row = rows.recordCount();
    rows.insertNew(row);
    grid::RecordsetModel &model = *editor.grdDataGrid->recordsetModel();
    const int code = rows.fieldIndex("ProductCode");
    const int quantity = rows.fieldIndex(kind == QLatin1String("Receiver") ? "ToDayReceiv" : "Quantity");
    const Measure m = measure([&] {
        editor.lines()->editStarted(row, code);
        model.setData(model.index(row, code), enteredItemCode());
        editor.lines()->editStarted(row, quantity);
        model.setData(model.index(row, quantity), QStringLiteral("3"));
    });
    if (rows.valueAt(row, rows.fieldIndex("ProductKey")).toInteger() != enteredItemKey())
        return { -1, m.trips };
    return m;
}

void KindSteps(benchmark::State &state, const char *kindName, KindStep step)
{
    if (!siteReady(state))
        return;
    const QString kind = QLatin1String(kindName);
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    {
        // The session's first editor of the kind learns its lists.
        site().proxy->setDelay(std::chrono::milliseconds(0));
        auto warm = openKind(connection, kind, -1);
        prepareKind(*warm, kind, 2);
        warm->cmdUpdate_Click();
        site().proxy->setDelay(std::chrono::milliseconds(delay));
    }
    for (auto _ : state) {
        Measure m;
        long long lock = -1;
        if (step == KindStep::New) {
            m = measure([&] { openKind(connection, kind, -1); });
        } else if (step == KindStep::FirstNew || step == KindStep::FirstOpen) {
            std::int64_t key = -1;
            if (step == KindStep::FirstOpen) {
                auto editor = openKind(connection, kind, -1);
                prepareKind(*editor, kind, lines);
                editor->cmdUpdate_Click();
                if (editor->pbNew)
                    return state.SkipWithError("the document was not stored");
                key = editor->pbInvKey.toLongLong();
            }
            // A session as the program starts it (its own connection, the
            // upgrade check, the company's row), nothing learnt.
            core::RememberedReads::forgetAll();
            Module1::CloseConnection();
            Module1::gConnectionString = site().proxied.toConnectionString();
            if (!Module1::OpenConnection())
                return state.SkipWithError("the session's connection did not open");
            std::unique_ptr<documents::DocumentEditor> editor;
            m = measure([&] { editor = openKind(*Module1::gConnection, kind, key); });
            const bool whole = step == KindStep::FirstNew || editor->rsD.recordCount() == lines;
            editor.reset();
            Module1::CloseConnection();
            if (!whole)
                return state.SkipWithError("the document did not load whole");
        } else if (step == KindStep::Line) {
            auto editor = openKind(connection, kind, -1);
            prepareKind(*editor, kind, lines);
            m = enterLine(*editor, kind);
            if (m.seconds < 0)
                return state.SkipWithError("the line did not take the item");
        } else {
            auto editor = openKind(connection, kind, -1);
            prepareKind(*editor, kind, lines);
            if (step == KindStep::SaveNew)
                m = measure([&] { editor->cmdUpdate_Click(); });
            else
                editor->cmdUpdate_Click();
            if (editor->pbNew)
                return state.SkipWithError("the document was not stored");
            const std::int64_t key = editor->pbInvKey.toLongLong();
            if (step == KindStep::Open) {
                editor.reset();
                m = measure([&] { editor = openKind(connection, kind, key); });
                if (editor->rsD.recordCount() != lines)
                    return state.SkipWithError("the document did not load whole");
            } else if (step == KindStep::Resave) {
                const char *quantity = kind == QLatin1String("Receiver") ? "ToDayReceiv" : "Quantity";
                editor->rsD.setValueAt(lines / 2, editor->rsD.fieldIndex(QLatin1String(quantity)), 9);
                editor->RecalcTotals();
                editor->SetChanged(true);
                m = measure([&] { editor->cmdUpdate_Click(); });
            }
            if (step != KindStep::Open)
                lock = editor->salesSave().lockRoundTrips();
        }
        report(state, QStringLiteral("%1/%2/%3").arg(kind).arg(int(step)).arg(lines), delay, m.seconds,
               double(m.trips), double(lock));
        const bool open = step == KindStep::Open || step == KindStep::New || step == KindStep::FirstNew
            || step == KindStep::FirstOpen;
        if (step == KindStep::Line)
            reportTarget(state, delay, m, kMostLineTrips, 0);
        else
            reportTarget(state, delay, m, open ? kMostOpenTrips : kMostSaveTrips,
                         open ? kMostOpenMsAt10 : (lines <= 10 ? kMostSaveMsAt10 : 0), lock);
    }
}

// An adjustment: a new count (every item listed), its save with `lines`
// items counted, and the stored adjustment opened again.
void AdjustmentSteps(benchmark::State &state, KindStep step)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    const int lines = int(state.range(1));
    db::Connection &connection = proxiedConnection(delay);
    auto openAdjustment = [&connection](std::int64_t key) {
        auto window = std::make_unique<documents::frmAdjust>(connection);
        window->pbReceiverKey = key;
        window->pbNew = key < 0;
        window->pbReceiverNomer = key < 0 ? QStringLiteral("novyireceiverdlja") : QString();
        window->Form_Load();
        return window;
    };
    for (auto _ : state) {
        Measure m;
        if (step == KindStep::New) {
            m = measure([&] { openAdjustment(-1); });
        } else if (step == KindStep::Line) {
            // A count typed on the item's row after `lines` rows counted.
            auto window = openAdjustment(-1);
            db::Recordset &rows = window->rsD;
            const int counted = rows.fieldIndex("NewQuantity"), onHand = rows.fieldIndex("On_Hand");
            const int last = qMin(lines, rows.recordCount() - 1);
            for (int row = 0; row < last; ++row)
                rows.setValueAt(row, counted, QString::number(rows.valueAt(row, onHand).toDouble() + 1));
            grid::RecordsetModel &model = *window->grdDataGrid->recordsetModel();
            m = measure([&] { model.setData(model.index(last, counted), QStringLiteral("7")); });
            if (rows.valueAt(last, counted).toText() != QLatin1String("7"))
                return state.SkipWithError("the row did not take the count");
        } else {
            auto window = openAdjustment(-1);
            db::Recordset &rows = window->rsD;
            const int counted = rows.fieldIndex("NewQuantity"), onHand = rows.fieldIndex("On_Hand");
            for (int row = 0; row < lines && row < rows.recordCount(); ++row)
                rows.setValueAt(row, counted, QString::number(rows.valueAt(row, onHand).toDouble() + 1 + row % 3));
            window->RecalcAdjustment();
            window->SetChanged(true);
            if (step == KindStep::SaveNew) {
                m = measure([&] { window->cmdUpdate_Click(); });
            } else {
                window->cmdUpdate_Click();
                const std::int64_t key = window->pbReceiverKey;
                if (key <= 0)
                    return state.SkipWithError("the adjustment was not stored");
                window.reset();
                m = measure([&] { window = openAdjustment(key); });
            }
        }
        report(state, QStringLiteral("adjust/%1/%2").arg(int(step)).arg(lines), delay, m.seconds, double(m.trips));
        const bool open = step == KindStep::Open || step == KindStep::New;
        if (step == KindStep::Line)
            reportTarget(state, delay, m, kMostLineTrips, 0);
        else
            reportTarget(state, delay, m, open ? kMostOpenTrips : kMostSaveTrips,
                         open ? kMostOpenMsAt10 : (lines <= 10 ? kMostSaveMsAt10 : 0));
    }
}

// A stored customer payment of `count` applications opened again.
void PaymentOpen(benchmark::State &state)
{
    onStoredPayments(state, [&state](documents::Payment &editor, db::Connection &connection, int delay, int count) {
        documents::Payment reopened(connection);
        reopened.pbRegim = QStringLiteral("Payment");
        reopened.pbPaymentKey = editor.pbPaymentKey;
        reopened.pbNew = false;
        const Measure m = measure([&] { reopened.Form_Load(); });
        if (reopened.rsD.recordCount() != count) {
            state.SkipWithError("the payment did not load whole");
            return false;
        }
        report(state, QStringLiteral("paymentopen%1").arg(count), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostOpenTrips, kMostOpenMsAt10);
        return true;
    });
}

// The point of sale's steps: SaveAfterOpen saves the first receipt right
// after the open and a scan, the list still coming; Department picks the
// department listed last first.
enum class PosStep { Open, FirstScan, SaveFirst, Save200, Save1000, SaveAfterOpen, Department };

// The last invoice (a number of the benchmark's own, recorded in LastNum)
// and `receipts` receipts stored after it; the next receipt's number.
QString invoiceThenReceipts(int receipts)
{
    static int run = 0;
    const int last = 8000000 + 10000 * ++run;
    db::Connection direct;
    const auto number = [](int n) { return QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0')); };
    if (!direct.open(site().direct)
        || !direct.execute(QStringLiteral("UPDATE LastNum SET InvNomer = ?"), { Value(number(last)) })
        || !direct.execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total, Status,"
                                          " Warehouse) VALUES (?, 0, ?, DATE '2025-12-01', 100, 0, 1)"),
                           { Value(number(last)), Value(site().picks.header.customer) })
        || (receipts > 0
            && !direct.execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, KeyCode, Status, Total)"
                                              " SELECT lpad(CAST(? + s.i AS text), 7, '0'), 0, 'Cash Sale', 0, 1"
                                              " FROM generate_series(1, CAST(? AS integer)) AS s(i)"),
                               { Value(last), Value(receipts) })))
        return {};
    return number(last + receipts + 1);
}

// A code of the company's item list far past its first screen.
QString farItemCode(db::Connection &connection)
{
    static QString code;
    if (code.isEmpty())
        code = connection
                   .scalar(connection.dialect().limit(
                       QStringLiteral("SELECT ProductCode FROM Product WHERE ProductCode IS NOT NULL AND"
                                      " ProductCode <> '' ORDER BY KeyCode DESC, FullName DESC"),
                       1))
                   .toText();
    return code;
}

// The department listed last, its items far past the first screen.
QString farItemDepartment(db::Connection &connection)
{
    static QString department;
    if (department.isEmpty())
        department = connection
                         .scalar(connection.dialect().limit(
                             QStringLiteral("SELECT KeyCode FROM Product WHERE KeyCode IS NOT NULL AND"
                                            " KeyCode <> '' ORDER BY KeyCode DESC"),
                             1))
                         .toText();
    return department;
}

// The station's options: receipts are printed without a preview.
bool writePosOptions()
{
    QFile options(ApplicationFolder::filePath(QStringLiteral("Pradmoor.ini")));
    return options.open(QIODevice::WriteOnly) && options.write("[POS]\nPreview=0\n") >= 0;
}

void PointOfSaleSteps(benchmark::State &state, PosStep step)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    db::Connection &connection = proxiedConnection(delay);
    if (!writePosOptions())
        return state.SkipWithError("the options could not be written");
    preview::setTemplatePreviewOpener([](const preview::PrintRequest &, preview::PreviewShow, QWidget *) {});
    const QString code = farItemCode(connection);
    for (auto _ : state) {
        const QString next
            = invoiceThenReceipts(step == PosStep::Save200 ? 199 : step == PosStep::Save1000 ? 999 : 0);
        if (next.isEmpty() || code.isEmpty())
            return state.SkipWithError("the receipts before the save were not stored");
        std::unique_ptr<documents::frmPOS> screen;
        Measure m = measure([&] {
            screen = std::make_unique<documents::frmPOS>(connection);
            screen->Form_Load();
        });
        if (screen->items().isEmpty())
            return state.SkipWithError("the screen did not list the items");
        if (step == PosStep::Department) {
            const QList<QListWidgetItem *> listed
                = screen->lstDepartmernt->findItems(farItemDepartment(connection), Qt::MatchExactly);
            if (listed.size() != 1)
                return state.SkipWithError("the far item's department is not listed");
            screen->lstDepartmernt->setCurrentItem(listed.front());
            m = measure([&] { screen->positionOnDepartment(); });
            if (screen->items().current().key <= 0 || !screen->items().rows().hasUnreadRows())
                return state.SkipWithError("the department was not found, or the list was read for it");
            report(state, QStringLiteral("pos/%1").arg(int(step)), delay, m.seconds, double(m.trips));
            reportTarget(state, delay, m, 1, 0);
            continue;
        }
        std::int32_t key = 0;
        QString description;
        const Measure scan = measure([&] { screen->GetItem(code, key, description); });
        if (key <= 0)
            return state.SkipWithError("the scanned code was not found");
        if (step == PosStep::FirstScan)
            m = scan;
        screen->AddItem(1, 0);
        long long lock = -1;
        if (step != PosStep::Open && step != PosStep::FirstScan) {
            // The list's reader takes its first turn (the rest is asked for);
            // the other saves come once the list is read.
            QCoreApplication::processEvents();
            while (step != PosStep::SaveAfterOpen && screen->readingItems()) {
                QCoreApplication::processEvents();
                QThread::msleep(5);
            }
            if (step == PosStep::SaveAfterOpen && !screen->readingItems())
                return state.SkipWithError("the list was read before the save");
            letTheProxyCatchUp();
            m = measure([&] { screen->cmdReceipt_Click(); });
            if (screen->pbInvNomer != next)
                return state.SkipWithError("the receipt was not stored under the next number");
            lock = screen->lockRoundTrips();
        }
        report(state, QStringLiteral("pos/%1").arg(int(step)), delay, m.seconds, double(m.trips), double(lock));
        const bool open = step == PosStep::Open;
        reportTarget(state, delay, m, step == PosStep::FirstScan ? 1 : open ? kMostOpenTrips : kMostSaveTrips,
                     step == PosStep::FirstScan ? 0 : open ? kMostOpenMsAt10 : kMostSaveMsAt10, lock);
    }
    preview::setTemplatePreviewOpener({});
}

// A window opened first in a session as the program starts one (its own
// connection, nothing learnt): `open` opens it, measuring that in `m`, and
// tells whether it listed its rows; the window is gone when it returns.
using FirstWindow = std::function<bool(db::Connection &connection, Measure &m)>;

void SessionsFirstWindow(benchmark::State &state, const QString &label, const char *unlisted,
                         const FirstWindow &open)
{
    if (!siteReady(state))
        return;
    const int delay = int(state.range(0));
    site().proxy->setDelay(std::chrono::milliseconds(delay));
    for (auto _ : state) {
        core::RememberedReads::forgetAll();
        Module1::CloseConnection();
        Module1::gConnectionString = site().proxied.toConnectionString();
        if (!Module1::OpenConnection())
            return state.SkipWithError("the session's connection did not open");
        Measure m;
        const bool listed = open(*Module1::gConnection, m);
        Module1::CloseConnection();
        if (!listed)
            return state.SkipWithError(unlisted);
        report(state, label, delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostOpenTrips, kMostOpenMsAt10);
    }
}

// The point of sale opened first in a session.
void PointOfSaleFirstOpen(benchmark::State &state)
{
    if (!writePosOptions())
        return state.SkipWithError("the options could not be written");
    SessionsFirstWindow(state, QStringLiteral("pos/first"), "the screen did not list the items",
                        [](db::Connection &connection, Measure &m) {
                            std::unique_ptr<documents::frmPOS> screen;
                            m = measure([&] {
                                screen = std::make_unique<documents::frmPOS>(connection);
                                screen->Form_Load();
                            });
                            return !screen->items().isEmpty();
                        });
}

// The session's first new inventory count.
void AdjustmentFirstNew(benchmark::State &state)
{
    SessionsFirstWindow(state, QStringLiteral("adjust/first"), "the count did not list the items",
                        [](db::Connection &connection, Measure &m) {
                            std::unique_ptr<documents::frmAdjust> window;
                            m = measure([&] {
                                window = std::make_unique<documents::frmAdjust>(connection);
                                window->pbReceiverKey = -1;
                                window->pbNew = true;
                                window->pbReceiverNomer = QStringLiteral("novyireceiverdlja");
                                window->Form_Load();
                            });
                            return window->rsD.isOpen();
                        });
}

constexpr int kRepeats = 3;

BENCHMARK(ProgramStart)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInvoice)->ArgsProduct({ { 0, 1, 10 }, { 10, 500, 1000, 5000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NewInvoice)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EnterLine)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNew)->ArgsProduct({ { 0, 1, 10 }, { 10, 1000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SaveWithListsLoading)->ArgsProduct({ { 0, 1, 10, 20 }, { 0, 1 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ResaveOneQuantity)->ArgsProduct({ { 0, 1, 10 }, { 1000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(QuantityChange)->ArgsProduct({ { 0, 1, 10 }, { 500, 5000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentSave)->ArgsProduct({ { 0, 1, 10, 20 }, { 10, 200 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PrepaidInvoiceSave)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MixedPaymentSave)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ItemOnHandFigure)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Every editor kind at 0, 1, 10 and 20 ms; TIZ_DISTANCE_SIZES=small keeps
// to 10 lines and 0 and 10 ms for a quick look.
int registerKindBenchmarks()
{
    const bool small = smallRun();
    benchmark::AddCustomContext("company", companySize().figures().toStdString());
    const std::vector<std::int64_t> delays = small ? std::vector<std::int64_t> { 0, 10 }
                                                   : std::vector<std::int64_t> { 0, 1, 10, 20 };
    const std::vector<std::int64_t> sizes = small ? std::vector<std::int64_t> { 10 }
                                                  : std::vector<std::int64_t> { 10, 1000 };
    const struct
    {
        const char *name;
        KindStep step;
    } steps[] = { { "Open", KindStep::Open },         { "New", KindStep::New },
                  { "Line", KindStep::Line },         { "SaveNew", KindStep::SaveNew },
                  { "Resave", KindStep::Resave },     { "FirstNew", KindStep::FirstNew },
                  { "FirstOpen", KindStep::FirstOpen } };
    for (const char *kind : { "Invoice", "POrder", "Receiver", "WorkOrder", "Transfer" })
        for (const auto &step : steps)
            benchmark::RegisterBenchmark((std::string(kind) + step.name).c_str(), KindSteps, kind, step.step)
                ->ArgsProduct({ delays, step.step == KindStep::New || step.step == KindStep::FirstNew
                                            ? std::vector<std::int64_t> { 0 }
                                            : sizes })
                ->Iterations(kRepeats)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    // A stored adjustment is not saved again: its re-save is not measured;
    // the session's first new count is AdjustmentFirstNew below.
    for (const auto &step : steps) {
        if (step.step == KindStep::Resave || step.step == KindStep::FirstNew || step.step == KindStep::FirstOpen)
            continue;
        benchmark::RegisterBenchmark((std::string("Adjustment") + step.name).c_str(), AdjustmentSteps, step.step)
            ->ArgsProduct({ delays, step.step == KindStep::New ? std::vector<std::int64_t> { 0 } : sizes })
            ->Iterations(kRepeats)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    const struct
    {
        const char *name;
        PosStep step;
    } posSteps[] = { { "PointOfSaleOpen", PosStep::Open },
                     { "PointOfSaleFirstScan", PosStep::FirstScan },
                     { "PointOfSaleDepartmentFirst", PosStep::Department },
                     { "PointOfSaleSaveFirstReceiptRightAfterOpen", PosStep::SaveAfterOpen },
                     { "PointOfSaleSaveFirstReceipt", PosStep::SaveFirst },
                     { "PointOfSaleSave200thReceipt", PosStep::Save200 },
                     { "PointOfSaleSave1000thReceipt", PosStep::Save1000 } };
    // The point of sale at every delay, also in a quick run.
    for (const auto &step : posSteps)
        benchmark::RegisterBenchmark(step.name, PointOfSaleSteps, step.step)
            ->ArgsProduct({ { 0, 1, 10, 20 } })
            ->Iterations(kRepeats)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PointOfSaleFirstOpen", PointOfSaleFirstOpen)
        ->ArgsProduct({ delays })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("AdjustmentFirstNew", AdjustmentFirstNew)
        ->ArgsProduct({ delays })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaymentNew", PaymentNew)
        ->ArgsProduct({ delays })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaymentResave", PaymentResave)
        ->ArgsProduct({ delays, { 10, 200 } })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PaymentOpen", PaymentOpen)
        ->ArgsProduct({ delays, { 10, 200 } })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return 0;
}

[[maybe_unused]] const int kKindsRegistered = registerKindBenchmarks();

}  // namespace
