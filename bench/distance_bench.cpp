// A clerk's steps on a PostgreSQL server across the network: the program
// connects through a latency proxy of the benchmark's own (each chunk held
// back half the delay in each direction) at 0, 1 and 10 ms. For each step:
// round trips (client turns the proxy saw), time, the floor (the step's
// time at 0 ms + its round trips × the delay) and the ratio to it; for
// saves also the round trips the LastNum lock was held. The steps whose
// round trips must not grow with the document run at two sizes: opening a
// stored invoice (10 to 5,000 lines), a quantity typed on a stored invoice's
// line (500 and 5,000), a customer payment's save (10 and 200
// applications); the item editor's on-hand figure and its stock per
// location run once.
//
// Every editor kind (sales, purchase order, receipt, work order, transfer,
// adjustment, and the payment at 10 and 200 applications) reports the
// round trips of its open, its new document, and its save new and re-save
// at 10 and 1,000 lines, with the targets checked: target_trips (at most
// 4 to open, 6 to save, the LastNum lock held for at most 2 trips) and
// meets_target (1 or 0); at 10 ms also within_time (an open in 80 ms, a
// save of 10 lines in 120 ms). TIZ_PROXY_LOG names a file that logs every
// statement sent, turn by turn.
//
// Needs TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER and TIZ_PG_PASSWORD.

#include "core/connection/database.h"
#include "core/settings/globals.h"
#include "db/databasebuilder.h"
#include "documents/frame/documenteditor.h"
#include "documents/frame/lines/saleslines.h"
#include "documents/frame/save/salessave.h"
#include "documents/frame/party/partyheader.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/payments/payment.h"
#include "documents/purchasing/adjustment/frmadjust.h"
#include "documents/purchasing/order/purchaseorderinstaller.h"
#include "documents/purchasing/receiving/receivinginstaller.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "masterdata/itemstock.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/grid/gridview.h"
#include "platform/grid/recordsetmodel.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/editorclerk.h"
#include "support/latencyproxy.h"
#include "templates/builtins/builtintemplates.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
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
    int message(const ui::MessageRequest &) override { return ui::vbOK; }
    std::optional<QString> input(const ui::InputRequest &) override { return std::nullopt; }
    QString file(const ui::FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
    int exec(QDialog &) override { return 0; }
};

// The server database, filled once directly, and the proxy in front of it.
struct Site
{
    QTemporaryDir folder;
    db::ConnectionParameters direct;
    db::ConnectionParameters proxied;
    std::unique_ptr<bench::LatencyProxy> proxy;
    QString database;
    bool ready = false;
};

QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

Site &site()
{
    static Site s;
    static bool tried = false;
    if (tried)
        return s;
    tried = true;
    const QString host = environment("TIZ_PG_HOST");
    const int port = environment("TIZ_PG_PORT").toInt();
    if (host.isEmpty() || port == 0)
        return s;
    const QString user = environment("TIZ_PG_USER"), password = environment("TIZ_PG_PASSWORD");
    s.database = QStringLiteral("tiz_bench_distance");
    db::Connection maintenance;
    if (!maintenance.open(db::ConnectionParameters::postgres(host, port, QStringLiteral("postgres"), user, password)))
        return s;
    maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS tiz_bench_distance WITH (FORCE)"));
    if (!maintenance.execute(QStringLiteral("CREATE DATABASE tiz_bench_distance")))
        return s;
    ApplicationFolder::setPath(s.folder.path());
    s.direct = db::ConnectionParameters::postgres(host, port, s.database, user, password);
    db::Connection connection;
    if (!connection.open(s.direct) || !connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))
        || !schema::DatabaseBuilder(connection).build())
        return s;
    {
        db::Transaction transaction(connection);
        bench::addNumberedItems(connection, 2000);
        // The items the lines sell are in stock: no warning stops a step.
        for (int item = 1; item <= 50; ++item)
            connection.execute(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Quantity, Costs,"
                                              " Status, Transfer) VALUES (?, 1000000, 1000000, 0, 0, 0)"),
                               { item });
        connection.execute(QStringLiteral("INSERT INTO Customer (CustomerKey, CustomNomer, FullName) "
                                          "VALUES (1, 'C1', 'Carla')"));
        // For the other editors: a vendor, two more locations with stock,
        // an assembly of three items, and invoices to pay.
        connection.execute(QStringLiteral("INSERT INTO Vendor (VendorKey, VendorNomer, FullName) VALUES (1, 'V1', 'Vera')"));
        connection.execute(QStringLiteral("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0),"
                                          " (3, 'Yard', 0)"));
        connection.execute(QStringLiteral("INSERT INTO ReceiverDetail (ProductKey, ToDayReceiv, Quantity, Costs,"
                                          " Status, Transfer, Warehouse) SELECT ProductKey, 1000000, 1000000, 0, 0,"
                                          " 0, w.PKey FROM Product, Warehouse w WHERE ProductKey <= 50"));
        connection.execute(QStringLiteral("INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription,"
                                          " ProdType, YourCost) VALUES ('T1', 'Table', 'Table', 'A table', 12, 40)"));
        connection.execute(QStringLiteral("INSERT INTO ProductSet (ProductGroup, Component, Quantity) SELECT"
                                          " (SELECT ProductKey FROM Product WHERE FullName = 'Table'), ProductKey, 1"
                                          " FROM Product WHERE ProductKey <= 3"));
        for (int i = 1; i <= 200; ++i)
            connection.execute(QStringLiteral("INSERT INTO Invoice (InvNomer, TxnType, Customer, Date, Total,"
                                              " Status, Warehouse) VALUES (?, 0, 1, '2025-12-01', 100, 0, 1)"),
                               { QStringLiteral("PAY%1").arg(i) });
        transaction.commit();
    }
    s.proxy = std::make_unique<bench::LatencyProxy>(host, port);
    if (!s.proxy->isListening())
        return s;
    s.proxied = db::ConnectionParameters::postgres(QStringLiteral("127.0.0.1"), s.proxy->port(), s.database, user,
                                                   password);
    templates::BuiltInTemplates::install();
    documents::installReceivingEditor({});
    documents::registerPurchaseOrderKind();
    documents::registerStockMoveKinds();
    ui::setApplicationTitle(QStringLiteral("bench"));
    static QuietResponder quiet;
    ui::setResponder(&quiet);
    s.ready = true;
    return s;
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
        rows.setValueAt(row, code, QStringLiteral("IT%1").arg(row % 50 + 1, 7, 10, QLatin1Char('0')));
        rows.setValueAt(row, description, QStringLiteral("Line %1").arg(row));
        rows.setValueAt(row, quantity, row % 7 + 1);
        rows.setValueAt(row, price, 2.5);
        rows.setValueAt(row, amount, (row % 7 + 1) * 2.5);
        rows.setValueAt(row, key, row % 50 + 1);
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
    state.SkipWithError("no PostgreSQL server (TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER, TIZ_PG_PASSWORD)");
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
            model.setData(model.index(0, code), QStringLiteral("IT0000007"));
            editor->lines()->editStarted(0, quantity);
            model.setData(model.index(0, quantity), QStringLiteral("3"));
        });
        if (editor->rsD.valueAt(0, editor->rsD.fieldIndex("ProductKey")).toInteger() != 7)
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
            read = masterdata::ItemOnHand(connection, 7, false, false).has_value()
                && masterdata::OpenLocationStock(connection, locations, 7);
        });
        if (!read)
            state.SkipWithError("the item's figures were not read");
        report(state, QStringLiteral("onhand"), delay, m.seconds, double(m.trips));
    }
}

// A new payment of customer 1 applied to invoices 1 to `count`, as a clerk
// fills it before "&Save".
void prepareNewPayment(documents::Payment &editor, int count)
{
    editor.pbRegim = QStringLiteral("Payment");
    editor.pbPaymentKey = QStringLiteral("-1");
    editor.pbNew = true;
    editor.pbCustomer = 1;
    editor.Form_Load();
    db::Recordset &rows = editor.rsD;
    const int word = rows.fieldIndex("Payment"), key = rows.fieldIndex("InvKey"),
              number = rows.fieldIndex("InvNomer"), date = rows.fieldIndex("Date"),
              balance = rows.fieldIndex("BalanceDue"), amount = rows.fieldIndex("PaidAmount");
    for (int row = 0; row < count; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, word, QStringLiteral("Invoice"));
        rows.setValueAt(row, key, row + 1);
        rows.setValueAt(row, number, QStringLiteral("I%1").arg(row + 1));
        rows.setValueAt(row, date, QStringLiteral("2025-12-01"));
        rows.setValueAt(row, balance, 100.0);
        rows.setValueAt(row, amount, 5.0);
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
    bench::prepareEditorHeader(editor, kind);
    bench::fillEditorLines(editor, kind, lines, 50,
                           [](int item) { return QStringLiteral("IT%1").arg(item, 7, 10, QLatin1Char('0')); });
    editor.SetChanged(true);
}

// The kinds of the sales frame, by the step measured.
enum class KindStep { Open, New, SaveNew, Resave };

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
        const bool open = step == KindStep::Open || step == KindStep::New;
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
        reportTarget(state, delay, m, open ? kMostOpenTrips : kMostSaveTrips,
                     open ? kMostOpenMsAt10 : (lines <= 10 ? kMostSaveMsAt10 : 0));
    }
}

// A stored customer payment of `count` applications opened again.
void PaymentOpen(benchmark::State &state)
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
        documents::Payment reopened(connection);
        reopened.pbRegim = QStringLiteral("Payment");
        reopened.pbPaymentKey = editor.pbPaymentKey;
        reopened.pbNew = false;
        const Measure m = measure([&] { reopened.Form_Load(); });
        if (reopened.rsD.recordCount() != count)
            return state.SkipWithError("the payment did not load whole");
        report(state, QStringLiteral("paymentopen%1").arg(count), delay, m.seconds, double(m.trips));
        reportTarget(state, delay, m, kMostOpenTrips, kMostOpenMsAt10);
    }
}

constexpr int kRepeats = 3;

BENCHMARK(ProgramStart)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenInvoice)->ArgsProduct({ { 0, 1, 10 }, { 10, 500, 1000, 5000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(NewInvoice)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EnterLine)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveNew)->ArgsProduct({ { 0, 1, 10 }, { 10, 1000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ResaveOneQuantity)->ArgsProduct({ { 0, 1, 10 }, { 1000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(QuantityChange)->ArgsProduct({ { 0, 1, 10 }, { 500, 5000 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PaymentSave)->ArgsProduct({ { 0, 1, 10 }, { 10, 200 } })->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ItemOnHandFigure)->Arg(0)->Arg(1)->Arg(10)->Iterations(kRepeats)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Every editor kind at 0, 1, 10 and 20 ms; TIZ_DISTANCE_SIZES=small keeps
// to 10 lines and 0 and 10 ms for a quick look.
int registerKindBenchmarks()
{
    const bool small = qgetenv("TIZ_DISTANCE_SIZES") == "small";
    const std::vector<std::int64_t> delays = small ? std::vector<std::int64_t> { 0, 10 }
                                                   : std::vector<std::int64_t> { 0, 1, 10, 20 };
    const std::vector<std::int64_t> sizes = small ? std::vector<std::int64_t> { 10 }
                                                  : std::vector<std::int64_t> { 10, 1000 };
    const struct
    {
        const char *name;
        KindStep step;
    } steps[] = { { "Open", KindStep::Open }, { "New", KindStep::New }, { "SaveNew", KindStep::SaveNew },
                  { "Resave", KindStep::Resave } };
    for (const char *kind : { "Invoice", "POrder", "Receiver", "WorkOrder", "Transfer" })
        for (const auto &step : steps)
            benchmark::RegisterBenchmark((std::string(kind) + step.name).c_str(), KindSteps, kind, step.step)
                ->ArgsProduct({ delays, step.step == KindStep::New ? std::vector<std::int64_t> { 0 } : sizes })
                ->Iterations(kRepeats)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    // A stored adjustment is not saved again: its re-save is not measured.
    for (const auto &step : steps) {
        if (step.step == KindStep::Resave)
            continue;
        benchmark::RegisterBenchmark((std::string("Adjustment") + step.name).c_str(), AdjustmentSteps, step.step)
            ->ArgsProduct({ delays, step.step == KindStep::New ? std::vector<std::int64_t> { 0 } : sizes })
            ->Iterations(kRepeats)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("PaymentOpen", PaymentOpen)
        ->ArgsProduct({ delays, { 10, 200 } })
        ->Iterations(kRepeats)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return 0;
}

[[maybe_unused]] const int kKindsRegistered = registerKindBenchmarks();

}  // namespace
