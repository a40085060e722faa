// Saved invoices per second with 1, 2, 4 and 8 clerks, each a workstation
// process of its own (the benchmark started again), pressing the sales editor's "&Save" on new
// 10-line invoices at the same moment; on the SQLite file and on the
// PostgreSQL server named by TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER and
// TIZ_PG_PASSWORD, reached directly and, as workstations reach it across a
// shop's network, through a link that holds each exchange 1 ms. A save refused with "try again" is pressed again, as a
// clerk would. Counters: invoices_per_s, ratio (to one clerk on the same
// engine in the same run), presses (Save presses per stored invoice).
// After each run the stored rows are checked: every invoice once and, for
// one invoice of each clerk, header and lines row for row.

#include "db/databasebuilder.h"
#include "documents/frame/documenteditor.h"
#include "platform/app/applicationfolder.h"
#include "platform/db/connection.h"
#include "platform/db/connectionlimits.h"
#include "platform/db/failuremessages.h"
#include "platform/db/recordset.h"
#include "platform/db/statement.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/responder.h"
#include "support/benchcompany.h"
#include "support/benchtiming.h"
#include "support/latencyproxy.h"
#include "templates/builtins/builtintemplates.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTextStream>
#include <QMap>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <benchmark/benchmark.h>
#include <memory>
#include <thread>
#include <vector>

using namespace tiz;

namespace {

using bench::Clock;
using bench::secondsSince;
// Each invoice gets ten lines, so the check after a run expects clerkCount × kInvoicesPerClerk ×
// kLines detail rows; for example, 4 clerks give 100 invoices and 1000 lines.
constexpr int kLines = 10;
// Each workstation saves 25 invoices. differences then checks invoice number kInvoicesPerClerk / 2
// = 12 of every clerk.
constexpr int kInvoicesPerClerk = 25;
// This is the upper bound on Save presses per invoice. After 50 presses without a stored row,
// saveAsAClerk prints a refusal and returns 0.
constexpr int kPresses = 50;

// Clicks OK on whatever a save says.
class ClerksResponder : public ui::Responder
{
public:
    // Counts every message and keeps its prompt with newlines turned into spaces. That way a
    // refusal fits on the single tab-separated stdout line that runWorkstations splits. It always
    // answers vbOK.
    int message(const ui::MessageRequest &request) override
    {
        ++messages;
        m_lastPrompt = QString(request.prompt).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return ui::vbOK;
    }
    // Every other request is declined: no input, no file, no colour, no font, and dialogs return
    // 0.
    std::optional<QString> input(const ui::InputRequest &) override { return std::nullopt; }
    QString file(const ui::FileRequest &) override { return {}; }
    std::optional<QColor> color(const QColor &, const QString &) override { return std::nullopt; }
    std::optional<QFont> font(const QFont &, const QString &) override { return std::nullopt; }
    int exec(QDialog &) override { return 0; }
    QString lastPrompt() const { return m_lastPrompt; }
    std::atomic<int> messages = 0;

private:
    // Overwritten by each message, so lastPrompt gives only the most recent prompt.
    QString m_lastPrompt;
};

// One function-local instance per process. prepareCommon installs it as the responder, and
// saveAsAClerk reads its last prompt when a save is refused.
ClerksResponder &responder()
{
    static ClerksResponder r;
    return r;
}

// An unset variable gives an empty string. Callers test that with isEmpty, or with toInt() or
// toLongLong() returning 0.
QString environment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// One company database per engine for the whole run, with the item sold.
struct ClerksSite
{
    // Set only for the SQLite site. fileSite treats a non-null value as already prepared.
    std::unique_ptr<bench::BenchCompany> file;
    QTemporaryDir folder;
    // Handed to every workstation as a connection string, and opened by the checking connection in
    // ClerksSaving.
    db::ConnectionParameters parameters;
    // ProductKey of the single product every invoice line refers to. It stays 0 until addItem
    // succeeds.
    std::int64_t item = 0;
    // When false, ClerksSaving skips the benchmark with problem as the message.
    bool ready = false;
    QString problem;
};

// Runs its body once per process, guarded by the static flag. It is reached both in the benchmark
// process and in each workstation process, before any editor is created.
void prepareCommon()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    templates::BuiltInTemplates::install();
    ui::setApplicationTitle(QStringLiteral("bench"));
    ui::setResponder(&responder());
    // A clerk waits for another's save as long as a user would.
    db::ConnectionLimits::set({ 10000, 120 });
}

// Inserts one product and reads its key back as MAX(ProductKey), the highest key after the insert.
// A failed insert, or a key of 0 or less, returns false.
bool addItem(ClerksSite &s, db::Connection &connection)
{
    if (!connection.execute(QStringLiteral("INSERT INTO Product (ProductName, FullName, ProdType) VALUES ('W', 'W', 2)")))
        return false;
    s.item = connection.scalar(QStringLiteral("SELECT MAX(ProductKey) FROM Product")).toInteger();
    return s.item > 0;
}

// Builds the SQLite company once per process. Because s.file is set even when addItem fails, later
// calls return the same unready site with its problem instead of trying again.
ClerksSite &fileSite()
{
    static ClerksSite s;
    if (s.file)
        return s;
    prepareCommon();
    s.file = std::make_unique<bench::BenchCompany>(QStringLiteral("clerks.ddb"));
    s.parameters = s.file->connection().parameters();
    s.ready = addItem(s, s.file->connection());
    if (!s.ready)
        s.problem = errorDescriptions(s.file->connection().errors());
    return s;
}

// Only one attempt is made per process, guarded by tried. A failure keeps its problem for every
// later argument and for networkSite.
ClerksSite &serverSite()
{
    static ClerksSite s;
    static bool tried = false;
    if (tried)
        return s;
    tried = true;
    prepareCommon();
    const QString host = environment("TIZ_PG_HOST");
    const int port = environment("TIZ_PG_PORT").toInt();
    // Set before the first step, so each early return up to the CREATE DATABASE reports the
    // missing server. Later failures replace it with the connection's errors.
    s.problem = QStringLiteral("no PostgreSQL server (TIZ_PG_HOST, TIZ_PG_PORT, TIZ_PG_USER, TIZ_PG_PASSWORD)");
    // toInt gives 0 for an empty or non-numeric port, so either a missing host or a missing port
    // ends the attempt here.
    if (host.isEmpty() || port == 0)
        return s;
    const QString user = environment("TIZ_PG_USER"), password = environment("TIZ_PG_PASSWORD");
    db::Connection maintenance;
    if (!maintenance.open(db::ConnectionParameters::postgres(host, port, QStringLiteral("postgres"), user, password)))
        return s;
    // The benchmark database is dropped and created again, so every process starts from an empty
    // schema. WITH (FORCE) ends other sessions still connected to it.
    maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS tiz_bench_clerks WITH (FORCE)"));
    if (!maintenance.execute(QStringLiteral("CREATE DATABASE tiz_bench_clerks")))
        return s;
    s.parameters = db::ConnectionParameters::postgres(host, port, QStringLiteral("tiz_bench_clerks"), user, password);
    db::Connection connection;
    // Each step runs only if the one before it succeeded. A failed open, extension, schema build
    // or item insert leaves ready false with the connection's errors as the problem.
    if (!connection.open(s.parameters) || !connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"))
        || !schema::DatabaseBuilder(connection).build() || !addItem(s, connection)) {
        s.problem = errorDescriptions(connection.errors());
        return s;
    }
    s.ready = true;
    return s;
}

// The server reached through the latency proxy: the same database, each
// exchange held kNetworkRoundTrip.
constexpr std::chrono::milliseconds kNetworkRoundTrip(1);

// Reaches the same database as serverSite through a LatencyProxy. A non-null proxy means the site
// was already set up. While serverSite is unready the proxy stays null and each call returns that
// cached problem.
ClerksSite &networkSite()
{
    static ClerksSite s;
    static std::unique_ptr<bench::LatencyProxy> proxy;
    if (proxy)
        return s;
    const ClerksSite &direct = serverSite();
    s.problem = direct.problem;
    if (!direct.ready)
        return s;
    // The proxy forwards to the direct server's host and port. Only from here on does a later call
    // return early.
    proxy = std::make_unique<bench::LatencyProxy>(direct.parameters.host, direct.parameters.port);
    if (!proxy->isListening()) {
        s.problem = QStringLiteral("the latency proxy does not listen");
        return s;
    }
    proxy->setDelay(kNetworkRoundTrip);
    s.parameters = direct.parameters;
    // Only host and port change; database, user and password stay the same. Workstations and the
    // checker therefore connect to the proxy on the loopback address.
    s.parameters.host = QStringLiteral("127.0.0.1");
    s.parameters.port = proxy->port();
    s.item = direct.item;
    s.ready = true;
    return s;
}

// Builds one invoice fully in memory: form loaded, kLines rows of rsD filled, header number set,
// totals recalculated. ClerkWorkstation does all of this before the go, so the timed part holds
// only saving.
std::unique_ptr<documents::DocumentEditor> newInvoice(db::Connection &connection, const QString &number,
                                                      std::int64_t item)
{
    auto editor = std::make_unique<documents::DocumentEditor>(connection);
    editor->pbRegim = QStringLiteral("Invoice");
    editor->pbInvKey = QStringLiteral("-1");
    editor->pbNew = true;
    editor->Form_Load();
    db::Recordset &rows = editor->rsD;
    const int code = rows.fieldIndex("ProductCode"), description = rows.fieldIndex("Description"),
              quantity = rows.fieldIndex("Quantity"), price = rows.fieldIndex("UnitPrice"),
              amount = rows.fieldIndex("Extention"), key = rows.fieldIndex("ProductKey"),
              type = rows.fieldIndex("ItemType");
    // Rows beyond those Form_Load supplies are appended. Row n gets quantity n+1, price 2.5 and
    // amount (n+1) × 2.5; for example, row 3 has quantity 4 and amount 10.0, which differences
    // expects back.
    for (int row = 0; row < kLines; ++row) {
        if (row >= rows.recordCount())
            rows.insertNew(rows.recordCount());
        rows.setValueAt(row, code, QStringLiteral("W"));
        rows.setValueAt(row, description, QStringLiteral("%1 line %2").arg(number).arg(row));
        rows.setValueAt(row, quantity, row + 1);
        rows.setValueAt(row, price, 2.5);
        rows.setValueAt(row, amount, (row + 1) * 2.5);
        rows.setValueAt(row, key, Value(static_cast<long long>(item)));
        rows.setValueAt(row, type, 2);
    }
    editor->setHeader(QStringLiteral("InvNomer"), number);
    // Called after all lines and the header are set, so the totals cover the ten lines.
    editor->RecalcTotals();
    return editor;
}

// Presses Save until stored or refused for good; the presses, 0 when never stored.
int saveAsAClerk(documents::DocumentEditor &editor, db::Connection &connection, const QString &number)
{
    // Each press marks the editor changed and then clicks Save. The errors are taken right after
    // the click, before the count query runs on the same connection.
    for (int press = 1; press <= kPresses; ++press) {
        editor.SetChanged(true);
        editor.cmdUpdate_Click();
        const ProviderErrors errors = connection.errors();
        // Stored means exactly one Invoice row with this number. The press count is returned, for
        // example 1 when the first press stored it.
        if (connection.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer = ?"), { number }).toInteger() == 1)
            return press;
        // A failure that FailureMessages does not allow to be tried again ends this invoice. The
        // clerk-refused line, with the errors and the last prompt, goes to stdout for
        // runWorkstations to collect.
        if (!db::FailureMessages::mayTryAgain(errors)) {
            QTextStream(stdout) << "clerk-refused\t" << number << "\tpress " << press << "\t" << errorDescriptions(errors, QStringLiteral(" "))
                                << "\t" << responder().lastPrompt() << Qt::endl;
            return 0;
        }
    }
    QTextStream(stdout) << "clerk-refused\t" << number << "\tstill not stored after " << kPresses << " presses" << Qt::endl;
    return 0;
}

// The stored invoice against what its clerk typed: header number and every
// line's values, row for row. Empty when equal.
QString differences(db::Connection &connection, const QString &number, std::int64_t item)
{
    // The join counts only lines whose header exists. InvDetKey order is compared against the
    // typed rows 0, 1, 2 and so on.
    db::Statement lines = connection.prepare(
        QStringLiteral("SELECT d.ProductCode, d.Description, d.Quantity, d.UnitPrice, d.Extention, d.ProductKey,"
                       " d.ItemType FROM InvoiceDetail d JOIN Invoice h ON h.InvNomer = d.InvNomer"
                       " WHERE h.InvNomer = ? ORDER BY d.InvDetKey"));
    // A failed query returns the error text, which callers treat as a difference.
    if (!lines.exec({ number }))
        return errorDescriptions(connection.errors());
    int row = 0;
    for (; lines.next(); ++row) {
        const bool equal = lines.value(0).toText() == QLatin1String("W")
                           && lines.value(1).toText() == QStringLiteral("%1 line %2").arg(number).arg(row)
                           && lines.value(2).toDouble() == row + 1 && lines.value(3).toDouble() == 2.5
                           && lines.value(4).toDouble() == (row + 1) * 2.5 && lines.value(5).toInteger() == item
                           && lines.value(6).toInteger() == 2;
        if (!equal)
            return QStringLiteral("%1: line %2 differs").arg(number).arg(row);
    }
    // More or fewer than kLines matching rows is reported by count; for example, nine rows give
    // "R1-0-12: 9 lines stored".
    return row == kLines ? QString() : QStringLiteral("%1: %2 lines stored").arg(number).arg(row);
}

// One-clerk rate per engine label, kept for the whole process. The ratio counter appears only
// after the Arg(1) run of that engine has stored its rate.
QMap<QString, double> &oneClerkRates()
{
    static QMap<QString, double> rates;
    return rates;
}

// One clerk's workstation, a process the benchmark starts: loads its new
// invoices, says so, waits for the go and saves them one after another.
void ClerkWorkstation(benchmark::State &state)
{
    // The connection string is set only in processes that runWorkstations starts. Started
    // directly, this benchmark skips.
    const QString role = environment("TIZ_CLERK_DATABASE");
    if (role.isEmpty()) {
        state.SkipWithError("runs only as a clerk's workstation of ClerksSaving");
        return;
    }
    prepareCommon();
    // Each workstation gets its own temporary application folder, so concurrent processes do not
    // share one.
    QTemporaryDir folder;
    ApplicationFolder::setPath(folder.path());
    db::Connection connection;
    const auto parameters = db::ConnectionParameters::fromConnectionString(role);
    QTextStream out(stdout);
    if (!parameters || !connection.open(*parameters)) {
        out << "clerk-failed\t" << errorDescriptions(connection.errors(), QStringLiteral(" ")) << Qt::endl;
        return;
    }
    const QString prefix = environment("TIZ_CLERK_PREFIX");
    const std::int64_t item = environment("TIZ_CLERK_ITEM").toLongLong();
    std::vector<std::unique_ptr<documents::DocumentEditor>> editors;
    std::vector<QString> numbers;
    // All 25 editors are built before clerk-ready is printed. Numbers are the prefix plus n, for
    // example "R3-2-0" to "R3-2-24".
    for (int n = 0; n < kInvoicesPerClerk; ++n) {
        numbers.push_back(prefix + QString::number(n));
        editors.push_back(newInvoice(connection, numbers.back(), item));
    }
    out << "clerk-ready" << Qt::endl;
    const QString go = environment("TIZ_CLERK_GO");
    // Polls every 200 µs for the go file. All clerks therefore start saving within about that
    // interval of its creation.
    while (!QFileInfo::exists(go))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    long long stored = 0, presses = 0;
    for (int n = 0; n < kInvoicesPerClerk; ++n) {
        const int pressed = saveAsAClerk(*editors[size_t(n)], connection, numbers[size_t(n)]);
        presses += pressed;
        stored += pressed > 0;
    }
    // Stored count and total presses, tab-separated, for runWorkstations to add up. The benchmark
    // loop below runs its single iteration doing nothing.
    out << "clerk-done\t" << stored << "\t" << presses << Qt::endl;
    for (auto _ : state) {
    }
}

// Totals over all clerks' clerk-done lines. problem is non-empty when a workstation failed before
// getting ready. refusals holds every clerk-refused line as printed.
struct Workstations
{
    long long stored = 0;
    long long presses = 0;
    QString problem;
    QStringList refusals;
};

// Starts `clerkCount` workstations, lets them save at once and waits for
// the last; the seconds from the go to the last one done.
double runWorkstations(const ClerksSite &s, int clerkCount, const QString &prefix, Workstations &result)
{
    // A new temporary folder for each call, so the go file is absent until this run creates it.
    QTemporaryDir goFolder;
    const QString go = goFolder.filePath(QStringLiteral("go"));
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int c = 0; c < clerkCount; ++c) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Each clerk gets the site's connection string, its own prefix (for example "R3-2-" for
        // run 3, clerk 2), the item key and the go path.
        environment.insert(QStringLiteral("TIZ_CLERK_DATABASE"), s.parameters.toConnectionString());
        environment.insert(QStringLiteral("TIZ_CLERK_PREFIX"), prefix + QStringLiteral("%1-").arg(c));
        environment.insert(QStringLiteral("TIZ_CLERK_ITEM"), QString::number(s.item));
        environment.insert(QStringLiteral("TIZ_CLERK_GO"), go);
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        // Starts this same executable with a filter that runs only ClerkWorkstation.
        process->start(QCoreApplication::applicationFilePath(),
                       { QStringLiteral("--benchmark_filter=^ClerkWorkstation/") });
        processes.push_back(std::move(process));
    }
    std::vector<QByteArray> outputs(processes.size());
    // Waits on the processes in order until each prints clerk-ready, reading stdout in waits of up
    // to 200 ms. A clerk-failed line or a stopped process ends the run, returning 0 with that
    // output and stderr as the problem.
    for (size_t c = 0; c < processes.size(); ++c)
        while (!outputs[c].contains("clerk-ready")) {
            if (outputs[c].contains("clerk-failed") || processes[c]->state() == QProcess::NotRunning) {
                result.problem = QString::fromUtf8(outputs[c] + processes[c]->readAllStandardError());
                return 0;
            }
            processes[c]->waitForReadyRead(200);
            outputs[c] += processes[c]->readAllStandardOutput();
        }
    // Creating the empty go file releases every waiting clerk. The clock starts right after.
    QFile goFile(go);
    goFile.open(QIODevice::WriteOnly);
    goFile.close();
    const auto began = Clock::now();
    // Waits up to 600 s per process. The elapsed time runs to the last process to finish.
    for (auto &process : processes)
        process->waitForFinished(600000);
    const double seconds = secondsSince(began);
    // Any stdout left after exit is appended before parsing. A missing field in a clerk-done line
    // reads as 0.
    for (size_t c = 0; c < processes.size(); ++c) {
        outputs[c] += processes[c]->readAllStandardOutput();
        for (const QByteArray &line : outputs[c].split('\n'))
            if (line.startsWith("clerk-done\t")) {
                const QList<QByteArray> parts = line.split('\t');
                result.stored += parts.value(1).toLongLong();
                result.presses += parts.value(2).toLongLong();
            } else if (line.startsWith("clerk-refused\t")) {
                result.refusals << QString::fromUtf8(line);
            }
    }
    return seconds;
}

enum class Reach { File, Server, Network };

void ClerksSaving(benchmark::State &state, Reach reach)
{
    // Chooses the site by reach. Each site function prepares its database once and returns the
    // cached result afterwards.
    ClerksSite &s = reach == Reach::File ? fileSite() : reach == Reach::Server ? serverSite() : networkSite();
    if (!s.ready) {
        state.SkipWithError(s.problem.toStdString().c_str());
        return;
    }
    const int clerkCount = int(state.range(0));
    const QString engine = reach == Reach::File     ? QStringLiteral("sqlite")
                           : reach == Reach::Server ? QStringLiteral("pg")
                                                    : QStringLiteral("pg-network");
    // Shared by every engine and argument in the process, so each iteration's prefix R<n>- is new.
    // The LIKE counts below then see only that iteration's invoices.
    static int run = 0;
    db::Connection checker;
    checker.open(s.parameters);
    double seconds = 0;
    long long stored = 0, presses = 0;
    for (auto _ : state) {
        const QString prefix = QStringLiteral("R%1-").arg(++run);
        Workstations result;
        const double elapsed = runWorkstations(s, clerkCount, prefix, result);
        if (!result.problem.isEmpty()) {
            state.SkipWithError(result.problem.toStdString().c_str());
            return;
        }
        // With UseManualTime, the reported time is only from the go to the last clerk done,
        // without process start or editor loading.
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        stored += result.stored;
        presses += result.presses;

        // For example, 8 clerks × 25 invoices give 200 invoices and 2000 lines expected.
        const long long expected = static_cast<long long>(clerkCount) * kInvoicesPerClerk;
        const long long invoices =
            checker.scalar(QStringLiteral("SELECT COUNT(*) FROM Invoice WHERE InvNomer LIKE ?"), { prefix + "%" }).toInteger();
        const long long lines =
            checker.scalar(QStringLiteral("SELECT COUNT(*) FROM InvoiceDetail WHERE InvNomer LIKE ?"), { prefix + "%" })
                .toInteger();
        // Any shortfall, whether in clerk reports, header rows or lines, skips the benchmark with
        // the counts and every refusal joined by " | ".
        if (result.stored != expected || invoices != expected || lines != expected * kLines) {
            state.SkipWithError(QStringLiteral("%1 invoices and %2 lines stored, %3 saved of %4; %5")
                                    .arg(invoices).arg(lines).arg(result.stored).arg(expected)
                                    .arg(result.refusals.join(QLatin1String(" | ")))
                                    .toStdString().c_str());
            return;
        }
        // One invoice per clerk is compared row for row: number prefix + c + "-12".
        for (int c = 0; c < clerkCount; ++c) {
            const QString wrong =
                differences(checker, prefix + QStringLiteral("%1-%2").arg(c).arg(kInvoicesPerClerk / 2), s.item);
            if (!wrong.isEmpty()) {
                state.SkipWithError(wrong.toStdString().c_str());
                return;
            }
        }
    }
    // Stored invoices over the seconds of all iterations; for example, 300 invoices in 6 s give 50
    // per second.
    const double rate = double(stored) / seconds;
    // Only the one-clerk run sets the baseline. A 4-clerk rate of 120 against 50 then gives ratio
    // 2.4.
    if (clerkCount == 1)
        oneClerkRates()[engine] = rate;
    state.counters["invoices_per_s"] = rate;
    // Save presses per stored invoice: 1.0 when no press was refused, 0 when nothing was stored.
    state.counters["presses"] = stored ? double(presses) / double(stored) : 0;
    if (oneClerkRates().contains(engine))
        state.counters["ratio"] = rate / oneClerkRates().value(engine);
}

void FileClerksSaving(benchmark::State &state)
{
    ClerksSaving(state, Reach::File);
}
void ServerClerksSaving(benchmark::State &state)
{
    ClerksSaving(state, Reach::Server);
}
void NetworkClerksSaving(benchmark::State &state)
{
    ClerksSaving(state, Reach::Network);
}

}  // namespace

// Run only inside processes started by runWorkstations; elsewhere it skips.
BENCHMARK(ClerkWorkstation)->Iterations(1);
// Arguments run in order 1, 2, 4, 8, so the one-clerk baseline of each engine is set before the
// larger counts read it.
BENCHMARK(FileClerksSaving)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ServerClerksSaving)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NetworkClerksSaving)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
