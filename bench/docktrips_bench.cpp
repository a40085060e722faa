// Docking the item, customer and invoice lists on the company (see
// bench/support/companysize.h) at full size and at a tenth, on the
// PostgreSQL server of TIZ_PG_HOST, across a network: the program's
// connection goes through a latency proxy of the benchmark's own (each chunk
// held back half the delay in each direction) at 0 and 10 ms.
// - DockTrips/<company>/<list>/<delay>: the list loaded and its first
//   screen painted: the round trips it waited for (client turns the proxy
//   saw; target: few, and the same at both sizes), the time, and the floor
//   (the time at 0 ms + the round trips × the delay); then the rest of the
//   rows read while the list waits (their fetches grow with the rows, 10,000
//   rows a fetch), with the row count.
// Each list is docked once untimed first, so the session has learnt the
// tables and the server's caches are warm.

#include "core/settings/modini.h"
#include "lists/documents/invoicelist1.h"
#include "lists/filter/filter.h"
#include "lists/masterdata/customerlist1.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "support/benchcompanies.h"
#include "support/benchtiming.h"
#include "support/generatedcompany.h"
#include "support/latencyproxy.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>

using namespace tiz;

namespace {

using bench::Clock;
using bench::CompanySize;
using bench::secondsSince;

// One docked list: its window's kind and the settings section of its sort.
struct TripsList
{
    const char *name;
    const char *regim;
    bool documents;
    const char *listName;
};

const TripsList kTripsLists[] = {
    { "Items", "Product", false, "ProductList" },
    { "Customers", "Customer", false, "CustomerList" },
    { "Invoices", "Invoice", true, "InvoiceList" },
};

// A docked list window of either family, as the main window docks it.
class TripsDockedList
{
public:
    TripsDockedList(const TripsList &list, db::Connection &connection, Filter &filter)
    {
        if (list.documents) {
            m_documents = std::make_unique<InvoiceList1>();
            m_documents->regim = QString::fromLatin1(list.regim);
            m_documents->setConnection(&connection);
            m_documents->setFilter(&filter);
            m_widget = m_documents.get();
        } else {
            m_parties = std::make_unique<CustomerList1>();
            m_parties->regim = QString::fromLatin1(list.regim);
            m_parties->setConnection(&connection);
            m_parties->setFilter(&filter);
            m_widget = m_parties.get();
        }
        m_widget->resize(1600, 1000);
    }
    // Loaded, shown and painted once: what the user sees first.
    bool showFirstScreen()
    {
        if (!(m_documents ? m_documents->LoadList() : m_parties->LoadList()))
            return false;
        m_widget->show();
        QApplication::sendPostedEvents();
        m_widget->repaint();
        return true;
    }
    db::Recordset *rows() const { return m_documents ? m_documents->rsList() : m_parties->rsList(); }
    // The rest of the rows, read as the list reads them while it waits.
    void readTheRest()
    {
        while (rows() && rows()->hasUnreadRows())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

private:
    std::unique_ptr<InvoiceList1> m_documents;
    std::unique_ptr<CustomerList1> m_parties;
    QWidget *m_widget = nullptr;
};

// The server company and a proxy in front of it, made once per size.
struct TripsSite
{
    std::unique_ptr<bench::LatencyProxy> proxy;
    db::ConnectionParameters proxied;
    QString problem;
};

TripsSite &tripsSite(const CompanySize &size)
{
    static std::map<QString, TripsSite> sites;
    const auto found = sites.find(size.name);
    if (found != sites.end())
        return found->second;
    TripsSite &site = sites[size.name];
    const std::optional<db::ConnectionParameters> server = bench::generatedCompanyOnServer(size, &site.problem);
    if (!server)
        return site;
    site.proxy = std::make_unique<bench::LatencyProxy>(server->host, server->port);
    if (!site.proxy->isListening()) {
        site.problem = QStringLiteral("The latency proxy could not listen.");
        return site;
    }
    site.proxied = *server;
    site.proxied.host = QStringLiteral("127.0.0.1");
    site.proxied.port = site.proxy->port();
    return site;
}

void forgetTripsSort(const TripsList &list)
{
    const QString path = modINI::MainSettingsPath();
    const QString section = QString::fromLatin1(list.listName);
    modINI::PutProfileValue(path, section, QStringLiteral("SortKey"), QStringLiteral("-1"));
    modINI::PutProfileValue(path, section, QStringLiteral("SortString"), QString());
    modINI::PutProfileValue(path, section, QStringLiteral("SortOrder"), QStringLiteral("Asc"));
}

// Each size's time at 0 ms per list, for the floor at other delays.
std::map<std::string, double> &tripsTimesAtZero()
{
    static std::map<std::string, double> times;
    return times;
}

void DockTrips(benchmark::State &state, CompanySize size, TripsList list)
{
    TripsSite &site = tripsSite(size);
    if (!site.proxy || !site.proxy->isListening())
        return state.SkipWithError(site.problem.toStdString().c_str());
    const int delayMs = int(state.range(0));
    site.proxy->setDelay(std::chrono::milliseconds(delayMs));
    db::Connection connection;
    if (!connection.open(site.proxied))
        return state.SkipWithError(connection.errors().value(0).description.toStdString().c_str());
    Filter filter;
    forgetTripsSort(list);
    {
        TripsDockedList warm(list, connection, filter);
        if (!warm.showFirstScreen())
            return state.SkipWithError("The list did not load.");
        warm.readTheRest();
    }
    double first = 0, all = 0;
    long long firstTrips = 0, restTrips = 0;
    int rows = 0;
    for (auto _ : state) {
        forgetTripsSort(list);
        TripsDockedList docked(list, connection, filter);
        long long turns = site.proxy->turns();
        const auto start = Clock::now();
        if (!docked.showFirstScreen())
            return state.SkipWithError("The list did not load.");
        first += secondsSince(start);
        firstTrips = site.proxy->turns() - turns;
        turns = site.proxy->turns();
        docked.readTheRest();
        all += secondsSince(start);
        restTrips = site.proxy->turns() - turns;
        rows = docked.rows() ? docked.rows()->recordCount() : 0;
    }
    const double runs = double(state.iterations());
    const double firstMs = first * 1000 / runs;
    const std::string key = size.name.toStdString() + list.name;
    if (delayMs == 0)
        tripsTimesAtZero()[key] = firstMs;
    const auto zero = tripsTimesAtZero().find(key);
    const double floor = (zero != tripsTimesAtZero().end() ? zero->second : firstMs) + double(firstTrips) * delayMs;
    state.counters["first_round_trips"] = double(firstTrips);
    state.counters["first_screen_ms"] = firstMs;
    state.counters["first_floor_ms"] = floor;
    state.counters["ratio_first"] = floor > 0 ? firstMs / floor : 1;
    state.counters["rest_round_trips"] = double(restTrips);
    state.counters["all_rows_ms"] = all * 1000 / runs;
    state.counters["rows"] = rows;
}

int registerAll()
{
    if (qEnvironmentVariable("TIZ_PG_HOST").isEmpty())
        return 0;
    benchmark::AddCustomContext("company full", CompanySize::full().figures().toStdString());
    benchmark::AddCustomContext("company tenth", CompanySize::tenth().figures().toStdString());
    for (const CompanySize &size : { CompanySize::full(), CompanySize::tenth() })
        for (const TripsList &list : kTripsLists)
            benchmark::RegisterBenchmark(("DockTrips/" + bench::GeneratedCompany { db::Engine::Postgres, size }.label()
                                             + "/" + QLatin1String(list.name))
                                             .toStdString()
                                             .c_str(),
                DockTrips, size, list)
                ->Arg(0)
                ->Arg(10)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
    return 0;
}

const int registered = registerAll();

} // namespace
