// The work-order editor on SQLite and, when ./test.sh's server is named
// (TIZ_PG_HOST), on PostgreSQL, each figure a ratio taken in one run
// (medians of alternating runs):
// - StoredWorkOrderLoad: a stored 1,000-line work order loaded into a
//   never-shown editor (editor_ms: Form_Load; the window's making apart in
//   window_ms) against
//   hand-written reads of its header, its lines (with their locations and
//   vendors) and its produced row into rowsets (rowsets_ms); target ratio
//   2 or less. The editor's lines, assembly and subtotal are checked
//   against the hand-read rows, row for row (a line at the company's own
//   location shows the company's name).
// - StoredWorkOrderLoadRoundTrips (PostgreSQL only): the round trips of
//   that opening through a 1 ms latency proxy for 100 and 1,000 lines;
//   they must be the same.
// - AssemblyQuantity: the assembly's quantity changed (every line rescaled,
//   the totals recomputed) on a 1,000-line order (long_us per line) against
//   a 100-line order (short_us per line); target ratio 1.5 or less. The
//   quantities are checked after every change.
// - NewWorkOrderSave: "&Save" of a new work order of 1,000 component lines
//   (the produced row, the assembly's prices, its composition read and
//   found unchanged, the read-back) in save_ms, against a bare loop of
//   prepared statements writing the same rows in one transaction (bare_ms);
//   target: under 1 s on SQLite, ratio 3 or less.
// - NewTransferSave: the same for a new 1,000-line transfer (1,000 lines and
//   1,000 arriving rows).
// - TransferResave: a stored 1,000-line transfer saved again with every
//   line's quantity changed, against bare updates of its 2,000 rows.
// The saved rows are checked against the bare ones, column by column.
// - WorkOrderSaveRoundTrips, TransferSaveRoundTrips (PostgreSQL only): the
//   round trips of a new order's save through a 1 ms latency proxy at 10
//   and 1,000 lines; they must be the same.

#include "documents/frame/documenteditor.h"
#include "documents/stockmove/assemblyentry.h"
#include "documents/stockmove/stockmoveheader.h"
#include "documents/stockmove/stockmoveinstaller.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"
#include "support/benchcompanies.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/latencyproxy.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::median;
using bench::secondsSince;

// The work order and the transfer, as the program's start registers them.
const bool kindsRegistered = [] {
    documents::registerStockMoveKinds();
    return true;
}();

constexpr int kLongOrder = 1000;
constexpr int kShortOrder = 100;

// The company's name, which its own location (key 1) is shown by.
const char *const kCompanyName = "Bench Works";

// Work orders "WO-LONG" (key 1) and "WO-SHORT" (key 2), each producing one
// assembly from its lines, on a few locations (the company's own among
// them) and vendors, stored with their totals as a save leaves them.
void fillWorkOrders(db::Connection &connection)
{
    connection.execute("UPDATE Warehouse SET WarehouseName = ? WHERE PKey = 1",
                       { Value(QLatin1String(kCompanyName)) });
    connection.execute("INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0), (3, 'Yard', 0)");
    connection.execute("INSERT INTO Vendor (VendorKey, VendorNomer, FullName, CompanyName)"
                       " VALUES (1, 'V1', 'Acme', 'Acme')");
    connection.execute("INSERT INTO Product (ProductKey, ProductCode, ProductName, FullName, ProdType, YourCost)"
                       " VALUES (1, 'T1', 'Table', 'Table', 12, 40)");
    const std::pair<int, int> orders[] = { { 1, kLongOrder }, { 2, kShortOrder } };
    for (auto [key, lines] : orders) {
        const QString number = key == 1 ? QStringLiteral("WO-LONG") : QStringLiteral("WO-SHORT");
        connection.execute(QStringLiteral("INSERT INTO ReceiverDetail (RecDetKey, ReceiverNomer, ProductKey,"
                                          " ProductCode, Description, ToDayReceiv, UnitPrice, Serial, Warehouse,"
                                          " Customer, Status, ItemType, Transfer)"
                                          " VALUES (?, 'm', 1, 'Table', 'A table', 1, 40, 'S1', 2, -1, 0, 12, 0)"),
                           { Value(key) });
        double total = 0;
        for (int i = 1; i <= lines; ++i)
            total += (i % 7 + 1) * 2.5;
        connection.execute(QStringLiteral("INSERT INTO Invoice (InvKey, InvNomer, TxnType, Warehouse, OrdKey,"
                                          " Status, SubTotal, Total, BalanceDue) VALUES (?, ?, 2, 1, ?, 0, ?, ?, ?)"),
                           { Value(key), Value(number), Value(key), total, total, total });
        db::Statement insert = connection.prepare(
            "INSERT INTO InvoiceDetail (InvKey, InvNomer, ProductCode, Description, Taxable, Quantity,"
            " UnitPrice, Extention, ProductKey, ItemType, Warehouse, VendorK, Status)"
            " VALUES (-3, ?, ?, ?, 'N', ?, ?, ?, -1, 2, ?, ?, 0)");
        for (int i = 1; i <= lines; ++i)
            insert.exec({ Value(number), Value(QStringLiteral("IT%1").arg(i)),
                          Value(QStringLiteral("Part %1").arg(i)), Value(i % 7 + 1), Value(2.5),
                          Value((i % 7 + 1) * 2.5), Value(i % 3 + 1), Value(i % 2) });
    }
}

// A session of its own on a company's PostgreSQL database, through a proxy
// that holds every exchange back as a distant server would.
struct DistantSession
{
    std::unique_ptr<bench::LatencyProxy> proxy;
    db::Connection connection;
};

// The distant session on the database of `company` (one per database for
// the run); null, the benchmark skipped, when it cannot be had.
DistantSession *distantSession(db::Connection &company, benchmark::State &state)
{
    static std::map<QString, std::unique_ptr<DistantSession>> sessions;
    const QString database = company.scalar("SELECT current_database()").toText();
    std::unique_ptr<DistantSession> &session = sessions[database];
    if (session)
        return session.get();
    auto made = std::make_unique<DistantSession>();
    made->proxy = std::make_unique<bench::LatencyProxy>(qEnvironmentVariable("TIZ_PG_HOST"),
                                                        qEnvironmentVariableIntValue("TIZ_PG_PORT"));
    if (database.isEmpty() || !made->proxy->isListening()
        || !made->connection.open(db::ConnectionParameters::postgres(
            QStringLiteral("127.0.0.1"), made->proxy->port(), database,
            qEnvironmentVariable("TIZ_PG_USER", QStringLiteral("postgres")),
            qEnvironmentVariable("TIZ_PG_PASSWORD")))) {
        state.SkipWithError("the proxy could not be reached");
        return nullptr;
    }
    session = std::move(made);
    return session.get();
}

// The run's company on `engine`; null, the benchmark skipped, when it cannot be had.
db::Connection *company(db::Engine engine, benchmark::State &state)
{
    bench::BenchCompany &shared = bench::BenchCompany::shared(engine, QStringLiteral("workorder.ddb"), fillWorkOrders);
    if (shared.ready())
        return &shared.connection();
    state.SkipWithError(shared.problem().toStdString().c_str());
    return nullptr;
}

std::unique_ptr<documents::DocumentEditor> openWorkOrder(db::Connection &db, int key)
{
    auto editor = std::make_unique<documents::DocumentEditor>(db);
    editor->pbRegim = QStringLiteral("WorkOrder");
    editor->pbInvKey = QString::number(key);
    editor->pbNew = false;
    editor->pbManufacture = true;
    editor->Form_Load();
    return editor;
}

// The hand-written reads: the header, the lines with their location's and
// vendor's names, and the produced row. A user never sees the name the
// company's own location is stored under ("_Company"): a line there shows
// the company's name.
struct HandRead
{
    db::Recordset header, lines, produced;
};

// False when a read failed (the connection holds the reason).
bool readByHand(db::Connection &db, HandRead &read)
{
    return read.header.open(db, QStringLiteral("SELECT * FROM Invoice WHERE InvKey = ?"), { Value(1) },
                            db::LockType::Optimistic)
           && read.lines.open(db,
                    QStringLiteral("SELECT d.InvKey, d.InvDetKey, d.ProductCode, d.Description, d.Taxable,"
                                   " d.Quantity, d.UnitPrice, d.Extention, d.ProductKey, d.InvNomer, d.Serial,"
                                   " CASE WHEN w.PKey = 1 THEN w.WarehouseName ELSE w.FullName END AS Location,"
                                   " v.FullName AS Vendor, d.OrdDetKey, d.Warehouse,"
                                   " d.VendorK, d.ItemType, d.PrintItemsGroup, d.Warranty"
                                   " FROM InvoiceDetail d LEFT JOIN Warehouse w ON w.PKey = d.Warehouse"
                                   " LEFT JOIN Vendor v ON v.VendorKey = d.VendorK"
                                   " WHERE d.InvNomer = ? ORDER BY d.InvDetKey"),
                              { Value(QStringLiteral("WO-LONG")) }, db::LockType::BatchOptimistic)
           && read.produced.open(db, QStringLiteral("SELECT * FROM ReceiverDetail WHERE RecDetKey = ?"),
                                 { read.header.value(QStringLiteral("OrdKey")) });
}

// The editor shows what the hand-written reads found: every line, column by
// column, the produced row's assembly and the stored subtotal. Empty when
// it does; else each difference (the first line of a column), named.
QString differenceFromHandRead(documents::DocumentEditor &editor, HandRead &read)
{
    const db::Recordset &shown = editor.rsD;
    if (shown.recordCount() != read.lines.recordCount() || shown.recordCount() != kLongOrder)
        return QStringLiteral("%1 lines shown, %2 read").arg(shown.recordCount()).arg(read.lines.recordCount());
    if (read.produced.isEOF())
        return QStringLiteral("no produced row read");
    QStringList differences;
    for (int c = 0; c < read.lines.fieldCount(); ++c) {
        const QString name = read.lines.column(c).name;
        const int own = shown.fieldIndex(name);
        if (own < 0) {
            differences << QStringLiteral("no column %1 shown").arg(name);
            continue;
        }
        for (int row = 0; row < shown.recordCount(); ++row)
            if (shown.valueAt(row, own).toText() != read.lines.valueAt(row, c).toText()) {
                differences << QStringLiteral("line %1, %2: \"%3\" shown, \"%4\" read")
                                   .arg(row)
                                   .arg(name, shown.valueAt(row, own).toText(), read.lines.valueAt(row, c).toText());
                break;
            }
    }
    documents::StockMoveHeader &header = *documents::StockMoveHeader::of(editor);
    const auto number = [](QString text) { return QString::number(text.remove(QLatin1Char(',')).toDouble()); };
    const auto produced = [&read](const char *column) { return read.produced.value(QLatin1String(column)); };
    const std::tuple<const char *, QString, QString> boxes[] = {
        { "assembly", header.txtProductNomer->text(), produced("ProductCode").toText() },
        { "description", header.txtProductName->text(), produced("Description").toText() },
        { "quantity", number(header.txtQuantity->text()), QString::number(produced("ToDayReceiv").toDouble()) },
        { "price", number(header.txtPrice->text()), QString::number(produced("UnitPrice").toDouble()) },
        { "serial", header.txtSerial->text(), produced("Serial").toText() },
        { "assembly location", QString::number(header.mbDestLocationKey),
          QString::number(produced("Warehouse").toInteger()) },
        { "number", editor.header(QStringLiteral("InvNomer")).toText(),
          read.header.value(QStringLiteral("InvNomer")).toText() },
        { "total", number(editor.txtFields[13]->text()),
          QString::number(read.header.value(QStringLiteral("SubTotal")).toDouble()) },
    };
    for (const auto &[box, shownText, readText] : boxes)
        if (shownText != readText)
            differences << QStringLiteral("%1: \"%2\" shown, \"%3\" read")
                                   .arg(QLatin1String(box), shownText, readText);
    return differences.join(QStringLiteral("; "));
}

void StoredWorkOrderLoad(benchmark::State &state, db::Engine engine)
{
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    ui::setApplicationTitle(QStringLiteral("bench"));
    openWorkOrder(db, 2);  // first use of fonts, styles and statements
    std::vector<double> editorTimes, handTimes, windowTimes;
    for (auto _ : state) {
        auto start = Clock::now();
        auto editor = std::make_unique<documents::DocumentEditor>(db);
        windowTimes.push_back(secondsSince(start));
        editor->pbRegim = QStringLiteral("WorkOrder");
        editor->pbInvKey = QStringLiteral("1");
        editor->pbNew = false;
        editor->pbManufacture = true;
        start = Clock::now();
        benchmark::DoNotOptimize(editor->Form_Load());
        editorTimes.push_back(secondsSince(start));
        HandRead read;
        start = Clock::now();
        if (!readByHand(db, read)) {
            state.SkipWithError(("the hand-written reads failed: " + db.errors().value(0).description.toStdString())
                                    .c_str());
            return;
        }
        benchmark::DoNotOptimize(read.lines.recordCount());
        handTimes.push_back(secondsSince(start));
        const QString difference = differenceFromHandRead(*editor, read);
        if (!difference.isEmpty()) {
            const std::string why = "the editor's work order differs from the hand-read rows: "
                                    + difference.toStdString();
            state.SkipWithError(why.c_str());
            return;
        }
    }
    state.counters["editor_ms"] = median(editorTimes) * 1000;
    state.counters["rowsets_ms"] = median(handTimes) * 1000;
    state.counters["window_ms"] = median(windowTimes) * 1000;
    state.counters["ratio"] = median(editorTimes) / median(handTimes);
}

// The round trips of a stored work order's opening (the window made and
// loaded) on PostgreSQL through a latency proxy of 1 ms, for the order of
// 100 lines and that of 1,000: they must not grow with the lines (ms: the
// whole opening at that distance).
void StoredWorkOrderLoadRoundTrips(benchmark::State &state)
{
    db::Connection *connection = company(db::Engine::Postgres, state);
    if (!connection)
        return;
    DistantSession *session = distantSession(*connection, state);
    if (!session)
        return;
    ui::setApplicationTitle(QStringLiteral("bench"));
    const int lines = int(state.range(0));
    const int key = lines == kLongOrder ? 1 : 2;
    openWorkOrder(session->connection, key);  // first use of the statements on this connection
    session->proxy->setDelay(std::chrono::milliseconds(1));
    std::vector<double> times;
    long long trips = 0;
    for (auto _ : state) {
        const long long before = session->proxy->turns();
        const auto start = Clock::now();
        auto editor = openWorkOrder(session->connection, key);
        times.push_back(secondsSince(start));
        trips = session->proxy->turns() - before;
        if (editor->rsD.recordCount() != lines) {
            state.SkipWithError("the order did not open with its lines");
            break;
        }
    }
    session->proxy->setDelay(std::chrono::milliseconds(0));
    if (times.empty())
        return;
    state.counters["round_trips"] = double(trips);
    state.counters["ms"] = median(times) * 1000;
}

// Seconds per line of one assembly-quantity change (1 to 2, then back):
// the box gets the focus, takes the new quantity and loses the focus.
double changeSecondsPerLine(documents::DocumentEditor &editor, benchmark::State &state)
{
    documents::StockMoveHeader &header = *documents::StockMoveHeader::of(editor);
    documents::AssemblyEntry &assembly = header.assembly();
    const int lines = editor.rsD.recordCount();
    const int quantity = editor.rsD.fieldIndex(QStringLiteral("Quantity"));
    std::vector<double> before;
    for (int row = 0; row < lines; ++row)
        before.push_back(editor.rsD.valueAt(row, quantity).toDouble());
    double seconds = 0;
    for (const char *to : { "2", "1" }) {
        const auto start = Clock::now();
        assembly.txtQuantity_GotFocus();
        header.txtQuantity->setText(QLatin1String(to));
        assembly.txtQuantity_LostFocus();
        seconds += secondsSince(start);
        const double factor = QLatin1String(to) == QLatin1String("2") ? 2 : 1;
        for (int row = 0; row < lines; ++row)
            if (editor.rsD.valueAt(row, quantity).toDouble() != before[std::size_t(row)] * factor) {
                state.SkipWithError("a line's quantity did not follow the assembly");
                return 0;
            }
    }
    return seconds / 2 / lines;
}

void AssemblyQuantity(benchmark::State &state, db::Engine engine)
{
    db::Connection *connection = company(engine, state);
    if (!connection)
        return;
    db::Connection &db = *connection;
    ui::setApplicationTitle(QStringLiteral("bench"));
    auto longOrder = openWorkOrder(db, 1);
    auto shortOrder = openWorkOrder(db, 2);
    changeSecondsPerLine(*shortOrder, state);  // first use is not the change's cost
    std::vector<double> longTimes, shortTimes;
    for (auto _ : state) {
        shortTimes.push_back(changeSecondsPerLine(*shortOrder, state));
        longTimes.push_back(changeSecondsPerLine(*longOrder, state));
    }
    state.counters["long_us"] = median(longTimes) * 1e6;
    state.counters["short_us"] = median(shortTimes) * 1e6;
    state.counters["ratio"] = median(longTimes) / median(shortTimes);
}

// The saves: the company has an assembly "Table" whose composition is the
// first 1,000 stock items, one line each, on the locations "Shop" and "Yard".
constexpr int kSavedLines = 1000;

struct SaveCompany
{
    db::Connection *connection = nullptr;
    std::int64_t assembly = 0;
    std::int64_t yard = 0;
    struct Item
    {
        std::int64_t key;
        QString code;
        double cost;
        double quantity;
    };
    std::vector<Item> items;
};

void fillSaveCompany(db::Connection &connection)
{
    bench::addNumberedItems(connection, kSavedLines);
    const char *const statements[] = {
        "INSERT INTO Warehouse (PKey, FullName, InActive) VALUES (2, 'Shop', 0), (3, 'Yard', 0)",
        "INSERT INTO Product (ProductCode, ProductName, FullName, InvDescription, ProdType, YourCost)"
        " VALUES ('T1', 'Table', 'Table', 'A table', 12, 40)",
        "INSERT INTO ProductSet (ProductGroup, Component, Quantity)"
        " SELECT (SELECT a.ProductKey FROM Product a WHERE a.FullName = 'Table'), p.ProductKey,"
        " p.ProductKey % 7 + 1 FROM Product p WHERE p.ProdType = 2 ORDER BY p.ProductKey",
    };
    for (const char *sql : statements)
        if (!connection.execute(QLatin1String(sql)))
            fprintf(stderr, "%s: %s\n", sql, qPrintable(connection.errors().value(0).description));
}

SaveCompany *saveCompany(db::Engine engine, benchmark::State &state)
{
    static std::map<db::Engine, SaveCompany> companies;
    SaveCompany &company = companies[engine];
    if (company.connection)
        return &company;
    bench::BenchCompany &shared = bench::BenchCompany::shared(engine, QStringLiteral("wosave.ddb"), fillSaveCompany);
    if (!shared.ready()) {
        state.SkipWithError(shared.problem().toStdString().c_str());
        return nullptr;
    }
    db::Connection &db = shared.connection();
    company.assembly = db.scalar("SELECT ProductKey FROM Product WHERE FullName = 'Table'").toInteger();
    company.yard = db.scalar("SELECT PKey FROM Warehouse WHERE FullName = 'Yard'").toInteger();
    db::Statement items = db.prepare(
        "SELECT p.ProductKey, p.FullName, p.YourCost, s.Quantity FROM ProductSet s JOIN Product p"
        " ON p.ProductKey = s.Component WHERE s.ProductGroup = ? ORDER BY s.Pkey");
    items.exec({ Value(static_cast<long long>(company.assembly)) });
    while (items.next())
        company.items.push_back({ items.value(0).toInteger(), items.value(1).toText(), items.value(2).toDouble(),
                                  items.value(3).toDouble() });
    if (int(company.items.size()) != kSavedLines) {
        state.SkipWithError("the composition was not made");
        return nullptr;
    }
    company.connection = &db;
    return &company;
}

// Counts the questions and messages: a save measured here asks nothing.
class CountingResponder : public ui::Responder
{
public:
    int message(const ui::MessageRequest &request) override
    {
        ++messages;
        last = request.prompt;
        return ui::vbOK;
    }
    std::optional<QString> input(const ui::InputRequest &) override { return std::nullopt; }
    QString file(const ui::FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
    int exec(QDialog &) override { return 0; }
    int messages = 0;
    QString last;
};

CountingResponder &responder()
{
    static CountingResponder counting;
    static const bool installed = [] {
        ui::setResponder(&counting);
        return true;
    }();
    (void)installed;
    return counting;
}

// A new order of `kind` in a never-shown editor, its destination the yard
// and its lines the composition's items (quantity `factor` × the
// composition's).
std::unique_ptr<documents::DocumentEditor> newOrder(SaveCompany &company, const char *kind, double factor,
                                                    int lineCount = kSavedLines)
{
    auto editor = std::make_unique<documents::DocumentEditor>(*company.connection);
    const bool workOrder = QLatin1String(kind) == QLatin1String("WorkOrder");
    editor->pbRegim = QLatin1String(kind);
    editor->pbInvKey = QStringLiteral("-1");
    editor->pbNew = true;
    editor->pbManufacture = workOrder;
    editor->Form_Load();
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(editor.get(), &activation);
    documents::StockMoveHeader &header = *documents::StockMoveHeader::of(*editor);
    if (workOrder) {
        header.txtProductNomer->setText(QStringLiteral("Table"));
        header.assembly().txtProductNomer_LostFocus();
        header.txtPrice->setText(QStringLiteral("100"));
    }
    header.cmbWarehouseD->setCurrentIndex(header.cmbWarehouseD->findText(QStringLiteral("Yard")));
    header.cmbWarehouseD_Click();
    db::Recordset &rows = editor->rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              taxable = rows.fieldIndex("Taxable"), quantity = rows.fieldIndex("Quantity"),
              price = rows.fieldIndex("UnitPrice"), key = rows.fieldIndex("ProductKey"),
              type = rows.fieldIndex("ItemType");
    for (int row = 0; row < lineCount; ++row) {
        const SaveCompany::Item &item = company.items[std::size_t(row)];
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, code, item.code);
        rows.setValueAt(row, description, QStringLiteral("Part ") + item.code);
        rows.setValueAt(row, taxable, QStringLiteral("N"));
        rows.setValueAt(row, quantity, item.quantity * factor);
        rows.setValueAt(row, price, item.cost);
        rows.setValueAt(row, key, Value(static_cast<long long>(item.key)));
        rows.setValueAt(row, type, 2);
    }
    editor->RecalcTotals();
    return editor;
}

// "&Save" clicked; its seconds, or a negative figure when it did not save
// or asked something.
double timedSave(documents::DocumentEditor &editor, bool quiet = true)
{
    const int before = responder().messages;
    editor.SetChanged(true);
    const auto start = Clock::now();
    editor.cmdUpdate_Click();
    const double seconds = secondsSince(start);
    if (editor.pbNew || editor.cmdUpdate->isEnabled() || (quiet && responder().messages != before))
        return -1;
    return seconds;
}

const char *const kLineColumns = "ProductCode, Description, Taxable, Quantity, UnitPrice, Extention, ProductKey,"
                                 " InvNomer, ItemType, Warehouse, InvKey, Status";
const char *const kArrivalColumns = "Transfer, ProductKey, ProductCode, Description, ToDayReceiv, UnitPrice,"
                                    " Warehouse, ReceiverNomer, Status";

QList<Value> bareLine(const SaveCompany::Item &item, const QString &number, double factor)
{
    return { item.code, QStringLiteral("Part ") + item.code, QStringLiteral("N"), item.quantity * factor, item.cost,
             item.quantity * factor * item.cost, Value(static_cast<long long>(item.key)), number, 2, 1, -3, 0 };
}

// The bare writes of a new order: its header, its lines, and a work
// order's produced row, prices and composition read, or a transfer's
// arriving rows; LastNum written as the program writes it. Returns seconds.
double bareNewOrder(SaveCompany &company, const QString &number, bool workOrder, double factor)
{
    db::Connection &db = *company.connection;
    const auto start = Clock::now();
    db::Transaction transaction(db);
    db.execute(QStringLiteral("UPDATE LastNum SET %1 = %1")
                   .arg(workOrder ? QLatin1String("WorkOrder") : QLatin1String("Transfer")));
    db::Statement header = db.prepare(
        "INSERT INTO Invoice (InvNomer, TxnType, Warehouse, TermPkey, Status, SubTotal, Total, BalanceDue)"
        " VALUES (?, ?, 1, ?, 0, ?, ?, ?) RETURNING InvKey");
    double sum = 0;
    for (const SaveCompany::Item &item : company.items)
        sum += item.quantity * factor * item.cost;
    if (!header.exec({ Value(number), workOrder ? 2 : 3, Value(static_cast<long long>(company.yard)), sum, sum, sum })
        || !header.next())
        return -1;
    const Value key = header.value(0);
    while (header.next()) {
    }
    db::Statement line = db.prepare(
        QStringLiteral("INSERT INTO InvoiceDetail (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(QLatin1String(kLineColumns)));
    for (const SaveCompany::Item &item : company.items)
        if (!line.exec(bareLine(item, number, factor)))
            return -1;
    if (workOrder) {
        db.execute("UPDATE Product SET YourCost = ?, ListPrice = ?, SalesPrice = 100 WHERE ProductKey = ?",
                   { sum, sum, Value(static_cast<long long>(company.assembly)) });
        db::Statement produced = db.prepare(
            "INSERT INTO ReceiverDetail (ProductKey, ProductCode, Description, ToDayReceiv, UnitPrice, Costs,"
            " ReceivPrice, Warehouse, Status, ItemType, ReceiverNomer) VALUES (?, 'Table', 'A table', 1, 100, 100,"
            " 100, ?, 0, 12, 'm') RETURNING RecDetKey");
        if (!produced.exec({ Value(static_cast<long long>(company.assembly)),
                             Value(static_cast<long long>(company.yard)) })
            || !produced.next())
            return -1;
        const Value producedKey = produced.value(0);
        while (produced.next()) {
        }
        if (!db.execute("UPDATE Invoice SET OrdKey = ? WHERE InvKey = ?", { producedKey, key }))
            return -1;
        db::Statement composition = db.prepare("SELECT Pkey, Component, Quantity FROM ProductSet"
                                               " WHERE ProductGroup = ? ORDER BY Pkey");
        composition.exec({ Value(static_cast<long long>(company.assembly)) });
        while (composition.next())
            benchmark::DoNotOptimize(composition.value(2).toDouble());
    } else {
        db::Statement arrival = db.prepare(QStringLiteral("INSERT INTO ReceiverDetail (%1) VALUES (?, ?, ?, ?, ?, ?,"
                                                          " ?, 't', 0)")
                                               .arg(QLatin1String(kArrivalColumns)));
        for (const SaveCompany::Item &item : company.items)
            if (!arrival.exec({ key, Value(static_cast<long long>(item.key)), item.code,
                                QStringLiteral("Part ") + item.code, item.quantity * factor, item.cost,
                                Value(static_cast<long long>(company.yard)) }))
                return -1;
    }
    if (!transaction.commit())
        return -1;
    return secondsSince(start);
}

// The bare re-save of a stored transfer: every line and arriving row
// updated by its key, the keys read first.
double bareResave(SaveCompany &company, const QString &number, double factor)
{
    db::Connection &db = *company.connection;
    const auto start = Clock::now();
    db::Transaction transaction(db);
    const Value key = db.scalar("SELECT InvKey FROM Invoice WHERE InvNomer = ?", { Value(number) });
    std::vector<long long> lines, arrivals;
    db::Statement read = db.prepare("SELECT InvDetKey FROM InvoiceDetail WHERE InvNomer = ? ORDER BY InvDetKey");
    read.exec({ Value(number) });
    while (read.next())
        lines.push_back(read.value(0).toInteger());
    db::Statement readArrivals = db.prepare("SELECT RecDetKey FROM ReceiverDetail WHERE Transfer = ? ORDER BY RecDetKey");
    readArrivals.exec({ key });
    while (readArrivals.next())
        arrivals.push_back(readArrivals.value(0).toInteger());
    db::Statement line = db.prepare("UPDATE InvoiceDetail SET ProductCode = ?, Description = ?, Taxable = ?,"
                                    " Quantity = ?, UnitPrice = ?, Extention = ?, ProductKey = ?, InvNomer = ?,"
                                    " ItemType = ?, Warehouse = ?, InvKey = ?, Status = ? WHERE InvDetKey = ?");
    db::Statement arrival = db.prepare("UPDATE ReceiverDetail SET ToDayReceiv = ?, UnitPrice = ? WHERE RecDetKey = ?");
    for (std::size_t i = 0; i < company.items.size() && i < lines.size() && i < arrivals.size(); ++i) {
        const SaveCompany::Item &item = company.items[i];
        QList<Value> values = bareLine(item, number, factor);
        values << Value(lines[i]);
        line.exec(values);
        arrival.exec({ item.quantity * factor, item.cost, Value(arrivals[i]) });
    }
    db.execute("UPDATE Invoice SET SubTotal = SubTotal WHERE InvKey = ?", { key });
    transaction.commit();
    return secondsSince(start);
}

// Numbers equal up to the money scale the program writes; texts equal.
bool sameValue(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber())
        return std::fabs(a.toDouble() - b.toDouble()) <= 1e-4;
    return a.toText() == b.toText();
}

// The rows one query gives for the program's order and for the bare one
// are the same, column by column (the number and keys left out).
bool sameRows(db::Connection &db, const QString &sql, const Value &program, const Value &bare, QString &why)
{
    db::Statement a = db.prepare(sql), b = db.prepare(sql);
    if (!a.exec({ program }) || !b.exec({ bare })) {
        why = db.errors().value(0).description;
        return false;
    }
    int rows = 0;
    while (a.next()) {
        if (!b.next()) {
            why = QStringLiteral("the bare rows end at %1").arg(rows);
            return false;
        }
        for (int c = 0; c < a.columnCount(); ++c)
            if (!sameValue(a.value(c), b.value(c))) {
                why = QStringLiteral("row %1, %2: %3 against %4")
                          .arg(rows)
                          .arg(a.column(c).name, a.value(c).toText(), b.value(c).toText());
                return false;
            }
        ++rows;
    }
    if (b.next() || rows == 0)
        why = QStringLiteral("%1 rows").arg(rows);
    return why.isEmpty();
}

const char *const kCheckedLines = "SELECT ProductCode, Description, Taxable, Quantity, UnitPrice, Extention,"
                                  " ProductKey, ItemType, Warehouse, InvKey, Status FROM InvoiceDetail"
                                  " WHERE InvNomer = ? ORDER BY InvDetKey";
const char *const kCheckedArrivals = "SELECT r.ProductKey, r.ProductCode, r.Description, r.ToDayReceiv, r.UnitPrice,"
                                     " r.Warehouse, r.ReceiverNomer, r.Status FROM ReceiverDetail r JOIN Invoice i"
                                     " ON r.Transfer = i.InvKey WHERE i.InvNomer = ? ORDER BY r.RecDetKey";
const char *const kCheckedProduced = "SELECT r.ProductKey, r.ToDayReceiv, r.Warehouse, r.ItemType, r.ReceiverNomer"
                                     " FROM ReceiverDetail r JOIN Invoice i ON r.RecDetKey = i.OrdKey"
                                     " WHERE i.InvNomer = ?";

void reportSave(benchmark::State &state, const std::vector<double> &saves, const std::vector<double> &bares)
{
    state.counters["save_ms"] = median(saves) * 1000;
    state.counters["bare_ms"] = median(bares) * 1000;
    state.counters["ratio"] = median(saves) / median(bares);
}

void NewOrderSave(benchmark::State &state, db::Engine engine, const char *kind)
{
    SaveCompany *company = saveCompany(engine, state);
    if (!company)
        return;
    ui::setApplicationTitle(QStringLiteral("bench"));
    responder();
    const bool workOrder = QLatin1String(kind) == QLatin1String("WorkOrder");
    newOrder(*company, kind, 1);  // first use of fonts, styles and statements
    std::vector<double> saves, bares;
    int run = 0;
    for (auto _ : state) {
        auto editor = newOrder(*company, kind, 1);
        const double save = timedSave(*editor);
        if (save < 0) {
            state.SkipWithError(("the order was not saved quietly: " + responder().last.toStdString()).c_str());
            return;
        }
        saves.push_back(save);
        const QString bare = QStringLiteral("BARE-%1-%2").arg(QLatin1String(kind)).arg(++run);
        const double bareSeconds = bareNewOrder(*company, bare, workOrder, 1);
        if (bareSeconds < 0) {
            state.SkipWithError(("the bare writes failed: "
                                 + company->connection->errors().value(0).description.toStdString())
                                    .c_str());
            return;
        }
        bares.push_back(bareSeconds);
        const Value own = editor->header(QStringLiteral("InvNomer"));
        db::Connection &db = *company->connection;
        QString why;
        if (!sameRows(db, kCheckedLines, own, bare, why)
            || !sameRows(db, workOrder ? kCheckedProduced : kCheckedArrivals, own, bare, why)) {
            state.SkipWithError(("the saved rows differ from the bare ones: " + why.toStdString()).c_str());
            return;
        }
    }
    reportSave(state, saves, bares);
}

void TransferResave(benchmark::State &state, db::Engine engine)
{
    SaveCompany *company = saveCompany(engine, state);
    if (!company)
        return;
    ui::setApplicationTitle(QStringLiteral("bench"));
    responder();
    std::vector<double> saves, bares;
    int run = 0;
    for (auto _ : state) {
        auto editor = newOrder(*company, "Transfer", 1);
        const QString bare = QStringLiteral("BARE-RESAVE-%1").arg(++run);
        if (timedSave(*editor) < 0) {
            state.SkipWithError("the transfer was not saved");
            return;
        }
        if (bareNewOrder(*company, bare, false, 1) < 0) {
            state.SkipWithError(("the bare writes failed: "
                                 + company->connection->errors().value(0).description.toStdString())
                                    .c_str());
            return;
        }
        const int quantity = editor->rsD.fieldIndex("Quantity");
        for (int row = 0; row < editor->rsD.recordCount(); ++row)
            editor->rsD.setValueAt(row, quantity, company->items[std::size_t(row)].quantity * 3);
        editor->RecalcTotals();
        const double save = timedSave(*editor);
        if (save < 0) {
            state.SkipWithError("the transfer was not saved again");
            return;
        }
        saves.push_back(save);
        bares.push_back(bareResave(*company, bare, 3));
        const Value own = editor->header(QStringLiteral("InvNomer"));
        db::Connection &db = *company->connection;
        QString why;
        if (!sameRows(db, kCheckedLines, own, bare, why) || !sameRows(db, kCheckedArrivals, own, bare, why)) {
            state.SkipWithError(("the saved rows differ from the bare ones: " + why.toStdString()).c_str());
            return;
        }
    }
    reportSave(state, saves, bares);
}

// The round trips of a new order's save on PostgreSQL through a latency
// proxy of 1 ms, at 10 and at 1,000 lines: they must not grow with the
// lines (ms: the whole click at that distance).
void SaveRoundTrips(benchmark::State &state, const char *kind)
{
    SaveCompany *company = saveCompany(db::Engine::Postgres, state);
    if (!company)
        return;
    ui::setApplicationTitle(QStringLiteral("bench"));
    responder();
    DistantSession *session = distantSession(*company->connection, state);
    if (!session)
        return;
    bench::LatencyProxy *proxy = session->proxy.get();
    SaveCompany distant = *company;
    distant.connection = &session->connection;
    const int lines = int(state.range(0));
    newOrder(distant, kind, 1, lines);  // first use of the statements on this connection
    proxy->setDelay(std::chrono::milliseconds(1));
    std::vector<double> times;
    long long trips = 0;
    for (auto _ : state) {
        auto editor = newOrder(distant, kind, 1, lines);
        const long long before = proxy->turns();
        const double seconds = timedSave(*editor, false);
        trips = proxy->turns() - before;
        if (seconds < 0) {
            state.SkipWithError("the order was not saved");
            break;
        }
        times.push_back(seconds);
    }
    proxy->setDelay(std::chrono::milliseconds(0));
    if (times.empty())
        return;
    state.counters["round_trips"] = double(trips);
    state.counters["ms"] = median(times) * 1000;
}

int registerWorkOrderBenchmarks()
{
    for (const db::Engine engine : bench::benchEngines()) {
        const std::string label = "/" + bench::engineLabel(engine);
        benchmark::RegisterBenchmark(("StoredWorkOrderLoad" + label).c_str(), StoredWorkOrderLoad, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
        benchmark::RegisterBenchmark(("AssemblyQuantity" + label).c_str(), AssemblyQuantity, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(9);
        benchmark::RegisterBenchmark(("NewWorkOrderSave" + label).c_str(), NewOrderSave, engine, "WorkOrder")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("NewTransferSave" + label).c_str(), NewOrderSave, engine, "Transfer")
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        benchmark::RegisterBenchmark(("TransferResave" + label).c_str(), TransferResave, engine)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    }
    if (!qEnvironmentVariable("TIZ_PG_HOST").isEmpty()) {
        benchmark::RegisterBenchmark("StoredWorkOrderLoadRoundTrips/pg", StoredWorkOrderLoadRoundTrips)
            ->Arg(kShortOrder)
            ->Arg(kLongOrder)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
        for (const char *kind : { "WorkOrder", "Transfer" })
            benchmark::RegisterBenchmark((std::string(kind) + "SaveRoundTrips/pg").c_str(), SaveRoundTrips, kind)
                ->Arg(10)
                ->Arg(kSavedLines)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return 0;
}

const int workOrdersRegistered = registerWorkOrderBenchmarks();

}  // namespace
