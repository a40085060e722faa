// Start-up on the company (see bench/support/companysize.h) at full
// size and at a tenth, on SQLite: the program started in a process of its own
// (startup_child) with each remembered entry docked.
// - StartUp/<company>/<entry>: from the start of the process to the main
//   window shown (target: 1 s whatever the entry; the docked list shows its
//   first screen with it and reads the rest afterwards), and the process's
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

// The next line the child writes, waiting at most `seconds`; empty when none came.
QByteArray startupLine(QProcess &child, int seconds)
{
    const auto start = Clock::now();
    while (!child.canReadLine()) {
        if (secondsSince(start) > seconds || !child.waitForReadyRead(1000)) {
            if (child.state() == QProcess::NotRunning || secondsSince(start) > seconds)
                return {};
        }
    }
    return child.readLine().trimmed();
}

void StartUp(benchmark::State &state, CompanySize size, StartEntry entry)
{
    QString problem;
    const QString company = bench::generatedCompanyFile(size, &problem);
    if (company.isEmpty())
        return state.SkipWithError(problem.toStdString().c_str());
    QTemporaryDir folder;
    QFile settings(QDir(folder.path()).filePath(QStringLiteral("Pradmoor.ini")));
    if (!settings.open(QIODevice::WriteOnly)
        || settings.write(QStringLiteral("[InventoryMain]\nType=1\nDatabase=%1\nAction=%2\n")
                              .arg(company, QLatin1String(entry.action))
                              .toUtf8())
            < 0)
        return state.SkipWithError("The settings file cannot be written.");
    settings.close();
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("startup_child"));
    double shown = 0, all = 0;
    long peakKib = 0;
    int rows = 0;
    for (auto _ : state) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto start = Clock::now();
        child.start(program, { folder.path() });
        const QByteArray first = startupLine(child, 60);
        shown += secondsSince(start);
        const QList<QByteArray> done = startupLine(child, 120).split(' ');
        all += secondsSince(start);
        child.waitForFinished(10000);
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
    for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() })
        for (const StartEntry &entry : kStartEntries)
            benchmark::RegisterBenchmark(
                ("StartUp/sqlite/" + size.name + "/" + entry.name).toStdString().c_str(), StartUp, size, entry)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
    return 0;
}

const int registered = registerAll();

} // namespace
