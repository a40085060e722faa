// Start-up on the company (see bench/support/companysize.h) at full
// size and at a tenth, on SQLite and, when ./test.sh's server is named
// (TIZ_PG_HOST), on PostgreSQL: the program started in a process of its own
// (startup_child) with each remembered entry docked. TIZ_STARTUP_WRAPPER
// names a command the child is started through (a heap profiler, time -v);
// bench/startupmemory.sh uses it.
// - StartUp/<company>/<entry>: from the start of the process to the main
//   window's first paint (target: 1 s whatever the entry; the docked list
//   shows its first screen with it and reads the rest afterwards, a server
//   computing it meanwhile), and the process's
//   peak resident memory once the docked list holds every row (target
//   120 MiB starting on Items), with the list's row count.

#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/generatedcompany.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;

// A navigation entry by the row the main window remembers.
struct StartEntry
{
    const char *name;
    const char *action;
};

const StartEntry kStartEntries[] = { { "Items", "0" }, { "Customers", "3" }, { "Invoices", "4" } };

// The next line the child writes that starts with `word`, waiting at most
// `seconds`; empty when none came. Other lines (a wrapper's) are passed over.
QByteArray startupLine(QProcess &child, const QByteArray &word, int seconds)
{
    const auto start = Clock::now();
    while (secondsSince(start) <= seconds) {
        if (!child.canReadLine()) {
            if (!child.waitForReadyRead(1000) && child.state() == QProcess::NotRunning && !child.canReadLine())
                return {};
            continue;
        }
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith(word))
            return line;
    }
    return {};
}

// The child's arguments after its folder: the server company's, none for a file.
std::optional<QStringList> serverArguments(db::Engine engine, const CompanySize &size, QString *problem)
{
    if (engine != db::Engine::Postgres)
        return QStringList();
    const auto server = bench::generatedCompanyOnServer(size, problem);
    if (!server)
        return std::nullopt;
    return QStringList { server->host + QLatin1Char(',') + QString::number(server->port), server->database,
        server->user, server->password };
}

void StartUp(benchmark::State &state, db::Engine engine, CompanySize size, StartEntry entry)
{
    QString problem;
    QTemporaryDir folder;
    // A server company is named by the settings' server lines; the file
    // line must still name a file.
    const QString company = engine == db::Engine::Postgres
        ? QDir(folder.path()).filePath(QStringLiteral("unused.ddb"))
        : bench::generatedCompanyFile(size, &problem);
    const std::optional<QStringList> server = serverArguments(engine, size, &problem);
    if (company.isEmpty() || !server)
        return state.SkipWithError(problem.toStdString().c_str());
    if (engine == db::Engine::Postgres) {
        QFile placeholder(company);
        if (!placeholder.open(QIODevice::WriteOnly))
            return state.SkipWithError("The placeholder file cannot be written.");
    }
    QFile settings(QDir(folder.path()).filePath(QStringLiteral("Pradmoor.ini")));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write(QStringLiteral("[InventoryMain]\nType=1\nDatabase=%1\nAction=%2\n")
                              .arg(company, QLatin1String(entry.action))
                              .toUtf8())
            < 0)
        return state.SkipWithError("The settings file cannot be written.");
    settings.close();
    QStringList command = qEnvironmentVariable("TIZ_STARTUP_WRAPPER").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    command << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_child"))
            << folder.path() << *server;
    const QString program = command.takeFirst();
    double shown = 0, all = 0;
    long peakKib = 0;
    int rows = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = Clock::now();
        child.start(program, command);
        const QByteArray first = startupLine(child, "shown", 60);
        shown += secondsSince(start);
        const QList<QByteArray> done = startupLine(child, "done", 600).split(' ');
        all += secondsSince(start);
        child.waitForFinished(120000);
        if (first != "shown 1" || done.size() != 3 || done.at(0) != "done") {
            child.kill();
            child.waitForFinished();
            return state.SkipWithError("The program did not show its main window and list.");
        }
        rows = done.at(1).toInt();
        peakKib = std::max(peakKib, done.at(2).toLong());
    }
    const double runs = double(state.iterations());
    state.counters["main_window_ms"] = shown * 1000 / runs;
    state.counters["list_all_rows_ms"] = all * 1000 / runs;
    state.counters["peak_mib"] = double(peakKib) / 1024;
    state.counters["rows"] = rows;
}

int registerAll()
{
    benchmark::AddCustomContext("company full", CompanySize::full().figures().toStdString());
    benchmark::AddCustomContext("company tenth", CompanySize::tenth().figures().toStdString());
    for (const db::Engine engine : bench::benchEngines())
        for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() })
            for (const StartEntry &entry : kStartEntries)
                benchmark::RegisterBenchmark(
                    ("StartUp/" + bench::GeneratedCompany { engine, size }.label() + "/" + entry.name)
                        .toStdString()
                        .c_str(),
                    StartUp, engine, size, entry)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(2);
    return 0;
}

const int registered = registerAll();

} // namespace
